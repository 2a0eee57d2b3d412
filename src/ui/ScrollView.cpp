#include "ui/ScrollView.hpp"

#include <algorithm>

#include "engine/Node.hpp"

void ScrollView::Awake() {
    engine::Node& list = *GetNode();
    _top = list.anchoredPosition;
    if (windowHeight <= 0) windowHeight = list.Size().y;
    Apply();
}

void ScrollView::Update() { Apply(); }

float ScrollView::MaxOffset() const {
    // The list's own height, or further down to its lowest row when the rows run past it.
    const engine::Node& list = *GetNode();
    const engine::Rect r = list.LocalRect();
    const float top = r.y + r.height;
    float bottom = r.y;
    for (const auto& child : list.Children()) {
        if (!child->ActiveSelf() || child->IsBeingDestroyed()) continue;
        bottom = std::min(bottom, child->LocalPositionInParent().y + child->LocalRect().y);
    }
    if (list.grid) bottom -= list.grid->paddingBottom;
    return std::max(0.f, top - bottom - windowHeight);
}

void ScrollView::ScrollTo(float offset) {
    _offset = offset;
    Apply();
}

bool ScrollView::Shows(const engine::Node& node) const {
    const engine::Node& list = *GetNode();
    if (!list.clipRect || !list.Parent()) return true;
    // The node's rectangle in the list's parent space, against the window.
    const engine::Rect r = node.WorldRect();
    const engine::Vec2 a = list.WorldToLocal({r.x, r.y});
    const engine::Vec2 b = list.WorldToLocal({r.x + r.width, r.y + r.height});
    const engine::Rect& w = *list.clipRect;
    const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    return lo >= w.y - 0.5f && hi <= w.y + w.height + 0.5f;
}

void ScrollView::OnBeginDrag(engine::PointerEventData&) {}

void ScrollView::OnDrag(engine::PointerEventData& data) {
    // Canvas units into the list's parent's units (the list itself is not scaled).
    const engine::Node* parent = GetNode()->Parent();
    const float scale = parent ? parent->LossyScale().y : 1.f;
    ScrollTo(_offset + (scale != 0 ? data.delta.y / scale : data.delta.y));
}

void ScrollView::OnEndDrag(engine::PointerEventData&) {}

void ScrollView::Apply() {
    engine::Node& list = *GetNode();
    _offset = std::clamp(_offset, 0.f, MaxOffset());
    list.anchoredPosition = {_top.x, _top.y + _offset};
    // The window: the list's rectangle at offset 0, cut to the window's height from its top.
    const engine::Vec2 pivot = list.LocalPositionInParent();
    const engine::Rect r = list.LocalRect();
    const float top = pivot.y - _offset + r.y + r.height;
    list.clipRect = engine::Rect{pivot.x + r.x, top - windowHeight, r.width, windowHeight};
}
