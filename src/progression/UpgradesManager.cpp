/*
 * Keeps the list of upgrades and the look of the buttons around it. Other code reaches an upgrade
 * by its position through At, so the order of the list is part of the contract. Awake binds the
 * remote prices and storm times, and Start schedules the first refresh of the rows and markers.
 * Opening the panel starts a repeating refresh that closing it cancels, while
 * ShowExclamationIfEnoughCoins updates the level buttons and markers whenever it is called.
 */
#include "progression/UpgradesManager.hpp"

#include "ads/interstitials/InterstitialsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/ConfigHandler.hpp"
#include "progression/MoreStorms.hpp"
#include "progression/OfflineProductionCurrentPercents.hpp"
#include "progression/UpgradeBase.hpp"
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradeWeaponsFingerHelper.hpp"

namespace Upgrades {

namespace {

// The storm frequencies of the more-storms upgrade and the price multipliers of the faster
// boxes, the better boxes and, in the simple version's longer list, the profit.
void BindConfiguration(UpgradesManager& upgrades) {
    auto* config = upgrades.Get<ConfigHandler>();
    if (!config) return;
    // The pointer to member lets one function bind all three frequencies. The upgrade is looked up
    // when a value arrives, and a value that is not a whole number leaves the present frequency in
    // place.
    auto storm = [&](const char* key, float MoreStorms::*frequency) {
        config->Bind(upgrades, key, [&upgrades, frequency](const ConfigValue& value) {
            auto* storms = dynamic_cast<MoreStorms*>(upgrades.At(kMoreStormsPosition));
            auto seconds = value.Int();
            if (storms && seconds) storms->*frequency = static_cast<float>(*seconds);
        });
    };
    storm("bonus_frequency_pinata_first", &MoreStorms::frequencyPinataFirst);
    storm("bonus_frequency_pinata_second", &MoreStorms::frequencyPinataSecond);
    storm("bonus_frequency_pinata_third", &MoreStorms::frequencyPinataThird);
    auto price = [&](const char* key, int position, ConfigHandler::Condition when = {}) {
        config->Bind(upgrades, key, [&upgrades, position](const ConfigValue& value) {
            UpgradeBase* upgrade = upgrades.At(position);
            auto factor = value.Float();
            if (!upgrade || !factor) return;
            // The multiplier applies to all levels already bought, so the price moves at once: at
            // level 3 with a BasePrice of 100, going from 2 to 1.5 lowers it from 800 to 337.5.
            // The rows are therefore refreshed straight away.
            upgrade->PriceMultiplier = *factor;
            upgrades.UpdateUpgradesUI();
        }, std::move(when));
    };
    price("speed_upgrade_cost_factor", kFasterBoxesPosition);
    price("weapons_upgrade_cost_factor", kBetterBoxesPosition);
    // The profit factor carries a condition of its own, as a shorter list may have no profit
    // upgrade at that position.
    price("profit_upgrade_cost_factor", kProfitPosition, [&upgrades] {
        return hooks::SimpleVersionEnabled(upgrades.GetScene()) && upgrades.Upgrades.size() >= 12;
    });
}

}  // namespace

void UpgradesManager::Awake() { BindConfiguration(*this); }

void UpgradesManager::Start() {
    Invoke(kFirstRefreshDelay, [this] { UpdateUpgradesUI(); });
    Invoke(kFirstMarkersDelay, [this] { ShowExclamationIfEnoughCoins(); });
}

// Positions outside the list give null, and a slot in the list may itself be null, so callers test
// the result before using it.
UpgradeBase* UpgradesManager::At(int position) const {
    if (position < 0 || position >= static_cast<int>(Upgrades.size())) return nullptr;
    return Upgrades[static_cast<std::size_t>(position)];
}

void UpgradesManager::UpdateUpgradesUI() {
    for (UpgradeBase* upgrade : Upgrades)
        if (upgrade && upgrade->UIItem) upgrade->UIItem->UpdateUI(*upgrade);
}

void UpgradesManager::ResetAllCoinsUpgrades() {
    // The upgrade's own Currency decides here, not the currency of its row.
    for (UpgradeBase* upgrade : Upgrades)
        if (upgrade && upgrade->Currency == Currency::Coins) upgrade->ResetUpgrade();
}

// A row answers for itself, with its own currency field; without one the same geometric price is
// worked out here. Neither way looks at the top level, so a finished upgrade can still count as
// affordable and callers compare CurrentLevel with MaxLevel - 1 themselves.
bool UpgradesManager::Affordable(const UpgradeBase& upgrade) const {
    if (upgrade.UIItem) return upgrade.UIItem->EnoughCoinsToMakeUpgrade();
    auto* gm = Get<GameManager>();
    if (!gm) return false;
    double price = upgrade.BasePrice;
    for (int i = 0; i < upgrade.CurrentLevel; ++i) price *= upgrade.PriceMultiplier;
    return (upgrade.Currency == Currency::Gems ? gm->TotalGems : gm->TotalCoins) >= price;
}

void UpgradesManager::SetSprite(engine::Node* button, const std::string& sprite) {
    if (button && button->image) button->image->sprite = sprite;
}

void UpgradesManager::ShowExclamationIfEnoughCoins() {
    if (UpgradeBase* weapons = At(kBetterBoxesPosition)) {
        const bool affordable = Affordable(*weapons);
        if (weapons->CurrentLevel < weapons->MaxLevel - 1) {
            SetSprite(upgradeWeaponLevelButton, affordable ? CoinsGreenBuyBtn : CoinsGrayBuyBtn);
            // The helper is told on every call that finds the upgrade affordable, not just on the
            // change from too expensive to affordable, so OnUpgradeAvailable has to cope with
            // repeated calls.
            if (affordable && upgradeWeaponsFingerHelper)
                upgradeWeaponsFingerHelper->OnUpgradeAvailable();
            // The marker is for early levels: past kWeaponMarkerLastLevel it stays hidden even
            // when the green button shows that the upgrade can be bought.
            if (weaponNotification)
                weaponNotification->SetActive(affordable &&
                                              weapons->CurrentLevel <= kWeaponMarkerLastLevel);
        } else {
            SetSprite(upgradeWeaponLevelButton, CoinsGrayBuyBtn);
            if (weaponNotification) weaponNotification->SetActive(false);
        }
    }
    // The weapons button above is handled in both versions of the game; the two buttons below
    // belong to the simple version.
    if (!hooks::SimpleVersionEnabled(GetScene())) return;

    struct Marked {
        int position;
        engine::Node* button;
        engine::Node* marker;
    };
    for (const Marked& m : {Marked{kFasterBoxesPosition, fasterBoxesLevelButton, speedNotification},
                            Marked{kMoreGemsPosition, profitLevelButton, profitNotification}}) {
        UpgradeBase* upgrade = At(m.position);
        if (!upgrade) continue;
        if (upgrade->CurrentLevel < upgrade->MaxLevel - 1) {
            const bool affordable = Affordable(*upgrade);
            SetSprite(m.button, affordable ? CoinsGreenBuyBtn : CoinsGrayBuyBtn);
            // This limit is exclusive, unlike the weapons marker's: an upgrade at level
            // kSimpleMarkerLevels no longer shows it.
            if (m.marker)
                m.marker->SetActive(affordable && upgrade->CurrentLevel < kSimpleMarkerLevels);
        } else {
            SetSprite(m.button, CoinsGrayBuyBtn);  // the marker stays as it was
        }
    }
}

bool UpgradesManager::IsPanelOpen() const {
    return upgradesPanel && upgradesPanel->ActiveInHierarchy();
}

void UpgradesManager::OnClick_OpenUpgradesPanel() {
    if (upgradesPanel) {
        // A panel already open only refreshes: no second opening sound.
        if (!IsPanelOpen()) hooks::PlaySound(GetScene(), Sounds::OpenPanel);
        upgradesPanel->SetActive(true);
        upgradesPanel->SetAsLastSibling();
    }
    if (auto* percents = Get<OfflineProductionCurrentPercents>())
        if (UpgradeBase* offline = At(kOfflineProductionPosition))
            percents->OnLevelUp(offline->CurrentLevel);
    // The repeating call first fires after a full period, so one refresh is made now to keep the
    // panel from opening with old colours.
    RefreshButtonsWhilePanelOpen();
    // Opening an open panel again would otherwise leave the earlier repetition running with its
    // handle overwritten, and closing could no longer cancel it.
    CancelInvoke(_openRefresh);
    _openRefresh = InvokeRepeating(kOpenPanelRefreshPeriod, kOpenPanelRefreshPeriod,
                                   [this] { RefreshButtonsWhilePanelOpen(); });
}

void UpgradesManager::OnClick_CloseUpgradesPanel() {
    CancelInvoke(_openRefresh);
    _openRefresh = {};
    // The state must be read before the panel is hidden. It limits the sound and the
    // interstitial's notice to a real closing, so a call on a closed panel triggers neither.
    const bool wasOpen = IsPanelOpen();
    if (wasOpen) hooks::PlaySound(GetScene(), Sounds::ClosePanel);
    if (upgradesPanel) upgradesPanel->SetActive(false);
    // The coin offer is hidden in either case, so it cannot stay behind after the upgrades panel
    // has gone.
    if (auto* offer = Get<UpgradeForVideoIfNotEnoughCoins>()) offer->OnCloseUpgradesPanel();
    if (auto* interstitials = Get<Ads::InterstitialsManager>(); interstitials && wasOpen)
        interstitials->OnClick_CloseUpgradesPanel();
}

// Rows are refreshed too, so that a row turns green while the player watches the coins come in.
void UpgradesManager::RefreshButtonsWhilePanelOpen() {
    UpdateUpgradesUI();
    const std::pair<int, engine::Node*> buttons[] = {
        {kFasterBoxesPosition, fasterBoxesLevelButton},
        {kMoreGemsPosition, moreXCoinsLevelButton},
        {kDoubledBoxesPosition, doubledWeaponLevelButton},
        {kExtraTierBoxPosition, extraWeaponLevelButton},
    };
    for (const auto& [position, button] : buttons) {
        UpgradeBase* upgrade = At(position);
        if (!upgrade) continue;
        // The level is tested first because Affordable ignores the top; without that test a
        // finished upgrade would turn green as soon as the balance covered its next price.
        const bool available = upgrade->CurrentLevel < upgrade->MaxLevel - 1 && Affordable(*upgrade);
        SetSprite(button, available ? CoinsGreenBuyBtn : CoinsGrayBuyBtn);
    }
}

}  // namespace Upgrades
