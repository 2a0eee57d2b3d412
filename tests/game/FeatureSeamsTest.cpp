#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "core/Discoveries.hpp"
#include "engine/Component.hpp"

namespace {

struct Listener : engine::Component {};

}  // namespace

TEST(FeatureSeams, ListenersRunByPriorityThenInTheOrderTheyJoined) {
    GameFixture f;
    std::vector<std::string> calls;
    auto& a = f.scene.Add<Listener>();
    auto& b = f.scene.Add<Listener>();
    auto& c = f.scene.Add<Listener>();
    Discoveries& discoveries = Discoveries::Of(f.scene);
    discoveries.Join(a, 900, [&](int level) { calls.push_back("late " + std::to_string(level)); });
    discoveries.Join(b, 100, [&](int) { calls.push_back("early"); });
    discoveries.Join(c, 900, [&](int) { calls.push_back("late, joined second"); });
    EXPECT_EQ(&Discoveries::Of(f.scene), &discoveries) << "one list a scene";

    discoveries.Run(f.scene, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late 4", "late, joined second"}));
}

TEST(FeatureSeams, ADestroyedOrDepartedFeatureNoLongerReacts) {
    GameFixture f;
    std::vector<std::string> calls;
    auto& gone = f.scene.Add<Listener>();
    auto& left = f.scene.Add<Listener>();
    auto& victim = f.scene.Add<Listener>();
    auto& killer = f.scene.Add<Listener>();
    Discoveries& discoveries = Discoveries::Of(f.scene);
    discoveries.Join(gone, 1, [&](int) { calls.push_back("gone"); });
    discoveries.Join(left, 2, [&](int) { calls.push_back("left"); });
    discoveries.Join(killer, 3, [&](int) {
        calls.push_back("killer");
        f.scene.Destroy(victim);  // one reaction ends a feature later in the same run
    });
    discoveries.Join(victim, 4, [&](int) { calls.push_back("victim"); });
    f.scene.Destroy(gone);
    discoveries.Leave(left);

    discoveries.Run(f.scene, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    f.Frames(1);
    discoveries.Run(f.scene, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "killer"}));
    EXPECT_EQ(discoveries.Size(), 1u) << "the destroyed ones are dropped from the list";
}
