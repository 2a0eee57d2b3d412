#include "events/boosters/RoundBoostersModule.hpp"

#include <nlohmann/json.hpp>

#include "ads/VideoButtonsState.hpp"
#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/MagnetMerge.hpp"
#include "events/boosters/RoundBoosterHandler.hpp"
#include "events/boosters/RoundBoosterManager.hpp"
#include "events/boosters/UnlockCellForVideo.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SimpleVersion.hpp"

namespace RoundBooster {

using namespace feature::parts;

namespace {

bool SimpleScene(const engine::Scene& scene) { return scene.Name() == SimpleVersion::kSceneName; }

// A running booster's icon with its "#00:00" countdown, in the column of the magnet's.
engine::Node& Indicator(engine::Scene& scene, const char* name, const char* icon, engine::Vec2 at, engine::Node*& timer) {
    engine::Node& node = Picture(scene.Root(), name, icon, {70, 70}, at);
    timer = &Label(node, "Timer", "00:00", 20, {90, 26}, {0, -44});
    node.SetActive(false);
    return node;
}

// The offer on the right edge of the screen: the ring with the booster's icon, its name and the
// tap target that asks for the video.
void BuildOffer(engine::Scene& scene, RoundBoosterManager& manager) {
    engine::Node& offer = scene.Root().AddChild("RoundBoosterOffer");
    offer.anchorMin = offer.anchorMax = {1, 0.5f};
    offer.anchoredPosition = {-95, 130};
    offer.sizeDelta = {170, 230};
    offer.AddImage("panel_dark").raycastTarget = false;
    offer.AddAnimator();
    manager.parent = &offer;
    engine::Node& ring = Picture(offer, "Ring", manager.coinsRoundSpr, {130, 130}, {0, 30});
    ring.image->fillMethod = engine::FillMethod::Radial360;
    manager.videoWaitingProgressbar = &ring;
    manager.iconImage1 = &Picture(offer, "Icon", manager.coinsSpr, {80, 80}, {0, 30});
    manager.shiningStars = &Picture(offer, "Sparkles", "glow", {170, 170}, {0, 30});
    manager.shiningStars->SetAsFirstSibling();
    manager.boosterNameText = &Label(offer, "Name", "", 24, {160, 30}, {0, -52});
    engine::Node& watch = Button(offer, "WatchButton", kVideoSprite, {150, 56}, {0, -90},
                                 [&manager] { manager.OnClick_WatchVideo(); });
    watch.AddAnimator();
    manager.pulseAnimator = &watch;
    manager.iconImage2 = &Picture(watch, "Icon", manager.coinsSpr, {36, 36}, {40, 0});
    RegisterVideoButton(scene, watch);
    offer.SetActive(false);
}

// The lock over each lockable cell: its counter and a watch button that asks for a video.
void BuildLockedCells(engine::Scene& scene, UnlockCellForVideo& cells) {
    auto* map = scene.Get<Map>();
    auto* settings = scene.Get<MapSettings>();
    if (!map) return;
    for (int i = 0; i < UnlockCellForVideo::kCellCount; ++i) {
        Cell* cell = map->CellAt(UnlockCellForVideo::kFirstCell + i);
        if (!cell) continue;
        auto k = static_cast<std::size_t>(i);
        cells.Cells[k] = cell;
        engine::Node& lock = cell->GetNode()->AddChild("LockedCell");
        lock.anchorMin = {0, 0};
        lock.anchorMax = {1, 1};
        lock.sizeDelta = {-10, -10};
        lock.AddImage("cell_locked").raycastTarget = false;
        Picture(lock, "Icon", "icon_lock", {44, 44}, {0, 26});
        cells.videosText[k] = &Label(lock, "Videos", "0/" + std::to_string(cells.needVideos[k]), 22, {90, 26}, {0, -4});
        engine::Node& watch = Button(lock, "WatchButton", kVideoSprite, {92, 40}, {0, -36},
                                     [&cells, i] { cells.OnClick_Watch(i); });
        // Grey without a video; no note: the cell is too small for one.
        if (auto* buttons = scene.Get<Ads::VideoButtonsState>())
            buttons->Register({&watch, &watch, nullptr, kVideoSprite, kVideoGraySprite, nullptr});
        cells.lockedCells[k] = &lock;
        if (settings) settings->lockOverlays.push_back(&lock);
    }
}

void Build(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    engine::Node& holder = managers.AddChild("RoundBoosters");
    holder.sizeDelta = {0, 0};
    auto& handler = scene.Add<RoundBoosterHandler>(&holder);
    handler.boxesSpawner = scene.Get<GameEvents::BoxesSpawner>();
    handler.magnetMerge = scene.Get<Tickets::MagnetMerge>();
    if (!SimpleScene(scene)) return;
    Indicator(scene, "SpeedUpIndicator", "icon_speed", {-320, -330}, handler.speedUpTimerText);
    handler.speedUpTimerIndicator = scene.Find("Canvas/SpeedUpIndicator");
    Indicator(scene, "CoinsBoosterIndicator", "icon_x2_coins", {320, -330}, handler.coinsTimerText);
    handler.coinsTimerIndicator = scene.Find("Canvas/CoinsBoosterIndicator");
    auto& manager = scene.Add<RoundBoosterManager>(&holder);
    BuildOffer(scene, manager);
    auto& cells = scene.Add<UnlockCellForVideo>(&holder);
    BuildLockedCells(scene, cells);
}

BoosterType ParseType(const nlohmann::json& args) {
    const std::string kind = args.value("kind", std::string());
    for (BoosterType type : {BoosterType::Magnet, BoosterType::SpeedUp, BoosterType::Coins})
        if (kind == BoosterTypeName(type)) return type;
    throw feature::DevError("needs \"kind\": Magnet, SpeedUp or Coins");
}

void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"offer_round_booster",
                       "kind (Magnet, SpeedUp, Coins): the simple version's round-booster offer now, as the bonus-box "
                       "spawner makes it (10 s to tap, the configured duration)",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           Require<RoundBoosterManager>(s, "round boosters (the simple version)");
                           const BoosterType type = ParseType(a);
                           const int kind = type == BoosterType::Magnet    ? static_cast<int>(GameEvents::EventType::MagnetBox)
                                            : type == BoosterType::SpeedUp ? static_cast<int>(GameEvents::EventType::SpeedBoostBox)
                                                                           : static_cast<int>(GameEvents::EventType::CoinsBox);
                           auto* spawner = s.Get<GameEvents::BoxesSpawner>();
                           hooks::OfferRoundBooster(s, kind, GameEvents::BoxesSpawner::kRoundBoosterVideoWait,
                                                    spawner ? spawner->SimpleVersionRoundBoostersDuration
                                                            : RoundBoosterHandler::kDefaultDuration);
                       }});
    actions.push_back({"tap_round_booster", "taps the waiting round-booster offer (asks for its video)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           auto& manager = Require<RoundBoosterManager>(s, "round boosters (the simple version)");
                           if (!manager.IsActivated()) throw feature::DevError("no round booster is offered now");
                           manager.OnClick_WatchVideo();
                       }});
    actions.push_back({"watch_locked_cell", "cell (0 to 3, the lockable cells 12 to 15): taps its watch button",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto& cells = Require<UnlockCellForVideo>(s, "locked cells (the simple version)");
                           const int cell = feature::RequireInt(a, "cell", 0, UnlockCellForVideo::kCellCount - 1);
                           if (!cells.IsLocked(cell)) throw feature::DevError("that cell is not locked");
                           cells.OnClick_Watch(cell);
                       }});
}

