/*
 * Builds the round-booster feature into a scene and exposes it to the dev tools through three
 * functions: Build, AddDevActions and Dump. Build adds the effects handler everywhere, and in the
 * simple version also the offer widget, the indicators and the locked cells. The widget builders
 * create nodes and store pointers to them in the components, which drive them from then on. The
 * dev actions go through the same hook and click methods as the game, so they follow its rules.
 * Dump only reads the components and writes null for those the scene lacks.
 */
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
#include "events/boosters/BonusIndicators.hpp"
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

// The offer slides in over the storm row, clear of the board and the buttons beside it: the ring
// with the booster's icon, its name and the watch button that asks for the video.
void BuildOffer(engine::Scene& scene, RoundBoosterManager& manager) {
    engine::Node& offer = scene.Root().AddChild("RoundBoosterOffer");
    // Both anchors sit on one point, so sizeDelta below is the widget's full size.
    offer.anchorMin = offer.anchorMax = {0.5f, 1};
    offer.anchoredPosition = {-10, -262};
    offer.sizeDelta = {360, 92};
    // The background takes no taps; the watch button is the part that does.
    offer.AddImage("panel_dark").raycastTarget = false;
    offer.AddAnimator();
    manager.parent = &offer;
    // Sparkles, ring and icon share one centre and shrink from 110 to 84 to 52, so each shows
    // around the next.
    manager.shiningStars = &Picture(offer, "Sparkles", "glow", {110, 110}, {-130, 0});
    // The coins pictures here and below are only starting values; ShowBooster sets the ring and
    // both icons for its type.
    engine::Node& ring = Picture(offer, "Ring", manager.coinsRoundSpr, {84, 84}, {-130, 0});
    // With a radial fill, the fillAmount that the manager lowers from 1 to 0 empties the ring
    // around its circle.
    ring.image->fillMethod = engine::FillMethod::Radial360;
    manager.videoWaitingProgressbar = &ring;
    manager.iconImage1 = &Picture(offer, "Icon", manager.coinsSpr, {52, 52}, {-130, 0});
    manager.boosterNameText = &Label(offer, "Name", "", 26, {130, 34}, {-10, 0});
    engine::Node& watch = Button(offer, "WatchButton", kVideoSprite, {110, 60}, {115, 0},
                                 [&manager] { manager.OnClick_WatchVideo(); });
    watch.AddAnimator();
    manager.pulseAnimator = &watch;
    manager.iconImage2 = &Picture(watch, "Icon", manager.coinsSpr, {30, 30}, {28, 0});
    // Grey without a video; no note: the offer goes by itself.
    if (auto* buttons = scene.Get<Ads::VideoButtonsState>())
        buttons->Register({&watch, &watch, nullptr, kVideoSprite, kVideoGraySprite, nullptr});
    // Hidden until ShowBooster turns it on.
    offer.SetActive(false);
}

// The lock over each lockable cell: its counter and a watch button that asks for a video.
void BuildLockedCells(engine::Scene& scene, UnlockCellForVideo& cells) {
    auto* map = scene.Get<Map>();
    auto* settings = scene.Get<MapSettings>();
    // Without a map there is nothing to lock, and the component's cell slots stay null.
    if (!map) return;
    for (int i = 0; i < UnlockCellForVideo::kCellCount; ++i) {
        // Slots 0 to 3 stand for the board's cells 12 to 15. A cell the map lacks is skipped and
        // its slot stays null, which UnlockCellForVideo checks for.
        Cell* cell = map->CellAt(UnlockCellForVideo::kFirstCell + i);
        if (!cell) continue;
        auto k = static_cast<std::size_t>(i);
        // UnlockCellForVideo::Awake locks only the cells it finds in this array, so the array has
        // to be filled before Awake runs.
        cells.Cells[k] = cell;
        engine::Node& lock = cell->GetNode()->AddChild("LockedCell");
        lock.anchorMin = {0, 0};
        lock.anchorMax = {1, 1};
        // The anchors stretch the overlay over its cell, and the negative size makes it 10 units
        // smaller than the cell each way.
        lock.sizeDelta = {-10, -10};
        lock.AddImage("cell_locked").raycastTarget = false;
        Picture(lock, "Icon", "icon_lock", {44, 44}, {0, 26});
        // Starts at none watched; RefreshCounters later writes the saved count, for example "2/3"
        // for two videos out of a need of three.
        cells.videosText[k] = &Label(lock, "Videos", "0/" + std::to_string(cells.needVideos[k]), 22, {90, 26}, {0, -4});
        // The slot number is captured by value, since the loop variable is gone by the time of a
        // tap.
        engine::Node& watch = Button(lock, "WatchButton", kVideoSprite, {92, 40}, {0, -36},
                                     [&cells, i] { cells.OnClick_Watch(i); });
        // Grey without a video; no note: the cell is too small for one.
        if (auto* buttons = scene.Get<Ads::VideoButtonsState>())
            buttons->Register({&watch, &watch, nullptr, kVideoSprite, kVideoGraySprite, nullptr});
        // Unlock hides the overlay through this pointer when the slot's videos are in.
        cells.lockedCells[k] = &lock;
        // The settings are optional: without them the overlays are still built, just not listed
        // there.
        if (settings) settings->lockOverlays.push_back(&lock);
    }
}

