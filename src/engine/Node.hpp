#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.hpp"

namespace engine {

class Component;
class Scene;

using NodeId = std::uint64_t;

enum class TextAlign { Left, Center, Right };

// The smallest letters the game draws, in reference-canvas units: 19.2 units are a 12 px font
// (capitals about 8 px tall) in the smallest window, 450 x 800 (0.625 pixels a unit), and scale
// with the window from there.
inline constexpr float kMinTextSize = 19.2f;

struct Text {
    std::string text;
    Color color{};
    float fontSize = 32;
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A picture that came from outside the game (a downloaded token picture), decoded: straight
// (not premultiplied) RGBA, 8 bits a channel, row by row from the top.
struct Picture {
    std::string source;  // where it came from (its URL)
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct Image {
    std::string sprite;
    // Drawn in place of `sprite`, scaled into the node's rectangle, while set; the sprite stays
    // the picture shown without it.
    std::shared_ptr<const Picture> picture;
    Color color{};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    bool enabled = true;
};

struct Button {
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }
};

// Records triggers; named animations may be defined to play tweens when a trigger is set.
struct Animator {
    bool enabled = true;
    std::vector<std::string> triggers;  // every trigger set, oldest first
    std::string lastTrigger;
    std::vector<std::pair<std::string, std::function<void(class Node&)>>> animations;

    void Define(std::string trigger, std::function<void(class Node&)> play);
};

struct GridLayout {
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int columnCount = 1;  // fixed column count, filled left to right from the top
    bool enabled = true;
};

// One element of the scene's user-interface tree. Positions follow the reference canvas: the
// anchors are fractions of the parent's rectangle, the pivot a fraction of the node's own, and
// anchoredPosition the offset of the pivot from the anchor reference point. y grows upwards.
class Node {
public:
    Node(Scene& scene, Node* parent, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeId Id() const { return _id; }
    Scene& GetScene() const { return *_scene; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string Path() const;  // names from the root joined by "/"

    // Hierarchy. Children are owned; sibling index is drawing order (last drawn on top).
    Node& AddChild(std::string name);
    Node* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    Node* Child(std::string_view name) const;
    Node* Find(std::string_view relativePath) const;  // "a/b/c" below this node
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Drawing layer among siblings: a child of a higher layer is always drawn (and hit) above
    // one of a lower layer, however either was raised; the sibling index orders one layer. A new
    // child, or one moved here, goes on top of its own layer.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetParent(Node& newParent, bool keepWorldPosition = true);
    bool IsDescendantOf(const Node& other) const;

    // Active flags.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Layout.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};  // the size itself when both anchors meet
    Vec2 localScale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise

    // A screen-level panel: the headless dump lists the active ones.
    bool panel = false;
    // How the player asked the tree to be drawn, read from the tree's root: every text
    // `textScale` times its size (still fitted into its box), and the colour-blind-safe palette.
    struct DrawOptions {
        float textScale = 1;
        bool colourBlindPalette = false;
    };
    DrawOptions drawOptions;
    // When set, this node and everything below it are drawn and hit only inside this rectangle
    // of the parent's local space: a list that moves under a fixed window (a scroll view).
    std::optional<Rect> clipRect;

    Vec2 Size() const;                 // rectangle size in local units
    void SetSize(Vec2 size);           // adjusts sizeDelta so that Size() answers size
    Rect LocalRect() const;            // own rectangle relative to the pivot
    Vec2 WorldPosition() const;        // the pivot on the canvas
    void SetWorldPosition(Vec2 p);
    Vec2 LossyScale() const;
    Rect WorldRect() const;            // canvas bounds (scales included, rotation ignored)
    Vec2 WorldToLocal(Vec2 p) const;   // canvas point into the parent's local space
    Vec2 LocalPositionInParent() const;  // the pivot in the parent's local space
    void SetLocalPositionInParent(Vec2 p);

    // Optional parts.
    std::optional<engine::Text> text;
    std::optional<engine::Image> image;
    std::optional<engine::Button> button;
    std::optional<engine::Animator> animator;
    std::optional<engine::GridLayout> grid;
    engine::Text& AddText(std::string s = {});
    engine::Image& AddImage(std::string sprite = {});
    engine::Button& AddButton();
    engine::Animator& AddAnimator();
    engine::GridLayout& AddGridLayout();
    void SetTrigger(const std::string& trigger);  // animator trigger, if any animator

    // Components attached to this node (owned by the scene).
    const std::vector<Component*>& Components() const { return _components; }
    template <typename T>
    T* GetComponent() const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    // Places children of a grid layout; the scene runs it before input and drawing.
    void ApplyLayout();
    bool IsBeingDestroyed() const { return _destroying; }

private:
    friend class Scene;
    Vec2 AnchorReference() const;  // where anchoredPosition (0, 0) puts the pivot, parent space
    Scene* _scene;
    Node* _parent;
    std::string _name;
    NodeId _id;
    bool _activeSelf = true;
    bool _destroying = false;
    int _layer = 0;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<Component*> _components;
};

}  // namespace engine
