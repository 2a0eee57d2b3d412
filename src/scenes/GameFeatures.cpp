/*
 * Holds the ordered table from which the game scene assembles its features. BuildGameScene walks
 * it once and calls each builder with the scene, the managers node and the loaded tuning, so an
 * entry can rely on what earlier entries built. Two small adapters fit builders with other
 * signatures to the common one. Hooks for developer actions and the dump travel in the same
 * entries.
 */
#include "scenes/GameFeatures.hpp"

#include "events/TimedRewardsModule.hpp"
#include "events/board/BoardFeaturesModule.hpp"
#include "events/boosters/RoundBoostersModule.hpp"
#include "events/cards/CardsEventModule.hpp"
#include "events/special/SpecialBoxesModule.hpp"
#include "minigames/MinigamesModule.hpp"
#include "nft/classic/NftClassicModule.hpp"
#include "nft/screens/NftLayerScreens.hpp"
#include "persistence/Tuning.hpp"
#include "progression/achievements/AchievementsModule.hpp"
#include "progression/collection/CollectionModule.hpp"
#include "progression/daily/DailyRewardModule.hpp"
#include "progression/shop/ShopModule.hpp"
#include "scenes/AnalyticsModule.hpp"
#include "scenes/EventsPanels.hpp"
#include "scenes/OptionsPanel.hpp"
#include "scenes/InterstitialsModule.hpp"
#include "scenes/ProgressionPanels.hpp"
#include "scenes/SaveTransferPanel.hpp"
#include "scenes/UpgradesPanel.hpp"

namespace scenes {

namespace {

// The ads come after the upgrades: the out-of-money offer's watch button, built with the
// upgrades, joins the video buttons once the ads are there.
void BuildAdsAndVideoButtons(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    BuildAds(scene, managers);
    RegisterVideoButtons(scene);
}

// BuildConfiguration takes no tuning, so this wrapper drops the argument to fit the signature the
// table stores.
void BuildConfigurationModule(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    BuildConfiguration(scene, managers);
}

}  // namespace

const std::vector<feature::Module>& GameFeatures() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries with just a name and a builder leave the later hooks at their defaults; test
    // a hook before running it, as BuildGameScene does with build.
    static const std::vector<feature::Module> features{
        {"upgrades", BuildUpgradesPanel},
        {"ads", BuildAdsAndVideoButtons},
        {"player level", BuildPlayerLevel},
        {"prestige", BuildPrestige, AddProgressionDevActions, DumpProgression},
        {"events", BuildEvents, AddEventsDevActions, DumpEvents},
        events::TimedRewardsModule(),
        {"configuration", BuildConfigurationModule},
        minigames::MinigamesModule(),
        GameEvents::SpecialBoxesModule(),
        RoundBooster::RoundBoostersModule(),
        CardsEvent::CardsEventModule(),
        SaveTransferModule(),
        OptionsModule(),
        events::BoardFeaturesModule(),
        AchievementsModule(),
        MinionShop::ShopModule(),
        DailyReward::DailyRewardModule(),
        MinionsCollection::CollectionModule(),
        Vantor::NftClassicModule(),
        Vantor::NftLayerModule(),
        InterstitialsModule(),
        AnalyticsModule(),
    };
    return features;
}

}  // namespace scenes
