/*
 * Puts reward crates into board cells and takes them out again when tapped. Drop picks a random
 * free cell and Restore is given one; both go through PlaceIn, which marks the cell taken and
 * wires the button to OnClick_Unbox. That tap frees the cell, destroys the node and runs the
 * stored callback.
 */
#include "events/TimedCrate.hpp"

#include <vector>

#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/Map.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"

TimedCrate* TimedCrate::Drop(engine::Scene& scene, const std::string& kind, const std::string& sprite,
                             std::function<void(TimedCrate&)> onUnbox) {
    auto* map = scene.Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell) return nullptr;
    TimedCrate& crate = PlaceIn(*cell, kind, sprite, std::move(onUnbox));
    engine::Node& node = *crate.GetNode();
    // Starts at 0.3 and grows to 1 in 0.3 seconds; PlaceIn leaves the scale alone, so a restored
    // crate skips this.
    node.localScale = {kDropScale, kDropScale};
    scene.Tweens().Scale(node, 1.f, kGrowSeconds).SetOwner(crate);
    return &crate;
}

TimedCrate& TimedCrate::Restore(Cell& cell, const std::string& kind, const std::string& sprite,
                                std::function<void(TimedCrate&)> onUnbox) {
    return PlaceIn(cell, kind, sprite, std::move(onUnbox));
}

TimedCrate& TimedCrate::PlaceIn(Cell& cell, const std::string& kind, const std::string& sprite,
                                std::function<void(TimedCrate&)> onUnbox) {
    cell.IsEmpty = false;
    engine::Node& node = cell.GetNode()->AddChild(kind);
    node.sizeDelta = {120, 120};
    node.anchoredPosition = kDropPosition;
    node.AddImage(sprite);
    auto& crate = cell.GetScene().Add<TimedCrate>(&node);
    crate.kind = kind;
    crate.onUnbox = std::move(onUnbox);
    node.AddButton().AddListener([&crate] { crate.OnClick_Unbox(); });
    return crate;
}

void TimedCrate::OnClick_Unbox() {
    // A second tap in the same frame must not run the callback again or free a cell that was
    // refilled meanwhile.
    if (_removed) return;
    _removed = true;
    engine::Node& node = *GetNode();
    // Freed before the callback and the clicker run, so both find the cell empty.
    if (Cell* cell = node.Parent() ? node.Parent()->GetComponent<Cell>() : nullptr) cell->IsEmpty = true;
    if (node.image) node.image->raycastTarget = false;
    node.SetActive(false);
    GetScene().Destroy(node);  // gone at the end of the frame; the cell no longer counts it
    auto unbox = std::move(onUnbox);
    if (unbox) unbox(*this);
    if (auto* clicker = Get<Clicker>()) clicker->StartTimerIfFreeCellAvailable();
}

std::vector<TimedCrate*> CratesOfKind(engine::Scene& scene, std::string_view kind) {
    std::vector<TimedCrate*> crates;
    for (const auto& component : scene.Components()) {
        auto* crate = dynamic_cast<TimedCrate*>(component.get());
        // A tapped crate stays among the components until the frame ends, hence the extra checks.
        if (crate && !crate->IsDestroyed() && !crate->IsRemoved() && crate->kind == kind) crates.push_back(crate);
    }
    return crates;
}
