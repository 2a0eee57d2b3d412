#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"

namespace Vantor {

class Grid;
class Item;

// One cell of the NFT board, with its level label (a node with a "Text" child).
class Cell final : public engine::Component, public engine::IDropHandler {
public:
    static constexpr double kLabelSeconds = 0.1;

    std::string TypeName() const override { return "Vantor.Cell"; }

    bool IsEmpty = true;
    int Index = 0;
    engine::Node* levelLabel = nullptr;
    Grid* grid = nullptr;

    void ShowLevel(int level);
    void HideLevel();
    void SetLevelPos(engine::Vec2 position, engine::Vec2 size);
    void OnDrop(engine::PointerEventData& data) override;

    // The item resting in the cell (its first child with an item), if any.
    Item* Occupant() const;
    // The label's text and whether it is shown (scaled up, or on its way there).
    std::string LevelText() const;
    bool LevelShown() const { return _levelShown; }

    // The dragged item goes into this cell as its second child (moves and merges).
    void MoveHere(Item& item, bool showLabel);

private:
    bool _levelShown = false;
};

}  // namespace Vantor
