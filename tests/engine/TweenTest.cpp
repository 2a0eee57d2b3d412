/*
 * Checks the tweens that a scene's runner plays on nodes and plain numbers: easing curves, exact
 * end values, delays, loops, punches and shakes, sequences, and the ways a tween can end early. A
 * test creates tweens through the runner, keeps handles to them where it needs to, and steps the
 * scene by fixed frames; values are then read from the node or from a setter's variable. Several
 * expectations depend on the number of frames, because a tween created during a frame first moves
 * in the next one. Handles can outlive their tweens, after which they report inactive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Component.hpp"
#include "engine/Ease.hpp"
#include "engine/Node.hpp"
#include "engine/TweenRunner.hpp"

namespace {

using engine::Ease;
using engine::Node;
using engine::TweenHandle;
using engine::Vec2;

struct TweenTest : EngineFixture, ::testing::Test {
    engine::TweenRunner& tweens = scene.Tweens();
    Node& node = MakeNode();

    // The image and the text are there for the fades and fills, which write to node.image and
    // node.text.
    Node& MakeNode() {
        Node& n = scene.Root().AddChild("Item");
        n.AddImage("item");
        n.AddText("12");
        return n;
    }
    // 40 frames per second, as the game runs; 0.025 s steps do not add up exactly in binary.
    void Seconds(double s, double dt = 0.025) {
        // Rounds instead of truncating: a quotient such as 0.3 / 0.025 can land just below 12, and
        // cutting it off would lose a frame.
        int frames = static_cast<int>(std::lround(s / dt));
        Frames(frames, dt);
    }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only if its value lies between Linear and
    // InOutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(engine::Evaluate(static_cast<Ease>(e), 0), 0);
        EXPECT_EQ(engine::Evaluate(static_cast<Ease>(e), 1), 1);
        // Input past the end is clamped, so a late frame cannot carry a curve beyond its end
        // value.
        EXPECT_EQ(engine::Evaluate(static_cast<Ease>(e), 1.5), 1);
        double mid = engine::Evaluate(static_cast<Ease>(e), 0.5);
        // The middle is only loosely bounded, since some curves go outside 0 to 1 on their way.
        EXPECT_GT(mid, -0.5);
        EXPECT_LT(mid, 1.5);
    }
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7), 1);  // overshoots
    EXPECT_DOUBLE_EQ(engine::Evaluate(Ease::InOutSine, 0.5), 0.5);
    // 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_DOUBLE_EQ(engine::Evaluate(Ease::OutQuad, 0.5), 0.75);
}

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndAndCompletesOnce) {
    // make is a function so that each tween is created inside the loop, after the reset, and not
    // while the table is built. atEnd compares without a tolerance, so an end value that is off by
    // rounding fails.
    struct Case {
        const char* name;
        std::function<TweenHandle()> make;
        std::function<bool()> atEnd;
    };
    const Vec2 end{123.456f, -78.9f};
    const std::vector<Case> cases = {
        {"anchored", [&] { return tweens.AnchoredMove(node, end, 0.3); }, [&] { return node.anchoredPosition == end; }},
        {"anchoredY", [&] { return tweens.AnchoredMoveY(node, 15.3f, 0.3); },
         [&] { return node.anchoredPosition.y == 15.3f && node.anchoredPosition.x == 0; }},
        {"scale", [&] { return tweens.Scale(node, {0.28f, 0.28f}, 0.3); }, [&] { return node.localScale == Vec2{0.28f, 0.28f}; }},
        {"rotate", [&] { return tweens.Rotate(node, 33.3f, 0.3); }, [&] { return node.rotation == 33.3f; }},
        {"fade", [&] { return tweens.Fade(node, 0.75f, 0.3); }, [&] { return node.image->color.a == 0.75f; }},
        {"fadeText", [&] { return tweens.FadeText(node, 0.1f, 0.3); }, [&] { return node.text->color.a == 0.1f; }},
        {"fill", [&] { return tweens.Fill(node, 0.37f, 0.3); }, [&] { return node.image->fillAmount == 0.37f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves x at 123.456, while the anchoredY case expects x to be 0.
        node.anchoredPosition = {};
        int completions = 0;
        TweenHandle h = c.make().SetEase(Ease::OutBack).OnComplete([&] { ++completions; });
        // 11 frames, one short of the 12 that 0.3 s needs.
        Seconds(0.275);
        EXPECT_FALSE(c.atEnd());
        EXPECT_TRUE(h.IsActive());
        Seconds(0.025);  // 12 frames of 0.025 s: done, despite the rounding of the sum
        EXPECT_TRUE(c.atEnd());
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
        Seconds(0.2);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, WorldMoveAndNumbersEndExactly) {
    tweens.Move(node, {100, 200}, 0.5).SetEase(Ease::OutBounce);
    double counter = 0;
    double shown = -1;
    // The getter supplies the start value and the setter receives each step. counter itself stays
    // 0; only shown changes.
    tweens.To([&] { return counter; }, [&](double v) { shown = v; }, 1234567.891, 0.5);
    Seconds(0.5);
    EXPECT_NEAR(node.WorldPosition().x, 100, 1e-4);
    EXPECT_NEAR(node.WorldPosition().y, 200, 1e-4);
    EXPECT_EQ(shown, 1234567.891);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    double seen = -1;
    tweens.Value(0, 1, 1, [&](double v) { seen = v; }).SetEase(Ease::Linear);
    scene.Tick(0.25);
    EXPECT_DOUBLE_EQ(seen, 0.25);

    // Creates its tween from Start, that is, while the scene is in the middle of a tick. out
    // points at a local of the test, which the tween's setter writes to.
    struct Starter : engine::Component {
        double* out;
        explicit Starter(double* o) : out(o) {}
        void Start() override {
            GetScene().Tweens().Value(0, 1, 1, [this](double v) { *out = v; }).SetEase(Ease::Linear);
        }
    };
    double late = -1;
    scene.Add<Starter>(&late);
    scene.Tick(0.25);
    // Still the initial value: the tween was made in this tick, so its setter has not been called
    // yet.
    EXPECT_EQ(late, -1);
    scene.Tick(0.25);
    EXPECT_DOUBLE_EQ(late, 0.25);
}

TEST_F(TweenTest, DelaysReadTheStartWhenTheyEnd) {
    // The delay ends at 0.5 s with x at 50, so the move runs from 50 to 100. At 0.75 s it is half
    // way, at 75, and at 1 s it is done.
    tweens.AnchoredMoveX(node, 100, 0.5).SetDelay(0.5).SetEase(Ease::Linear);
    Seconds(0.25);
    node.anchoredPosition.x = 50;  // moved during the delay: the tween starts from here
    Seconds(0.25);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 50);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 75);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 100);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    double game = 0, real = 0;
    tweens.Value(0, 1, 1, [&](double v) { game = v; }).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time. Two frames at scale 0 bring it to 0.5 while
    // the other stays at 0; one frame at scale 2 then adds 0.25 here and 0.5 there.
    tweens.Value(0, 1, 1, [&](double v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
    scene.GetTime().timeScale = 0;
    Frames(2, 0.25);
    EXPECT_EQ(game, 0);
    EXPECT_DOUBLE_EQ(real, 0.5);
    scene.GetTime().timeScale = 2;
    Frames(1, 0.25);
    EXPECT_DOUBLE_EQ(game, 0.5);
    EXPECT_DOUBLE_EQ(real, 0.75);
}

TEST_F(TweenTest, LoopsRestartYoyoAndRunForever) {
    int done = 0;
    // Each pass lasts exactly one default frame of 0.25 s. OnComplete belongs to the whole tween,
    // so it fires after the second pass and not after the first.
    tweens.AnchoredMoveX(node, 10, 0.25).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 10);
    Frames(1);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 0);  // a yoyo of two passes ends where it began
    EXPECT_EQ(done, 1);

    Node& spinner = scene.Root().AddChild("Spinner");
    TweenHandle forever = tweens.Rotate(spinner, 360, 1).SetEase(Ease::Linear).SetLoops(-1);
    // 2.5 s at one turn per second: two full passes and half of the third, so 180 degrees.
    Frames(10);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_NEAR(spinner.rotation, 180, 1e-3);
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, PunchesAndShakesSwingAndComeHomeExactly) {
    // Start values other than 0 and 1 show that the effects return to where the node was, not to a
    // default.
    node.localScale = {0.28f, 0.28f};
    node.anchoredPosition = {3.3f, 7.7f};
    node.rotation = 12;
    int done = 0;
    tweens.PunchScale(node, {0.2f, 0.2f}, 0.25, 15, 1).OnComplete([&] { ++done; });
    tweens.ShakePosition(node, 1, 5, 10, 90);
    tweens.PunchRotation(node, 30, 0.5);
    float maxScale = 0, maxOffset = 0;
    // 40 frames of 0.025 s make 1 s, the length of the shake, which is the longest of the three.
    // The peaks are sampled on the way, because at the end everything is back in place.
    for (int i = 0; i < 40; ++i) {
        Frames(1, 0.025);
        maxScale = std::max(maxScale, node.localScale.x);
        maxOffset = std::max(maxOffset, (node.anchoredPosition - Vec2{3.3f, 7.7f}).Length());
    }
    EXPECT_GT(maxScale, 0.4f);
    // The start plus the full punch, 0.28 + 0.2, with a little room for rounding.
    EXPECT_LE(maxScale, 0.48f + 1e-4f);
    EXPECT_GT(maxOffset, 0.5f);
    // The strength of 5 bounds x and y separately, so the offset can reach the diagonal, 5 *
    // sqrt(2), about 7.07.
    EXPECT_LE(maxOffset, 5 * std::sqrt(2.f) + 1e-3f);
    EXPECT_EQ(node.localScale, (Vec2{0.28f, 0.28f}));
    EXPECT_EQ(node.anchoredPosition, (Vec2{3.3f, 7.7f}));
    EXPECT_EQ(node.rotation, 12);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ShakesReplayWithTheSceneSeed) {
    // Builds a whole scene for each run, so that the seed is the only difference between runs. The
    // log and the services are declared before the scene and are therefore destroyed after it.
    auto run = [](std::uint64_t seed) {
        engine::Log log;
        platform::Services services;
        services.log = &log;
        engine::Scene s("shake", 1, services, seed);
        Node& n = s.Root().AddChild("N");
        s.Tweens().ShakePosition(n, 1, 20);
        std::vector<float> xs;
        for (int i = 0; i < 10; ++i) {
            s.Tick(0.05);
            xs.push_back(n.anchoredPosition.x);
        }
        return xs;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST_F(TweenTest, SequencesRunWaitsAndCallbacksInOrder) {
    std::vector<std::string> order;
    auto mark = [&](const std::string& what) {
        // what is copied because the argument is a temporary string that is gone when the callback
        // runs. The time is written in rounded milliseconds, which hides the error of summing 0.05
        // s steps.
        return [&, what] { order.push_back(what + "@" + std::to_string(std::lround(scene.GetTime().time * 1000))); };
    };
    int done = 0;
    // Scale fills 0 to 0.1 s and the interval runs to 0.3. The move takes 0.3 to 0.55, and Join
    // starts the fade together with it. InsertCallback uses an absolute position, 0.15, and does
    // not push later steps back. "start" sits at 0 but is recorded at 50 ms, in the first frame.
    tweens.Sequence()
        .AppendCallback(mark("start"))
        .Append(tweens.Scale(node, 1, 0.1).OnComplete(mark("scaled")))
        .AppendInterval(0.2)
        .AppendCallback(mark("waited"))
        .Append(tweens.AnchoredMoveX(node, 50, 0.25))
        .Join(tweens.Fade(node, 0, 0.1))
        .InsertCallback(0.15, mark("inserted"))
        .AppendCallback(mark("end"))
        .OnComplete([&] { ++done; });
    Frames(30, 0.05);
    EXPECT_EQ(order, (std::vector<std::string>{"start@50", "scaled@100", "inserted@150", "waited@300", "end@550"}));
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 50);
    EXPECT_EQ(node.image->color.a, 0);
}

TEST_F(TweenTest, ASequenceCaughtUpInOneLongFrameKeepsItsOrder) {
    std::vector<std::string> order;
    tweens.Sequence()
        .AppendCallback([&] { order.push_back("a"); })
        .Append(tweens.AnchoredMoveX(node, 10, 0.5).OnComplete([&] { order.push_back("moved " + std::to_string(node.anchoredPosition.x)); }))
        .AppendInterval(1)
        .AppendCallback([&] { order.push_back("b"); })
        .Append(tweens.AnchoredMoveX(node, 20, 0.5))
        .AppendCallback([&] { order.push_back("c " + std::to_string(node.anchoredPosition.x)); });
    // One tick covers the whole 2 s sequence. The positions in the texts show that each move has
    // landed before the callback after it runs.
    scene.Tick(10);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "moved 10.000000", "b", "c 20.000000"}));
}

TEST_F(TweenTest, ASequenceOfMovesLoopsBackToItsStart) {
    // An endless wiggle between heights 40 and 50 with a pause after each move.
    node.anchoredPosition = {0, 40};
    TweenHandle wiggle = tweens.Sequence()
                             .Append(tweens.AnchoredMoveY(node, 50, 1).SetEase(Ease::Linear))
                             .AppendInterval(1)
                             .Append(tweens.AnchoredMoveY(node, 40, 1).SetEase(Ease::Linear))
                             .AppendInterval(1)
                             .SetLoops(-1);
    Frames(2, 0.5);
    EXPECT_FLOAT_EQ(node.anchoredPosition.y, 50);
    // 2.5 s in all: the pause at 50 ended at 2 s, and the way down is half done.
    Frames(3, 0.5);
    EXPECT_FLOAT_EQ(node.anchoredPosition.y, 45);
    Frames(3, 0.5);  // 4 s: one loop done, back at the start
    EXPECT_FLOAT_EQ(node.anchoredPosition.y, 40);
    // Half way up again in the second pass, which therefore started from 40 like the first.
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(node.anchoredPosition.y, 45);
    EXPECT_TRUE(wiggle.IsActive());
    wiggle.Complete();  // an endless sequence completes at the end of its current pass
    EXPECT_FLOAT_EQ(node.anchoredPosition.y, 40);
    EXPECT_FALSE(wiggle.IsActive());
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensWithoutCompleting) {
    Node& copy = scene.Root().AddChild("Copy");
    int done = 0, afterCopy = 0;
    TweenHandle alone = tweens.Scale(copy, 2, 1).OnComplete([&] { ++done; });
    TweenHandle seq = tweens.Sequence()
                          .Append(tweens.AnchoredMoveX(copy, 10, 1))
                          .AppendCallback([&] { ++afterCopy; });
    Frames(1);
    scene.Destroy(copy);
    // Checked before another frame runs: destroying the node ends the tween at once.
    EXPECT_FALSE(alone.IsActive());
    Frames(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(afterCopy, 1);  // the sequence itself goes on
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillingCompletesOnlyWhenAskedAndOldHandlesAreRefused) {
    int done = 0;
    TweenHandle a = tweens.AnchoredMoveX(node, 100, 1).OnComplete([&] { ++done; });
    Frames(1);
    // Kill(true) jumps to the end value and fires OnComplete. The same call on the finished handle
    // below does nothing, so the count stays at 1.
    a.Kill(true);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 100);
    EXPECT_EQ(done, 1);
    a.Kill(true);
    EXPECT_EQ(done, 1);

    TweenHandle b = tweens.AnchoredMoveX(node, 0, 1).OnComplete([&] { ++done; });
    b.Kill();
    EXPECT_EQ(done, 1);
    // The freed slot is reused; the stale handles must not reach the new tween.
    TweenHandle c = tweens.AnchoredMoveX(node, 5, 1);
    // Killing and changing settings are both tried, since each kind of call has to check that its
    // handle is still current.
    a.Kill();
    b.SetEase(Ease::InBack);
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, TweensDieWithTheirOwnerAndCanBeKilledByTarget) {
    struct Owner : engine::Component {};
    Owner& owner = scene.Add<Owner>();
    // The owner is separate from the target: this tween acts on node, which lives on, but ends
    // when the owner component is destroyed.
    TweenHandle owned = tweens.Scale(node, 2, 1).SetOwner(owner);
    TweenHandle other = tweens.Fill(node, 0, 1);
    Node& elsewhere = scene.Root().AddChild("Elsewhere");
    TweenHandle third = tweens.Fill(elsewhere, 0, 1);
    scene.Destroy(owner);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(tweens.IsTweening(node.Id()));
    // Ends the tweens that act on this node, whoever made them; the one on the other node is left
    // as the single active tween.
    tweens.KillTarget(node.Id());
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheRunnerSteps) {
    TweenHandle victim = tweens.Fill(node, 0, 1);
    int chained = 0;
    // 0.05 s is two frames. The tween made in the callback during frame 2 first moves in frame 3
    // and ends in frame 4, so the four frames below are just enough.
    tweens.Scale(node, 2, 0.05).OnComplete([&] {
        victim.Kill();
        tweens.Scale(node, 3, 0.05).OnComplete([&] { ++chained; });
    });
    // Declared before the tween is made so that the setter can capture it by reference; it is
    // assigned by the time a frame first calls the setter.
    TweenHandle self;
    self = tweens.Value(0, 1, 1, [&](double) { self.Kill(); });
    Frames(4, 0.025);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(chained, 1);
    EXPECT_FLOAT_EQ(node.localScale.x, 3);
}

TEST_F(TweenTest, ASequenceIsFixedOnceItPlays) {
    TweenHandle seq = tweens.Sequence().AppendInterval(1);
    Frames(1);
    seq.Append(tweens.Scale(node, 2, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot change once it has started"));
    // The duration stays at 1 and not 2, so the late Append added nothing.
    EXPECT_DOUBLE_EQ(seq.Duration(), 1);
}

}  // namespace
