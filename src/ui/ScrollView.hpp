#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"

namespace engine {
class Node;
}

// A vertical list that is taller than its window: put on the list (content) node, which grows
// downwards from its top edge. A drag anywhere on the list moves it up and down, within bounds
// (its top at the window's top at most; its bottom, or its lowest row when the rows run past
// it, at the window's bottom at least); the list
// is drawn and touched only inside the window, so a row scrolled out of it cannot be tapped.
// A drag that moves the list is never a tap on the row it started on.
class ScrollView final : public engine::Component,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    std::string TypeName() const override { return "ScrollView"; }
    void Awake() override;
    void Update() override;

    float windowHeight = 0;  // the window's height; 0: the list's height when the view wakes

    // How far the list is scrolled: 0 at the top, up to MaxOffset() at the bottom.
    float Offset() const { return _offset; }
    float MaxOffset() const;
    void ScrollTo(float offset);
    // Whether a node of the list lies wholly inside the window now.
    bool Shows(const engine::Node& node) const;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    void Apply();

    engine::Vec2 _top{};  // the list's anchored position at offset 0
    float _offset = 0;
};