const char* StateName(RoundBoosterManager::State state) {
    switch (state) {
        case RoundBoosterManager::State::Disabled: return "Disabled";
        case RoundBoosterManager::State::VideoWaiting: return "VideoWaiting";
        case RoundBoosterManager::State::Activated: return "Activated";
    }
    return "Disabled";
}

void Dump(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json round = nlohmann::json::object();
    if (auto* manager = scene.Get<RoundBoosterManager>()) {
        round["offer"] = {{"state", StateName(manager->state)},
                          {"type", BoosterTypeName(manager->currentType)},
                          {"secondsLeft", manager->timer},
                          {"boosterSeconds", manager->boosterDuration},
                          {"shown", manager->IsShown()}};
    } else {
        round["offer"] = nullptr;
    }
    nlohmann::json running = nlohmann::json::array();
    if (auto* handler = scene.Get<RoundBoosterHandler>()) {
        if (handler->magnetActivated) running.push_back({{"name", "magnet"}, {"secondsLeft", handler->magnetTimer}});
        if (handler->speedUpActivated)
            running.push_back({{"name", "speed"}, {"secondsLeft", handler->speedUpTimer},
                               {"timeScale", scene.GetTime().timeScale}});
        if (handler->CoinsBoosterActivated) running.push_back({{"name", "coins_x2"}, {"secondsLeft", handler->coinsTimer}});
        if (handler->CoinsBoosterX10Activated)
            running.push_back({{"name", "coins_x10"}, {"secondsLeft", handler->coinsTimer}});
    }
    round["running"] = std::move(running);
    out["roundBoosters"] = std::move(round);
    if (auto* cells = scene.Get<UnlockCellForVideo>()) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < UnlockCellForVideo::kCellCount; ++i) {
            auto k = static_cast<std::size_t>(i);
            list.push_back({{"cell", UnlockCellForVideo::kFirstCell + i},
                            {"videos", cells->watchedVideos[k]},
                            {"need", cells->needVideos[k]},
                            {"locked", cells->IsLocked(i)},
                            {"open", cells->Cells[k] && cells->Cells[k]->GetNode()->ActiveInHierarchy() &&
                                         !cells->IsLocked(i)}});
        }
        out["lockedCells"] = std::move(list);
    } else {
        out["lockedCells"] = nullptr;
    }
}

}  // namespace

feature::Module RoundBoostersModule() { return {"round boosters", Build, AddDevActions, Dump}; }

}  // namespace RoundBooster
