/*
 * Counts game events as points towards three tiers per achievement, pays the coins owed and keeps
 * the panel rows in step. Events joined in Awake go through Increase, which adds the point, lets
 * LevelUp record a reached tier, redraws the row and stores it. The shared state is
 * AchievementsLst, and an entry's position there names its stored values, so reordering the list
 * would hand saved progress to another achievement. Data from storage or a save file passes
 * through KeepWithinBounds, and Start loads before it draws.
 */
#include "progression/achievements/Achievements.hpp"

#include <algorithm>

#include "core/BoardEvents.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "progression/PanelUi.hpp"
#include "ui/Utilities.hpp"

using namespace progression;

const char* AchievementName(AchievementsEnum kind) {
    switch (kind) {
        case AchievementsEnum::MergeExplorer: return "MergeExplorer";
        case AchievementsEnum::NoviceMerger: return "NoviceMerger";
        case AchievementsEnum::TinySpender: return "TinySpender";
        case AchievementsEnum::LittleFarmer: return "LittleFarmer";
        case AchievementsEnum::GottaTapFast: return "GottaTapFast";
        case AchievementsEnum::Unpacker: return "Unpacker";
        case AchievementsEnum::MysteryHero: return "MysteryHero";
    }
    return "";
}

// Compares after adding and only for equality, so points beyond the gold target report nothing.
// With a first target of 5, MergeExplorer needs four calls from zero: the count goes 2, 3, 4, 5.
bool Achievement::Increase() {
    // A discovery is counted from the first minion the player already has.
    if (kind == AchievementsEnum::MergeExplorer && currPoints == 0) currPoints = 1;
    currPoints += 1;
    return currPoints == Points[static_cast<std::size_t>(currLevel)];
}

int Achievement::TiersReached() const {
    // The level stops at 2, so the gold tier shows only in the points.
    if (currLevel == 2 && currPoints >= Points[2]) return 3;
    return currLevel;
}

// Sums the last rewardsPending tiers among those reached. With 3 reached and 2 pending the loop
// covers tiers 1 and 2, so rewards of 500, 50000 and 5e6 give 5,050,000. Nothing pending gives an
// empty loop and 0.
double Achievement::PendingReward() const {
    const int reached = TiersReached();
    double sum = 0;
    for (int tier = std::max(0, reached - rewardsPending); tier < reached; ++tier)
        sum += Rewards[static_cast<std::size_t>(tier)];
    return sum;
}

void Achievements::Awake() {
    engine::Scene& scene = GetScene();
    // A discovery counts the achievement of discoveries; the board's events count the others.
    Discoveries::Of(scene).Join(*this, 550, [this](int) { Increase(AchievementsEnum::MergeExplorer); });
    // One opened box raises two achievements, a pick-up only GottaTapFast. TinySpender and
    // MysteryHero have no case in this switch.
    BoardEvents::Of(scene).Join(*this, 100, [this](BoardEvent event) {
        switch (event) {
            case BoardEvent::Merged: Increase(AchievementsEnum::NoviceMerger); break;
            case BoardEvent::CoinsProduced: Increase(AchievementsEnum::LittleFarmer); break;
            case BoardEvent::BoxOpened:
                Increase(AchievementsEnum::Unpacker);
                Increase(AchievementsEnum::GottaTapFast);
                break;
            case BoardEvent::MinionPickedUp: Increase(AchievementsEnum::GottaTapFast); break;
        }
    });
}

void Achievements::Start() {
    Load();
    UpdateAllAchievements();
    RefreshExclamation();
    Show(PopUpText, false);
    Invoke(kButtonDelay, [this] { _checkButton = true; });
}

void Achievements::Update() {
    // The button waits for the end of the tutorial, also when it ends during play.
    if (!_checkButton || _buttonShown) return;
    if (hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) return;
    _buttonShown = true;
    Show(AchievementsButton, true);
}

// The pointer leads into AchievementsLst, so it is valid only until the list is resized; null when
// no entry has this kind.
Achievement* Achievements::Find(AchievementsEnum kind) {
    for (Achievement& a : AchievementsLst)
        if (a.kind == kind) return &a;
    return nullptr;
}

