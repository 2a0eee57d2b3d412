/*
 * Passes a drag that starts in its own touch area on to the minion in its cell. The minion is kept
 * as a node id and looked up for each later event, so one destroyed mid-drag gets no more calls.
 */
#include "core/MinionDraggingHelper.hpp"

#include "core/Cell.hpp"
#include "core/Minion.hpp"
#include "engine/Scene.hpp"

Minion* MinionDraggingHelper::Current() const {
    engine::Node* node = _minion ? GetScene().FindNode(_minion) : nullptr;
    if (!node || node->IsBeingDestroyed()) return nullptr;
    return node->GetComponent<Minion>();
}

void MinionDraggingHelper::OnBeginDrag(engine::PointerEventData& data) {
    _minion = 0;
    if (!cell) return;
    engine::Node* item = cell->ItemNode();
    auto* minion = item ? item->GetComponent<Minion>() : nullptr;
    if (!minion || !minion->CanDrag) return;
    _minion = item->Id();
    minion->OnBeginDrag(data);
    // The minion can refuse, for example with two fingers down; the area then stays touchable and
    // in its place.
    if (!minion->IsDragging()) return;
    // While the drag runs the area lets the drop through to the cell under the finger.
    engine::Node& self = *GetNode();
    if (self.image) self.image->raycastTarget = false;
    self.SetAsLastSibling();
}

void MinionDraggingHelper::OnDrag(engine::PointerEventData& data) {
    if (Minion* minion = Current()) minion->OnDrag(data);
}

void MinionDraggingHelper::OnEndDrag(engine::PointerEventData& data) {
    if (Minion* minion = Current()) minion->OnEndDrag(data);
    _minion = 0;
    engine::Node& self = *GetNode();
    // Restored even when the minion is gone, or the area would take no further touches.
    if (self.image) self.image->raycastTarget = true;
    self.SetSiblingIndex(homeSlot);
}
