/*
 * Implements the scene tree: ownership and order of children, activity, and layout from anchors,
 * pivots and sizes. Each parent owns its children in a list sorted by layer, which is also the
 * drawing order, so each insertion goes through TopOfLayer or a clamped index. Positions, sizes
 * and world transforms are not cached but worked out by walking up the parents on each request, so
 * a changed field takes effect at once.
 */
#include "engine/Node.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Component.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). Doubles keep deep trees precise.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
    }
    friend Affine operator*(const Affine& m, const Affine& n) {  // m after n
        return {m.a * n.a + m.c * n.b,        m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,        m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    // A scale of 0 collapses the plane; such a node maps every point to its pivot.
    Vec2 ApplyInverse(Vec2 p) const {
        double det = a * d - b * c;
        if (det == 0) return {};
        double x = p.x - tx, y = p.y - ty;
        return {static_cast<float>((d * x - c * y) / det), static_cast<float>((-b * x + a * y) / det)};
    }
};

// Scales, then rotates, then moves. With rotation 90 and scale (2, 1), the local point (1, 0)
// lands at about (0, 2) plus the node's position.
Affine LocalToParent(const Node& n) {
    Vec2 t = n.LocalPositionInParent();
    double rad = static_cast<double>(n.rotation) * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    double sx = n.localScale.x, sy = n.localScale.y;
    return {cs * sx, sn * sx, -sn * sy, cs * sy, t.x, t.y};
}

Affine LocalToWorld(const Node& n) {
    Affine m = LocalToParent(n);
    // Each ancestor's map goes on the left, since it applies after those below it.
    for (const Node* p = n.Parent(); p; p = p->Parent()) m = LocalToParent(*p) * m;
    return m;
}

}  // namespace

// Keeps one entry per trigger name: defining a name again replaces its animation in place.
void Animator::Define(std::string trigger, std::function<void(Node&)> play) {
    for (auto& [name, fn] : animations) {
        if (name == trigger) {
            fn = std::move(play);
            return;
        }
    }
    animations.emplace_back(std::move(trigger), std::move(play));
}

Node::Node(Scene& scene, Node* parent, std::string name)
    : _scene(&scene), _parent(parent), _name(std::move(name)) {
    _id = scene.RegisterNode(*this);
}

Node::~Node() {
    // Children first, last drawn first, so a subtree unregisters bottom-up.
    while (!_children.empty()) _children.pop_back();
    // The node's own id goes last, after its children have been destroyed.
    _scene->UnregisterNode(_id);
}

std::string Node::Path() const {
    // Starts with the root's name and has no leading slash. Find, by contrast, expects a path
    // without the starting node's own name.
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

namespace {

// Where a child of `layer` goes on top of its layer: children stay sorted by layer.
std::ptrdiff_t TopOfLayer(const std::vector<std::unique_ptr<Node>>& children, int layer) {
    // As the list is sorted, the count is the insertion index: for layers 0, 0, 1, 2 and layer 1
    // it is 3.
    std::ptrdiff_t at = 0;
    for (const auto& c : children)
        if (c->Layer() <= layer) ++at;
    return at;
}

}  // namespace

Node& Node::AddChild(std::string name) {
    auto at = _children.insert(_children.begin() + TopOfLayer(_children, 0),
                               std::make_unique<Node>(*_scene, this, std::move(name)));
    // Refers to the node, not to its slot in the list, so it stays valid when the list grows or is
    // reordered.
    Node& child = **at;
    // A child born under a dying node goes with it at the end of the frame.
    child._destroying = _destroying;
    return child;
}

// Looks at direct children only and takes the first match. Dying children are skipped, so a
// replacement with the same name is found in the same frame.
Node* Node::Child(std::string_view name) const {
    for (const auto& c : _children)
        if (!c->_destroying && c->_name == name) return c.get();
    return nullptr;
}

// Takes one name per round: "a/b" looks up a, drops "a/", then looks up b and stops. An empty path
// gives the node itself.
Node* Node::Find(std::string_view relativePath) const {
    const Node* n = this;
    while (!relativePath.empty()) {
        std::size_t slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        n = n->Child(part);
        if (!n) return nullptr;
        if (slash == std::string_view::npos) break;
        relativePath.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(n);
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& s = _parent->_children;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    int from = SiblingIndex();
    // A node moves only among the siblings of its own layer.
    int below = 0;
    int above = 0;
    for (const auto& c : s) {
        if (c->_layer < _layer) ++below;
        if (c->_layer > _layer) ++above;
    }
    // With layers 0, 0, 1, 1, 2, a layer 1 node has two below and one above, so its range is 2 to
    // 3 and index 0 becomes 2.
    int to = std::clamp(index, below, static_cast<int>(s.size()) - 1 - above);
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(s[static_cast<std::size_t>(from)]);
    // The index is the final place, counted with the node already taken out, so it needs no
    // correction when moving up.
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
}

// Passes an index past the end and relies on the clamp to bring it down to the top of the node's
// layer.
void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : 0)); }

