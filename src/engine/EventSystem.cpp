/*
 * Turns queued pointer and key events into handler calls on the scene's nodes. Hosts only append
 * to the queue; Process takes the batch and runs Down, Move or Up, which raycast for the hit node
 * and walk up to the nearest one that can take the press or drag. Between events a press is
 * remembered by node ids, not pointers, and Alive resolves them again before each delivery,
 * because any handler may destroy nodes. ForgetNode clears the ids of a node that is going away.
 */
#include "engine/EventSystem.hpp"

#include <algorithm>
#include <utility>

#include "engine/Component.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

// Inactive or disabled components do not count, so switching one off lets the press or drag pass
// to an ancestor.
template <typename I>
bool HasHandler(const Node& n) {
    for (Component* c : n.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
    return false;
}

bool IsPressTarget(const Node& n) {
    // A button counts even when it is not interactable: it still absorbs the press, and Up checks
    // interactable before running its listeners.
    return n.button.has_value() || HasHandler<IPointerDownHandler>(n) ||
           HasHandler<IPointerUpHandler>(n) || HasHandler<IPointerClickHandler>(n);
}

// Narrower than IsPressTarget. A child with only a pointer-down handler inside a button takes the
// press, but the click search finds the button, so the two differ and no click follows.
bool IsClickTarget(const Node& n) { return n.button.has_value() || HasHandler<IPointerClickHandler>(n); }

bool IsDragTarget(const Node& n) {
    return HasHandler<IBeginDragHandler>(n) || HasHandler<IDragHandler>(n) ||
           HasHandler<IEndDragHandler>(n);
}

// The hit node or its nearest ancestor that qualifies.
template <typename Pred>
Node* NearestUp(Node* hit, Pred pred) {
    for (Node* n = hit; n; n = n->Parent())
        if (pred(*n)) return n;
    return nullptr;
}

// Id 0 stands for no node; Alive turns it back into null.
NodeId IdOf(const Node* n) { return n ? n->Id() : 0; }

// Calls every active handler of kind I on the node. The component list is copied: a handler may
// add components to the node; destroyed ones stay allocated until the end of the frame.
template <typename I, typename F>
void Deliver(Node* node, F call) {
    // Null is accepted so that callers can pass the result of Alive or NearestUp directly.
    if (!node) return;
    std::vector<Component*> list = node->Components();
    for (Component* c : list) {
        // Checked just before each call, so a handler that disables a later component also stops
        // that component's call.
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(c)) call(*h);
    }
}

Node* RaycastBelow(Node& n, Vec2 p) {
    if (!n.ActiveSelf() || n.IsBeingDestroyed()) return nullptr;
    // The clip cuts off the whole subtree, not just this node's image. WorldToLocal answers in the
    // parent's space, so the clip rect is compared there.
    if (n.clipRect && !n.clipRect->Contains(n.WorldToLocal(p))) return nullptr;
    const auto& children = n.Children();
    // Later children are drawn on top, so they are tried first, and any child hit wins over this
    // node's own image.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* hit = RaycastBelow(**it, p)) return hit;
    if (n.image && n.image->enabled && n.image->raycastTarget && n.WorldRect().Contains(p)) return &n;
    return nullptr;
}

}  // namespace

Node* PointerEventData::Pressed() const { return scene && pressed ? scene->FindNode(pressed) : nullptr; }
Node* PointerEventData::Dragged() const { return scene && dragged ? scene->FindNode(dragged) : nullptr; }
Node* PointerEventData::Hovered() const { return scene && hovered ? scene->FindNode(hovered) : nullptr; }

EventSystem::EventSystem(Scene& scene) : _scene(scene) {}

void EventSystem::PointerDown(int id, Vec2 position) { _queue.push_back({Pending::Kind::Down, id, position}); }
void EventSystem::PointerMove(int id, Vec2 position) { _queue.push_back({Pending::Kind::Move, id, position}); }
void EventSystem::PointerUp(int id, Vec2 position) { _queue.push_back({Pending::Kind::Up, id, position}); }
void EventSystem::KeyDown(Key key) { _queue.push_back({Pending::Kind::Key, 0, {}, key}); }

