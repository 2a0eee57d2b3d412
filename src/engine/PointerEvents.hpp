#pragma once

#include "engine/Geometry.hpp"
#include "engine/Node.hpp"

namespace engine {

class Scene;

// What a pointer handler learns about the pointer. Nodes are named by id: resolve them through
// the accessors during the call and keep only ids afterwards (a node may die mid-drag).
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};       // canvas point now
    Vec2 delta{};          // since the previous event of this pointer
    Vec2 pressPosition{};  // where the pointer went down
    NodeId pressed = 0;    // the node that received the press (down, up, click)
    NodeId dragged = 0;    // the node that receives begin-drag, drag and end-drag
    NodeId hovered = 0;    // the topmost raycast target under the pointer, if any
    bool dragging = false;
    int touchCount = 0;    // pointers down when the event was delivered

    Node* Pressed() const;
    Node* Dragged() const;
    Node* Hovered() const;

    Scene* scene = nullptr;
};

// Implemented by components (next to engine::Component) that react to pointers on their node or
// on a node below it that has no handler of its own.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

}  // namespace engine
