/*
 * Builds a small node tree by hand and checks that the panel's visible state follows its node:
 * Show writes the text and activates the node, the OK button deactivates it.
 */
#include <gtest/gtest.h>

#include "NftFixture.hpp"
#include "engine/Node.hpp"

// The panel on its node: the description text is set, the OK button switches it off.
TEST(ErrorPanel, ShowsTheTextOnItsNodeAndOkHidesIt) {
    engine::Log log;
    platform::Services services;
    services.log = &log;
    engine::Scene scene("test", 1, services, 1);
    engine::Node& node = scene.Root().AddChild("ErrorPanel");
    node.AddChild("Description").AddText();
    node.AddChild("OK").AddButton();
    // Starts hidden, so the active state checked later can only come from Show.
    node.SetActive(false);
    auto& panel = scene.Add<Vantor::ErrorPanel>(&node);
    scene.Tick(0);
    EXPECT_FALSE(panel.IsShown());

    panel.Show("BLOCKCHAIN.GetLeaderboard no answer Connection refused");
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_EQ(node.Child("Description")->text->text,
              "BLOCKCHAIN.GetLeaderboard no answer Connection refused");
    // Runs the click handlers directly, without any input event.
    for (auto& click : node.Child("OK")->button->onClick) click();
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(scene.Get<Vantor::ErrorPanel>(), &panel);
}
