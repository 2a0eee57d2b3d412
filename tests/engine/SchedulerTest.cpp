/*
 * Checks the delayed calls and coroutine routines that a component owns. Each test starts work on
 * a component, steps the scene frame by frame, and compares recorded frame counts, times or flags
 * with what should have run by then. Some cases are about timing: zero waits, scaled and real
 * time, repeats. Others are about work that ends early through destruction, cancelling, an
 * inactive node or an exception. A routine runs up to its first wait inside StartRoutine, so its
 * first effects are visible before another frame passes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace {

using engine::Routine;

// The type name matters: the exception test looks for "Probe" in the error log.
struct Probe : engine::Component {};

struct SchedulerTest : ::testing::Test, EngineFixture {
    Probe& probe = scene.Add<Probe>();
};

// One entry in frames means the routine has started, two mean it has resumed. Both references are
// used again after the wait, so the vector and the time must outlive the routine.
Routine WaitThenMark(double seconds, bool realtime, std::vector<std::int64_t>& frames,
                     const engine::Time& time) {
    frames.push_back(time.frameCount);
    if (realtime)
        co_await engine::WaitForSecondsRealtime(seconds);
    else
        co_await engine::WaitForSeconds(seconds);
    frames.push_back(time.frameCount);
}

TEST_F(SchedulerTest, ZeroWaitsResumeOnTheNextFrameNeverTheSame) {
    Frames(1);
    std::vector<std::int64_t> routineFrames;
    probe.StartRoutine(WaitThenMark(0, false, routineFrames, scene.GetTime()));
    std::int64_t invokedAt = -1;
    probe.Invoke(0, [&] { invokedAt = scene.GetTime().frameCount; });
    ASSERT_EQ(routineFrames.size(), 1u);  // ran to its first wait at once
    EXPECT_EQ(routineFrames[0], 1);
    EXPECT_EQ(invokedAt, -1);

    Frames(1);
    ASSERT_EQ(routineFrames.size(), 2u);
    EXPECT_EQ(routineFrames[1], 2);
    EXPECT_EQ(invokedAt, 2);
}

TEST_F(SchedulerTest, ZeroWaitStartedDuringTheStepStillWaitsAFrame) {
    std::vector<std::int64_t> frames;
    // The call fires in the first frame, at 0.25 s, so the routine starts in the middle of that
    // frame's step. Its first entry comes at once; the second has to wait for another frame.
    probe.Invoke(0.25, [&] { probe.StartRoutine(WaitThenMark(0, false, frames, scene.GetTime())); });
    Frames(1);
    ASSERT_EQ(frames.size(), 1u);
    Frames(1);
    EXPECT_EQ(frames.size(), 2u);
}

struct ScaleCase {
    float timeScale;
    bool realtime;
    int expectedFrames;  // 0.25 s frames until a 1 s wait ends
};

class TimeScaleTest : public SchedulerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, GameWaitsFollowTheScaleRealWaitsDoNot) {
    const ScaleCase c = GetParam();
    scene.GetTime().timeScale = c.timeScale;
    std::vector<std::int64_t> frames;
    probe.StartRoutine(WaitThenMark(1.0, c.realtime, frames, scene.GetTime()));
    std::int64_t invokedAt = -1;
    auto mark = [&] { invokedAt = scene.GetTime().frameCount; };
    if (c.realtime)
        probe.InvokeRealtime(1.0, mark);
    else
        probe.Invoke(1.0, mark);
    // The slowest case needs 8 frames, so 12 let each wait end; the recorded frame count, not the
    // end of the run, gives the length.
    Frames(12);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], c.expectedFrames);
    EXPECT_EQ(invokedAt, c.expectedFrames);
}

// A 1 s game wait takes 1 / (0.25 * scale) frames: 4 at scale 1, 8 at 0.5 and 2 at 2. Real waits
// ignore the scale and take 4.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.f, false, 4}, ScaleCase{0.5f, false, 8},
                                           ScaleCase{2.f, false, 2}, ScaleCase{0.5f, true, 4},
                                           ScaleCase{2.f, true, 4}));

TEST_F(SchedulerTest, NothingRunsForADestroyedOwner) {
    bool called = false, resumed = false;
    probe.Invoke(0.5, [&] { called = true; });
    probe.InvokeRepeating(0.5, 0.5, [&] { called = true; });
    // The flag is a parameter, not a capture: this lambda is a temporary that dies with the
    // statement, and a resumed routine would read captures that no longer exist.
    probe.StartRoutine([](bool& flag) -> Routine {
        co_await engine::WaitForSeconds(0.5);
        flag = true;
    }(resumed));
    scene.Destroy(probe);
    Frames(4);
    EXPECT_FALSE(called);
    EXPECT_FALSE(resumed);
}

TEST_F(SchedulerTest, DestroyingANodeCancelsItsComponentsWork) {
    engine::Node& node = scene.Root().AddChild("Holder");
    Probe& onNode = scene.Add<Probe>(&node);
    bool called = false;
    onNode.Invoke(0.5, [&] { called = true; });
    scene.Destroy(node);
    Frames(4);
    EXPECT_FALSE(called);
    EXPECT_EQ(scene.Find("Canvas/Holder"), nullptr);
}

TEST_F(SchedulerTest, InvokeRepeatingFiresAtFirstThenEveryPeriod) {
    std::vector<double> times;
    // Quarter seconds add up exactly in binary, so the times are compared without a tolerance. The
    // run ends at 7 s, short of a fourth call at 8.
    probe.InvokeRepeating(2.0, 2.0, [&] { times.push_back(scene.GetTime().time); });
    Frames(28);  // 7 s
    EXPECT_EQ(times, (std::vector<double>{2.0, 4.0, 6.0}));
}

TEST_F(SchedulerTest, CancelledCallsAndStoppedRoutinesDoNotRun) {
    bool called = false, resumed = false;
    auto call = probe.Invoke(0.5, [&] { called = true; });
    auto routine = probe.StartRoutine([](bool& flag) -> Routine {
        co_await engine::NextFrame();
        flag = true;
    }(resumed));
    EXPECT_TRUE(probe.CancelInvoke(call));
    EXPECT_TRUE(probe.StopRoutine(routine));
    EXPECT_FALSE(probe.StopRoutine(routine));  // a stale handle is refused
    Frames(4);
    EXPECT_FALSE(called);
    EXPECT_FALSE(resumed);
}

TEST_F(SchedulerTest, AnEscapingExceptionIsLoggedWithItsOwnerAndTheLoopGoesOn) {
    int ticks = 0;
    probe.InvokeRepeating(0.25, 0.25, [&] { ++ticks; });
    probe.StartRoutine([]() -> Routine {
        // The wait makes the exception escape from a resume inside the frame loop, not from the
        // StartRoutine call below.
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    }());
    Frames(4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Probe"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(ticks, 4);
}

TEST_F(SchedulerTest, WaitUntilAndNestedRoutines) {
    bool gate = false;
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>& out, bool& g) -> Routine {
        out.push_back("inner start");
        co_await engine::WaitUntil([&g] { return g; });
        out.push_back("inner end");
    };
    probe.StartRoutine([](engine::Component& owner, std::vector<std::string>& out,
                          decltype(inner)& makeInner, bool& g) -> Routine {
        auto handle = owner.StartRoutine(makeInner(out, g));
        co_await engine::WaitForRoutine(handle);
        out.push_back("outer end");
    }(probe, order, inner, gate));
    Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"inner start"}));
    gate = true;
    // Two frames leave room for the inner routine to see the gate and for the outer one to resume
    // after it.
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"inner start", "inner end", "outer end"}));
}

TEST_F(SchedulerTest, DeactivatingTheNodeStopsItsRoutinesButNotItsCalls) {
    engine::Node& node = scene.Root().AddChild("Panel");
    Probe& onNode = scene.Add<Probe>(&node);
    bool resumed = false, called = false;
    onNode.StartRoutine([](bool& flag) -> Routine {
        co_await engine::WaitForSeconds(0.5);
        flag = true;
    }(resumed));
    onNode.Invoke(0.5, [&] { called = true; });
    node.SetActive(false);
    Frames(4);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(called);
    // On an inactive node the routine is refused: the returned handle tests false and an error is
    // logged.
    EXPECT_FALSE(onNode.StartRoutine([]() -> Routine { co_return; }()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "inactive"));
}

}  // namespace
