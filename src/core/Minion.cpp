/*
 * Pays out a minion's coins and carries its drag from pick-up to release. Starting a drag changes
 * shared board state: the map's itemBeingDragged, the grid layout, the cell's drawing order and
 * the highlights. EndDrag puts these back, or OnDestroy does if the minion goes mid-drag, and
 * _isDragging tells both whether there is anything to undo. Touch and tutorial drags share the
 * same begin and end steps.
 */
#include "core/Minion.hpp"

#include <climits>
#include <string>

#include "core/BoardEvents.hpp"
#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/ProductionFactors.hpp"
#include "engine/Scene.hpp"

namespace {

std::string SpriteOf(int level) { return "minion_" + std::to_string(level); }

}  // namespace

void Minion::SetLevel(int index) {
    Index = index;
    if (GetNode() && GetNode()->image) GetNode()->image->sprite = SpriteOf(index);
}

// The level rises first because ProduceCoins looks up its base by Index, so a merge pays at once
// at the new level. The picture stays hidden for kShowImageDelay; the callback finds the node
// again by id, so one that has gone by then is skipped.
void Minion::LevelUp() {
    SetLevel(Index + 1);
    engine::Node& node = *GetNode();
    if (node.image) node.image->enabled = false;
    ProduceCoins();
    if (_cell) _cell->DisplayNumber(Index);  // badge and the production just made
    engine::NodeId id = node.Id();
    Invoke(kShowImageDelay, [this, id] {
        if (engine::Node* n = GetScene().FindNode(id); n && n->image) n->image->enabled = true;
    });
}

// Without a GameManager nothing is paid and the stored amounts keep their last values. Gold adds 1
// % of the base each: level index 0 with 10 gold gives 3.5 + 0.35 = 3.85. With no other factor
// active, the double boost then makes 7.7; 3.85 and 7.7 are the two amounts stored.
void Minion::ProduceCoins() {
    engine::Scene& scene = GetScene();
    auto* gm = Get<GameManager>();
    if (!gm) return;
    double base = gm->Math().GetCoinsAmountMinionProduce(Index);
    // The gold bonus, then the registered factors (stars, boosters, ...), the double last.
    const ProductionFactors& factors = ProductionFactors::Of(scene);
    // The factors run in two priority ranges that meet at kDoubleProduction, so the amount can be
    // stored between them, before the double applies.
    double c = factors.Apply(scene, base + base / 100 * gm->TotalGold, INT_MIN, ProductionFactors::kDoubleProduction);
    _produceCoinsWithoutDouble = c;
    c = factors.Apply(scene, c, ProductionFactors::kDoubleProduction, INT_MAX);
    _produceCoins = c;
    gm->AddCoins(c);
    hooks::AddLevelPoints(scene, c);
    if (_cell) _cell->DisplayCoinsProduce(c);
}

void Minion::OnDestroy() {
    auto* map = Get<Map>();
    if (!map || map->IsDestroyed()) return;
    // Cells read this pointer on a drop, so it must not outlive the minion.
    if (map->itemBeingDragged == this) map->itemBeingDragged = nullptr;
    if (_isDragging) {
        // Gone mid-drag (no end-drag will come): give the board back its order and layout.
        map->HideAllHighlightedCells();
        map->SetSiblIndexToAllCells();
        if (map->grid && map->grid->grid) map->grid->grid->enabled = true;
    }
}

void Minion::SetRaycast(bool on) {
    if (GetNode()->image) GetNode()->image->raycastTarget = on;
}

void Minion::OnBeginDrag(engine::PointerEventData& data) {
    if (!CanDrag || data.touchCount != 1) return;  // one finger only
    BeginDrag(false);
    BoardEvents::Of(GetScene()).Run(GetScene(), BoardEvent::MinionPickedUp);
}

void Minion::StartDragFromTutorial() { BeginDrag(true); }

