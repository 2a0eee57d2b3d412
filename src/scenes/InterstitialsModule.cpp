/*
 * Wires interstitial ads and the watched-video counter into the game scene. Building creates the
 * two components first, then the nodes they drive, and hands them pointers to those nodes; button
 * taps go back to the components' OnClick methods. The developer actions look the components up in
 * the scene they are given, then call their methods or set their state, and the dump reads that
 * state back as JSON. The simulated ad provider comes from the scene's services and is used here
 * by the developer actions and the dump, not by the building.
 */
#include "scenes/InterstitialsModule.hpp"

#include <string>

#include "ads/interstitials/AdsCounter.hpp"
#include "ads/interstitials/InterstitialsManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/Tuning.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace scenes {

namespace {

using namespace feature;
using namespace feature::parts;

void BuildInterstitials(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    // Both components exist before the nodes are made, because the button handlers below capture
    // them by reference. The handlers outlive this function, so the components must live as long
    // as the buttons do.
    auto& interstitials = scene.Add<Ads::InterstitialsManager>(&managers);
    auto& counter = scene.Add<Ads::AdsCounter>(&managers);
    counter.isEnabled = tuning.Int("interstitials.AdsCounterEnabled", 1, 0, 1) == 1;
    counter.maxAdsCount = tuning.Int("interstitials.MaxAdsCount", 20, 1, 1000);

    // The counter's widget hangs from the top edge and slides down into view.
    engine::Node& widget = scene.Root().AddChild("AdsCounter");
    widget.anchorMin = widget.anchorMax = {0.5f, 1};
    widget.sizeDelta = {420, 110};
    widget.AddImage("panel_window");
    engine::Node& rays = Picture(widget, "Rays", "rays", {160, 160}, {-150, 0});
    Picture(widget, "Icon", "button_video", {70, 70}, {-150, 0});
    engine::Node& track = Picture(widget, "Track", "bar_gray", {220, 30}, {40, -20});
    engine::Node& fill = Picture(track, "Fill", "bar_green", {220, 30}, {0, 0});
    // The fill is as wide as the track, 220 units, and fillAmount sets the share of it that is
    // drawn: 0.5 would show 110. Starting at 0 leaves the bar empty.
    fill.image->fillMethod = engine::FillMethod::Horizontal;
    fill.image->fillAmount = 0;
    Label(widget, "Title", Term(scene, "Videos watched"), 26, {240, 34}, {40, 24});
    // Placed at the track's position and added after it, so the number is drawn over the bar. The
    // node tree owns these nodes and the counter gets bare addresses, so the widget must not be
    // removed while the counter still uses them.
    counter.countText = &Label(widget, "Count", "", 28, {220, 34}, {40, -20});
    counter.parentRectTransform = &widget;
    counter.slider = &fill;
    counter.raysRectTransform = &rays;

    engine::Node* window = nullptr;
    // Panel sets window to the node that holds the content and returns the outer one. The labels
    // and button go into window, while the counter gets the outer node, whose active state the
    // dump reports.
    engine::Node& success = Panel(scene, "AdsCounterSuccess", {560, 420}, window);
    Label(*window, "Title", Term(scene, "WELL DONE!"), 48, {500, 70}, {0, 130});
    Label(*window, "Text", Term(scene, "You watched enough videos: no more ads between rounds!"), 32,
          {500, 140}, {0, 10});
    Button(*window, "OkButton", "button_ok", {220, 80}, {0, -140}, [&counter] { counter.OnClick_CloseSuccessPanel(); },
           "OK");
    counter.successPanel = &success;

    // The simulated provider's interstitial covers the whole game, as a real one would.
    engine::Node& screen = scene.Root().AddChild("InterstitialScreen");
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};
    // This flag makes RaisePanels move the screen to the end of the root's children once the game
    // scene is built.
    screen.panel = true;
    screen.SetLayer(kVideoLayer);
    screen.AddImage("ad_video_backdrop");
    Label(screen, "Title", "ADVERTISEMENT", 56, {640, 80}, {0, 300});
    interstitials.countdownText = &Label(screen, "Countdown", "", 44, {640, 70}, {0, 120});
    Button(screen, "LinkButton", "button_green", {360, 100}, {0, -80},
           [&interstitials] { interstitials.OnClick_InterstitialLink(); }, "LEARN MORE");
    interstitials.closeButton = &Button(screen, "CloseButton", "button_close", {90, 90}, {0, -300},
                                        [&interstitials] { interstitials.OnClick_CloseInterstitial(); });
    interstitials.screen = &screen;
    // Hidden last, once its texts, buttons and handlers are in place.
    screen.SetActive(false);
}

// Gives the simulated provider or throws a DevError. The cast yields null both when the scene has
// no ad provider and when it has one of another type, so one check covers both cases.
platform::SimulatedAdProvider& Simulated(engine::Scene& scene) {
    Require<Ads::InterstitialsManager>(scene, "interstitials");
    auto* simulated = dynamic_cast<platform::SimulatedAdProvider*>(scene.Services().ads);
    if (!simulated) throw DevError("the interstitials need the simulated ad network (--simulate-ads)");
    return *simulated;
}

