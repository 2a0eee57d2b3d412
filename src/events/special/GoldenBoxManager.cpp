/*
 * Turns some of the video weapons boxes golden and sells each golden box's delivery for a video.
 * Each reported drop is counted, and the one that reaches `Frequency` is changed in place. Its
 * panel leads to the video, the video grants the delivery, and closing the reward panel removes
 * the box and begins the drops. The golden box is not remembered but looked up on the board by its
 * flag.
 */
#include "events/special/GoldenBoxManager.hpp"

#include <algorithm>

#include "ads/VideoButtonsState.hpp"
#include "core/FeatureHooks.hpp"
#include "rules/MinionLevels.hpp"
#include "core/PrestigeListeners.hpp"
#include "events/EventsUi.hpp"
#include "events/GameEvents.hpp"
#include "events/special/SpecialText.hpp"
#include "events/special/WeaponBoxManager.hpp"
#include "events/special/WeaponsDelivery.hpp"
#include "persistence/ConfigHandler.hpp"

namespace GameEvents {

namespace {

std::string MinionSprite(int level) { return "minion_" + std::to_string(level); }

}  // namespace

void GoldenBoxManager::Awake() {
    ConfigHandler::BindIn(*this, "golden_weapons_box", &FeatureEnable);
    ConfigHandler::BindIn(*this, "golden_weapons_box_frequency", &Frequency);
    PrestigeListeners::Of(GetScene()).Join(*this, 320, [this](PrestigeKind kind, PrestigeMoment moment) {
        if (kind == PrestigeKind::Upgrades && moment == PrestigeMoment::RunReset) OnUpgradesPrestige();
    });
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::GoldenWeaponsBox, [this] { OnVideoWatched(); });
}

void GoldenBoxManager::Start() {
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) normalWeaponsDroppedCount = prefs->GetInt(kCountKey, 0);
    onVideoEffectClose = [this] {
        // The box stays on the board until the reward panel closes; only then does the delivery
        // granted earlier begin.
        RemoveGoldenBox();
        auto* weapons = Get<WeaponBoxManager>();
        if (delivery) delivery->Begin(weapons ? weapons->WeaponsToSpawn : 0);
    };
}

// A box level of 10 gives 13; near the top the result stops at the last minion index.
int GoldenBoxManager::GoldenLevel() const {
    return std::min(hooks::BetterBoxesLevel(GetScene()) + kLevelsAbove, kLastMinionIndex);
}

void GoldenBoxManager::OnNormalWeaponsDrop(GameEventObject& box) {
    if (!FeatureEnable) return;
    ++normalWeaponsDroppedCount;
    // With a `Frequency` of 3 the count goes 1, 2, then 3 turns the box golden and starts again at
    // 0.
    if (normalWeaponsDroppedCount >= Frequency) {
        normalWeaponsDroppedCount = 0;
        MakeGolden(box);
    }
    // Stored after the possible reset, so a restart does not make the next box golden as well.
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetInt(kCountKey, normalWeaponsDroppedCount);
}

// Changes the box's own event data along with the picture on its node; `isGolden` is what
// `spawnedGoldenBox` searches for.
void GoldenBoxManager::MakeGolden(GameEventObject& box) {
    box.isGolden = true;
    box.gameEvent.Sprite = GoldenBoxSprite;
    events::SetSprite(box.GetNode(), GoldenBoxSprite);
}

GameEventObject* GoldenBoxManager::spawnedGoldenBox() const {
    for (const auto& c : GetScene().Components())
        if (auto* box = dynamic_cast<GameEventObject*>(c.get()); box && !box->IsDestroyed() && !box->IsRemoved() && box->isGolden)
            return box;
    return nullptr;
}

bool GoldenBoxManager::PanelOpen() const { return panel && panel->ActiveSelf(); }

void GoldenBoxManager::OpenPanel() {
    if (!panel) return;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    auto* weapons = Get<WeaponBoxManager>();
    const int count = weapons ? weapons->WeaponsToSpawn : 0;
    // The minion shown is worked out at opening; `OnVideoWatched` works the level out again for
    // the grant.
    events::SetSprite(weaponImage, MinionSprite(GoldenLevel()));
    description = "OPEN THIS SKIN BOX TO GET INSTANT <color=#FCC62E>+" + std::to_string(count) + " EPIC</color> SKINS!";
    events::SetText(descriptionText, special::WithoutMarkup(description));
    if (auto* buttons = Get<Ads::VideoButtonsState>()) buttons->CheckVideoAvailability();
}

void GoldenBoxManager::OnClick_WatchVideo() { hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::GoldenWeaponsBox); }

// The level is fixed when the video pays: the delivery keeps it, across a restart too.
void GoldenBoxManager::OnVideoWatched() {
    events::Show(panel, false);
    auto* weapons = Get<WeaponBoxManager>();
    const int count = weapons ? weapons->WeaponsToSpawn : 0;
    // One value feeds both the delivery and the reward picture, so the player sees the minion that
    // was granted.
    _grantedLevel = GoldenLevel();
    // Granted before the reward panel shows, while the drops wait for that panel to close.
    if (delivery) delivery->Grant(count, _grantedLevel);
    special::ShowReward(GetScene(), "+" + std::to_string(count) + " " + special::Localised(GetScene(), kRewardTerm),
                        MinionSprite(_grantedLevel), onVideoEffectClose);
    hooks::SendAnalyticsEvent(GetScene(), "rewarded_shown_golden_weapon_box", {});
    Invoke(kButtonsDelay, [this] {
        if (auto* buttons = Get<Ads::VideoButtonsState>()) buttons->SetAvailable();
    });
}

// Declining the video gives the box up: it leaves the board and not just the screen.
void GoldenBoxManager::OnClick_ClosePanel() {
    events::Show(panel, false);
    RemoveGoldenBox();
}

void GoldenBoxManager::RemoveGoldenBox() {
    if (GameEventObject* box = spawnedGoldenBox()) box->RemoveObject();
}

// Counted again from 0 for the new run (the stored count is left as it was).
void GoldenBoxManager::OnUpgradesPrestige() { normalWeaponsDroppedCount = 0; }

}  // namespace GameEvents