void Build(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    engine::Node& holder = managers.AddChild("RoundBoosters");
    holder.sizeDelta = {0, 0};
    auto& handler = scene.Add<RoundBoosterHandler>(&holder);
    // Both lookups see only what the scene holds at this moment, so a spawner or magnet added
    // after this module's build is not picked up here.
    handler.boxesSpawner = scene.Get<GameEvents::BoxesSpawner>();
    handler.magnetMerge = scene.Get<Tickets::MagnetMerge>();
    // Other scenes stop here with the handler alone: no offer and no locked cells, and the
    // indicator pointers are not set.
    if (!SimpleScene(scene)) return;
    handler.speedUpTimerIndicator =
        &BonusIndicator(scene, IndicatorSlot::SpeedUp, "SpeedUpIndicator", "icon_speed", handler.speedUpTimerText);
    handler.coinsTimerIndicator =
        &BonusIndicator(scene, IndicatorSlot::Coins, "CoinsBoosterIndicator", "icon_x2_coins", handler.coinsTimerText);
    // The manager must exist before BuildOffer, which fills its node pointers and reads its sprite
    // names.
    auto& manager = scene.Add<RoundBoosterManager>(&holder);
    BuildOffer(scene, manager);
    auto& cells = scene.Add<UnlockCellForVideo>(&holder);
    BuildLockedCells(scene, cells);
}

// The match is exact, capitals included. A missing "kind" becomes an empty string, matches no type
// and ends in the error below; a value that is not a string makes the JSON library throw instead.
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
                           // Called only for its error: in a scene without the manager the hook
                           // below would return silently.
                           Require<RoundBoosterManager>(s, "round boosters (the simple version)");
                           const BoosterType type = ParseType(a);
                           // The hook takes the spawner's event type, which is a separate
                           // enumeration, so each booster is mapped by name rather than cast.
                           const int kind = type == BoosterType::Magnet    ? static_cast<int>(GameEvents::EventType::MagnetBox)
                                            : type == BoosterType::SpeedUp ? static_cast<int>(GameEvents::EventType::SpeedBoostBox)
                                                                           : static_cast<int>(GameEvents::EventType::CoinsBox);
                           auto* spawner = s.Get<GameEvents::BoxesSpawner>();
                           // Uses the spawner's configured duration, or 45 s when the scene has no
                           // spawner.
                           hooks::OfferRoundBooster(s, kind, GameEvents::BoxesSpawner::kRoundBoosterVideoWait,
                                                    spawner ? spawner->SimpleVersionRoundBoostersDuration
                                                            : RoundBoosterHandler::kDefaultDuration);
                       }});
    actions.push_back({"tap_round_booster", "taps the waiting round-booster offer (asks for its video)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           auto& manager = Require<RoundBoosterManager>(s, "round boosters (the simple version)");
                           // OnClick_WatchVideo ignores a tap outside the waiting state, so the
                           // check turns that silence into an error the caller sees.
                           if (!manager.IsActivated()) throw feature::DevError("no round booster is offered now");
                           manager.OnClick_WatchVideo();
                       }});
    actions.push_back({"watch_locked_cell", "cell (0 to 3, the lockable cells 12 to 15): taps its watch button",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto& cells = Require<UnlockCellForVideo>(s, "locked cells (the simple version)");
                           const int cell = feature::RequireInt(a, "cell", 0, UnlockCellForVideo::kCellCount - 1);
                           // Also refuses a cell that never got a lock, such as the tablet's spare
                           // one, not just one already opened.
                           if (!cells.IsLocked(cell)) throw feature::DevError("that cell is not locked");
                           // Asks for one video; the cell opens only when its count reaches its
                           // need.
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
        // "secondsLeft" is the wait while the state is VideoWaiting and the booster's time while
        // it is Activated. "type" keeps the last offer's kind after it ends, and reads Magnet
        // before the first one.
        round["offer"] = {{"state", StateName(manager->state)},
                          {"type", BoosterTypeName(manager->currentType)},
                          {"secondsLeft", manager->timer},
                          {"boosterSeconds", manager->boosterDuration},
                          {"shown", manager->IsShown()}};
    } else {
        round["offer"] = nullptr;
    }
    // A list, because the effects have separate flags and more than one can run at once.
    nlohmann::json running = nlohmann::json::array();
    if (auto* handler = scene.Get<RoundBoosterHandler>()) {
        if (handler->magnetActivated) running.push_back({{"name", "magnet"}, {"secondsLeft", handler->magnetTimer}});
        if (handler->speedUpActivated)
            running.push_back({{"name", "speed"}, {"secondsLeft", handler->speedUpTimer},
                               {"timeScale", scene.GetTime().timeScale}});
        // The x2 and x10 entries report the same number, since both coins boosters share one
        // countdown.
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
            // "cell" is the board index, 12 to 15, while the watch_locked_cell action takes the
            // slot, 0 to 3. "open" also needs the cell's node to be active: the tablet's spare
            // cell has no lock, so "locked" is false for it even when it is not on the board.
            list.push_back({{"cell", UnlockCellForVideo::kFirstCell + i},
                            {"videos", cells->watchedVideos[k]},
                            {"need", cells->needVideos[k]},
                            {"locked", cells->IsLocked(i)},
                            {"open", cells->Cells[k] && cells->Cells[k]->GetNode()->ActiveInHierarchy() &&
                                         !cells->IsLocked(i)}});
        }
        out["lockedCells"] = std::move(list);
    } else {
        // Null tells a scene without the feature apart from one whose cells are all open.
        out["lockedCells"] = nullptr;
    }
}

}  // namespace

feature::Module RoundBoostersModule() { return {"round boosters", Build, AddDevActions, Dump}; }

}  // namespace RoundBooster
