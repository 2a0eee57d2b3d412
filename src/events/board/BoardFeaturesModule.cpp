/*
 * Builds the board's side features at scene start: each builder adds a component under the
 * managers node, makes its panels, pictures and labels, and hands them over through the
 * component's public fields. Buttons call back into that component. Nodes such as "DropSlider",
 * "Background" and "SettingsPanel/Window" are looked up by name rather than made here, so they
 * must exist before Build runs; where one is missing, the part that hangs on it is left out. The
 * developer action and the dump find the components again through the scene, by type.
 */
#include "events/board/BoardFeaturesModule.hpp"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Map.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "events/board/CloudsManager.hpp"
#include "events/board/EventsOrderUI.hpp"
#include "events/board/FingerHelper.hpp"
#include "events/board/GoldenFinger.hpp"
#include "events/board/QuitBackButton.hpp"
#include "events/board/ScreenTap.hpp"
#include "events/board/StickyFingerAnimations.hpp"
#include "events/board/WhatsNew.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/Tuning.hpp"

namespace events {

namespace {

using namespace feature::parts;

// Makes the offer panel with its demonstration, the panel that ends the trial, and the finger and
// countdown on the real drop slider.
void BuildGoldenFinger(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    auto& golden = scene.Add<GoldenFinger>(&managers);
    // 300 s are the 5 minutes that the offer's message names (300 / 60). That text is fixed, so
    // the two belong together when either changes.
    golden.freeSeconds = static_cast<float>(tuning.Number("events.GoldenFingerTrialSeconds", 300, 10, 1800));

    // Panel sets this pointer to the new panel's window. It is reused below for the end panel, so
    // the start panel's children must all be added before that second call.
    engine::Node* window = nullptr;
    golden.StartPanel = &Panel(scene, "GoldenFingerStartPanel", {600, 620}, window);
    Label(*window, "Title", Term(scene, "GOLDEN FINGER"), 50, {520, 80}, {0, 230});
    // The demonstration: the finger taps a box ten times and the box's slider fills.
    engine::Node& demo = window->AddChild("Demo");
    demo.anchoredPosition = {0, 105};
    demo.sizeDelta = {400, 160};
    // Sits on the demo node itself, not on managers, so the animation belongs to the panel it
    // plays in.
    auto& animations = scene.Add<StickyFingerAnimations>(&demo);
    animations.BoxAnimator = &Picture(demo, "Box", "crate_gift", {100, 100}, {-70, 20});
    // The track is the fill's parent, so {0, 0} centres the fill on it. The sizes leave an even
    // rim of 4: (300 - 292) / 2 and (26 - 18) / 2.
    engine::Node& track = Picture(demo, "Slider", "slider_back", {300, 26}, {0, -58});
    animations.ClickerImg = &Picture(track, "Fill", "slider_orange", {292, 18}, {0, 0});
    // The fill keeps its full width and shows only a fraction of it, from 0 (empty) up to 1, so
    // progress never changes the node's size.
    animations.ClickerImg->image->fillMethod = engine::FillMethod::Horizontal;
    animations.ClickerImg->image->fillAmount = 0;
    animations.TapGO = &Picture(demo, "Tap", "tap_effect", {60, 60}, {-40, 40});
    animations.TapGO->SetActive(false);
    animations.FingerAnimator = &Picture(demo, "Finger", "finger", {90, 90}, {-10, 0});
    animations.TimerText = &Label(demo, "Counter", "", 40, {90, 60}, {110, 20});
    Label(*window, "Message", Term(scene, "Try it for free: for 5 minutes it taps the drop slider for you, so weapons drop up to three times as fast."),
          30, {520, 180}, {0, -70});
    // Capturing golden by reference outlasts this function, since it refers to the scene's
    // component. The local window pointer must not be captured that way.
    Button(*window, "TryButton", "button_green", {300, 90}, {0, -230}, [&golden] { golden.OnClick_TryForFree(); },
           Term(scene, "TRY FOR FREE"), 32);

    golden.EndPanel = &Panel(scene, "GoldenFingerEndPanel", {600, 480}, window);
    Label(*window, "Title", Term(scene, "GOLDEN FINGER"), 50, {520, 80}, {0, 160});
    Label(*window, "Message", Term(scene, "The free trial is over."), 32, {520, 120}, {0, 20});
    Button(*window, "OkButton", "button_green", {240, 90}, {0, -160}, [&golden] { golden.OnClick_CloseEnd(); },
           Term(scene, "OK"), 32);

    // Both nodes are children of the slider, so they move and hide with it. Without a slider the
    // two fields are not set here.
    if (engine::Node* slider = scene.Root().Child("DropSlider")) {
        golden.GoldenFingerOnClicker = &Picture(*slider, "GoldenFinger", "finger", {70, 70}, {-300, 10});
        golden.TimerText = &Label(*slider, "GoldenFingerTimer", "", 28, {140, 36}, {200, 42});
        golden.TimerText->text->bold = true;
    }
}

// The component is added even when there is no slider; only its finger picture depends on one.
void BuildHintFinger(engine::Scene& scene, engine::Node& managers) {
    auto& helper = scene.Add<FingerHelper>(&managers);
    if (engine::Node* slider = scene.Root().Child("DropSlider")) {
        helper.FingerGO = &Picture(*slider, "HintFinger", "finger", {80, 80}, {230, -60});  // clear of the upgrades button
        helper.FingerGO->SetActive(false);
    }
}

void BuildTapEffect(engine::Scene& scene, engine::Node& managers) {
    engine::Node& layer = scene.Root().AddChild("TapEffects");
    layer.SetLayer(kDiscoveryLayer);  // over the panels and the discovery screen alike
    auto& tap = scene.Add<ScreenTap>(&managers);
    tap.canvasTransform = &layer;
}

void BuildQuitPanel(engine::Scene& scene, engine::Node& managers) {
    auto& quit = scene.Add<QuitBackButton>(&managers);
    engine::Node* window = nullptr;
    quit.panel = &Panel(scene, "QuitPanel", {600, 460}, window);
    // Starts empty: the question depends on the state at the time, as the dump's "asking_unsaved"
    // shows.
    quit.message = &Label(*window, "Message", "", 34, {520, 200}, {0, 60});
    // Centres at -135 and 135 with widths of 240 leave a gap of 30 between the two buttons.
    engine::Node& quitButton = Button(*window, "QuitButton", "button_gray", {240, 90}, {-135, -150},
                                      [&quit] { quit.OnClick_Quit(); }, Term(scene, "Quit"), 32);
    // Relies on Button naming its caption node "Text"; under another name the lookup would find no
    // caption.
    quit.quitCaption = quitButton.Child("Text");
    Button(*window, "StayButton", "button_green", {240, 90}, {135, -150}, [&quit] { quit.OnClick_Stay(); },
           Term(scene, "Play on"), 32);
}

// This version's label and what it brings, as the what's new panel tells them.
constexpr const char* kVersion = "1.1";

void BuildWhatsNew(engine::Scene& scene, engine::Node& managers) {
    auto& news = scene.Add<WhatsNew>(&managers);
    news.versionText = kVersion;
    engine::Node* window = nullptr;
    news.panel = &Panel(scene, "WhatsNewPanel", {620, 760}, window);
    Label(*window, "Title", Term(scene, "WHAT'S NEW"), 50, {540, 80}, {0, 300});
    Label(*window, "Version", Term(scene, "Version") + " " + kVersion, 30, {540, 44}, {0, 240});
    // This key spells the version out itself, so changing kVersion does not reach it: a new
    // version needs its own key and text here.
    Label(*window, "News", Term(scene, "WHATS NEW 1.1"), 30, {540, 380}, {0, 10});
    Button(*window, "CloseButton", "button_green", {240, 90}, {0, -290}, [&news] { news.Close(); }, Term(scene, "OK"),
           32);
    if (engine::Node* settings = scene.Root().Find("SettingsPanel/Window"))
        news.buttonInSettings = &Button(*settings, "WhatsNewButton", "button_purple", {300, 60}, {0, -295},
                                        [&news] { news.Open(); }, Term(scene, "What's new"), 28);
}

// Without a background no CloudsManager is added here at all, unlike the hint finger, whose
// component is always added.
void BuildClouds(engine::Scene& scene, engine::Node& managers) {
    engine::Node* background = scene.Root().Child("Background");
    if (!background) return;
    auto& clouds = scene.Add<CloudsManager>(&managers);
    clouds.layer = &background->AddChild("Clouds");
    clouds.SpawnPositions = {470, 400, -480};  // above and below the board, where little is drawn over them
}

// The event icons at the board's top left, in their order and at their places.
void BuildEventsOrder(engine::Scene& scene, engine::Node& managers) {
    // places and icons are filled in pairs, so one index serves both. A missing icon is skipped in
    // both lists: with only "FreeCoinsButton" present, it takes index 0. The x positions are read
    // now, so the buttons must already stand at their final places.
    auto& order = scene.Add<EventsOrderUI>(&managers);
    for (const char* name : {"DoubleProductionButton", "FreeCoinsButton"}) {
        engine::Node* icon = scene.Root().Child(name);
        if (!icon) continue;
        order.places.push_back(icon->anchoredPosition.x);
        order.icons.push_back(icon);
    }
}

// No builder reads what another one made; they depend only on nodes that already exist.
void Build(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    BuildClouds(scene, managers);
    BuildEventsOrder(scene, managers);
    BuildWhatsNew(scene, managers);
    BuildGoldenFinger(scene, managers, tuning);
    BuildHintFinger(scene, managers);
    BuildQuitPanel(scene, managers);
    BuildTapEffect(scene, managers);
}

void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"golden_finger_box", "drops the golden finger's box now, as its offer does (a full board waits)",
                       [](engine::Scene& scene, const nlohmann::json&) {
                           auto& golden = feature::Require<GoldenFinger>(scene, "the golden finger");
                           // Each refusal throws before AllowToSpawn, so the golden finger's state
                           // stays as it was and the caller learns the reason.
                           if (golden.forFreeActivated) throw feature::DevError("the golden finger's trial is running");
                           if (golden.BoxOnBoard()) throw feature::DevError("the golden finger's box is on the board");
                           golden.AllowToSpawn();
                       }});
}

