#pragma once

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"

class Cell;
class Minion;

// A touch area larger than its cell that hands drags on to the cell's minion, so a finger that
// lands near the minion still picks it up.
class MinionDraggingHelper : public engine::Component,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    Cell* cell = nullptr;
    int homeSlot = 0;  // sibling index under the cell's items and badge

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    Minion* Current() const;
    engine::NodeId _minion = 0;  // the minion being handed the drag
};
