#pragma once

#include "engine/Component.hpp"

// The close button of a box: throws the box away and frees its cell.
class RemoveBoxAndMakeCellEmptyOnClick : public engine::Component {
public:
    void OnClick();
};
