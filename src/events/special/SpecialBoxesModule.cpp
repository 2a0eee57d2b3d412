/*
 * Assembles the special boxes feature: the spawners, the reward managers, the golden panel and the
 * disco rays, all wired together when the scene is built. `Build` creates the components and hands
 * them the nodes, templates and deliveries they work with. The developer actions and the dump find
 * the same components through the scene, so they keep no state of their own. `SpecialBoxesModule`
 * passes these functions on as one module.
 */
#include "events/special/SpecialBoxesModule.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "events/GameEvents.hpp"
#include "events/Tickets.hpp"
#include "events/special/DiscoBomb.hpp"
#include "events/special/DiscoRaysEffect.hpp"
#include "events/special/GoldenBoxManager.hpp"
#include "events/special/TwoInOne.hpp"
#include "events/special/WeaponBoxManager.hpp"
#include "events/special/WeaponsBoxSpawner.hpp"
#include "events/special/WeaponsDelivery.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/Tuning.hpp"

namespace GameEvents {

namespace {

using namespace feature::parts;

// Makes a box template whose description starts out as its title; a caller that wants another text
// overwrites it afterwards, as `Build` does for the free weapons box.
GameEvent Box(EventType type, const char* title, const char* sprite, const char* icon) {
    GameEvent box;
    box.eventType = type;
    box.Title = title;
    box.Description = title;
    box.Sprite = sprite;
    box.Icon = icon;
    box.WatchButtonText = "WATCH";
    box.DestroyButtonText = "NO, THANKS";
    return box;
}

// Each delivery gets its own child node and its own storage keys, so the ordinary and the golden
// one can be under way together without overwriting each other's progress.
WeaponsDelivery& AddDelivery(engine::Scene& scene, engine::Node& holder, const char* name, const char* leftKey,
                             const char* levelKey) {
    engine::Node& node = holder.AddChild(name);
    node.sizeDelta = {0, 0};
    auto& delivery = scene.Add<WeaponsDelivery>(&node);
    delivery.leftKey = leftKey;
    delivery.levelKey = levelKey;
    return delivery;
}

// The golden box's panel: the epic minion, what it brings, a watch button and a close button.
void BuildGoldenPanel(engine::Scene& scene, GoldenBoxManager& golden) {
    // `Panel` fills this pointer in through its reference parameter, so the call must come before
    // the labels and buttons that are added to the window.
    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "GoldenBoxPanel", {580, 640}, window);
    golden.panel = &panel;
    Label(*window, "Title", Term(scene, "GOLDEN BOX"), 44, {520, 60}, {0, 250});
    // The first minion is only a starting picture, and the description below starts empty:
    // `OpenPanel` sets both each time the panel opens.
    golden.weaponImage = &Picture(*window, "WeaponImage", "minion_0", {200, 200}, {0, 90});
    golden.descriptionText = &Label(*window, "Description", "", 28, {520, 90}, {0, -70});
    // The button callbacks hold `golden` by reference, so the manager has to live as long as the
    // panel.
    RegisterVideoButton(scene, Button(*window, "WatchButton", kVideoSprite, {300, 86}, {0, -200},
                                      [&golden] { golden.OnClick_WatchVideo(); }, Term(scene, "OPEN"), 30));
    Button(*window, "CloseButton", "button_close_small", {60, 60}, {260, 290}, [&golden] { golden.OnClick_ClosePanel(); });
}

// Two coloured rays across the screen, over the board; they catch no touches.
DiscoRaysEffect& BuildDiscoRays(engine::Scene& scene) {
    // The rays hang from the scene's root and not from the feature's zero-sized holder; anchors in
    // opposite corners with no extra size stretch the node over its whole parent.
    engine::Node& rays = scene.Root().AddChild("DiscoRays");
    rays.anchorMin = {0, 0};
    rays.anchorMax = {1, 1};
    rays.sizeDelta = {0, 0};
    auto& effect = scene.Add<DiscoRaysEffect>(&rays);
    float angle = -20;
    // The fourth character of the name picks the field, so "Ray1" goes to `ray1` and "Ray2" to
    // `ray2`. The first ray is turned by -20 and the second by 25.
    for (const char* name : {"Ray1", "Ray2"}) {
        engine::Node& ray = rays.AddChild(name);
        ray.sizeDelta = {900, 900};
        ray.rotation = angle;
        ray.AddImage("rays").raycastTarget = false;
        // `DiscoRaysEffect` sends its "Start" and "Stop" triggers to this animator.
        ray.AddAnimator();
        // Hidden until `StartEffect` activates the ray.
        ray.SetActive(false);
        (name[3] == '1' ? effect.ray1 : effect.ray2) = &ray;
        angle = 25;
    }
    // The last number is the opacity: at 0.45 the board stays visible through the rays.
    effect.colors = {{1, 0.35f, 0.6f, 0.45f}, {0.3f, 0.8f, 1, 0.45f}, {1, 0.85f, 0.2f, 0.45f}, {0.5f, 1, 0.4f, 0.45f}};
    return effect;
}

// Puts the managers and spawners on one holder node. Whatever a component points to is assigned
// right after it is added, so that the links are in place by the time its callbacks use them.
void Build(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    engine::Node& holder = managers.AddChild("SpecialBoxes");
    holder.sizeDelta = {0, 0};
    auto& spawner = scene.Add<WeaponsBoxSpawner>(&holder);
    spawner.freeWeaponsBoxPrefab = Box(EventType::WeaponBox, "FREE WEAPONS BOX", "bonus_box_free_weapon_box", "icon_weapon_box");
    spawner.freeWeaponsBoxPrefab.Description = "OPEN IT TO GET NEW WEAPONS!";
    spawner.videoWeaponsBoxPrefab = Box(EventType::WeaponBox, "WEAPONS BOX", "bonus_box_weapon_box", "icon_weapon_box");

    auto& weapons = scene.Add<WeaponBoxManager>(&holder);
    // The ordinary delivery has no key for a level; the golden one below does, because its level
    // is fixed when the video pays and has to outlast a restart.
    weapons.delivery = &AddDelivery(scene, holder, "WeaponsDelivery", WeaponBoxManager::kLeftKey, nullptr);
    auto& golden = scene.Add<GoldenBoxManager>(&holder);
    golden.delivery = &AddDelivery(scene, holder, "GoldenDelivery", GoldenBoxManager::kLeftKey, GoldenBoxManager::kLevelKey);
    BuildGoldenPanel(scene, golden);

    auto& twoInOne = scene.Add<TwoInOneBoxSpawner>(&holder);
    twoInOne.weaponBoxPrefab = Box(EventType::TicketsBox, "2 IN 1 BOX", "bonus_box_two_in_one", "icon_ticket");
    // A whole number from 0 to 1 serves as the switch; the box is on unless the tuning says 0.
    twoInOne.featureEnable = tuning.Int("specialBoxes.TwoInOneBoxEnabled", 1, 0, 1) == 1;
    // Looked up once, at build time, so the tickets component must already be in the scene;
    // otherwise this spawner and the reward manager below both keep a null pointer.
    twoInOne.tickets = scene.Get<Tickets::Tickets>();
    auto& twoInOneReward = scene.Add<TwoInOneManager>(&holder);
    twoInOneReward.tickets = twoInOne.tickets;

    auto& bombs = scene.Add<DiscoBombSpawner>(&holder);
    bombs.boxPrefab = Box(EventType::BoogieBomb, "DISCO BOMB", "bonus_box_disco_bomb", "icon_disco_bomb");
    auto& disco = scene.Add<DiscoBombManager>(&holder);
    // The rays are built last and linked here; the manager checks this pointer before each use, so
    // the effect also works without them.
    disco.discoRaysEffect = &BuildDiscoRays(scene);
}

// --- developer actions ---

using feature::DevError;
using feature::Require;

// Used both in the action's help text and in the error for an unknown kind, so a new kind needs
// adding here as well as in `DropKind`.
const char* const kKinds = "weapons, free_weapons, golden, two_in_one or disco_bomb";

// Drops a box of the kind named now; false without a free cell.
bool DropKind(engine::Scene& s, const std::string& kind) {
    using Pick = WeaponsBoxSpawner::Pick;
    // Reduces the dropped box to whether there was one. The three weapons kinds share a spawner
    // and differ only in the pick.
    auto weapons = [&s](Pick pick) { return Require<WeaponsBoxSpawner>(s, "weapons box").Drop(pick) != nullptr; };
    if (kind == "weapons") return weapons(Pick::Video);
    if (kind == "free_weapons") return weapons(Pick::Free);
    if (kind == "golden") return weapons(Pick::Golden);
    if (kind == "two_in_one") return Require<TwoInOneBoxSpawner>(s, "two-in-one box").DropNow();
    // Calls `Drop` and not `TryDrop`, which leaves out the checks for an available video and for
    // another bomb on the board and does not count as an attempt.
    if (kind == "disco_bomb") return Require<DiscoBombSpawner>(s, "disco bomb").Drop() != nullptr;
    // An unknown kind is an error and not `false`, so the caller can read `false` as a missing
    // cell.
    throw DevError(std::string("needs \"kind\": ") + kKinds);
}

void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"drop_special_box", std::string("kind (") + kKinds + "): drops that box into a free cell now",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           // A request without a kind becomes an empty string, which ends in
                           // `DropKind`'s error listing the valid kinds.
                           if (!DropKind(s, a.value("kind", std::string()))) throw DevError("no free cell for the box");
                       }});
    actions.push_back({"tap_special_box", "kind (WeaponBox, TicketsBox, BoogieBomb): taps the first box of that kind on the board",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           // The result is not used: the call only requires the feature to be
                           // present before the board is searched.
                           Require<WeaponsBoxSpawner>(s, "special boxes");
                           const std::string kind = a.value("kind", std::string());
                           // Checked before the search, so a misspelt kind is reported as such and
                           // not as a box missing from the board.
                           if (kind != "WeaponBox" && kind != "TicketsBox" && kind != "BoogieBomb")
                               throw DevError("needs \"kind\": WeaponBox, TicketsBox or BoogieBomb");
                           // The first match in the scene's component order is tapped, which need
                           // not be the oldest box or the nearest one.
                           for (const auto& component : s.Components()) {
                               auto* box = dynamic_cast<GameEventObject*>(component.get());
                               if (box && !box->IsDestroyed() && !box->IsRemoved() && box->ItemKind() == kind) {
                                   box->OnClick_Unbox();
                                   // Leaves the loop straight after the tap, since opening a box
                                   // may change the component list being walked.
                                   return;
                               }
                           }
                           throw DevError("no " + kind + " on the board");
                       }});
    actions.push_back({"open_golden_panel", "opens the golden box's panel as a tap on a golden box does",
                       [](engine::Scene& s, const nlohmann::json&) {
                           Require<GoldenBoxManager>(s, "golden box").OpenPanel();
                       }});
    // Only the countdown is cut short. For the disco bomb the next `Update` sees a timer at or
    // below 0 and begins the usual attempts, which still wait for a free cell, a video and a board
    // without another bomb.
    actions.push_back({"run_special_timer", "name (weapons, two_in_one, disco_bomb): runs that spawner's countdown out now",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           const std::string name = a.value("name", std::string());
                           if (name == "weapons") {
                               auto& spawner = Require<WeaponsBoxSpawner>(s, "weapons box");
                               spawner.timer = 0;
                               // Set along with the timer so that the action also works when no
                               // countdown was running.
                               spawner.timerStarted = true;
                           } else if (name == "two_in_one") {
                               auto& spawner = Require<TwoInOneBoxSpawner>(s, "two-in-one box");
                               spawner.timer = 0;
                               // This spawner's counting flag has another name but plays the same
                               // part; the dump reports it as "counting" too.
                               spawner.activated = true;
                           } else if (name == "disco_bomb") {
                               auto& spawner = Require<DiscoBombSpawner>(s, "disco bomb");
                               spawner.timer = 0;
                               spawner.timerStarted = true;
                           } else {
                               throw DevError("needs \"name\": weapons, two_in_one or disco_bomb");
                           }
                       }});
}

