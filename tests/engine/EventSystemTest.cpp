/*
 * Feeds made-up touches and keys to a scene's event system and checks which handlers run, in what
 * order and with what touch counts. Small handler components write a short string per call into
 * the fixture's journal, and tests compare those strings or count button clicks. Input is given
 * first and a Frame is run before its effects are checked. Positions are in world units on the
 * scene's canvas, so tests take them from WorldRect through Centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Component.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Node.hpp"

namespace {

using engine::Node;
using engine::PointerEventData;
using engine::Vec2;

using Journal = std::vector<std::string>;

// A minion-like item: lifts its cell above the others and turns its raycast off while dragged,
// so the cell under the finger receives the drop.
struct DragItem : engine::Component, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    Journal* journal;
    explicit DragItem(Journal* j) : journal(j) {}
    void OnBeginDrag(PointerEventData& d) override {
        journal->push_back("begin " + std::to_string(d.touchCount));
        if (Node* cell = GetNode()->Parent()) cell->SetAsLastSibling();
        // Needs an image on the node, which Box adds. OnEndDrag turns the flag back on so that the
        // item can be picked up again.
        GetNode()->image->raycastTarget = false;
    }
    void OnDrag(PointerEventData& d) override {
        // Writes the count carried by the event and then the live count of the event system, so
        // "drag 2 2" also shows that they agree.
        journal->push_back("drag " + std::to_string(d.touchCount) + " " +
                           std::to_string(GetScene().Events().TouchCount()));
        GetNode()->SetWorldPosition(d.position);
    }
    void OnEndDrag(PointerEventData& d) override {
        // Shows that the event still names the dragged node when the drag ends, after any drop has
        // been delivered.
        journal->push_back(std::string("end ") + (d.Dragged() == GetNode() ? "self" : "other"));
        GetNode()->image->raycastTarget = true;
    }
};

struct DropCell : engine::Component, engine::IDropHandler {
    Journal* journal;
    explicit DropCell(Journal* j) : journal(j) {}
    void OnDrop(PointerEventData& d) override {
        Node* dragged = d.Dragged();
        journal->push_back("drop " + GetNode()->Name() + " " + (dragged ? dragged->Name() : "none"));
    }
};

// Logs the node that handles the click and the node that was hit, which differ when the handler
// sits on an ancestor.
struct Clicks : engine::Component, engine::IPointerClickHandler, engine::IPointerDownHandler,
                engine::IPointerUpHandler {
    Journal* journal;
    explicit Clicks(Journal* j) : journal(j) {}
    void OnPointerDown(PointerEventData&) override { journal->push_back("down " + GetNode()->Name()); }
    void OnPointerUp(PointerEventData&) override { journal->push_back("up " + GetNode()->Name()); }
    void OnPointerClick(PointerEventData& d) override {
        journal->push_back("click " + GetNode()->Name() + " hit " + (d.Hovered() ? d.Hovered()->Name() : "none"));
    }
};

struct EventSystemTest : EngineFixture, ::testing::Test {
    // Components keep a raw pointer to this. It is destroyed before the scene in the base class,
    // so handlers must not write to it while the scene is torn down.
    Journal journal;
    engine::EventSystem& events = scene.Events();

    // The image is what makes the node hittable; a node without one is passed over by Raycast.
    Node& Box(Node& parent, const std::string& name, Vec2 at, Vec2 size = {100, 100}) {
        Node& n = parent.AddChild(name);
        n.anchoredPosition = at;
        n.sizeDelta = size;
        n.AddImage("box");
        return n;
    }
    Vec2 Centre(const Node& n) const { return n.WorldRect().Center(); }
    void Frame() { scene.Tick(0.025); }
    // A finger pressed, moved in small steps over several frames, and lifted.
    void Drag(int id, Vec2 from, Vec2 to, int steps = 4) {
        events.PointerDown(id, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The last step lands exactly on the target. From x 160 to 560 in four steps, the
            // moves go to 260, 360, 460 and 560, with a frame after each.
            events.PointerMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        events.PointerUp(id, to);
        Frame();
    }
};

TEST_F(EventSystemTest, DropGoesToTheCellUnderTheFingerAndEndDragComesAfter) {
    Node& a = Box(scene.Root(), "CellA", {-200, 0});
    Node& b = Box(scene.Root(), "CellB", {200, 0});
    scene.Add<DropCell>(&a, &journal);
    scene.Add<DropCell>(&b, &journal);
    Node& minion = Box(a, "Minion", {0, 0}, {80, 80});
    scene.Add<DragItem>(&minion, &journal);

    Drag(0, Centre(a), Centre(b));
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal.front(), "begin 1");
    EXPECT_EQ(journal[1], "drag 1 1");
    // Read from the back, since the number of drag entries in between depends on the steps taken.
    EXPECT_EQ(journal[journal.size() - 2], "drop CellB Minion");
    EXPECT_EQ(journal.back(), "end self");
    EXPECT_TRUE(minion.image->raycastTarget);
    EXPECT_EQ(events.TouchCount(), 0);
}

TEST_F(EventSystemTest, WithoutTurningTheRaycastOffTheDraggedItemCatchesItsOwnDrop) {
    // The item's parent cell is the nearest drop handler above the item itself.
    struct StubbornItem : DragItem {
        using DragItem::DragItem;
        // Leaves raycastTarget on, unlike the base. The raised item is then still what the finger
        // hits over CellB, and the search upwards from it reaches CellA.
        void OnBeginDrag(PointerEventData& d) override {
            journal->push_back("begin " + std::to_string(d.touchCount));
            GetNode()->Parent()->SetAsLastSibling();
        }
    };
    Node& a = Box(scene.Root(), "CellA", {-200, 0});
    Node& b = Box(scene.Root(), "CellB", {200, 0});
    scene.Add<DropCell>(&a, &journal);
    scene.Add<DropCell>(&b, &journal);
    Node& minion = Box(a, "Minion", {0, 0}, {80, 80});
    scene.Add<StubbornItem>(&minion, &journal);

    Drag(0, Centre(a), Centre(b));
    EXPECT_EQ(journal[journal.size() - 2], "drop CellA Minion");
}

TEST_F(EventSystemTest, ASecondFingerDuringADragIsSeenByTheDragHandlers) {
    Node& a = Box(scene.Root(), "CellA", {-200, 0});
    Node& minion = Box(a, "Minion", {0, 0}, {80, 80});
    scene.Add<DragItem>(&minion, &journal);
    Vec2 start = Centre(a);

    events.PointerDown(0, start);
    events.PointerMove(0, start + Vec2{20, 0});
    Frame();
    // This point is outside both boxes, so the second finger hits nothing and only raises the
    // touch count.
    events.PointerDown(1, {600, 1200});
    Frame();
    EXPECT_EQ(events.TouchCount(), 2);
    events.PointerMove(0, start + Vec2{40, 0});
    Frame();
    EXPECT_EQ(journal.back(), "drag 2 2");
    // All three inputs fall in one frame and keep their order: the second finger is gone before
    // the move, so the last drag sees one touch. The entry after it is the end of the drag.
    events.PointerUp(1, {600, 1200});
    events.PointerMove(0, start + Vec2{60, 0});
    events.PointerUp(0, start + Vec2{60, 0});
    Frame();
    EXPECT_EQ(journal[journal.size() - 2], "drag 1 1");
    EXPECT_EQ(events.TouchCount(), 0);
}

TEST_F(EventSystemTest, TwoFingersDownBeforeTheDragBeginsAreCounted) {
    Node& minion = Box(scene.Root(), "Minion", {0, 0});
    scene.Add<DragItem>(&minion, &journal);
    events.PointerDown(0, Centre(minion));
    events.PointerDown(1, {10, 10});
    // The drag begins with this move, not with the press, so the second finger is already down and
    // is counted.
    events.PointerMove(0, Centre(minion) + Vec2{0, 30});
    Frame();
    EXPECT_EQ(journal.front(), "begin 2");
}

TEST_F(EventSystemTest, ShortMovesStayATapAndLongOnesBecomeADrag) {
    Node& minion = Box(scene.Root(), "Minion", {0, 0});
    scene.Add<DragItem>(&minion, &journal);
    Vec2 c = Centre(minion);
    events.PointerDown(0, c);
    events.PointerMove(0, c + Vec2{engine::EventSystem::kDragThreshold - 1, 0});
    Frame();
    EXPECT_TRUE(journal.empty());
    // Distance is measured from the press point, not from the last move, which was only one unit
    // back. Reaching the threshold exactly is enough to begin.
    events.PointerMove(0, c + Vec2{engine::EventSystem::kDragThreshold, 0});
    Frame();
    EXPECT_EQ(journal.front(), "begin 1");
    EXPECT_TRUE(events.IsDragging(0));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenReleasedOverThemWithoutADrag) {
    Node& button = Box(scene.Root(), "Button", {0, 0});
    int clicks = 0;
    button.AddButton().AddListener([&] { ++clicks; });
    Vec2 c = Centre(button);

    events.PointerDown(0, c);
    // The box is 100 wide, so 30 to the right of its centre is still inside it.
    events.PointerUp(0, c + Vec2{30, 0});  // still over the button: a drag with no drag handler
    Frame();
    EXPECT_EQ(clicks, 1);

    events.PointerDown(0, c);
    events.PointerUp(0, {10, 10});  // released elsewhere
    Frame();
    EXPECT_EQ(clicks, 1);

    button.button->interactable = false;
    events.PointerDown(0, c);
    events.PointerUp(0, c);
    Frame();
    EXPECT_EQ(clicks, 1);

    // Inside a draggable area, a drag takes the press over and there is no click.
    button.button->interactable = true;
    Node& area = Box(scene.Root(), "Area", {0, 0}, {400, 400});
    // SetParent keeps the world place by default, so c is still the button's centre.
    button.SetParent(area);
    scene.Add<DragItem>(&area, &journal);
    // The finger ends 20 from the centre, still over the button, so it is the drag and not the
    // release point that prevents the click.
    Drag(0, c, c + Vec2{20, 0}, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal.front(), "begin 1");
}

TEST_F(EventSystemTest, TheTopmostRaycastTargetIsHitAndHandlersAreFoundAbove) {
    Node& panel = scene.Root().AddChild("Panel");
    panel.sizeDelta = {400, 400};
    scene.Add<Clicks>(&panel, &journal);
    Node& under = Box(panel, "Under", {0, 0});
    // Same place and size as Under, but added later, so it is drawn above it and hit first.
    Node& over = Box(panel, "Over", {0, 0});
    Vec2 c = Centre(over);
    EXPECT_EQ(events.Raycast(c), &over);

    events.PointerDown(0, c);
    events.PointerUp(0, c);
    Frame();
    // Neither box has a handler, so the calls climb to Panel, while the hovered node remains the
    // image that was hit.
    EXPECT_EQ(journal, (Journal{"down Panel", "up Panel", "click Panel hit Over"}));

    over.image->raycastTarget = false;
    EXPECT_EQ(events.Raycast(c), &under);
    // With Over already out of the way, an image that is disabled and, further down, a node that
    // is inactive are each skipped as well.
    under.image->enabled = false;
    EXPECT_EQ(events.Raycast(c), nullptr);  // the panel has no image of its own
    under.image->enabled = true;
    under.SetActive(false);
    EXPECT_EQ(events.Raycast(c), nullptr);
    under.SetActive(true);
    over.SetAsFirstSibling();
    over.image->raycastTarget = true;
    EXPECT_EQ(events.Raycast(c), &under);  // drawn last, on top
    // No frame is run after this: a node stops being hit as soon as it is marked, before it leaves
    // the tree.
    scene.Destroy(under);
    EXPECT_EQ(events.Raycast(c), &over);   // nodes being destroyed are never hit
}

TEST_F(EventSystemTest, ANodeDestroyedMidDragIsHarmless) {
    Node& a = Box(scene.Root(), "CellA", {-200, 0});
    Node& b = Box(scene.Root(), "CellB", {200, 0});
    scene.Add<DropCell>(&b, &journal);
    Node& minion = Box(a, "Minion", {0, 0}, {80, 80});
    scene.Add<DragItem>(&minion, &journal);

    events.PointerDown(0, Centre(a));
    events.PointerMove(0, Centre(a) + Vec2{50, 0});
    Frame();
    // One move past the threshold gives two entries, the begin and the first drag.
    ASSERT_EQ(journal.size(), 2u);
    scene.Destroy(minion);
    // Lets the destruction finish at the end of the frame, so the next move and release arrive
    // when the dragged node is gone. The touch itself is still tracked and must be released.
    Frame();
    events.PointerMove(0, Centre(b));
    events.PointerUp(0, Centre(b));
    Frame();
    EXPECT_EQ(journal.size(), 2u);  // no drag, drop or end-drag for a dead item
    EXPECT_EQ(events.TouchCount(), 0);
}

TEST_F(EventSystemTest, KeysAndPressesLastOneFrame) {
    events.KeyDown(engine::Key::Back);
    Frame();
    EXPECT_TRUE(events.BackPressed());
    EXPECT_TRUE(events.AnyKeyDown());
    Frame();
    EXPECT_FALSE(events.BackPressed());
    EXPECT_FALSE(events.AnyKeyDown());

    // Any sets the general flag alone, whereas Back above sets both.
    events.KeyDown(engine::Key::Any);
    Frame();
    EXPECT_FALSE(events.BackPressed());
    EXPECT_TRUE(events.AnyKeyDown());

    // Uses id 3 with no lower ids down, so pointer ids need not start at zero or be consecutive.
    events.PointerDown(3, {5, 6});
    Frame();
    EXPECT_TRUE(events.AnyKeyDown());  // a touch counts as a key going down
    EXPECT_TRUE(events.PointerPressedThisFrame(3));
    EXPECT_TRUE(events.IsPointerDown(3));
    events.PointerUp(3, {7, 8});
    Frame();
    EXPECT_TRUE(events.PointerReleasedThisFrame(3));
    // The position stays readable after the release and is that of the release, not of the press.
    EXPECT_FLOAT_EQ(events.PointerPosition(3).x, 7);
    EXPECT_FALSE(events.IsPointerDown(3));
}

}  // namespace