Vec2 EventSystem::PointerPosition(int id) const {
    auto it = _lastPositions.find(id);
    return it == _lastPositions.end() ? Vec2{} : it->second;
}

bool EventSystem::IsDragging(int id) const {
    auto it = _pointers.find(id);
    return it != _pointers.end() && it->second.dragging;
}

bool EventSystem::PointerPressedThisFrame(int id) const {
    return std::find(_pressedThisFrame.begin(), _pressedThisFrame.end(), id) != _pressedThisFrame.end();
}

bool EventSystem::PointerReleasedThisFrame(int id) const {
    return std::find(_releasedThisFrame.begin(), _releasedThisFrame.end(), id) != _releasedThisFrame.end();
}

Node* EventSystem::Raycast(Vec2 point) const { return RaycastBelow(_scene.Root(), point); }

Node* EventSystem::PressTargetAt(Vec2 point) const { return NearestUp(Raycast(point), IsPressTarget); }
Node* EventSystem::DragTargetAt(Vec2 point) const { return NearestUp(Raycast(point), IsDragTarget); }
bool EventSystem::Pressable(const Node& node) { return IsPressTarget(node); }
bool EventSystem::Draggable(const Node& node) { return IsDragTarget(node); }

// A node marked for destruction can still be found by id, so the mark is checked as well.
Node* EventSystem::Alive(NodeId id) const {
    if (!id) return nullptr;
    Node* n = _scene.FindNode(id);
    return n && !n->IsBeingDestroyed() ? n : nullptr;
}

// A snapshot holding ids, so later changes to the pointer do not show in data already handed out.
PointerEventData EventSystem::Data(const Pointer& p) const {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = p.delta;
    d.pressPosition = p.pressPosition;
    d.pressed = p.pressed;
    d.dragged = p.dragged;
    d.hovered = p.hovered;
    d.dragging = p.dragging;
    d.touchCount = TouchCount();
    d.scene = &_scene;
    return d;
}

void EventSystem::Process() {
    // Positions of fingers lifted last frame are forgotten now, so ids never pile up.
    for (int id : _releasedThisFrame)
        if (!_pointers.count(id)) _lastPositions.erase(id);
    // These flags are reset here and not at the end of the frame, so they stay readable until the
    // next Process. The release list is cleared only after the loop above has used it.
    _backPressed = false;
    _anyKeyDown = false;
    _pressedThisFrame.clear();
    _releasedThisFrame.clear();

    // Handlers run here; anything they queue waits for the next frame.
    std::vector<Pending> events;
    events.swap(_queue);
    for (const Pending& e : events) {
        switch (e.kind) {
            case Pending::Kind::Down: Down(e.id, e.position); break;
            case Pending::Kind::Move: Move(e.id, e.position); break;
            case Pending::Kind::Up: Up(e.id, e.position); break;
            case Pending::Kind::Key:
                _anyKeyDown = true;
                if (e.key == Key::Back) _backPressed = true;
                break;
        }
    }
}

