/*
 * Sells minions for coins, one level per row, and gives one row's minion for a watched video. The
 * shop works out which rows are open from the highest discovered level and creates rows when they
 * are first needed. A purchase runs from the row to the crates manager, then to the shop, which
 * stores the row's count and lets the video offer choose its row again. The position in the row
 * list decides the level sold, the discovery needed and the storage key, so rows must be appended
 * in order and never moved.
 */
#include "progression/shop/Shop.hpp"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MinionNames.hpp"
#include "core/MinionsManager.hpp"
#include "core/CratesManager.hpp"
#include "feature/PanelParts.hpp"
#include "progression/OwedBoxes.hpp"
#include "progression/PanelUi.hpp"
#include "progression/achievements/Achievements.hpp"
#include "ui/ScrollView.hpp"
#include "ui/Utilities.hpp"

namespace MinionShop {

using namespace progression;

namespace {

constexpr float kUnaffordableAlpha = 0.5f;
// Seconds between two refreshes of the marks and the fading; the rows themselves are set up every
// frame.
constexpr float kRefreshSeconds = 0.25f;
// A count past this makes the price infinite anyway; a damaged save cannot make it overflow.
constexpr int kMaxCount = 5000;

// A missing map counts as a full board: nothing can be bought then, and no video is offered.
bool FreeCell(engine::Scene& scene) {
    auto* map = scene.Get<Map>();
    return map && map->IsFreeCellAvailable();
}

std::string MinionSprite(int level) { return "minion_" + std::to_string(level); }

}  // namespace

// HowManyBought must be right before this call, since UpdatePrice raises the base price by it. The
// watch button is left alone, because the video offer decides about it.
void MinionItem::Unlock(int index, const std::string& minionName, const std::string& minionSpr, double basePrice) {
    Index = index;
    Locked = false;
    Show(LockedBtnGO, false);
    Show(BuyBtnGO, true);
    SetText(MinionNameText, minionName);
    UpdatePrice(basePrice);
    SetSprite(MinionImage, minionSpr);
    SetAlpha(MinionImage, 1.f);
    // Half of the amount the level produces is shown as its rate: an amount of 10 becomes 5 per
    // second.
    if (auto* gm = Get<GameManager>())
        SetText(ProduceCoinsText, "+" + Utilities::NiceCurrencyFormat(gm->Math().GetCoinsAmountMinionProduce(index) / 2) + "/s");
}

// Also closes a row that was open before. The purchase count is kept, so a later Unlock brings the
// row back at its raised price.
void MinionItem::ShowLocked(int index, const std::string& lockedText) {
    Index = index;
    Locked = true;
    Show(BuyBtnGO, false);
    Show(WatchBtnGO, false);
    Show(LockedBtnGO, true);
    SetText(MinionNameText, lockedText);
    SetText(ProduceCoinsText, "");
    SetSprite(MinionImage, "icon_lock");
}

// The price is always computed afresh from the base, so rounding does not pile up over purchases.
// With a base of 1000, a count of 1 gives about 1150 and a count of 2 about 1322.5.
void MinionItem::UpdatePrice(double basePrice) {
    price = basePrice * std::pow(kPriceFactor, HowManyBought);
    SetText(PriceText, Utilities::NiceCurrencyFormat(price));
}

// Every check comes before the first change, so a refused purchase takes no coins and spawns no
// box. A full board plays a sound; a locked row or too few coins just returns false.
bool MinionItem::OnClick_Buy() {
    engine::Scene& scene = GetScene();
    if (Locked) return false;
    if (!FreeCell(scene)) {
        hooks::PlaySound(scene, Sounds::NotEnough);
        return false;
    }
    auto* gm = Get<GameManager>();
    auto* crates = Get<CratesManager>();
    if (!gm || !crates || gm->TotalCoins < price) return false;
    // The player pays the price computed before this purchase. The count goes up only afterwards,
    // so the raise applies to the next one.
    gm->AddCoins(-price);
    crates->SpawnCrate(Index, true);
    hooks::PlaySound(scene, Sounds::OnMinionBuy);
    HowManyBought = std::min(HowManyBought + 1, kMaxCount);
    if (shop) {
        UpdatePrice(shop->BasePrice(Index));
        shop->OnPurchase(*this);
    }
    Trigger(GetNode(), "Start");
    if (auto* achievements = Get<Achievements>()) achievements->Increase(AchievementsEnum::TinySpender);
    return true;
}

void MinionItem::OnClick_WatchVideo() {
    if (auto* offer = Get<WatchToGetMinionFromShop>()) offer->WatchVideoForMinion(Index);
}

// Levels for sale start at 1, so a row still at index 0 gets no video button.
void MinionItem::DisplayWatchGO() {
    if (Index > 0 && !Locked) Show(WatchBtnGO, true);
}

void MinionItem::HideWatchGO() { Show(WatchBtnGO, false); }

bool MinionItem::WatchShown() const { return WatchBtnGO && WatchBtnGO->ActiveSelf(); }

// Only changes how the row looks; the refusal itself is up to OnClick_Buy. A price of 0 is
// computed again, because BasePrice gives 0 for a level past the list while there is no
// GameManager.
void MinionItem::CheckBuyButtonTransparancy(double totalCoins) {
    if (Locked) return;
    if (price == 0 && shop) UpdatePrice(shop->BasePrice(Index));
    SetAlpha(MinionImage, totalCoins < price ? kUnaffordableAlpha : 1.f);
    SetAlpha(BuyBtnGO, totalCoins < price ? kUnaffordableAlpha : 1.f);
}

void Shop::Awake() {
    // A discovery may open a row; an open shop shows it at once.
    Discoveries::Of(GetScene()).Join(*this, 560, [this](int) {
        // The rows come first, as the offer looks up a row that this discovery may just have
        // opened.
        SetupItems();
        if (IsShown())
            if (auto* offer = Get<WatchToGetMinionFromShop>()) offer->OnClick_OnShopOpen();
    });
}

void Shop::Start() { SetupItems(); }

void Shop::Update() {
    // The saved levels arrive after this shop started, and a discovery or a prestige moves them.
    SetupItems();
    // Unscaled time keeps the refresh going even when the game's time scale is 0. The counter
    // starts at 0, so the first update refreshes at once.
    _refresh -= static_cast<float>(GetScene().GetTime().unscaledDeltaTime);
    if (_refresh > 0) return;
    _refresh = kRefreshSeconds;
    auto* gm = Get<GameManager>();
    if (!gm) return;
    bool affordable = false;
    for (MinionItem* row : MinionItemsLst) affordable |= row->Affordable(gm->TotalCoins);
    // Set even while the shop is closed, since the mark tells the player that opening it is
    // worthwhile: some row is affordable and its box would have a cell.
    Show(Exclamation, affordable && FreeCell(GetScene()));
    if (!IsShown()) return;
    CheckBuyButtonsTransparancy(gm->TotalCoins);
    Show(FullIndicator, !FreeCell(GetScene()));
}

// Level 1 is entry 0 of the list. Past the list, the amount per pass is divided by the period and
// multiplied by priceProductionSeconds: 20 coins a second at 180 seconds cost 3600.
double Shop::BasePrice(int index) const {
    if (index >= 1 && static_cast<std::size_t>(index - 1) < Prices.size()) return Prices[static_cast<std::size_t>(index - 1)];
    auto* gm = Get<GameManager>();
    const double perPass = gm ? gm->Math().GetCoinsAmountMinionProduce(index) : 0;
    return perPass / MinionsManager::kProducePeriod * priceProductionSeconds;
}

int Shop::UnlockedRows() const {
    int n = 0;
    for (const MinionItem* row : MinionItemsLst) n += row->Locked ? 0 : 1;
    return n;
}

MinionItem* Shop::Row(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= MinionItemsLst.size()) return nullptr;
    return MinionItemsLst[static_cast<std::size_t>(position)];
}