void Achievements::Increase(AchievementsEnum kind) {
    for (std::size_t i = 0; i < AchievementsLst.size(); ++i) {
        Achievement& a = AchievementsLst[i];
        if (a.kind != kind) continue;
        // The tier must be recorded before Store. Otherwise the saved points could already equal
        // the target without the tier, and after a restart the equality test would not hit that
        // target again.
        if (a.Increase()) LevelUp(a);
        UpdateUI(a);
        Store(i);
        return;
    }
}

void Achievements::LevelUp(Achievement& a) {
    // Capped at 2 because currLevel indexes arrays of three elements.
    a.currLevel = std::min(a.currLevel + 1, 2);
    a.rewardAvailable = true;
    a.rewardsPending = std::min(a.rewardsPending + 1, 3);
    UpdateUI(a);
    Show(ExclamationGO, true);
    DisplayPopUp(a.LevelNames[static_cast<std::size_t>(a.currLevel)]);
    hooks::PlaySound(GetScene(), Sounds::AchievementUnlocked);
}

bool Achievements::OnClick_GetReward(const std::string& achievement) {
    for (std::size_t i = 0; i < AchievementsLst.size(); ++i) {
        Achievement& a = AchievementsLst[i];
        if (achievement != AchievementName(a.kind)) continue;
        if (!a.rewardAvailable) return false;
        // Read before rewardsPending is cleared, since the sum runs over the pending tiers.
        const double coins = a.PendingReward();
        if (auto* gm = Get<GameManager>()) gm->AddCoins(coins);
        a.rewardAvailable = false;
        a.rewardsPending = 0;
        UpdateUI(a);
        Store(i);
        RefreshExclamation();
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        return true;
    }
    return false;
}

void Achievements::UpdateAllAchievements() {
    for (Achievement& a : AchievementsLst) UpdateUI(a);
}

void Achievements::UpdateUI(Achievement& a) {
    const auto level = static_cast<std::size_t>(a.currLevel);
    const bool done = !a.rewardAvailable && a.TiersReached() == 3;
    SetText(a.NameText, a.LevelNames[level]);
    SetText(a.DescriptionText, a.DescriptionStart + " " + std::to_string(a.Points[level]) + " " + a.DescriptionEnd);
    for (std::size_t i = 0; i < a.GoldStars.size(); ++i)
        Show(a.GoldStars[i], static_cast<int>(i) < a.TiersReached());
    SetSprite(a.CupImage, a.currLevel == 0 ? BronzeCupSpr : a.currLevel == 1 ? SilverCupSpr : GoldCupSpr);
    if (a.rewardAvailable)
        SetText(a.RewardText, Utilities::NiceCurrencyFormat(a.PendingReward()));
    else
        SetText(a.RewardText, done ? "DONE" : Utilities::NiceCurrencyFormat(a.Rewards[level]));
    SetSprite(a.ButtonImage, a.rewardAvailable ? GreenButtonSpr : GrayButtonSpr);
    const int target = a.Points[level];
    // Points go on rising after gold. A done row is capped, so 23 points on a target of 20 read
    // 20/20, while a row with gold still uncollected reads 23/20.
    SetText(a.ProgressText, std::to_string(std::min(a.currPoints, done ? target : a.currPoints)) + "/" +
                                std::to_string(target));
    // Progress counts from zero, not from the previous tier: 5 points on reaching bronze already
    // fill half the bar for a silver target of 10. A target of 0 gives a full bar and avoids the
    // division.
    SetFill(a.ProgressSliderImage,
            target > 0 ? std::clamp(static_cast<float>(a.currPoints) / static_cast<float>(target), 0.f, 1.f) : 1.f);
}

void Achievements::DisplayPopUp(const std::string& text) {
    if (!PopUpText) return;
    SetText(PopUpLabel ? PopUpLabel : PopUpText, text);
    Show(PopUpText, true);
    PopUpText->SetAsLastSibling();
    // Drops the hide still due from an earlier pop-up, which would otherwise cut this one short.
    CancelInvoke(_popUpHide);
    _popUpHide = Invoke(kPopUpSeconds, [this] { Show(PopUpText, false); });
}

