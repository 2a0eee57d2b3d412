/*
 * Hands out free tokens on two paths, a watched rewarded video and a gift that waits on the run's
 * clock, and shows the balance and supply beside them. Both paths end in GiveToken, which closes
 * the panel, switches to the play tab and asks the board to mint. The balance belongs to the
 * market, so it may arrive after the panel has opened.
 */
#include "nft/screens/RewardsPanel.hpp"

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Sounds.hpp"
#include "engine/Scene.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/GamePanel.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/UserManager.hpp"

namespace Vantor {

void RewardsPanel::Awake() {
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::RewardNFT, [this] { OnVideoWatched(); });
    OnClick(closeButton, [this] { Hide(); });
    OnClick(freeGiftButton, [this] { OnClick_GetGiftForFree(); });
    OnClick(timedGiftButton, [this] { OnClick_GetGiftFor15Min(); });
}

bool RewardsPanel::IsOpen() const { return IsShown(panel); }

void RewardsPanel::Show() {
    SetShown(panel, true);
    UpdateBalance();
    auto* users = Get<UserManager>();
    // Points into the manager's optional project and is used only within this call; with no
    // project both supplies read 0.
    const Project* project = users && users->project ? &*users->project : nullptr;
    SetText(supplyText, "Total Supply: " + std::to_string(project ? project->total_supply : 0));
    SetText(burnedText, "Burned Supply: " + std::to_string(project ? project->burned_count : 0));
}

void RewardsPanel::Hide() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(panel, false);
}

void RewardsPanel::UpdateBalance() {
    auto* market = Get<MarketPanel>();
    if (!market) return;
    // With no fresh balance the label keeps its old text until this runs again.
    if (!market->BalanceUpdated) {
        market->UpdateBalance();  // the answer comes back here through the market
        return;
    }
    std::string text = "Balance: " + FormatSingle(market->Balance, 10) + " ETH";
    if (market->Balance > 0)
        if (auto* prices = Get<ETHtoUSD>()) {
            const std::string usd = prices->NiceFormatUSD(market->Balance);
            if (!usd.empty()) text += " " + usd;
        }
    SetText(balanceText, text);
}

void RewardsPanel::OnClick_GetGiftForFree() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::RewardNFT);
}

void RewardsPanel::GiveToken() {
    ++_gifts;
    SetShown(panel, false);
    // The board shows the token as it lands, whatever panel was open.
    if (auto* nav = Get<BottomNavigator>()) nav->OnClick_PlayGame();
    if (auto* board = Get<GamePanel>()) board->Mint();
}

void RewardsPanel::OnVideoWatched() { GiveToken(); }

bool RewardsPanel::TimedGiftReady() const {
    // Measured from the start of the run, not from opening the panel: at 29.9 s the button is
    // gray, at exactly 30 it turns green.
    return !getGiftFor15Min && GetTime().realtimeSinceStartup >= kTimedGiftSeconds;
}

void RewardsPanel::Update() {
    const bool ready = TimedGiftReady();
    SetSprite(timedGiftButton, ready ? "button_green" : "button_gray");
    if (timedGiftButton && timedGiftButton->button) timedGiftButton->button->interactable = ready;
}

void RewardsPanel::OnClick_GetGiftFor15Min() {
    if (!TimedGiftReady()) return;
    getGiftFor15Min = true;
    // Grays the button at once, as the flag set above makes TimedGiftReady false.
    Update();
    // Must come before GiveToken, which reaches Mint.
    if (auto* board = Get<GamePanel>()) board->ClearSpawnCell();
    GiveToken();
}

}  // namespace Vantor