// Creates all the rows before the wanted one too, so that a row's list index equals its position.
// Each new row takes up its stored count before any price is computed. Callers must have checked
// that rowTemplate is set.
MinionItem& Shop::EnsureRow(int position) {
    while (static_cast<int>(MinionItemsLst.size()) <= position) {
        const int at = static_cast<int>(MinionItemsLst.size());
        MinionItem& row = rowTemplate(*this, at);
        row.shop = this;
        row.Index = at + 1;
        row.HowManyBought = StoredCount(at);
        MinionItemsLst.push_back(&row);
    }
    return *MinionItemsLst[static_cast<std::size_t>(position)];
}

// The row sells level position + 1, which must stay below kLevelCount. A row that is already open
// is left as it is, so calling this every frame does not rewrite its texts.
void Shop::UnlockItem(int position) {
    if (position < 0 || position + 1 >= MinionsManager::kLevelCount || !rowTemplate) return;
    MinionItem& row = EnsureRow(position);
    if (!row.Locked) return;
    const int level = position + 1;
    row.Unlock(level, feature::parts::Term(GetScene(), MinionNames::Term(level)), MinionSprite(level), BasePrice(level));
}

void Shop::UnlockItemsUpTo(int lastRow) {
    for (int r = 0; r <= lastRow; ++r) UnlockItem(r);
}

