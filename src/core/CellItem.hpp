#pragma once

#include <string_view>

// Whatever occupies a board cell: a minion, a box, a bonus box. The component that implements it
// sits on the item's node, a child of the cell's node.
class CellItem {
public:
    virtual ~CellItem() = default;
    virtual std::string_view ItemKind() const = 0;  // "minion", "box", a bonus box's kind
    virtual int ItemLevel() const = 0;              // the level it holds or brings, -1 for none
    // Opened and gone from its cell, though its node lasts to the end of the frame.
    virtual bool Spent() const { return false; }
};
