#include "events/boosters/UnlockCellForVideo.hpp"

#include <algorithm>

#include "ads/AdsManager.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Cell.hpp"
#include "core/DeviceType.hpp"
#include "core/FeatureHooks.hpp"
#include "core/MapSettings.hpp"
#include "events/EventsUi.hpp"
#include "platform/Localisation.hpp"

namespace RoundBooster {

namespace {

constexpr const char* kTotalCoinsKey = "TotalCoins";
constexpr const char* kLastUnlockedKey = "LastUnlockedMinion";

}  // namespace

void UnlockCellForVideo::Awake() {
    engine::Scene& scene = GetScene();
    if (!unlockCellsEnabled) return;
    // The cells start locked: taken by an item that nothing hands out until its videos are in.
    for (int i = 0; i < kCellCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        Cell* cell = Cells[k];
        if (!cell || TabletSpare(i) || lockItems[k]) continue;
        engine::Node& item = cell->GetNode()->AddChild("Lock");
        item.sizeDelta = {0, 0};
        scene.Add<CellLock>(&item);
        lockItems[k] = &item;
        cell->IsEmpty = false;
    }
    events::RegisterReward(scene, Ads::VideoType::UnlockCell, [this] { OnVideoWatched(); });
    // Every other video counts too (the cells' own is counted by its reward). The listener asks
    // the scene for the cells each time: it outlives nothing it points at.
    if (auto* ads = Get<Ads::AdsManager>())
        ads->AddAnyRewardListener([&scene](Ads::VideoType type) {
            if (type == Ads::VideoType::UnlockCell) return;
            if (auto* cells = scene.Get<UnlockCellForVideo>()) cells->OnAnyVideoWatched();
        });
    // The counts are read at once, so a video watched before the cells are set up (during the
    // tutorial) adds to them instead of writing over them.
    ReadCounts();
    // A game that starts here starts with the feature. Marked before the first save can write a
    // coin total: a player who had progressed in a game before the feature (coins saved and a
    // weapon discovered) is the one who gets the cells open at once.
    platform::Prefs* prefs = events::PrefsOf(scene);
    if (prefs && (!prefs->HasKey(kTotalCoinsKey) || prefs->GetInt(kLastUnlockedKey, 0) <= 0))
        prefs->SetInt(kEnableKey, 1);
}

void UnlockCellForVideo::ReadCounts() {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    if (!prefs) return;
    for (int i = 0; i < kCellCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        // A damaged count cannot go below none or past its need.
        watchedVideos[k] = std::clamp(prefs->GetInt(VideosKey(i), 0), 0, needVideos[k]);
    }
}

bool UnlockCellForVideo::TabletSpare(int i) const {
    auto* settings = Get<MapSettings>();
    return i == kCellCount - 1 && settings && IsTabletLike(settings->deviceType);
}

bool UnlockCellForVideo::IsLocked(int i) const {
    return i >= 0 && i < kCellCount && lockItems[static_cast<std::size_t>(i)] != nullptr;
}

void UnlockCellForVideo::OnSimpleVersionInit() {
    if (!unlockCellsEnabled || _initialised) return;
    _initialised = true;
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    if (!prefs) return;
    if (!prefs->HasKey(kTotalCoinsKey) || prefs->GetInt(kEnableKey, 0) == 1) {
        prefs->SetInt(kEnableKey, 1);
        UnlockReached();
        RefreshCounters();
        return;
    }
    for (int n = 0; n < kOldPlayerVideos; ++n) OnAnyVideoWatched();
}

void UnlockCellForVideo::ShowCells() {
    for (int i = 0; i < kCellCount; ++i)
        if (Cell* cell = Cells[static_cast<std::size_t>(i)]; cell && !TabletSpare(i)) cell->GetNode()->SetActive(true);
}

void UnlockCellForVideo::MakeLockedCellsSmaller() {
    for (engine::Node* lock : lockedCells)
        if (lock) lock->localScale = {0.8f, 0.8f};
}

void UnlockCellForVideo::OnClick_Watch(int number) {
    if (!unlockCellsEnabled || !IsLocked(number)) return;
    fieldNumber = number;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::UnlockCell);
}

void UnlockCellForVideo::OnAnyVideoWatched() {
    if (!unlockCellsEnabled) return;
    CountVideo();
}

void UnlockCellForVideo::CountVideo() {
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    for (int i = 0; i < kCellCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (watchedVideos[k] >= needVideos[k]) continue;
        ++watchedVideos[k];
        if (prefs) prefs->SetInt(VideosKey(i), watchedVideos[k]);
    }
    UnlockReached();
    RefreshCounters();
}

void UnlockCellForVideo::OnVideoWatched() {
    if (!unlockCellsEnabled) return;
    engine::Scene& scene = GetScene();
    GameAnalytics::TrackEvent(scene, "rewarded_shown_cell");
    CountVideo();
    auto k = static_cast<std::size_t>(fieldNumber >= 0 && fieldNumber < kCellCount ? fieldNumber : 0);
    platform::Localisation* texts = scene.Services().localisation;
    const std::string message = (texts ? texts->Get("SUCCESS") : std::string("SUCCESS")) + "\n" +
                                std::to_string(watchedVideos[k]) + "/" + std::to_string(needVideos[k]);
    if (auto* panel = Get<VideoWatchedEffect>()) panel->Show(rewardSprite, message, {});
}

void UnlockCellForVideo::UnlockReached() {
    for (int i = 0; i < kCellCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (watchedVideos[k] >= needVideos[k]) Unlock(i);
    }
}

void UnlockCellForVideo::Unlock(int i) {
    auto k = static_cast<std::size_t>(i);
    if (TabletSpare(i) || !lockItems[k]) return;  // the tablet's spare follows the board layout
    GetScene().Destroy(*lockItems[k]);
    lockItems[k] = nullptr;
    events::Show(lockedCells[k], false);
    if (Cell* cell = Cells[k]; cell && !cell->HoldsAnyItem() && !cell->ItemOnTheWay()) cell->IsEmpty = true;
}

void UnlockCellForVideo::RefreshCounters() {
    for (int i = 0; i < kCellCount; ++i) {
        auto k = static_cast<std::size_t>(i);
        events::SetText(videosText[k], std::to_string(watchedVideos[k]) + "/" + std::to_string(needVideos[k]));
    }
}

}  // namespace RoundBooster