// Safe to repeat, as it derives everything from LastUnlockedMinion. At level index 7 lastRow is 2:
// rows 0 to 2 are open and row 3 is shown locked as "DISCOVER #9". Below index 5 lastRow is
// negative, nothing opens, and row 0 is the locked one.
void Shop::SetupItems() {
    auto* minions = Get<MinionsManager>();
    if (!minions || !rowTemplate) return;
    const int lastRow = minions->LastUnlockedMinion - kFirstRowLevel;
    UnlockItemsUpTo(lastRow);
    // The next row shows what discovering one more level opens; rows past it wait unseen (a
    // prestige that set the levels back closes the rows it took away).
    const int next = std::max(lastRow + 1, 0);
    if (next + 1 < MinionsManager::kLevelCount) EnsureRow(next);
    for (std::size_t r = 0; r < MinionItemsLst.size(); ++r) {
        MinionItem& row = *MinionItemsLst[r];
        const int position = static_cast<int>(r);
        Show(row.GetNode(), position <= next);
        if (position < next) continue;
        // A row past the next one is locked again only if it was still open; without that,
        // UnlockItem would skip it when its level is discovered anew.
        if (position == next || !row.Locked)
            row.ShowLocked(position + 1, "DISCOVER #" + std::to_string(position + kFirstRowLevel + 1));
    }
}

// Counts are written to the prefs even for rows that do not exist yet; EnsureRow reads them when
// it creates the row. Existing rows take the count directly, and open ones get their new price.
void Shop::RestorePurchases(const std::vector<int>& counts) {
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int count = std::clamp(counts[i], 0, kMaxCount);
        const int position = static_cast<int>(i);
        if (platform::Prefs* prefs = PrefsOf(GetScene()))
            prefs->SetInt(kPurchasesKey + std::to_string(position), count);
        if (MinionItem* row = Row(position)) {
            row->HowManyBought = count;
            if (!row->Locked) row->UpdatePrice(BasePrice(row->Index));
        }
    }
}

// Without a stored value the count is 1, the same as a new row's default. The clamp keeps a
// damaged value within 0 to kMaxCount.
int Shop::StoredCount(int position) const {
    platform::Prefs* prefs = PrefsOf(GetScene());
    if (!prefs) return 1;
    return std::clamp(prefs->GetInt(kPurchasesKey + std::to_string(position), 1), 0, kMaxCount);
}

void Shop::StoreCount(int position) {
    if (platform::Prefs* prefs = PrefsOf(GetScene()))
        if (MinionItem* row = Row(position)) prefs->SetInt(kPurchasesKey + std::to_string(position), row->HowManyBought);
}

