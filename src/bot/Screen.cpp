/*
 * Turns a scene tree into a flat View of what a player could read, tap or drag. Look first builds
 * a HitTest, a front-to-back list of raycast targets, and then sends a Walker through the active
 * nodes. A node becomes a control only if the HitTest, asked at some point of its face, answers
 * with that same node. Board cells are read in a second pass and then matched by path to the
 * controls found in the first, so the walk has to come first. The HitTest keeps raw node pointers
 * and copied bounds, so the tree must stay unchanged while it is in use.
 */
#include "bot/Screen.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/EventSystem.hpp"
#include "engine/PointerEvents.hpp"
#include "engine/Scene.hpp"
#include "platform/CharConv.hpp"
#include "ui/Utilities.hpp"

namespace bot {

namespace {

void CollectText(const engine::Node& node, std::string& out) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return;
    if (node.text && !node.text->text.empty()) {
        // The separator depends on what is already in `out`, so a caller wanting no leading space
        // passes an empty string.
        if (!out.empty()) out += ' ';
        out += node.text->secret ? engine::kSecretShown : node.text->text;
    }
    for (const auto& child : node.Children()) CollectText(*child, out);
}

// -1 means no filled picture, and an inactive subtree answers -1 too, so it cannot win the
// maximum. A node without a fill whose children have 0.4 and 0.7 gives 0.7.
float MaxFill(const engine::Node& node) {
    if (!node.ActiveInHierarchy() || node.IsBeingDestroyed()) return -1;
    float best = node.image && node.image->fillMethod != engine::FillMethod::None ? node.image->fillAmount : -1.f;
    for (const auto& child : node.Children()) best = std::max(best, MaxFill(*child));
    return best;
}

bool IsCellName(const std::string& name, int& index) {
    // At least one character must follow "Cell", and all of the rest must parse: "Cell12" gives
    // 12, while "Cell" and "Cell3b" are refused. `index` is written only on success.
    if (name.size() < 5 || name.compare(0, 4, "Cell") != 0) return false;
    int value = 0;
    auto [end, ec] = std::from_chars(name.data() + 4, name.data() + name.size(), value);
    if (ec != std::errc() || end != name.data() + name.size()) return false;
    index = value;
    return true;
}

// The search starts at the hit node itself, and a null hit simply gives null.
template <typename Pred>
engine::Node* NearestUp(engine::Node* hit, Pred pred) {
    for (engine::Node* n = hit; n; n = n->Parent())
        if (pred(*n)) return n;
    return nullptr;
}

// Where a finger tries a control: its centre first, then a grid over its face, the inner points
// before the edges; only the centre when what covers it covers the whole face (a panel's backdrop).
std::vector<engine::Vec2> AimPoints(const engine::Rect& r, const HitTest& events, bool offCentre) {
    std::vector<engine::Vec2> points{r.Center()};
    if (!offCentre) return points;
    if (const engine::Node* cover = events.At(r.Center())) {
        // The node hit at the centre may be the control itself or one of its children. Two
        // opposite corners inside its bounds mean the whole face is inside, so other points would
        // gain nothing.
        engine::Rect c = cover->WorldRect();
        if (c.Contains({r.x, r.y}) && c.Contains({r.x + r.width, r.y + r.height})) return points;
    }
    constexpr float kAt[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
    // The grid has 25 points, and the centre, already first in the list, is skipped. For x = 100
    // and width 200, the factor 0.3 gives x = 160.
    for (float fy : kAt)
        for (float fx : kAt)
            if (fx != 0.5f || fy != 0.5f) points.push_back({r.x + r.width * fx, r.y + r.height * fy});
    return points;
}

// Borrows the scene, the hit test and the view by reference, so it must not outlive the Look call
// that owns them.
struct Walker {
    engine::Scene& scene;
    const HitTest& events;
    View& view;
    bool offCentre = false;

    Control Describe(const engine::Node& node) {
        Control c;
        c.path = node.Path();
        c.name = node.Name();
        c.rect = node.WorldRect();
        c.centre = c.rect.Center();
        if (node.text) c.text = node.text->secret ? engine::kSecretShown : node.text->text;
        // CollectText starts at this node again, but its own text is empty here, so only text from
        // below is added.
        if (c.text.empty()) CollectText(node, c.text);
        if (node.image) c.sprite = node.image->sprite;
        // A node without a button has nothing to switch off and counts as interactable.
        c.interactable = !node.button || node.button->interactable;
        c.fill = MaxFill(node);
        return c;
    }

    // Checking the node's own flag is enough, because an inactive parent ends the walk before its
    // children. Parents are recorded before children, which gives the view its drawing order.
    void Visit(const engine::Node& node) {
        if (!node.ActiveSelf() || node.IsBeingDestroyed()) return;
        if (node.panel) view.panels.push_back(node.Path());
        if (node.text) view.texts.emplace_back(node.Path(), node.text->secret ? engine::kSecretShown : node.text->text);
        // The walk only enters active nodes, so this one is active in the hierarchy.
        bool pressable = events.PressableActive(node);
        bool draggable = events.DraggableActive(node);
        if (pressable || draggable) {
            // A finger aims at the middle, and at the part that shows when something covers the
            // middle (a close button half under a window's frame).
            engine::Rect rect = node.WorldRect();
            for (engine::Vec2 at : AimPoints(rect, events, offCentre)) {
                // The target must be this very node. If a child with its own press handler lies at
                // the point, the press belongs to the child and the next point is tried.
                bool reachPress = pressable && events.PressTargetAt(at) == &node;
                bool reachDrag = draggable && events.DragTargetAt(at) == &node;
                if (!reachPress && !reachDrag) continue;
                // The first point that takes a press or a drag settles both flags, and the break
                // keeps it to one control per node. Describe gathers the subtree's text and fill,
                // so it runs only once a point is accepted.
                Control c = Describe(node);
                c.centre = at;
                c.clickable = reachPress;
                c.draggable = reachDrag;
                view.controls.push_back(std::move(c));
                break;
            }
        }
        for (const auto& child : node.Children()) Visit(*child);
    }

    void Board(const engine::Node& board) {
        for (const auto& child : board.Children()) {
            int index = -1;
            if (!child->ActiveInHierarchy() || !IsCellName(child->Name(), index)) continue;
            CellView cell;
            cell.index = index;
            cell.path = child->Path();
            cell.centre = child->WorldRect().Center();
            const engine::Node* number = child->Find("Number/Text");
            if (number && number->ActiveInHierarchy() && number->text) {
                // Labels count from 1 and levels from 0: "7" gives level 6. A label below 1 or
                // without a number leaves -1.
                if (auto shown = ReadNumber(number->text->text); shown && *shown >= 1)
                    cell.level = static_cast<int>(*shown) - 1;
            }
            // A hit on the board or on anything below it counts, even if it belongs to another
            // cell. No hit leaves the cell unreachable.
            if (engine::Node* hit = events.At(cell.centre)) cell.reachable = hit == &board || hit->IsDescendantOf(board);
            // The drag must be taken by the cell or something inside it; a handler on the board
            // itself does not count. The level has to be read before this, since a cell without
            // one is not draggable.
            if (engine::Node* drag = events.DragTargetAt(cell.centre);
                drag && (drag == child.get() || drag->IsDescendantOf(*child)))
                cell.draggable = cell.level >= 0;
            view.cells.push_back(std::move(cell));
        }
        // Children may stand in any order in the tree, so the cells are put in index order here.
        std::sort(view.cells.begin(), view.cells.end(),
                  [](const CellView& a, const CellView& b) { return a.index < b.index; });
    }
};

// Matches strict descendants only: "A/B" is a prefix of "A/B/C" but not of "A/Bc" or of "A/B"
// itself.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0 && s[prefix.size()] == '/';
}

}  // namespace