// Records what lies under the finger, then tells the pressed node. Press and drag targets are
// looked up separately and may differ, as with a button inside a draggable list.
void EventSystem::Down(int id, Vec2 position) {
    // A host that lost a release: finish the old press first so handlers stay balanced.
    if (auto it = _pointers.find(id); it != _pointers.end()) Up(id, it->second.position);

    _anyKeyDown = true;
    _pressedThisFrame.push_back(id);
    _lastPositions[id] = position;
    _lastPosition = position;

    Node* hit = Raycast(position);
    // The entry is new, since an old press was just finished and erased, so dragging, dragBegan
    // and delta start at their defaults.
    Pointer& p = _pointers[id];
    p.id = id;
    p.position = p.pressPosition = position;
    p.hovered = IdOf(hit);
    p.pressed = IdOf(NearestUp(hit, IsPressTarget));
    p.dragged = IdOf(NearestUp(hit, IsDragTarget));

    PointerEventData data = Data(p);
    Deliver<IPointerDownHandler>(Alive(p.pressed), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(int id, Vec2 position) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;  // hovering without a press means nothing here
    Pointer& p = it->second;
    // Must be taken before the position is overwritten.
    p.delta = position - p.position;
    p.position = position;
    _lastPositions[id] = position;
    _lastPosition = position;
    p.hovered = IdOf(Raycast(position));

    // Measures the straight distance from the press point, not the path travelled: an offset of
    // (6, 8) has length 10 and starts the drag, while (6, 7) is about 9.2 and does not.
    if (!p.dragging && Alive(p.dragged) && (position - p.pressPosition).Length() >= kDragThreshold) {
        // Set before Data is built, so OnBeginDrag already sees dragging as true. Neither flag is
        // cleared until the pointer is erased.
        p.dragging = p.dragBegan = true;
        PointerEventData data = Data(p);
        Deliver<IBeginDragHandler>(Alive(p.dragged), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A press taken over by a drag elsewhere (a button inside a dragged area) is released.
        if (p.pressed && p.pressed != p.dragged) {
            // Clearing the id first keeps Up from sending a second OnPointerUp; the copy gets the
            // id back so the handler still sees which node was pressed.
            NodeId pressed = std::exchange(p.pressed, 0);
            PointerEventData up = Data(p);
            up.pressed = pressed;
            Deliver<IPointerUpHandler>(Alive(pressed), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
        }
    }
    // Runs in the same move that began the drag, so OnBeginDrag is followed at once by a first
    // OnDrag.
    if (p.dragging) {
        PointerEventData data = Data(p);
        Deliver<IDragHandler>(Alive(p.dragged), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Delivers the release in a fixed order: pointer up, click, drop, end of drag. The tree is
// searched again between steps because each one may change it.
void EventSystem::Up(int id, Vec2 position) {
    auto it = _pointers.find(id);
    // A release without a press is dropped and does not count as released this frame.
    if (it == _pointers.end()) return;
    _releasedThisFrame.push_back(id);
    _lastPositions[id] = position;
    _lastPosition = position;
    {
        Pointer& p = it->second;
        p.delta = position - p.position;
        p.position = position;
        Node* hit = Raycast(position);
        p.hovered = IdOf(hit);
        PointerEventData data = Data(p);

        Deliver<IPointerUpHandler>(Alive(p.pressed), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });

        // The release may have changed the tree (a handler can hide or destroy nodes): look again.
        hit = Raycast(position);
        data.hovered = p.hovered = IdOf(hit);
        Node* pressed = Alive(p.pressed);
        // Comparing the nearest click target, not the raw hit, lets a finger slide from a button's
        // icon to its label and still click.
        if (!p.dragBegan && pressed && NearestUp(hit, IsClickTarget) == pressed) {
            Deliver<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            // Alive again: a click handler may have destroyed the node.
            if (Node* n = Alive(p.pressed); n && n->button && n->button->interactable) {
                auto listeners = n->button->onClick;  // a listener may change the list
                for (auto& fn : listeners)
                    if (fn) fn();
            }
        }

        // Only a drag that really began ends here; a draggable node that was merely tapped gets
        // neither call.
        if (p.dragging && Alive(p.dragged)) {
            // The dragged node is not skipped by this raycast, so its own image can be the hit if
            // it is a raycast target.
            Node* dropTarget = NearestUp(Raycast(position), HasHandler<IDropHandler>);
            Deliver<IDropHandler>(dropTarget, [&](IDropHandler& h) { h.OnDrop(data); });
            // Resolved again because the drop handler may have destroyed the dragged node.
            Deliver<IEndDragHandler>(Alive(p.dragged), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    // Erased last so that TouchCount still includes this finger during the handlers above.
    _pointers.erase(id);
}

// Only the ids are cleared. The pointer stays until its release, so the finger still counts as
// down.
void EventSystem::ForgetNode(NodeId node) {
    for (auto& [id, p] : _pointers) {
        if (p.pressed == node) p.pressed = 0;
        if (p.dragged == node) p.dragged = 0;  // no drop and no end-drag for a dead drag
        if (p.hovered == node) p.hovered = 0;
    }
}

}  // namespace engine
