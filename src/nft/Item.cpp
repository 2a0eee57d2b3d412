/*
 * Moves a token across the board under one finger and keeps its cell's state in step. OnBeginDrag
 * registers the item with the grid, frees its cell and lifts it to the drag layer; OnDrag only
 * stores the target, and Update moves the node toward it. OnEndDrag then reads the node's parent
 * to learn whether a drop target has taken it, so a target must reparent the item before that
 * call.
 */
#include "nft/Item.hpp"

#include "core/Sounds.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/Cell.hpp"
#include "nft/Grid.hpp"
#include "nft/NftUi.hpp"

namespace Vantor {

engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                        float deltaTime) {
    // A frame without time moves nothing, and the division by deltaTime below never sees zero.
    if (deltaTime <= 0) return current;
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec2 change = current - target;
    const engine::Vec2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    engine::Vec2 output = target + (change + temp) * exp;
    // Never past the target.
    const engine::Vec2 toTarget = target - current;
    const engine::Vec2 past = output - target;
    // A positive dot product means the output lies beyond the target in the direction of travel.
    // It is set on the target, which makes the velocity zero.
    if (toTarget.x * past.x + toTarget.y * past.y > 0) {
        output = target;
        velocity = (output - target) * (1.f / deltaTime);
    }
    return output;
}

Cell* Item::GetCell() const {
    if (_cell) return _cell;
    for (engine::Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (auto* cell = n->GetComponent<Cell>()) return cell;
    return nullptr;
}

void Item::SetAsset(const Asset& a) {
    asset = a;
    SetText(levelText, std::to_string(a.metadata.level));
    // Each level has a picture of its own until the token's picture is drawn.
    SetSprite(picture ? picture : GetNode(), "minion_" + std::to_string(a.metadata.level > 0 ? a.metadata.level - 1 : 0));
}

// The qualified name is needed: the member of the same name hides the free function.
void Item::SetPicture(const SpritePtr& sprite) { Vantor::SetPicture(picture ? picture : GetNode(), sprite); }

void Item::SetRaycast(bool on) {
    if (GetNode()->image) GetNode()->image->raycastTarget = on;
}

void Item::OnBeginDrag(engine::PointerEventData& data) {
    // Refused while another item is registered, since the grid tracks a single drag.
    if (!canDrag || data.touchCount != 1 || !grid || grid->ItemBeingDragged()) return;
    engine::Node& node = *GetNode();
    grid->SetItemBeingDragged(this);
    // The position is relative to the parent, so it is saved before the node changes parents.
    _startPosition = node.anchoredPosition;
    _startParent = node.Parent() ? node.Parent()->Id() : 0;
    SetRaycast(false);  // the cell below receives the drop
    // Found before the move to the drag layer, because GetCell may have to search the ancestors.
    _cell = GetCell();
    if (_cell) {
        _cell->HideLevel();
        _cell->IsEmpty = true;
    }
    GetScene().Tweens().Scale(node, kDragScale, kScaleSeconds).SetOwner(*this);
    PlayNftSound(*this, static_cast<int>(Sounds::StartDragMinion));
    if (grid->dragLayer) {
        node.SetParent(*grid->dragLayer, true);
        node.SetAsLastSibling();
    }
    // Starts at the node's own place, so the item stays put until the first OnDrag.
    _target = node.WorldPosition();
    _velocity = {};
    _dragging = true;
}

void Item::OnDrag(engine::PointerEventData& data) {
    if (!_dragging) return;
    _target = data.position;
}

void Item::Update() {
    if (!_dragging) return;
    engine::Node& node = *GetNode();
    const float dt = static_cast<float>(GetTime().deltaTime);
    node.SetWorldPosition(SmoothDamp(node.WorldPosition(), _target, _velocity, dampingSpeed, dt));
}

void Item::OnEndDrag(engine::PointerEventData&) {
    if (!_dragging) return;
    _dragging = false;
    if (grid) grid->SetItemBeingDragged(nullptr);
    engine::Node& node = *GetNode();
    // Without a drag layer the item never left its cell, so that cell counts as the landing place.
    Cell* landed = node.Parent() ? node.Parent()->GetComponent<Cell>() : nullptr;
    if (landed) {
        _cell = landed;
        node.anchoredPosition = kRestPosition;
        landed->IsEmpty = false;
    } else if (grid && node.Parent() != grid->dragLayer) {
        // Another drop target (the market cell) took the item: it stays there.
    } else if (_cell) {
        // Nobody took the item: position, level label and occupied flag return to what OnBeginDrag
        // changed.
        node.SetParent(*_cell->GetNode(), false);
        node.anchoredPosition = _startPosition;
        _cell->ShowLevel(Level());
        _cell->IsEmpty = false;
    }
    node.SetAsFirstSibling();
    SetRaycast(true);
    GetScene().Tweens().Scale(node, 1.f, kScaleSeconds).SetOwner(*this);
    PlayNftSound(*this, static_cast<int>(Sounds::StartDragMinion));
}

void Item::OnDestroy() {
    if (grid && grid->ItemBeingDragged() == this) grid->SetItemBeingDragged(nullptr);
}

void Item::RestIn(Cell& cell) {
    engine::Node& node = *GetNode();
    node.SetParent(*cell.GetNode(), false);
    node.anchoredPosition = kRestPosition;
    node.SetAsFirstSibling();
    // The previous cell is not marked empty here; that is up to the caller.
    _cell = &cell;
    cell.IsEmpty = false;
}

void Item::ListToMarket() {
    SetShown(onSaleBadge, true);
    GetScene().Tweens().Fade(picture ? *picture : *GetNode(), 0.75f, 0.5).SetOwner(*this);
    // This is the exact text OnSale compares with. Only the local copy of the asset changes.
    asset.market_status = "active";
}

void Item::CancelOrder() {
    SetShown(onSaleBadge, false);
    GetScene().Tweens().Fade(picture ? *picture : *GetNode(), 1.f, 0.5).SetOwner(*this);
    asset.market_status = "inactive";
}

void Item::ShowNewBadge() { SetShown(newBadge, true); }

}  // namespace Vantor