HitTest::HitTest(engine::Node& root) { Collect(root); }

// Later children are drawn over earlier ones, and children over their parent, so both are
// collected in reverse. A node with children X and Y yields Y, X, then itself.
void HitTest::Collect(engine::Node& node) {
    if (!node.ActiveSelf() || node.IsBeingDestroyed()) return;
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) Collect(**it);
    if (node.image && node.image->enabled && node.image->raycastTarget) _targets.emplace_back(&node, node.WorldRect());
}

namespace {

// Whether no node on the way up cuts the point away (a scrolled list's window).
bool Unclipped(const engine::Node& node, engine::Vec2 point) {
    // The node's own clip counts as well. Each clip rectangle is in its node's local space, so the
    // point is converted anew at each step.
    for (const engine::Node* n = &node; n; n = n->Parent())
        if (n->clipRect && !n->clipRect->Contains(n->WorldToLocal(point))) return false;
    return true;
}

}  // namespace

engine::Node* HitTest::At(engine::Vec2 point) const {
    // The list runs front to back, so the first match is the topmost. A target clipped away at the
    // point is passed over, and one behind it can still be hit.
    for (const auto& [node, rect] : _targets)
        if (rect.Contains(point) && Unclipped(*node, point)) return node;
    return nullptr;
}

namespace {
constexpr unsigned kPress = 1, kDrag = 2;

// The pointer handlers a kind of component implements: a fact of its type, found once per thread
// (each thread plays its own games; nothing here is shared between them).
unsigned KindOf(engine::Component* c) {
    thread_local std::unordered_map<std::type_index, unsigned> kinds;
    // typeid of the dereferenced pointer gives the component's dynamic type. The entry starts at
    // 0, so types with no handler are remembered too and the casts are not repeated.
    auto [it, added] = kinds.try_emplace(std::type_index(typeid(*c)), 0u);
    if (added) {
        if (dynamic_cast<engine::IPointerDownHandler*>(c) || dynamic_cast<engine::IPointerUpHandler*>(c) ||
            dynamic_cast<engine::IPointerClickHandler*>(c))
            it->second |= kPress;
        if (dynamic_cast<engine::IBeginDragHandler*>(c) || dynamic_cast<engine::IDragHandler*>(c) ||
            dynamic_cast<engine::IEndDragHandler*>(c))
            it->second |= kDrag;
    }
    return it->second;
}

}  // namespace

