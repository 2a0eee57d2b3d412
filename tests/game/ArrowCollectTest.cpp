/*
 * Steps a scene with a swinging arrow and checks its rotation and the multiplier that its zones
 * select. The rotator turns the pivot node between two angles, the arrow holds the zones that
 * angle is matched against, and a newly entered zone sets the multiplier shown in the label.
 * Angles are in degrees, and time moves only through the fixture's frames.
 */
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "ads/ArrowCollect.hpp"
#include "engine/Node.hpp"

namespace {

// A bare arrow: a turned node with its rotator and trigger body, and the multiplier with its label.
struct ArrowFixture : GameFixture {
    engine::Node& pivot = scene.Root().AddChild("Pivot");
    Rotator& rotator = scene.Add<Rotator>(&pivot);
    Arrow& arrow = scene.Add<Arrow>(&pivot);
    ArrowCollect& collect = scene.Add<ArrowCollect>(&scene.Root());
    engine::Node& label = scene.Root().AddChild("Label");

    ArrowFixture() {
        rotator.rotator = &pivot;
        pivot.rotation = rotator.startPos.z;
        collect.rotator = &rotator;
        collect.arrow = &arrow;
        collect.multiplierText = &label;
        label.AddText("");
        arrow.collect = &collect;
    }
};

TEST(ArrowCollectTest, TheArrowSwingsBetweenItsEndsAtTheSpeedItIsGiven) {
    ArrowFixture f;
    f.Frames(3);
    EXPECT_EQ(f.pivot.rotation, 60) << "still until started";

    f.collect.StartRotate();
    EXPECT_EQ(f.rotator.speed, 75);
    // At 75 degrees a second, 0.4 s turns 30 degrees: 60 to 90, then 90 to 120, where it reverses.
    f.Seconds(0.4);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 90);
    f.Seconds(0.4);
    EXPECT_EQ(f.pivot.rotation, 120) << "the last step lands on the end";
    f.Seconds(0.4);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 90) << "and turns back";
    f.Seconds(0.4);
    EXPECT_EQ(f.pivot.rotation, 60);
    f.Seconds(0.2);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 75) << "and out again";

    f.collect.Stop();
    EXPECT_EQ(f.rotator.speed, 0);
    f.Seconds(1);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 75);
}

TEST(ArrowCollectTest, AStepGoesTheShorterWayRoundAndLandsOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // From 350 to 10 is 20 degrees through 0, so a step of 5 gives 355 and a step of 30 is cut
    // short to land on 10.
    for (const Case& c : {Case{60, 120, 10, 70}, Case{120, 60, 10, 110}, Case{115, 120, 10, 120},
                          Case{350, 10, 5, 355}, Case{10, 350, 5, 5}, Case{350, 10, 30, 10}, Case{90, 120, 0, 90}})
        EXPECT_FLOAT_EQ(Rotator::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;

    // Ends either side of 0: the swing passes through 0, not the long way round.
    ArrowFixture f;
    f.rotator.startPos = {0, 0, 340};
    f.rotator.endPos = {0, 0, 20};
    f.pivot.rotation = 340;
    f.rotator.speed = 80;  // 2 degrees a frame
    // The swing is 40 degrees wide. Ten frames cover 20 and reach 360, which is not wrapped to 0;
    // ten more land on 20 and five turn back to 10.
    f.Frames(10);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 360);
    f.Frames(10);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 20);
    f.Frames(5);
    EXPECT_FLOAT_EQ(f.pivot.rotation, 10) << "back from the far end";
}

TEST(ArrowCollectTest, EnteringAZoneSetsItsMultiplierAndOtherZonesChangeNothing) {
    ArrowFixture f;
    f.arrow.zones = {{"2X", 60, 80}, {"Gap", 80, 90}, {"4X", 90, 100}, {"3X", 100, 120}};
    struct Step {
        float degrees;
        int multiplier;
    };
    // 85 and 87 lie in the zone named Gap and 130 lies in none, so the multiplier set before them
    // stands.
    for (const Step& s : {Step{60, 2}, Step{85, 2}, Step{95, 4}, Step{87, 4}, Step{130, 4}, Step{110, 3},
                          Step{119, 3}, Step{70, 2}, Step{75, 2}}) {
        f.pivot.rotation = s.degrees;
        f.Frames(1);
        EXPECT_EQ(f.collect.multiplier, s.multiplier) << s.degrees;
        EXPECT_EQ(f.label.text->text, "X" + std::to_string(s.multiplier)) << "the label, same frame";
    }
    // Staying in a zone enters it once: a multiplier set meanwhile stands.
    f.collect.multiplier = 4;
    f.Frames(2);
    EXPECT_EQ(f.label.text->text, "X4");
}

}  // namespace
