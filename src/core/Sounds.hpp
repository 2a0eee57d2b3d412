#pragma once

#include <array>
#include <optional>
#include <string_view>

// The game's sound effects. The values are fixed (scenes and features store and compare them as
// integers); 21 is reserved and has no sound, so that the values after it keep their places.
enum class Sounds : int {
    Clicker = 0,
    MinionMerge = 1,
    BoxOpen = 2,
    NewMinionDiscovered = 3,
    PutMinionIntoCell = 4,
    OpenPanel = 5,
    ClosePanel = 6,
    ButtonClick = 7,
    DoubleProductionWatched = 8,
    DropBox = 9,
    CoinProduce = 10,
    ShowSpeech = 11,
    OnMinionBuy = 12,
    StartDragMinion = 13,
    SuccesfulPurchase = 14,
    OnLevelUp = 15,
    GotGift = 16,
    OpenGiftPanel = 17,
    OpenRateMe = 18,
    AchievementUnlocked = 19,
    AchievementGetReward = 20,
    // 21 reserved
    GotNewMinion = 22,
    Swipe = 23,
    NotEnough = 24,
    DropEventBox = 25,
    MinigameLoose = 26,
    KnifeHit = 27,
    MinigameWin = 28,
};

namespace sounds {

struct Entry {
    std::string_view name;
    Sounds value;
};

// Every named value in value order (28 of them: 0 to 28 without 21).
inline constexpr std::array<Entry, 28> kAll = {{
    {"Clicker", Sounds::Clicker},
    {"MinionMerge", Sounds::MinionMerge},
    {"BoxOpen", Sounds::BoxOpen},
    {"NewMinionDiscovered", Sounds::NewMinionDiscovered},
    {"PutMinionIntoCell", Sounds::PutMinionIntoCell},
    {"OpenPanel", Sounds::OpenPanel},
    {"ClosePanel", Sounds::ClosePanel},
    {"ButtonClick", Sounds::ButtonClick},
    {"DoubleProductionWatched", Sounds::DoubleProductionWatched},
    {"DropBox", Sounds::DropBox},
    {"CoinProduce", Sounds::CoinProduce},
    {"ShowSpeech", Sounds::ShowSpeech},
    {"OnMinionBuy", Sounds::OnMinionBuy},
    {"StartDragMinion", Sounds::StartDragMinion},
    {"SuccesfulPurchase", Sounds::SuccesfulPurchase},
    {"OnLevelUp", Sounds::OnLevelUp},
    {"GotGift", Sounds::GotGift},
    {"OpenGiftPanel", Sounds::OpenGiftPanel},
    {"OpenRateMe", Sounds::OpenRateMe},
    {"AchievementUnlocked", Sounds::AchievementUnlocked},
    {"AchievementGetReward", Sounds::AchievementGetReward},
    {"GotNewMinion", Sounds::GotNewMinion},
    {"Swipe", Sounds::Swipe},
    {"NotEnough", Sounds::NotEnough},
    {"DropEventBox", Sounds::DropEventBox},
    {"MinigameLoose", Sounds::MinigameLoose},
    {"KnifeHit", Sounds::KnifeHit},
    {"MinigameWin", Sounds::MinigameWin},
}};

// The name of a value ("MinionMerge"); empty for 21 and for values outside 0..28.
constexpr std::string_view Name(Sounds sound) {
    for (const Entry& entry : kAll) {
        if (entry.value == sound) return entry.name;
    }
    return {};
}

constexpr bool IsNamed(int value) { return !Name(static_cast<Sounds>(value)).empty(); }

// A value by its name, ignoring case ("minionmerge" is MinionMerge), as buttons set up in a scene
// name their sound. Numbers and unknown names are nullopt.
constexpr std::optional<Sounds> Parse(std::string_view name) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const Entry& entry : kAll) {
        if (entry.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = lower(entry.name[i]) == lower(name[i]);
        }
        if (same) return entry.value;
    }
    return std::nullopt;
}

}  // namespace sounds