unsigned HitTest::Handles(const engine::Node& node, bool activeInHierarchy) const {
    // A button takes presses even when it is not interactable; that state is reported separately
    // in Control::interactable.
    unsigned handles = node.button.has_value() ? kPress : 0;
    for (engine::Component* c : node.Components()) {
        // Of a node known to be active, a component's own flags say whether it is active.
        bool active = activeInHierarchy && c->GetNode() == &node ? c->enabled && !c->IsDestroyed() : c->IsActiveAndEnabled();
        if (active) handles |= KindOf(c);
    }
    return handles;
}

bool HitTest::Pressable(const engine::Node& node) const { return Handles(node, false) & kPress; }
bool HitTest::Draggable(const engine::Node& node) const { return Handles(node, false) & kDrag; }
bool HitTest::PressableActive(const engine::Node& node) const { return Handles(node, true) & kPress; }
bool HitTest::DraggableActive(const engine::Node& node) const { return Handles(node, true) & kDrag; }

// A hit and its ancestors are active: the raycast only enters active nodes.
engine::Node* HitTest::PressTargetAt(engine::Vec2 point) const {
    // Climbing from the hit lets a press on a button's label or icon find the button.
    return NearestUp(At(point), [this](const engine::Node& n) { return PressableActive(n); });
}

// Found independently of the press target, so one point can press one node and drag another.
engine::Node* HitTest::DragTargetAt(engine::Vec2 point) const {
    return NearestUp(At(point), [this](const engine::Node& n) { return DraggableActive(n); });
}