void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

void Node::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    if (!_parent) return;
    auto& s = _parent->_children;
    const int from = SiblingIndex();
    std::unique_ptr<Node> self = std::move(s[static_cast<std::size_t>(from)]);
    s.erase(s.begin() + from);
    // Counted after the node is taken out, so it does not count itself.
    s.insert(s.begin() + TopOfLayer(s, _layer), std::move(self));
}

bool Node::IsDescendantOf(const Node& other) const {
    for (const Node* p = _parent; p; p = p->_parent)
        if (p == &other) return true;
    return false;
}

// Moves the subtree to the top of its layer under the new parent. Without keepWorldPosition the
// local fields keep their values and are simply read against the new parent.
void Node::SetParent(Node& newParent, bool keepWorldPosition) {
    if (!_parent || &newParent == _parent) return;
    // Such a move would make a loop of owners cut off from the root.
    if (&newParent == this || newParent.IsDescendantOf(*this)) {
        _scene->GetLog().Error("Node " + Path() + " cannot become a child of itself or of " +
                               newParent.Path() + " below it.");
        return;
    }
    // A dying node stays where its destruction will find it.
    if (_destroying) return;

    // World values must be read while the old parent is still in place.
    Vec2 worldPos = WorldPosition();
    Vec2 worldScale = LossyScale();
    float worldRotation = 0;
    for (const Node* p = this; p; p = p->_parent) worldRotation += p->rotation;

    auto& from = _parent->_children;
    auto it = std::find_if(from.begin(), from.end(),
                           [this](const std::unique_ptr<Node>& p) { return p.get() == this; });
    // Ownership is taken out first; erasing a slot that still held the node would destroy it.
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    auto& to = newParent._children;
    to.insert(to.begin() + TopOfLayer(to, _layer), std::move(self));
    _parent = &newParent;

    if (keepWorldPosition) {
        Vec2 parentScale = newParent.LossyScale();
        // World scale 2 under a parent of scale 4 gives local scale 0.5. A parent scale of 0
        // cannot be divided out, so the local scale is left alone.
        if (parentScale.x != 0) localScale.x = worldScale.x / parentScale.x;
        if (parentScale.y != 0) localScale.y = worldScale.y / parentScale.y;
        float parentRotation = 0;
        for (const Node* p = &newParent; p; p = p->_parent) parentRotation += p->rotation;
        rotation = worldRotation - parentRotation;
        SetWorldPosition(worldPos);
    }

    // Moved under a dying node: this subtree dies with it, so mark it the way the scene does.
    if (newParent._destroying) {
        std::vector<Node*> stack{this};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            n->_destroying = true;
            _scene->Tweens().KillTarget(n->_id);
            _scene->Events().ForgetNode(n->_id);
            for (Component* c : n->_components) _scene->Destroy(*c);
            for (auto& child : n->_children) stack.push_back(child.get());
        }
    }
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_activeSelf) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag changes. Under an inactive ancestor the node was not active anyway, so
    // the scene is not told.
    bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    if (wasActive && !active) _scene->NodeDeactivated(*this);
}

