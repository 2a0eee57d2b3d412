/*
 * Checks the node tree of a scene: where rectangles end up, how paths and sibling order behave,
 * and what happens when nodes are moved, switched off or destroyed. Expected places are worked out
 * by hand on a canvas of 720 by 1280, whose centre is (360, 640) and whose y axis points up.
 * Geometry is read straight after it is set, but the grid layout, the routines and the removal of
 * destroyed nodes need a Tick before their results show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Component.hpp"
#include "engine/Node.hpp"
#include "engine/Routine.hpp"

namespace {

using engine::Node;
using engine::Vec2;

// Here x and y are the left and bottom edges, so a node's top is y plus h.
void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

struct NodeTest : EngineFixture, ::testing::Test {};

TEST_F(NodeTest, RootIsTheReferenceCanvasFromTheBottomLeft) {
    ExpectRect(scene.Root().WorldRect(), 0, 0, 720, 1280);
}

TEST_F(NodeTest, AnchorsPivotAndSizePlaceTheRect) {
    // Centred anchors: the pivot sits at the parent's centre plus the anchored position.
    Node& a = scene.Root().AddChild("A");
    a.sizeDelta = {100, 50};
    a.anchoredPosition = {10, 20};
    // The pivot lands on (370, 660). Half the size is then taken off, as the default pivot is the
    // middle, which puts the corner at (320, 635).
    ExpectRect(a.WorldRect(), 360 + 10 - 50, 640 + 20 - 25, 100, 50);

    // Top-left anchor with a top-left pivot: anchored y downwards is negative.
    Node& b = scene.Root().AddChild("B");
    b.anchorMin = b.anchorMax = {0, 1};
    b.pivot = {0, 1};
    b.sizeDelta = {200, 100};
    b.anchoredPosition = {5, -5};
    // The pivot is the top left corner, at (5, 1275), so the bottom edge lies 100 below it at
    // 1175.
    ExpectRect(b.WorldRect(), 5, 1280 - 5 - 100, 200, 100);

    // Stretched anchors: the size is the anchored share of the parent plus sizeDelta.
    Node& c = scene.Root().AddChild("C");
    c.anchorMin = {0, 0};
    c.anchorMax = {1, 0.5f};
    // Width is 720 - 20 = 700 and height is half of 1280 less 40, so 600. The central pivot splits
    // the missing part evenly, which leaves margins of 10 at the sides and 20 below.
    c.sizeDelta = {-20, -40};
    EXPECT_FLOAT_EQ(c.Size().x, 700);
    EXPECT_FLOAT_EQ(c.Size().y, 600);
    ExpectRect(c.WorldRect(), 10, 20, 700, 600);
    // SetSize takes the final size, not the delta: under these anchors a width of 100 means a
    // sizeDelta of -620.
    c.SetSize({100, 100});
    EXPECT_FLOAT_EQ(c.Size().x, 100);
    EXPECT_FLOAT_EQ(c.Size().y, 100);
}

TEST_F(NodeTest, ScalesCarryDownTheTreeAndWorldPositionRoundTrips) {
    Node& parent = scene.Root().AddChild("P");
    parent.localScale = {2, 2};
    parent.anchoredPosition = {100, 0};
    Node& child = parent.AddChild("C");
    child.sizeDelta = {10, 10};
    child.anchoredPosition = {10, 5};
    child.localScale = {0.5f, 3};

    // Scales multiply per axis: 2 * 0.5 is 1 and 2 * 3 is 6.
    EXPECT_FLOAT_EQ(child.LossyScale().x, 1);
    EXPECT_FLOAT_EQ(child.LossyScale().y, 6);
    Vec2 p = child.WorldPosition();
    // The child's offset (10, 5) is doubled by the parent's scale to (20, 10), but the child's own
    // scale does not move its pivot. That scale only shapes the rectangle, whose half height is 10
    // * 6 / 2 = 30.
    EXPECT_FLOAT_EQ(p.x, 360 + 100 + 20);
    EXPECT_FLOAT_EQ(p.y, 640 + 10);
    ExpectRect(child.WorldRect(), p.x - 5, p.y - 30, 10, 60);

    child.SetWorldPosition({50, 60});
    EXPECT_NEAR(child.WorldPosition().x, 50, 1e-3);
    EXPECT_NEAR(child.WorldPosition().y, 60, 1e-3);
    // The answer is in the parent's space, not the child's own: for the point where the child now
    // stands, it equals the child's position in its parent.
    Vec2 local = child.WorldToLocal({50, 60});
    EXPECT_NEAR(local.x, child.LocalPositionInParent().x, 1e-3);
    EXPECT_NEAR(local.y, child.LocalPositionInParent().y, 1e-3);
}

TEST_F(NodeTest, RotationTurnsChildrenAroundTheParentPivot) {
    Node& parent = scene.Root().AddChild("P");
    parent.rotation = 90;
    Node& child = parent.AddChild("C");
    child.anchoredPosition = {100, 0};
    // Rotation is in degrees and counter-clockwise, so the offset (100, 0) turns into (0, 100).
    // The tolerance absorbs rounding in the sine and cosine.
    EXPECT_NEAR(child.WorldPosition().x, 360, 1e-3);
    EXPECT_NEAR(child.WorldPosition().y, 740, 1e-3);
}

TEST_F(NodeTest, PathFindAndSiblingOrder) {
    Node& top = scene.Root().AddChild("TopBar");
    Node& coins = top.AddChild("Coins");
    Node& gems = top.AddChild("Gems");
    EXPECT_EQ(coins.Path(), "Canvas/TopBar/Coins");
    // A search from the scene starts with the root's own name, while Node::Find below takes a path
    // relative to the node and leaves that name out.
    EXPECT_EQ(scene.Find("Canvas/TopBar/Gems"), &gems);
    EXPECT_EQ(scene.Root().Find("TopBar/Coins"), &coins);
    EXPECT_EQ(scene.Root().Find("TopBar/Nothing"), nullptr);
    EXPECT_EQ(scene.FindNode(coins.Id()), &coins);

    Node& stars = top.AddChild("Stars");
    stars.SetAsFirstSibling();
    EXPECT_EQ(stars.SiblingIndex(), 0);
    EXPECT_EQ(coins.SiblingIndex(), 1);
    coins.SetAsLastSibling();
    EXPECT_EQ(coins.SiblingIndex(), 2);
    // The order before this is Stars, Gems, Coins, and afterwards Stars, Coins, Gems.
    gems.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(gems.SiblingIndex(), 2);
    EXPECT_EQ(top.Children().front().get(), &stars);
}

// A higher layer stays above whatever raises itself among the lower one: new children, moved
// ones and every way of reordering keep within their own layer.
TEST_F(NodeTest, LayersKeepTheirOrderHoweverSiblingsAreRaised) {
    Node& root = scene.Root();
    Node& video = root.AddChild("Video");
    Node& discovery = root.AddChild("Discovery");
    Node& panel = root.AddChild("Panel");
    video.SetLayer(2);
    discovery.SetLayer(1);
    // Lists the children from first to last, which is from the bottom layer to the top one.
    auto order = [&root] {
        std::vector<std::string> names;
        for (const auto& c : root.Children()) names.push_back(c->Name());
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Panel", "Discovery", "Video"}));
    // A new child starts in the lowest layer, so it enters below Discovery and Video and not at
    // the very end.
    Node& late = root.AddChild("LatePanel");
    late.SetAsLastSibling();
    panel.SetSiblingIndex(99);
    EXPECT_EQ(order(), (std::vector<std::string>{"LatePanel", "Panel", "Discovery", "Video"}));
    // Video is alone in its layer, so being first there leaves it where it was. The same holds for
    // Discovery below.
    video.SetAsFirstSibling();
    discovery.SetSiblingIndex(0);
    EXPECT_EQ(order(), (std::vector<std::string>{"LatePanel", "Panel", "Discovery", "Video"}));
    Node& holder = root.AddChild("Holder");
    Node& moved = holder.AddChild("Moved");
    // The layer travels with the node. On arrival under the root, Moved goes to the end of layer
    // 1, above Discovery.
    moved.SetLayer(1);
    moved.SetParent(root);
    EXPECT_EQ(order(), (std::vector<std::string>{"LatePanel", "Panel", "Holder", "Discovery", "Moved", "Video"}));
    // The end of layer 0 is the very place Discovery already had, so the list does not change.
    // That the layer did change shows when Panel is raised past it next.
    discovery.SetLayer(0);  // back among the panels, on top of them
    EXPECT_EQ(order(), (std::vector<std::string>{"LatePanel", "Panel", "Holder", "Discovery", "Moved", "Video"}));
    panel.SetAsLastSibling();
    EXPECT_EQ(order(), (std::vector<std::string>{"LatePanel", "Holder", "Discovery", "Panel", "Moved", "Video"}));
}

TEST_F(NodeTest, SetParentKeepsTheWorldPlaceAndRefusesCycles) {
    Node& cell = scene.Root().AddChild("Cell");
    cell.anchoredPosition = {-200, 100};
    cell.localScale = {2, 2};
    Node& minion = cell.AddChild("Minion");
    minion.anchoredPosition = {0, 20};
    Node& board = scene.Root().AddChild("Board");
    board.anchoredPosition = {50, 50};

    // Cell is at (160, 740) and doubles the offset of 20, so Minion is at (160, 780).
    Vec2 before = minion.WorldPosition();
    minion.SetParent(board);
    EXPECT_EQ(minion.Parent(), &board);
    EXPECT_EQ(minion.Path(), "Canvas/Board/Minion");
    EXPECT_NEAR(minion.WorldPosition().x, before.x, 1e-3);
    EXPECT_NEAR(minion.WorldPosition().y, before.y, 1e-3);
    // Board is not scaled, so the node's own scale has to take over the factor of 2 that came from
    // Cell.
    EXPECT_FLOAT_EQ(minion.LossyScale().x, 2);
    EXPECT_TRUE(cell.Children().empty());

    minion.SetParent(cell, false);
    // Board's centre is at x 410, so keeping the world place had made this 160 - 410 = -250. With
    // false, that number is carried over unchanged and the world place moves instead.
    EXPECT_FLOAT_EQ(minion.anchoredPosition.x, before.x - 410);  // kept as it was
    EXPECT_EQ(minion.Parent(), &cell);

    cell.SetParent(minion);  // below itself: refused
    EXPECT_EQ(cell.Parent(), &scene.Root());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot become a child"));
}

TEST_F(NodeTest, GridLayoutPlacesActiveChildrenFromTheTopLeft) {
    Node& board = scene.Root().AddChild("Board");
    board.sizeDelta = {400, 400};  // spans 160..560 x 440..840
    auto& grid = board.AddGridLayout();
    grid.cellSize = {100, 80};
    // From one cell to the next is 100 + 10 = 110 across and 80 - 5 = 75 down; a negative spacing
    // makes rows overlap.
    grid.spacing = {10, -5};
    grid.paddingLeft = 7;
    grid.paddingTop = 3;
    grid.columnCount = 3;
    std::vector<Node*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&board.AddChild("Cell" + std::to_string(i)));
    cells[1]->SetActive(false);  // inactive children take no place
    // The layout is applied during a tick, not when children are added.
    scene.Tick(0.025);

    struct Case {
        int cell;
        float left, top;
    };
    // Cell 1 leaves no gap, so cells 2 and 3 move up to the second and third columns and cell 4
    // starts the second row.
    const Case cases[] = {{0, 160 + 7, 840 - 3},
                          {2, 160 + 7 + 110, 840 - 3},
                          {3, 160 + 7 + 220, 840 - 3},
                          {4, 160 + 7, 840 - 3 - 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        ExpectRect(cells[static_cast<std::size_t>(c.cell)]->WorldRect(), c.left, c.top - 80, 100, 80);
    }

    // A frozen grid leaves its children where they are (a drag moves them freely).
    grid.enabled = false;
    cells[0]->anchoredPosition = {1, 1};
    scene.Tick(0.025);
    EXPECT_FLOAT_EQ(cells[0]->anchoredPosition.x, 1);
}

struct Looper : engine::Component {
    int* steps;
    explicit Looper(int* s) : steps(s) {}
    void Start() override { StartRoutine(Loop()); }
    // Counts one step per frame for as long as it is resumed. Without the wait, the loop would
    // never give control back to the scene.
    engine::Routine Loop() {
        for (;;) {
            ++*steps;
            co_await engine::NextFrame();
        }
    }
};

TEST_F(NodeTest, DeactivatingAnAncestorStopsTheRoutinesBelow) {
    Node& panel = scene.Root().AddChild("Panel");
    Node& inner = panel.AddChild("Inner");
    int steps = 0;
    scene.Add<Looper>(&inner, &steps);
    Frames(3);
    int running = steps;
    // A lower bound, so that the test does not depend on the frame in which the routine takes its
    // first step.
    EXPECT_GE(running, 2);
    EXPECT_TRUE(inner.ActiveInHierarchy());

    panel.SetActive(false);
    EXPECT_FALSE(inner.ActiveInHierarchy());
    // The node's own flag is untouched; only the combined state follows the ancestor.
    EXPECT_TRUE(inner.ActiveSelf());
    Frames(3);
    EXPECT_EQ(steps, running);
    panel.SetActive(true);  // a stopped routine stays stopped
    Frames(2);
    EXPECT_EQ(steps, running);
}

TEST_F(NodeTest, AnimatorRecordsTriggersAndPlaysDefinedOnes) {
    Node& minion = scene.Root().AddChild("Minion");
    minion.SetTrigger("Bounce");  // no animator: nothing happens
    auto& animator = minion.AddAnimator();
    int played = 0;
    animator.Define("Bounce", [&](Node& n) {
        EXPECT_EQ(&n, &minion);
        ++played;
    });
    // No action is defined for this name, yet it is recorded. A disabled animator also records and
    // just does not play, which is why Bounce is listed twice.
    minion.SetTrigger("BigScale");
    minion.SetTrigger("Bounce");
    EXPECT_EQ(played, 1);
    animator.enabled = false;
    minion.SetTrigger("Bounce");
    EXPECT_EQ(played, 1);
    EXPECT_EQ(animator.triggers, (std::vector<std::string>{"BigScale", "Bounce", "Bounce"}));
    EXPECT_EQ(animator.lastTrigger, "Bounce");
}

TEST_F(NodeTest, DestroyedNodesVanishFromLookupsAtOnceAndFromTheTreeAtFrameEnd) {
    Node& panel = scene.Root().AddChild("Panel");
    Node& child = panel.AddChild("Child");
    // Ids are copied now because the node references are not valid once the tick has removed the
    // nodes.
    engine::NodeId panelId = panel.Id(), childId = child.Id();
    scene.Destroy(panel);
    // The mark reaches the whole subtree at once, although only the parent was destroyed.
    EXPECT_TRUE(child.IsBeingDestroyed());
    EXPECT_EQ(scene.Find("Canvas/Panel"), nullptr);
    scene.Tick(0.025);
    EXPECT_EQ(scene.FindNode(panelId), nullptr);
    EXPECT_EQ(scene.FindNode(childId), nullptr);
    EXPECT_TRUE(scene.Root().Children().empty());
}

}  // namespace
