#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.hpp"
#include "engine/Node.hpp"

namespace engine {
class Scene;
}

namespace bot {

// Something on the screen a finger can reach: a press at `centre` lands on it (no panel or other
// control covers that point; it is the middle of the control unless something covers the middle).
struct Control {
    std::string path;
    std::string name;
    engine::Vec2 centre{};  // where a finger reaches it
    engine::Rect rect{};
    std::string text;          // its own text, else the active texts below it joined by spaces
    std::string sprite;        // the picture it shows ("" without one)
    bool clickable = false;    // a button or a click handler: a tap reaches it
    bool draggable = false;    // a drag starting at its centre picks it up
    bool interactable = true;  // a button a player sees enabled
    float fill = -1;           // the fullest filled picture on it or below it (-1: none)

    bool NameHas(std::string_view part) const;
    // Drawn gray: the game shows it cannot be used now (no video ready, too few coins).
    bool LooksDisabled() const;
};

// One cell of the board as a player reads it: the level label on the weapon, and what can be
// tapped or picked up in it.
struct CellView {
    int index = -1;
    std::string path;
    engine::Vec2 centre{};
    int level = -1;              // the weapon's level index (the label shows level + 1); -1: none
    bool draggable = false;      // a weapon a finger can pick up here
    bool reachable = false;      // a press at its centre lands on the board (nothing covers it)
    std::optional<Control> tap;  // a box or another tappable item in the cell
};

// What the screen shows now.
struct View {
    std::vector<Control> controls;    // every reachable control, in drawing order
    std::vector<std::string> panels;  // active panels in drawing order (the top one last)
    std::vector<CellView> cells;      // board cells in index order; empty without a board
    std::vector<std::pair<std::string, std::string>> texts;  // path -> text of every active text
    std::string scene;
    engine::Vec2 middle{};  // the middle of the screen

    const std::string* TopPanel() const { return panels.empty() ? nullptr : &panels.back(); }
    // Something that is not a panel covers the whole board (or no board shows).
    bool BoardCovered() const;
    // Reachable controls inside a subtree (a panel), in drawing order.
    std::vector<const Control*> Inside(const std::string& path) const;
    // A reachable control by its path or by its last name (the first one drawn).
    const Control* Find(std::string_view pathOrName) const;
    // The first shown text whose path ends with "/" + name ("" when none is shown).
    std::string TextNamed(std::string_view name) const;
};

// What a press at a point lands on, as the scene's event system finds it: its raycast targets in
// the order it tries them (the last drawn first), with their bounds, taken once so that a look can
// test every control without walking the whole tree again for each. Valid while the tree stands.
// Whether a node takes presses or drags is asked as the event system asks it (a button, or an
// active component with such a handler).
class HitTest {
public:
    explicit HitTest(engine::Node& root);
    engine::Node* At(engine::Vec2 point) const;  // the node a raycast hits (nullptr: none)
    engine::Node* PressTargetAt(engine::Vec2 point) const;
    engine::Node* DragTargetAt(engine::Vec2 point) const;
    bool Pressable(const engine::Node& node) const;
    bool Draggable(const engine::Node& node) const;
    // The same for a node the caller knows is active in the hierarchy (cheaper).
    bool PressableActive(const engine::Node& node) const;
    bool DraggableActive(const engine::Node& node) const;

private:
    void Collect(engine::Node& node);
    unsigned Handles(const engine::Node& node, bool activeInHierarchy) const;
    std::vector<std::pair<engine::Node*, engine::Rect>> _targets;
};

// Looks at the scene as a player does: the active nodes, where they are and what they say. A
// control counts as reachable where its middle is; with `offCentre` also where another part of it
// shows when something covers the middle (a close button half under a picture), as a player aims.
View Look(engine::Scene& scene, bool offCentre = false);

// A number as the game prints it: "66", "5.00 K", "1,000.00 K", "+5/s", "12.35 M", "1.00 aa".
// nullopt when the text holds no number.
std::optional<double> ReadNumber(std::string_view text);

}  // namespace bot