// The anchors give a share of the parent's size and sizeDelta adds to it: a parent 800 wide,
// anchors 0.25 to 0.75 and a delta of -20 give 380.
Vec2 Node::Size() const {
    if (!_parent) return sizeDelta;
    Vec2 parent = _parent->Size();
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// Solves Size for sizeDelta and leaves the anchors as they are.
void Node::SetSize(Vec2 size) {
    Vec2 parent = _parent ? _parent->Size() : Vec2{};
    sizeDelta = {size.x - parent.x * (anchorMax.x - anchorMin.x),
                 size.y - parent.y * (anchorMax.y - anchorMin.y)};
}

// The origin is the pivot: a 100 by 40 node with pivot (0.5, 0) spans x from -50 to 50 and y from
// 0 to 40.
Rect Node::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point from which anchoredPosition is measured: the node's own pivot placed within its anchor
// span. In a parent 200 wide with pivot 0.5, anchors 0 to 1 and pivot 0.25 give -100 + 50 = -50.
Vec2 Node::AnchorReference() const {
    if (!_parent) return {};
    Rect pr = _parent->LocalRect();
    Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
           anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vec2 Node::LocalPositionInParent() const { return AnchorReference() + anchoredPosition; }

void Node::SetLocalPositionInParent(Vec2 p) { anchoredPosition = p - AnchorReference(); }

Vec2 Node::WorldPosition() const { return LocalToWorld(*this).Apply({}); }

void Node::SetWorldPosition(Vec2 p) { SetLocalPositionInParent(WorldToLocal(p)); }

// The result is in the parent's space, not this node's own, which is the form SetWorldPosition
// needs. For the root the point comes back unchanged.
Vec2 Node::WorldToLocal(Vec2 p) const {
    if (!_parent) return p;
    return LocalToWorld(*_parent).ApplyInverse(p);
}

// A plain product of scales up the tree; rotation plays no part.
Vec2 Node::LossyScale() const {
    Vec2 s{1, 1};
    for (const Node* n = this; n; n = n->_parent) s = s * n->localScale;
    return s;
}

Rect Node::WorldRect() const {
    Vec2 p = WorldPosition();
    Vec2 s = LossyScale();
    Rect r = LocalRect();
    Rect w{p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
    // A negative scale mirrors the box, and Rect::Contains needs positive sizes: x 300 with width
    // -100 becomes x 200 with width 100.
    if (w.width < 0) {
        w.x += w.width;
        w.width = -w.width;
    }
    if (w.height < 0) {
        w.y += w.height;
        w.height = -w.height;
    }
    return w;
}

// Like the other Add methods, creates the part only once and otherwise returns the existing one.
// An empty string leaves the present text unchanged.
engine::Text& Node::AddText(std::string s) {
    if (!text) text.emplace();
    if (!s.empty()) text->text = std::move(s);
    return *text;
}

engine::Image& Node::AddImage(std::string sprite) {
    if (!image) image.emplace();
    if (!sprite.empty()) image->sprite = std::move(sprite);
    return *image;
}

engine::Button& Node::AddButton() {
    if (!button) button.emplace();
    return *button;
}

engine::Animator& Node::AddAnimator() {
    if (!animator) animator.emplace();
    return *animator;
}

engine::GridLayout& Node::AddGridLayout() {
    if (!grid) grid.emplace();
    return *grid;
}

void Node::SetTrigger(const std::string& trigger) {
    if (!animator) return;
    // Recorded even if the animator is disabled or has no animation of that name.
    animator->triggers.push_back(trigger);
    animator->lastTrigger = trigger;
    if (!animator->enabled) return;
    for (const auto& [name, play] : animator->animations) {
        if (name == trigger) {
            // The animation may redefine the animator's table: call a copy.
            auto fn = play;
            if (fn) fn(*this);
            return;
        }
    }
}

void Node::ApplyLayout() {
    if (!_activeSelf) return;
    if (grid && grid->enabled) {
        // Like a fixed-column grid group starting at the upper left: each active child is pinned
        // to the top-left corner and given the cell size; right and bottom padding only matter
        // for the group's own preferred size, which nothing here asks for.
        int columns = std::max(1, grid->columnCount);
        // Counts placed children only, so hidden or dying ones leave no gap in the grid.
        int i = 0;
        for (auto& c : _children) {
            if (!c->_activeSelf || c->_destroying) continue;
            int col = i % columns, row = i / columns;
            ++i;
            // With both anchors on one point the parent's size adds nothing, so sizeDelta is the
            // child's whole size.
            c->anchorMin = c->anchorMax = {0, 1};
            c->sizeDelta = grid->cellSize;
            // With 3 columns the fifth placed child has i = 4, so column 1 and row 1; cell width
            // 100, spacing 10 and left padding 5 put its left edge at 115.
            float left = grid->paddingLeft + static_cast<float>(col) * (grid->cellSize.x + grid->spacing.x);
            float top = grid->paddingTop + static_cast<float>(row) * (grid->cellSize.y + grid->spacing.y);
            // Shifts from the cell's corner to the child's pivot: left 115 and pivot 0.5 give x
            // 165. The vertical value is negative because y grows upwards and rows run down from
            // the top.
            c->anchoredPosition = {left + c->pivot.x * grid->cellSize.x,
                                   -(top + (1 - c->pivot.y) * grid->cellSize.y)};
        }
    }
    for (auto& c : _children) c->ApplyLayout();
}

}  // namespace engine