// --- dump ---

nlohmann::json DeliveryState(const WeaponsDelivery* delivery) {
    // A missing delivery appears as a JSON null, which tells it apart from one with nothing left
    // to drop.
    if (!delivery) return nullptr;
    return {{"leftToDrop", delivery->LeftToDrop()}, {"granted", delivery->Granted()},
            {"level", delivery->Level()}, {"dropped", delivery->spawnedWeaponCounter}};
}

// Writes the feature's state under "specialBoxes". A component that is not in the scene leaves its
// section out, so a reader must expect missing keys.
void Dump(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json special = nlohmann::json::object();
    if (auto* spawner = scene.Get<WeaponsBoxSpawner>())
        special["weaponsSpawner"] = {{"counting", spawner->timerStarted}, {"secondsLeft", spawner->timer},
                                     {"attempting", spawner->Attempting()}, {"attempts", spawner->attempts},
                                     {"droppedBefore", spawner->boxDroppedBefore},
                                     {"firstDropTime", spawner->FirstDropTime}, {"frequency", spawner->Frequency}};
    if (auto* weapons = scene.Get<WeaponBoxManager>()) {
        special["weaponsDelivery"] = DeliveryState(weapons->delivery);
        special["weaponsToSpawn"] = weapons->WeaponsToSpawn;
    }
    if (auto* golden = scene.Get<GoldenBoxManager>())
        special["golden"] = {{"enabled", golden->FeatureEnable}, {"frequency", golden->Frequency},
                             {"normalDropped", golden->normalWeaponsDroppedCount}, {"level", golden->GoldenLevel()},
                             {"panelOpen", golden->PanelOpen()}, {"delivery", DeliveryState(golden->delivery)}};
    if (auto* twoInOne = scene.Get<TwoInOneBoxSpawner>())
        special["twoInOneSpawner"] = {{"enabled", twoInOne->featureEnable}, {"counting", twoInOne->activated},
                                      {"secondsLeft", twoInOne->timer}, {"due", twoInOne->allowedDropBox}};
    if (auto* bombs = scene.Get<DiscoBombSpawner>())
        special["discoSpawner"] = {{"enabled", bombs->Enabled}, {"counting", bombs->timerStarted},
                                   {"secondsLeft", bombs->timer}, {"attempting", bombs->Attempting()},
                                   {"attempts", bombs->attempts}, {"frequency", bombs->Frequency}};
    if (auto* disco = scene.Get<DiscoBombManager>())
        special["disco"] = {{"running", disco->EffectEnabled}, {"secondsLeft", disco->SecondsLeft()},
                            {"speedFactor", disco->MultiplySpeedFactor}, {"profitFactor", disco->MulpliplyProfitFactor},
                            {"duration", disco->Duration}, {"timeScale", scene.GetTime().timeScale}};
    // The list covers the three special kinds and skips boxes that are destroyed or being removed,
    // the same test that `BoxOnBoard` uses.
    nlohmann::json boxes = nlohmann::json::array();
    for (const auto& component : scene.Components()) {
        auto* box = dynamic_cast<GameEventObject*>(component.get());
        if (!box || box->IsDestroyed() || box->IsRemoved()) continue;
        const EventType kind = box->gameEvent.eventType;
        if (kind != EventType::WeaponBox && kind != EventType::TicketsBox && kind != EventType::BoogieBomb) continue;
        auto* slider = box->GetNode()->GetComponent<DestroyBoxSlider>();
        // A box hangs from the node of its cell, so the parent's name tells where it sits.
        const engine::Node* cell = box->GetNode()->Parent();
        // A tickets box reports no lifetime even when it has a slider; its two time fields are
        // then null and not 0.
        const bool lives = slider && kind != EventType::TicketsBox;
        boxes.push_back({{"cell", cell ? cell->Name() : ""},
                         {"kind", std::string(EventTypeName(kind))},
                         {"golden", box->isGolden},
                         {"secondsLeft", lives ? nlohmann::json(slider->timer) : nlohmann::json()},
                         {"lifetime", lives ? nlohmann::json(slider->total) : nlohmann::json()}});
    }
    special["boxes"] = std::move(boxes);
    out["specialBoxes"] = std::move(special);
}

}  // namespace

// The order matters: name, build function, developer actions, dump.
feature::Module SpecialBoxesModule() { return {"special boxes", Build, AddDevActions, Dump}; }

}  // namespace GameEvents