void Minion::BeginDrag(bool fromTutorial) {
    auto* map = Get<Map>();
    if (!map || !_cell) return;
    engine::Node& node = *GetNode();
    // A landing still under way ends now: it would fight the finger, and the minion comes back
    // to where it lands.
    GetScene().Tweens().KillTarget(node.Id(), true);
    map->itemBeingDragged = this;
    _startPosition = node.anchoredPosition;
    // EndDrag compares this with the current cell to tell whether the minion has moved.
    _startParent = _cell;
    SetRaycast(false);  // the cell under the finger must receive the drop
    // The layout is off while the order of the cells is changed, or it could arrange them by the
    // raised index.
    if (map->grid && map->grid->grid) map->grid->grid->enabled = false;
    engine::Node& cellNode = *_cell->GetNode();
    // Lifts the whole cell in the drawing order, so the minion passes over the neighbouring cells.
    cellNode.SetSiblingIndex(cellNode.SiblingIndex() + kDragRaise);
    _cell->HideNumber();
    if (!fromTutorial) {
        map->HighlightSelectedCells(_cell, Index);
        hooks::PlaySound(GetScene(), Sounds::StartDragMinion);
    }
    node.SetTrigger("BigScale");
    _isDragging = true;
}

void Minion::OnDrag(engine::PointerEventData& data) {
    if (!CanDrag || !_isDragging) return;  // a cancelled drag no longer follows the finger
    engine::Node& node = *GetNode();
    if (data.touchCount > 1) {
        // A second finger cancels the drag. EndDrag clears _isDragging, so later moves of the same
        // touch are ignored. The minion goes home now and again after kCancelResetDelay, unless a
        // new drag has begun by then, which the late reset would pull from the finger.
        EndDrag(false);
        node.anchoredPosition = kHomePosition;
        engine::NodeId id = node.Id();
        Invoke(kCancelResetDelay, [this, id] {
            if (engine::Node* n = GetScene().FindNode(id); n && !_isDragging) n->anchoredPosition = kHomePosition;
        });
        return;
    }
    node.SetWorldPosition(data.position);
}

void Minion::OnEndDrag(engine::PointerEventData&) { EndDrag(false); }

void Minion::EndDragFromTutorial() { EndDrag(true); }

void Minion::EndDrag(bool /*fromTutorial*/) {
    // A drag that never began (two fingers, or already cancelled) has nothing to put back.
    if (CanDrag && _isDragging) {
        auto* map = Get<Map>();
        if (map && map->itemBeingDragged == this) map->itemBeingDragged = nullptr;
        SetRaycast(true);
        // Only a minion still in its starting cell snaps back; if its cell changed during the
        // drag, the old position no longer applies.
        if (_cell && _cell == _startParent) GetNode()->anchoredPosition = _startPosition;
        if (_cell) {
            _cell->SetSiblIndex();
            _cell->DisplayNumber(Index);
        }
        if (map) {
            map->HideAllHighlightedCells();
            // The cells return to index order before the layout is switched on again, so it
            // arranges them in their proper places.
            map->SetSiblIndexToAllCells();
            if (map->grid && map->grid->grid) map->grid->grid->enabled = true;
        }
    }
    _isDragging = false;
    GetNode()->SetTrigger("NormalScale");
}

// The flag holds back both bounce animations until StopRotateAnimation clears it, so a bounce
// cannot break into the rotation.
void Minion::PlayRotateAnimation() {
    GetNode()->SetTrigger("Start");
    _isRotateAnimationPlaying = true;
}

void Minion::StopRotateAnimation() {
    GetNode()->SetTrigger("Stop");
    _isRotateAnimationPlaying = false;
}

void Minion::PlayBounceAnimation() {
    if (!_isRotateAnimationPlaying) GetNode()->SetTrigger("Bounce");
}

void Minion::PlayRotateBounceAnimation() {
    if (!_isRotateAnimationPlaying) GetNode()->SetTrigger("BounceRotate");
}
