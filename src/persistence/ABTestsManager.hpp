#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Random.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "persistence/parseJSON.hpp"

class ConfigHandler;

// The player's A/B cohort: a new player is put once, at random by weight, into one cohort of the
// document or into the reference group; the choice is stored ("ABTEST", "ABTestCurrentCohort")
// and the cohort's values are applied again, by its id, whenever a document is loaded.
class ABTestsManager : public engine::SingletonBehaviour<ABTestsManager> {
public:
    static constexpr const char* kKey = "ABTEST";
    static constexpr const char* kCohortKey = "ABTestCurrentCohort";
    static constexpr const char* kReferenceGroup = "NONE_REFERENCE_GROUP";

    std::vector<ABTest> abTests;  // the document's test list at assignment
    ConfigHandler* configHandler = nullptr;
    int currentCohort = 0;

    void Awake() override;

    void TryJoinToTestGroup(const parseJSON& config);
    void CheckIfABTestTurnedOff(const std::vector<std::string>& ids);
    void SaveABTest(const std::string& testName);
    void ApplyABTestParamethers(const std::vector<std::pair<std::string, std::string>>& paramethers,
                                const std::string& cohortName);

    // The stored cohort text, or "" while the player has not been assigned.
    std::string Stored() const;
    bool Assigned() const;

    // The two draws of an assignment: whether the player joins the tests, then which cohort.
    // They come from a stream of their own, seeded from the scene's seed, so that the choice
    // is replayed by a seed without moving the game's own draws.
    engine::Random random;

    // The position chosen for `value` (0..100) on the cumulative weights: the first cohort
    // whose running total reaches the value, or 0 when none does.
    static int CohortFor(const std::vector<ABTest>& tests, float value);

private:
    void Debug(const std::string& line);
};
