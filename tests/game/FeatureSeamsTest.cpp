/*
 * Checks the lists through which features hook into a scene: Discoveries and PrestigeListeners,
 * which hold reactions, and ProductionFactors, which holds multipliers. A feature enters with
 * itself as owner and a priority; lower priorities go first, and an entry stops counting once its
 * owner is destroyed. The first tests use bare owners to pin these rules down, and the last one
 * fixes the order of the real game scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameFixture.hpp"
#include "ProgressionFixture.hpp"
#include "core/Discoveries.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/ProductionFactors.hpp"
#include "engine/Component.hpp"

namespace {

// An owner with no behaviour: the lists need a component only to know who joined and whether it
// still exists.
struct Listener : engine::Component {};

}  // namespace

TEST(FeatureSeams, ListenersRunByPriorityThenInTheOrderTheyJoined) {
    GameFixture f;
    std::vector<std::string> calls;
    auto& a = f.scene.Add<Listener>();
    auto& b = f.scene.Add<Listener>();
    auto& c = f.scene.Add<Listener>();
    Discoveries& discoveries = Discoveries::Of(f.scene);
    // The two entries at 900 join with the one at 100 between them, so the expected order proves
    // both the sorting and that equal priorities keep their joining order.
    discoveries.Join(a, 900, [&](int level) { calls.push_back("late " + std::to_string(level)); });
    discoveries.Join(b, 100, [&](int) { calls.push_back("early"); });
    discoveries.Join(c, 900, [&](int) { calls.push_back("late, joined second"); });
    EXPECT_EQ(&Discoveries::Of(f.scene), &discoveries) << "one list a scene";

    discoveries.Run(f.scene, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late 4", "late, joined second"}));
}

// Covers three ways out of the list: destroyed before a run, left by request, and destroyed in the
// middle of a run by an earlier reaction.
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
    bool victimDestroyed = false;
    discoveries.Join(killer, 3, [&](int) {
        calls.push_back("killer");
        // One reaction ends a feature later in the same run (once: it is freed after the frame).
        if (!victimDestroyed) f.scene.Destroy(victim);
        victimDestroyed = true;
    });
    // Priority 4 puts the victim right after its killer at 3. Whether an owner is alive must
    // therefore be asked just before each call, not once at the start of the run.
    discoveries.Join(victim, 4, [&](int) { calls.push_back("victim"); });
    f.scene.Destroy(gone);
    discoveries.Leave(left);

    discoveries.Run(f.scene, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    // After this frame the destroyed components are freed, so the second run would reach dead
    // owners if their entries were still used. The flag also keeps the killer from destroying the
    // victim again.
    f.Frames(1);
    discoveries.Run(f.scene, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "killer"}));
    // Four joined; one left and two were destroyed, which leaves the killer.
    EXPECT_EQ(discoveries.Size(), 1u) << "the destroyed ones are dropped from the list";
}

TEST(FeatureSeams, ProductionFactorsMultiplyInTheirPlacesAndAGoneFeatureCountsOne) {
    GameFixture f;
    auto& stars = f.scene.Add<Listener>();
    auto& booster = f.scene.Add<Listener>();
    auto& doubled = f.scene.Add<Listener>();
    ProductionFactors& factors = ProductionFactors::Of(f.scene);
    std::vector<std::string> order;
    // Registered in the reverse of their priorities, so the recorded order can only come from
    // sorting.
    factors.Register(doubled, ProductionFactors::kDoubleProduction, "double", [&] { order.push_back("double"); return 2.0; });
    factors.Register(booster, 600, "x3", [&] { order.push_back("x3"); return 3.0; });
    factors.Register(stars, 100, "stars", [&] { order.push_back("stars"); return 1.5; });

    // The range includes its lower bound and excludes its upper one. This call gives 10 * 1.5 * 3
    // = 45 without the doubling, and the next starts at the doubling's own place and gives 90, so
    // splitting there applies each factor exactly once.
    EXPECT_DOUBLE_EQ(factors.Apply(f.scene, 10, INT_MIN, ProductionFactors::kDoubleProduction), 45);
    EXPECT_DOUBLE_EQ(factors.Apply(f.scene, 45, ProductionFactors::kDoubleProduction, INT_MAX), 90);
    // Must come before the Factor call below, which would run the "x3" function again and add to
    // the list.
    EXPECT_EQ(order, (std::vector<std::string>{"stars", "x3", "double"}));
    EXPECT_DOUBLE_EQ(factors.Factor(f.scene, "x3"), 3);

    f.scene.Destroy(booster);
    // The destroyed booster drops out at once, with no frame in between: 10 * 1.5 * 2 = 30.
    EXPECT_DOUBLE_EQ(factors.Apply(f.scene, 10, INT_MIN, INT_MAX), 30);
    EXPECT_DOUBLE_EQ(factors.Factor(f.scene, "x3"), 1) << "a factor nobody answers is neutral";
}

// The game scene's features react to a discovery and a prestige in the order the close-out and
// the prestiges have always had; a feature joining with another priority breaks it.
TEST(FeatureSeams, TheGameSceneJoinsItsFeaturesInTheCloseOutOrder) {
    ProgressionFixture f;
    // Turns each entry into its priority and the owner's type name, cutting the owner name at " on
    // ". A name without that part is kept whole.
    auto named = [&](const auto& order) {
        std::vector<std::string> names;
        for (const auto& [priority, owner] : order) {
            std::string name = f.scene.OwnerName(owner);
            names.push_back(std::to_string(priority) + " " + name.substr(0, name.find(" on ")));
        }
        return names;
    };
    // The list is compared in full, so a feature that joins, leaves or moves has to be entered
    // here at its place.
    EXPECT_EQ(named(Discoveries::Of(f.scene).Order()),
              (std::vector<std::string>{"200 CardsEvent::CardsEventManager", "300 GameEvents::WeaponsBoxSpawner",
                                        "310 GameEvents::DiscoBombSpawner", "320 GameEvents::BoxesSpawner",
                                        "400 Features::FlyingItem::Timer", "500 MinionsCollection::MinionsCollection",
                                        "550 Achievements", "560 MinionShop::Shop", "600 TutorialManager",
                                        "700 MinionsManager", "800 Prestige::GoldPrestige", "900 Tickets::Tickets",
                                        "1000 Ads::InterstitialsManager", "1100 ThrowingKnifesBoxSpawner", "1200 VantorTestManager"}));
    // Prestige priorities are separate from discovery ones: the boxes spawner follows the weapons
    // box spawner on a discovery (320 after 300) but precedes it on a prestige (300 before 310).
    EXPECT_EQ(named(PrestigeListeners::Of(f.scene).Order()),
              (std::vector<std::string>{"100 Tickets::MagnetMerge", "200 Pinata::Pinata",
                                        "295 RoundBooster::RoundBoosterHandler", "300 GameEvents::BoxesSpawner",
                                        "310 GameEvents::WeaponsBoxSpawner", "320 GameEvents::GoldenBoxManager",
                                        "400 GameEvents::WeaponBoxManager"}));
}
