#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CellItem.hpp"
#include "engine/Component.hpp"
#include "engine/Geometry.hpp"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Cell;

// A reward crate that a timer drops into a free cell (the coins box, the mystery box, the gift):
// it holds its cell until it is tapped, then frees the cell and hands over to its feature.
class TimedCrate : public engine::Component, public CellItem {
public:
    static constexpr engine::Vec2 kDropPosition{0, 10};
    static constexpr float kDropScale = 0.3f;
    static constexpr double kGrowSeconds = 0.3;

    std::string kind;           // what the dump and the save see: "CoinsBoxCrate", ...
    std::string titleText;      // the mystery box's panel title
    std::function<void(TimedCrate&)> onUnbox;

    std::string_view ItemKind() const override { return kind; }
    int ItemLevel() const override { return -1; }
    bool Spent() const override { return _removed; }

    void OnClick_Unbox();
    void OnClick_SetTitleText(const std::string& title) { titleText = title; }
    const std::string& GetTitleText() const { return titleText; }
    bool IsRemoved() const { return _removed; }

    // A crate in a random free cell, or nullptr when the board is full.
    static TimedCrate* Drop(engine::Scene& scene, const std::string& kind, const std::string& sprite,
                            std::function<void(TimedCrate&)> onUnbox);
    // A saved crate back in its cell, at its full size (it grew when it first dropped).
    static TimedCrate& Restore(Cell& cell, const std::string& kind, const std::string& sprite,
                               std::function<void(TimedCrate&)> onUnbox);

private:
    static TimedCrate& PlaceIn(Cell& cell, const std::string& kind, const std::string& sprite,
                               std::function<void(TimedCrate&)> onUnbox);
    bool _removed = false;
};

// Every live crate of one kind in the scene, in creation order.
std::vector<TimedCrate*> CratesOfKind(engine::Scene& scene, std::string_view kind);
