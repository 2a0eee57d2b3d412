/*
 * Shared steps for placing special boxes: look for one of the same kind, reserve a random free
 * cell, then create the box in it. The cell must be taken before the box is put in, because
 * `PutBoxInCell` checks nothing itself.
 */
#include "events/special/SpecialBoxDrop.hpp"

#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "engine/Scene.hpp"
#include "events/GameEvents.hpp"

namespace GameEvents {

bool BoxOnBoard(engine::Scene& scene, EventType type) {
    for (const auto& c : scene.Components())
        if (auto* box = dynamic_cast<GameEventObject*>(c.get());
            box && !box->IsDestroyed() && !box->IsRemoved() && box->gameEvent.eventType == type)
            return true;
    return false;
}

Cell* TakeCellForBox(engine::Scene& scene) {
    // A scene without a map is treated like a full board.
    auto* map = scene.Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell) return nullptr;
    cell->IsEmpty = false;
    if (!cell->IsReallyEmpty()) return nullptr;  // something is on its way here after all
    return cell;
}

GameEventObject& PutBoxInCell(engine::Scene& scene, Cell& cell, const GameEvent& box, bool sound) {
    // The box is created on the cell's node first; only then can its place in the drawing order be
    // set.
    GameEventObject& object = GameEventObject::Create(scene, *cell.GetNode(), box);
    if (sound) hooks::PlaySound(scene, Sounds::DropEventBox);
    cell.PutInDrawingPlace(*object.GetNode());
    return object;
}

}  // namespace GameEvents