// The handlers capture nothing and find their component on each call, so the list isn't tied to
// one scene. Entries are appended, which keeps those other features have added.
void AddInterstitialDevActions(std::vector<DevAction>& actions) {
    const std::vector<DevAction> more{
        {"interstitial_ready", "runs the interstitial countdown out: the next trigger may show one",
         [](engine::Scene& s, const nlohmann::json&) {
             auto& interstitials = Require<Ads::InterstitialsManager>(s, "interstitials");
             // Timer and flag are set together so that they agree, as the dump reports both.
             // Nothing is shown here; that is left to a later trigger.
             interstitials.currTimer = 0;
             interstitials.readyToShow = true;
         }},
        {"interstitial_trigger",
         "placement (hud_close, level_up, upgrades, new_minion_discovered, after_minigame): a trigger as the game "
         "calls it",
         [](engine::Scene& s, const nlohmann::json& a) {
             auto& interstitials = Require<Ads::InterstitialsManager>(s, "interstitials");
             // A missing placement falls back to hud_close, while one that isn't a string makes
             // value() throw a JSON type error. Names must match exactly: "levelup" fits none of
             // the five and ends in the DevError.
             const std::string placement = a.value("placement", std::string("hud_close"));
             if (placement == "hud_close") interstitials.OnClick_ClosePanel();
             else if (placement == "level_up") interstitials.OnClick_CloseLevelUpPanel();
             else if (placement == "upgrades") interstitials.OnClick_CloseUpgradesPanel();
             else if (placement == "new_minion_discovered") interstitials.OnClick_NewMinionDiscovered();
             else if (placement == "after_minigame") interstitials.ShowInterstitialAfterMinigame();
             else throw DevError("interstitial_trigger: no trigger \"" + placement + "\"");
         }},
        {"interstitial_next", "next (watched, clicked, fail, unavailable): what the next simulated interstitial does",
         [](engine::Scene& s, const nlohmann::json& a) {
             // The contains() test has to come first, because indexing a const JSON object with a
             // missing key is undefined behaviour. A number such as 5 is refused here; an unknown
             // word gets through and is caught after parsing.
             if (!a.contains("next") || !a["next"].is_string()) throw DevError("interstitial_next needs \"next\"");
             auto outcome = platform::SimulatedAdProvider::ParseInterstitialOutcome(a["next"].get<std::string>());
             if (!outcome) throw DevError("interstitial_next: no outcome " + a["next"].dump());
             // Looked up after the parsing, so a bad outcome name is reported before a missing
             // simulated provider.
             Simulated(s).SetNextInterstitial(*outcome);
         }},
        {"interstitial_close", "taps the interstitial's close button (live once its countdown ended)",
         [](engine::Scene& s, const nlohmann::json&) {
             // Uses the same handler as the button on the screen, so the manager's own conditions
             // for closing apply.
             Require<Ads::InterstitialsManager>(s, "interstitials").OnClick_CloseInterstitial();
         }},
        {"ads_counter_step", "counts one watched video on the video counter",
         [](engine::Scene& s, const nlohmann::json&) { Require<Ads::AdsCounter>(s, "ads counter").IncreaseCounter(); }},
    };
    actions.insert(actions.end(), more.begin(), more.end());
}

void DumpInterstitials(engine::Scene& scene, nlohmann::json& out) {
    // May be null; wasShown then reads false instead of failing.
    const platform::Prefs* prefs = scene.Services().prefs;
    // When a component isn't in the scene, its key is left out of the dump.
    if (auto* i = scene.Get<Ads::InterstitialsManager>()) {
        // Null with another provider or none. "playing" and "next" then become JSON null, which
        // keeps "no simulation" apart from a plain false for "not playing".
        auto* simulated = dynamic_cast<platform::SimulatedAdProvider*>(scene.Services().ads);
        out["interstitials"] = {
            {"countdown", i->currTimer},
            {"interval", i->duration},
            {"ready", i->readyToShow},
            {"canShow", i->CanShow()},
            {"placement", i->placement},
            {"loaded", i->isInterstitialLoaded},
            {"shown", i->Shown()},
            {"wasShown", prefs && prefs->GetInt(Ads::InterstitialsManager::kWasShownKey, 0) == 1},
            {"triggers",
             {{"levelUp", i->interstitials_level_up},
              {"upgrades", i->interstitials_upgrade},
              {"newMinion", i->interstitials_new_weapon_discovery}}},
            {"playing", simulated ? nlohmann::json(simulated->InterstitialPlaying()) : nlohmann::json()},
            {"next", simulated ? nlohmann::json(platform::SimulatedAdProvider::InterstitialOutcomeName(
                                     simulated->NextInterstitial()))
                               : nlohmann::json()}};
    }
    if (auto* c = scene.Get<Ads::AdsCounter>()) {
        // successPanelOpen tests the pointer first, so a counter without its panel reports false.
        out["adsCounter"] = {{"enabled", c->isEnabled},
                             {"count", c->adsCount},
                             {"max", c->maxAdsCount},
                             {"maxReached", Ads::AdsCounter::MaxReached(scene)},
                             {"successPanelOpen", c->successPanel && c->successPanel->ActiveSelf()}};
    }
}

}  // namespace

// The order is name, builder, developer actions, dump, the same as in the table's inline entries.
feature::Module InterstitialsModule() {
    return {"interstitials", BuildInterstitials, AddInterstitialDevActions, DumpInterstitials};
}

}  // namespace scenes