void Achievements::ResetAllAchievements() {
    for (std::size_t i = 0; i < AchievementsLst.size(); ++i) {
        Achievement& a = AchievementsLst[i];
        a.currLevel = 0;
        a.currPoints = 0;
        a.rewardAvailable = false;
        a.rewardsPending = 0;
        Store(i);
    }
    UpdateAllAchievements();
    RefreshExclamation();
}

// Changes the rewards in memory; Store does not write them. Coins already owed rise too, because
// PendingReward adds up the amounts when asked.
void Achievements::IncreaseX10AllPrices() {
    for (Achievement& a : AchievementsLst)
        for (double& reward : a.Rewards) reward *= 10;
    UpdateAllAchievements();
}

void Achievements::OnClick_OpenPanel() {
    UpdateAllAchievements();
    Show(panel, true);
    if (panel) panel->SetAsLastSibling();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
}

void Achievements::OnClick_ClosePanel() {
    Show(panel, false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

bool Achievements::IsPanelShown() const { return Shown(panel); }

void Achievements::RefreshExclamation() {
    bool any = false;
    for (const Achievement& a : AchievementsLst) any |= a.rewardAvailable;
    Show(ExclamationGO, any);
}

namespace {

// Levels within 0 to 2, points not negative, an owed reward only with a tier reached, as the
// panel's display always assumed.
void KeepWithinBounds(Achievement& a) {
    a.currLevel = std::clamp(a.currLevel, 0, 2);
    a.currPoints = std::max(0, a.currPoints);
    // A reward needs at least one tier, so level 0 is lifted to 1. This has to precede the next
    // line, where std::clamp requires an upper bound, TiersReached, of at least 1.
    if (a.currLevel == 0 && a.rewardAvailable) a.currLevel = 1;
    a.rewardsPending = a.rewardAvailable ? std::clamp(a.rewardsPending, 1, a.TiersReached()) : 0;
}

}  // namespace

// A list shorter than AchievementsLst leaves the remaining entries' values as they are. The
// rewards list holds only a flag, so it counts as one owed tier: level 2 with 25 points on a gold
// target of 20 pays the gold reward alone.
void Achievements::Restore(const std::vector<int>& levels, const std::vector<int>& points,
                           const std::vector<bool>& rewards) {
    for (std::size_t i = 0; i < AchievementsLst.size(); ++i) {
        Achievement& a = AchievementsLst[i];
        if (i < levels.size()) a.currLevel = levels[i];
        if (i < points.size()) a.currPoints = points[i];
        if (i < rewards.size()) {
            a.rewardAvailable = rewards[i];
            a.rewardsPending = rewards[i] ? 1 : 0;
        }
        KeepWithinBounds(a);
        Store(i);
    }
    UpdateAllAchievements();
    RefreshExclamation();
}

void Achievements::Store(std::size_t position) {
    platform::Prefs* prefs = PrefsOf(GetScene());
    if (!prefs || position >= AchievementsLst.size()) return;
    const Achievement& a = AchievementsLst[position];
    const std::string n = std::to_string(position);
    prefs->SetInt(std::string(kLevelKey) + n, a.currLevel);
    prefs->SetInt(std::string(kPointsKey) + n, a.currPoints);
    prefs->SetInt(std::string(kRewardKey) + n, a.rewardAvailable ? 1 : 0);
    prefs->SetInt(std::string(kPendingKey) + n, a.rewardsPending);
}

void Achievements::Load() {
    platform::Prefs* prefs = PrefsOf(GetScene());
    if (!prefs) return;
    for (std::size_t i = 0; i < AchievementsLst.size(); ++i) {
        Achievement& a = AchievementsLst[i];
        const std::string n = std::to_string(i);
        // The points key stands for the whole entry; without it the entry keeps its initial
        // values.
        if (!prefs->HasKey(std::string(kPointsKey) + n)) continue;
        a.currLevel = prefs->GetInt(std::string(kLevelKey) + n);
        a.currPoints = prefs->GetInt(std::string(kPointsKey) + n);
        a.rewardAvailable = prefs->GetInt(std::string(kRewardKey) + n) != 0;
        // Without a pending key, an available reward counts as one tier owed.
        a.rewardsPending = prefs->GetInt(std::string(kPendingKey) + n, a.rewardAvailable ? 1 : 0);
        KeepWithinBounds(a);
    }
}
