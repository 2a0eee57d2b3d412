#pragma once

#include <map>
#include <vector>

#include "engine/Geometry.hpp"
#include "engine/Node.hpp"
#include "engine/PointerEvents.hpp"

namespace engine {

class Scene;

enum class Key { Back, Any };

// The scene's input. Hosts queue pointer and key events at any time; Process() delivers them
// once per frame, before the updates, in the order they came:
//   down  -> OnPointerDown on the pressed node (nearest node with a press, click or button part)
//   move  -> past kDragThreshold: OnBeginDrag, then OnDrag on every move
//   up    -> OnPointerUp; click (only if no drag began and released over the pressed node);
//            OnDrop on what lies under the pointer; then OnEndDrag
// Each pointer is one finger (hosts give the mouse and the first finger id 0, the primary
// pointer); TouchCount() counts the fingers down, including one being released while its release
// is delivered.
class EventSystem {
public:
    // Canvas units a press must travel before it becomes a drag.
    static constexpr float kDragThreshold = 10;

    explicit EventSystem(Scene& scene);

    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    void KeyDown(Key key);

    void Process();
    void ForgetNode(NodeId node);  // the node is being destroyed

    int TouchCount() const { return static_cast<int>(_pointers.size()); }
    bool IsPointerDown(int id) const { return _pointers.count(id) != 0; }
    Vec2 PointerPosition(int id) const;  // last known position of that pointer
    Vec2 LastPointerPosition() const { return _lastPosition; }
    bool IsDragging(int id) const;

    // True during the frame in which the event was processed.
    bool BackPressed() const { return _backPressed; }
    bool AnyKeyDown() const { return _anyKeyDown; }  // any key or any pointer going down
    bool PointerPressedThisFrame(int id) const;
    bool PointerReleasedThisFrame(int id) const;

    // The topmost (last drawn) active, enabled raycast-target image containing the point.
    Node* Raycast(Vec2 point) const;
    // The node a finger going down at the point would press, and the one it would drag: what a
    // player can reach there.
    Node* PressTargetAt(Vec2 point) const;
    Node* DragTargetAt(Vec2 point) const;
    // Whether a press or a drag reaches handlers on this very node.
    static bool Pressable(const Node& node);
    static bool Draggable(const Node& node);

private:
    struct Pending {
        enum class Kind { Down, Move, Up, Key } kind;
        int id = 0;
        Vec2 position{};
        engine::Key key = engine::Key::Any;
    };
    struct Pointer {
        int id = 0;
        Vec2 position{};
        Vec2 pressPosition{};
        Vec2 delta{};
        NodeId pressed = 0;
        NodeId dragged = 0;
        NodeId hovered = 0;
        bool dragging = false;
        bool dragBegan = false;  // a drag happened during this press: no click
    };

    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position);
    PointerEventData Data(const Pointer& p) const;
    Node* Alive(NodeId id) const;

    Scene& _scene;
    std::vector<Pending> _queue;
    std::map<int, Pointer> _pointers;
    std::map<int, Vec2> _lastPositions;
    Vec2 _lastPosition{};
    std::vector<int> _pressedThisFrame;
    std::vector<int> _releasedThisFrame;
    bool _backPressed = false;
    bool _anyKeyDown = false;
};

}  // namespace engine
