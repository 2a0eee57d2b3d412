/*
 * Decides whether a player joins an A/B test, remembers the decision in the preferences and passes
 * the chosen test's parameters to the ConfigHandler. TryJoinToTestGroup repeats an earlier
 * decision if there is one; otherwise one random draw settles joining and a second picks the
 * cohort. CheckIfABTestTurnedOff moves a player whose test is no longer listed to the reference
 * group. Without preferences no decision is made, as it could not be kept.
 */
#include "persistence/ABTestsManager.hpp"

#include <cstdio>

#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "persistence/ConfigKeys.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace {

// The cohort stream is kept apart from the rules' stream: joining a test never changes a drop.
constexpr std::uint64_t kCohortSeedSalt = 0xAB7E575ull;

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

}  // namespace

void ABTestsManager::Awake() {
    // The draws follow from the scene's seed, so the same seed gives the same cohort decision for
    // the same configuration.
    random.Seed(GetScene().Seed() ^ kCohortSeedSalt);
    if (!configHandler) configHandler = Get<ConfigHandler>();
}

// Empty text means either no preferences or no decision yet.
std::string ABTestsManager::Stored() const {
    const platform::Prefs* prefs = GetScene().Services().prefs;
    return prefs ? prefs->GetString(kKey, "") : std::string();
}

bool ABTestsManager::Assigned() const {
    const platform::Prefs* prefs = GetScene().Services().prefs;
    return prefs && prefs->HasKey(kKey);
}

// Looks the handler up when the field is not set; with no handler the line is dropped.
void ABTestsManager::Debug(const std::string& line) {
    if (auto* handler = configHandler ? configHandler : Get<ConfigHandler>()) handler->AddDebugText(line);
}

// Lays the weights end to end and returns the index of the stretch that holds the value. With
// weights 30 and 70, a value of 30 gives 0 and 30.5 gives 1. The caller draws on a scale of 100,
// so the weights should add up to 100.
int ABTestsManager::CohortFor(const std::vector<ABTest>& tests, float value) {
    float total = 0;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const float previous = total;
        total += tests[i].CohortWeight;
        // The first cohort has no lower bound, so a value of 0 belongs to it. A later cohort of
        // weight 0 has an empty stretch and is not picked here.
        if ((i == 0 && value <= total) || (previous < value && value <= total)) return static_cast<int>(i);
    }
    return 0;  // the weights add up to less than the value
}

void ABTestsManager::TryJoinToTestGroup(const parseJSON& config) {
    engine::Scene& scene = GetScene();
    platform::Prefs* prefs = scene.Services().prefs;
    if (!prefs) return;
    if (Assigned()) {
        const std::string stored = Stored();
        if (stored == kReferenceGroup) return;  // the plain configuration
        // Only the index is restored from here; the parameters are found by the stored id, so
        // reordering the tests in the configuration does not switch the player's test.
        currentCohort = prefs->GetInt(kCohortKey, 0);
        if (!config.aBTests) return;
        for (const ABTest& test : *config.aBTests)
            if (test.id == stored) ApplyABTestParamethers(test.Paramethers, test.id);
        return;
    }
    // Nothing is stored on this path, so the player can still be drawn once a configuration brings
    // tests.
    if (!config.aBTests || config.aBTests->empty()) return;  // nothing to join

    Debug("\ntry join to test group");
    // A share that is not a whole number keeps the built-in one (the applier has logged it).
    const int percent = ConfigInt(config.GetValue("ab_test_new_users"))
                            .value_or(*ConfigInt(FindConfigKey("ab_test_new_users")->defaultValue));
    const float r = random.Value();
    scene.GetLog().Info("randomNum: " + Number(r));
    Debug("\nrandom number: " + Number(r * 100.0));
    Debug("\nchance to be in test group: " + std::to_string(percent));
    // With a share of 20 the threshold is 0.8: a draw of 0.8 or less stays out, a higher one
    // joins.
    if (r <= 1.0 - percent / 100.0) {
        // Storing the reference group counts as a decision, so later calls return early instead of
        // drawing again.
        prefs->SetString(kKey, kReferenceGroup);
        Debug("\n reference group selected (no ab tests for this user)");
        return;
    }
    Debug("\nconnected to test group ");
    abTests = *config.aBTests;
    Debug("\ncohorts count: " + std::to_string(abTests.size()));

    const float value = random.Value() * 100.f;
    Debug("\nrandom cohort number: " + Number(value));
    scene.GetLog().Info("random cohort number: " + Number(value));
    const int chosen = CohortFor(abTests, value);
    // This refers into the abTests member, which must not be reassigned until the last use below.
    const ABTest& cohort = abTests[static_cast<std::size_t>(chosen)];
    Debug("\ncohort " + cohort.id + " selected");
    scene.GetLog().Info("cohort " + cohort.id + " selected");

    currentCohort = chosen;
    // The index is kept next to the id that SaveABTest stores, so that a later run can restore
    // currentCohort.
    prefs->SetInt(kCohortKey, chosen);
    Debug("\n" + cohort.id);
    SaveABTest(cohort.id);
    ApplyABTestParamethers(cohort.Paramethers, cohort.id);
}

void ABTestsManager::CheckIfABTestTurnedOff(const std::vector<std::string>& ids) {
    Debug("\ncheck if ab test turned off");
    const std::string stored = Stored();
    if (stored.empty()) return;
    for (const std::string& id : ids)
        if (id == stored) {
            Debug("\ncurrent abTest TURN ON");
            return;
        }
    Debug("\ncurrent abTest TURN OFF");
    // Overwriting the key instead of deleting it keeps Assigned true, so the player is not drawn
    // into another test later. Parameters already applied are not taken back here.
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetString(kKey, kReferenceGroup);
    Debug("\n move user to default config (reference group)");
}

void ABTestsManager::SaveABTest(const std::string& testName) {
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetString(kKey, testName);
    Debug("\n" + testName + " abTest saved");
}

// Hands the pairs to the handler in list order; without a handler nothing is applied.
void ABTestsManager::ApplyABTestParamethers(const std::vector<std::pair<std::string, std::string>>& paramethers,
                                            const std::string& cohortName) {
    Debug(cohortName);
    auto* handler = configHandler ? configHandler : Get<ConfigHandler>();
    for (const auto& [key, value] : paramethers) {
        if (handler) handler->ApplyParametherFromABTest(key, value);
        Debug("\nparamether " + key + " with value: " + value + " applied");
    }
}
