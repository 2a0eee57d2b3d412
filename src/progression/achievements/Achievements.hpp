#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

enum class AchievementsEnum : int {
    MergeExplorer = 0,  // minions discovered
    NoviceMerger = 1,   // merges
    TinySpender = 2,    // minions bought in the shop
    LittleFarmer = 3,   // production passes
    GottaTapFast = 4,   // taps on the board: boxes opened and minions picked up
    Unpacker = 5,       // boxes opened
    MysteryHero = 6,    // mystery boxes opened
};
inline constexpr int kAchievementKinds = 7;
const char* AchievementName(AchievementsEnum kind);

// One counted achievement with three tiers (bronze, silver, gold). A point target is hit only by
// equality; each tier reached owes its coin reward until the player collects it in the panel.
struct Achievement {
    AchievementsEnum kind = AchievementsEnum::MergeExplorer;
    std::array<std::string, 3> LevelNames{"BRONZE", "SILVER", "GOLD"};
    std::array<double, 3> Rewards{};
    std::array<int, 3> Points{};
    std::string DescriptionStart, DescriptionEnd;

    // Its row in the panel (any may be null).
    engine::Node* row = nullptr;
    engine::Node* NameText = nullptr;
    engine::Node* DescriptionText = nullptr;
    std::array<engine::Node*, 3> GoldStars{};
    engine::Node* CupImage = nullptr;
    engine::Node* RewardText = nullptr;
    engine::Node* ButtonImage = nullptr;
    engine::Node* ProgressText = nullptr;
    engine::Node* ProgressSliderImage = nullptr;

    int currLevel = 0;  // tiers reached, at most 2 (the gold tier keeps 2)
    int currPoints = 0;
    bool rewardAvailable = false;
    // Tiers reached and not collected yet (0 to 3): a tier reached before the previous one was
    // collected is owed as well, not overwritten.
    int rewardsPending = 0;

    // Adds a point; true when it reached a tier.
    bool Increase();
    // The coins the collect button pays now: every tier owed.
    double PendingReward() const;
    // Tiers whose target the points have reached (0 to 3).
    int TiersReached() const;
};

// The achievements panel: its rows, the marker on its button and the pop-up of a tier reached.
// Points and tiers are stored as they change, so a restart keeps them.
class Achievements : public engine::SingletonBehaviour<Achievements> {
public:
    static constexpr double kButtonDelay = 0.2;
    static constexpr double kPopUpSeconds = 2.5;
    // Stored per achievement, in list order: "<key><position>".
    static constexpr const char* kLevelKey = "AchievementsCurrLevel";
    static constexpr const char* kPointsKey = "AchievementsCurrPoints";
    static constexpr const char* kRewardKey = "AchievementsRewardAvailable";
    static constexpr const char* kPendingKey = "AchievementsRewardsPending";

    std::vector<Achievement> AchievementsLst;
    std::string BronzeCupSpr = "cup_bronze", SilverCupSpr = "cup_silver", GoldCupSpr = "cup_gold";
    std::string GreenButtonSpr = "button_green", GrayButtonSpr = "button_gray";
    engine::Node* AchievementsButton = nullptr;
    engine::Node* ExclamationGO = nullptr;
    engine::Node* PopUpText = nullptr;   // the pop-up, shown for a moment
    engine::Node* PopUpLabel = nullptr;  // its text (the pop-up itself when null)
    engine::Node* panel = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Increase(AchievementsEnum kind);
    // Collects the reward of the achievement named so ("TinySpender"); false when nothing was owed.
    bool OnClick_GetReward(const std::string& achievement);
    void UpdateAllAchievements();
    void DisplayPopUp(const std::string& text);
    void ResetAllAchievements();
    void IncreaseX10AllPrices();
    void OnClick_OpenPanel();
    void OnClick_ClosePanel();
    bool IsPanelShown() const;
    bool ButtonShown() const { return _buttonShown; }

    Achievement* Find(AchievementsEnum kind);
    // The three lists of the first edition's save file, by position; levels are kept within 0
    // to 2 and points not negative.
    void Restore(const std::vector<int>& levels, const std::vector<int>& points, const std::vector<bool>& rewards);

private:
    void UpdateUI(Achievement& a);
    void LevelUp(Achievement& a);
    void Store(std::size_t position);
    void Load();
    void RefreshExclamation();
    bool _buttonShown = false;
    bool _checkButton = false;
    engine::CallHandle _popUpHide;
};