// The row does not know its position, so it is looked up by pointer to find the storage key.
void Shop::OnPurchase(MinionItem& row) {
    const auto it = std::find(MinionItemsLst.begin(), MinionItemsLst.end(), &row);
    if (it != MinionItemsLst.end()) StoreCount(static_cast<int>(it - MinionItemsLst.begin()));
    // The box took a cell: the offer needs one.
    if (auto* offer = Get<WatchToGetMinionFromShop>()) offer->OnClick_OnShopOpen();
}

// The rows are brought up to date before the fading and the offer, which both read them.
void Shop::OnClick_Shop() {
    SetupItems();
    Show(ShopHUD, true);
    if (ShopHUD) ShopHUD->SetAsLastSibling();
    if (auto* gm = Get<GameManager>()) CheckBuyButtonsTransparancy(gm->TotalCoins);
    Show(FullIndicator, !FreeCell(GetScene()));
    if (auto* offer = Get<WatchToGetMinionFromShop>()) offer->OnClick_OnShopOpen();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
}

void Shop::OnClick_Back() {
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
    Invoke(kCloseDelay, [this] { Show(ShopHUD, false); });
}

// The flag is kept apart from the component, so ScrollEnabled() answers even when there is no
// ScrollRect.
void Shop::OnClick_DisableScrollRect() {
    _scrollEnabled = false;
    if (ScrollRect) ScrollRect->enabled = false;
}

void Shop::OnClick_EnableScrollRectWithDelay() {
    Invoke(kScrollDelay, [this] {
        _scrollEnabled = true;
        if (ScrollRect) ScrollRect->enabled = true;
    });
}

void Shop::CheckBuyButtonsTransparancy(double totalCoins) {
    for (MinionItem* row : MinionItemsLst) row->CheckBuyButtonTransparancy(totalCoins);
}

bool Shop::IsShown() const { return Shown(ShopHUD); }

void WatchToGetMinionFromShop::Awake() {
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::GetMinionFromShop, [this] { VideoWatchedCallback(); });
}

// All the buttons are hidden first, so at most one row carries the offer. At highest level 5 that
// is row 0 (level 1), at 9 it is row 4 (level 5): the last open row in each case.
void WatchToGetMinionFromShop::OnClick_OnShopOpen() {
    auto* shop = Get<Shop>();
    auto* minions = Get<MinionsManager>();
    if (!shop || !minions) return;
    for (MinionItem* row : shop->MinionItemsLst) row->HideWatchGO();
    const int highest = minions->LastUnlockedMinion;
    if (highest < kFirstOfferLevel || !FreeCell(GetScene())) return;
    if (MinionItem* row = shop->Row(highest - kFirstOfferLevel)) row->DisplayWatchGO();
}

// The level is noted before the video is requested, because the callback receives no level and
// reads it from here.
void WatchToGetMinionFromShop::WatchVideoForMinion(int index) {
    minionIndex = index;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::GetMinionFromShop);
}

void WatchToGetMinionFromShop::VideoWatchedCallback() {
    if (minionIndex < 0) return;
    const int level = minionIndex;
    // Cleared before the reward is given, so a second callback without a new request gives
    // nothing.
    minionIndex = -1;
    // A board that filled up while the video played keeps the box owed until a cell frees.
    if (auto* owed = GetNode()->GetComponent<OwedBoxes>())
        owed->Give(level);
    else if (auto* crates = Get<CratesManager>())
        crates->SpawnCrate(level, false);
    SetText(DescriptionText, "You just received your free " +
                                 feature::parts::Term(GetScene(), MinionNames::Term(level)));
    Show(SuccessPanel, true);
    if (SuccessPanel) SuccessPanel->SetAsLastSibling();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    Trigger(TitleAnimator, "Start");
    SetSprite(MinionImage, MinionSprite(level));
    Trigger(MinionImage, "Start");
    // The new box may have filled the last cell, so an open shop checks its offer again.
    if (auto* shop = Get<Shop>(); shop && shop->IsShown()) OnClick_OnShopOpen();
}

void WatchToGetMinionFromShop::OnClick_CloseSuccess() {
    Show(SuccessPanel, false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

}  // namespace MinionShop