bool Control::NameHas(std::string_view part) const { return name.find(part) != std::string::npos; }

bool Control::LooksDisabled() const {
    return !interactable || sprite.find("gray") != std::string::npos || sprite.find("unactive") != std::string::npos ||
           sprite.find("inactive") != std::string::npos;
}

// The pointers refer to elements of `controls`, so they hold only while this view lives and that
// vector is unchanged. The same goes for Find.
std::vector<const Control*> View::Inside(const std::string& path) const {
    std::vector<const Control*> out;
    for (const Control& c : controls)
        if (c.path == path || StartsWith(c.path, path)) out.push_back(&c);
    return out;
}

bool View::BoardCovered() const {
    return std::none_of(cells.begin(), cells.end(), [](const CellView& c) { return c.reachable; });
}

const Control* View::Find(std::string_view pathOrName) const {
    for (const Control& c : controls)
        if (c.path == pathOrName || c.name == pathOrName) return &c;
    return nullptr;
}

std::string View::TextNamed(std::string_view name) const {
    // A slash must stand right before the name: "Panel/Title" matches "Title", "Panel/SubTitle"
    // does not. The size check keeps that index in range.
    for (const auto& [path, text] : texts)
        if (path.size() > name.size() && path[path.size() - name.size() - 1] == '/' &&
            path.compare(path.size() - name.size(), name.size(), name) == 0)
            return text;
    return {};
}

View Look(engine::Scene& scene, bool offCentre) {
    View view;
    view.scene = scene.Name();
    view.middle = scene.Root().WorldRect().Center();
    HitTest hits(scene.Root());
    Walker walker{scene, hits, view, offCentre};
    walker.Visit(scene.Root());
    // The board is a top-level node named "Board" (the NFT layer's grid is not this board).
    const engine::Node* board = scene.Root().Child("Board");
    // Without a board directly under the root, the search goes one level deeper and the first one
    // found is kept.
    for (const auto& child : scene.Root().Children())
        if (!board) board = child->Child("Board");
    if (board && board->ActiveInHierarchy()) walker.Board(*board);
    // Tappable things inside cells (boxes and the like) belong to their cell.
    for (CellView& cell : view.cells) {
        // Takes a copy of the first clickable control in drawing order below the cell. The cell
        // node itself does not match, because StartsWith wants a longer path.
        for (const Control& c : view.controls)
            if (c.clickable && StartsWith(c.path, cell.path)) {
                cell.tap = c;
                break;
            }
    }
    return view;
}

// "1,000.00 K" is collected as "1000.00", the space is skipped and "K" is looked up as a suffix.
// In "+5/s" the slash ends the digits and no letter follows directly, so the result is 5.
std::optional<double> ReadNumber(std::string_view text) {
    // Skip to the first digit; a minus sign right before it counts.
    std::size_t start = 0;
    while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) ++start;
    if (start == text.size()) return std::nullopt;
    bool negative = start > 0 && text[start - 1] == '-';
    std::string digits;
    std::size_t i = start;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '.')
            digits += ch;
        else if (ch != ',')
            break;
    }
    double value = 0;
    auto [end, ec] = platform::DoubleFromChars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc()) return std::nullopt;
    (void)end;
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t suffixEnd = i;
    while (suffixEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[suffixEnd]))) ++suffixEnd;
    if (suffixEnd > i) {
        std::string_view suffix = text.substr(i, suffixEnd - i);
        // The whole run of letters must equal a suffix name; an unknown word leaves the value
        // unscaled. A pair whose DecimalValue is 3 multiplies by 1000.
        for (const auto& pair : Utilities::SuffixPairList()) {
            if (!pair.SuffixName.empty() && pair.SuffixName == suffix) {
                value *= std::pow(10.0, pair.DecimalValue);
                break;
            }
        }
    }
    return negative ? -value : value;
}

}  // namespace bot