// A feature whose component is absent gets no entry, so readers must allow for missing keys. With
// none at all, "board_features" is null, not an empty object.
void Dump(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json board;
    // The seconds are rounded up, so 0.2 s left reads as 1 while the trial still runs. Outside a
    // trial the value is 0, whatever the timer holds.
    if (const auto* golden = scene.Get<GoldenFinger>())
        board["golden_finger"] = {{"active", golden->forFreeActivated},
                                  {"seconds_left", golden->forFreeActivated ? std::ceil(golden->timer) : 0.0},
                                  {"box_on_board", golden->BoxOnBoard()},
                                  {"offered", golden->Offered()},
                                  {"play_seconds", golden->PlaySeconds()}};
    if (const auto* helper = scene.Get<FingerHelper>())
        board["hint_finger"] = {{"shown", helper->Shown()}, {"timer", helper->fingerTimer}};
    if (const auto* tap = scene.Get<ScreenTap>())
        board["tap_effect"] = {{"copies", tap->objects.size()}, {"showing", tap->ShowingCount()}};
    if (const auto* clouds = scene.Get<CloudsManager>()) board["clouds"] = clouds->CloudCount();
    // The button and panel pointers are tested first, because the button is made only when the
    // settings window exists.
    if (const auto* news = scene.Get<WhatsNew>())
        board["whats_new"] = {{"version", news->versionText},
                              {"button_in_settings", news->buttonInSettings && news->buttonInSettings->ActiveSelf()},
                              {"open", news->panel && news->panel->ActiveSelf()}};
    if (const auto* quit = scene.Get<QuitBackButton>())
        board["quit_panel"] = {{"open", quit->Open()}, {"asking_unsaved", quit->AskingToQuitUnsaved()}};
    out["board_features"] = std::move(board);
}

}  // namespace

// The values are matched by position, so their order must follow the fields of feature::Module.
feature::Module BoardFeaturesModule() { return {"board features", Build, AddDevActions, Dump}; }

}  // namespace events
