/*
 * Adds the player options and a panel that edits them, opened from a button in the settings
 * window. A press changes PlayerOptions first and then rewrites the captions from it, so the
 * screen keeps no copy of the values. The developer action writes to the same object and then has
 * the screen refresh, while the dump only reads it. Build has to run first, since it creates both
 * components and gives the screen its nodes.
 */
#include "scenes/OptionsPanel.hpp"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SoundManager.hpp"
#include "persistence/options/PlayerOptions.hpp"

namespace scenes {

namespace {

using namespace feature::parts;

// Keeps the panel's captions on the options' states.
class OptionsScreen : public engine::SingletonBehaviour<OptionsScreen> {
public:
    // Build sets these four. Caption skips a null button, but Open and Close use the panel
    // unchecked, so it must be set before either runs.
    engine::Node* panel = nullptr;
    engine::Node* textSize = nullptr;
    engine::Node* colourBlind = nullptr;
    engine::Node* reducedMotion = nullptr;

    void Start() override { Refresh(); }

    // Reads the values afresh on each call: with 150 and untranslated terms the first caption
    // becomes "Text size: 150 %". Without PlayerOptions the captions stay as they are.
    void Refresh() {
        const PlayerOptions* options = GetScene().Get<PlayerOptions>();
        if (!options) return;
        Caption(textSize, T("Text size") + ": " + std::to_string(options->TextSize()) + " %");
        Caption(colourBlind, T("Colour-blind palette") + ": " + OnOff(options->ColourBlind()));
        Caption(reducedMotion, T("Reduced motion") + ": " + OnOff(options->ReducedMotion()));
    }

    // Refreshes before showing, because an option can change by a route other than these buttons,
    // then moves the panel behind none of its siblings, the settings panel included.
    void Open() {
        Refresh();
        panel->SetActive(true);
        panel->SetAsLastSibling();
        Play(Sounds::OpenPanel);
    }
    void Close() {
        panel->SetActive(false);
        Play(Sounds::ClosePanel);
    }
    // Takes a plain function pointer, so the lambdas passed in can capture nothing and get the
    // options as their argument.
    void Press(void (*change)(PlayerOptions&)) {
        if (auto* options = GetScene().Get<PlayerOptions>()) change(*options);
        Refresh();
        Play(Sounds::ButtonClick);
    }

private:
    std::string T(const char* term) { return Term(GetScene(), term); }
    std::string OnOff(bool on) { return on ? T("On") : T("Off"); }
    static void Caption(engine::Node* button, const std::string& text) {
        if (engine::Node* label = button ? button->Child("Text") : nullptr) label->text->text = text;
    }
    void Play(Sounds sound) {
        if (auto* manager = GetScene().Get<SoundManager>()) manager->PlaySound(sound);
    }
};

void Build(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    scene.Add<PlayerOptions>(&managers);
    // The button callbacks keep a reference to this component, so it has to outlive them.
    auto& screen = scene.Add<OptionsScreen>(&managers);

    engine::Node* window = nullptr;
    screen.panel = &Panel(scene, "OptionsPanel", {620, 700}, window);
    Label(*window, "Title", Term(scene, "Options"), 50, {540, 80}, {0, 270});
    const engine::Vec2 row{520, 100};
    // The caption starts as a single space; Refresh writes the real one into the button's "Text"
    // child.
    screen.textSize = &Button(*window, "TextSizeButton", "button_blue", row, {0, 130},
                              [&screen] { screen.Press([](PlayerOptions& o) { o.NextTextSize(); }); }, " ", 32);
    screen.colourBlind =
        &Button(*window, "ColourBlindButton", "button_blue", row, {0, 0},
                [&screen] { screen.Press([](PlayerOptions& o) { o.SetColourBlind(!o.ColourBlind()); }); }, " ", 32);
    screen.reducedMotion =
        &Button(*window, "ReducedMotionButton", "button_blue", row, {0, -130},
                [&screen] { screen.Press([](PlayerOptions& o) { o.SetReducedMotion(!o.ReducedMotion()); }); }, " ", 32);
    Button(*window, "CloseButton", "button_close", {90, 90}, {0, -275}, [&screen] { screen.Close(); });

    // The settings window must already be in the scene; if it isn't found, the panel is still
    // built but gets no button to open it.
    if (engine::Node* settings = scene.Root().Find("SettingsPanel/Window"))
        Button(*settings, "OptionsButton", "button_blue", {480, 80}, {0, -215}, [&screen] { screen.Open(); },
               Term(scene, "Options for every player"), 30);
}

void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"options",
                       "sets the options as the options panel's buttons do: \"text_size\" (100..200 percent), "
                       "\"colour_blind\", \"reduced_motion\" (true or false); each is optional",
                       [](engine::Scene& scene, const nlohmann::json& args) {
                           auto& options = feature::Require<PlayerOptions>(scene, "the options");
                           // A key left out leaves its option alone. These setters bypass Press,
                           // so the captions need the refresh at the end.
                           if (args.contains("text_size")) options.SetTextSize(feature::RequireInt(args, "text_size", 100, 200));
                           if (args.contains("colour_blind")) options.SetColourBlind(feature::RequireBool(args, "colour_blind"));
                           if (args.contains("reduced_motion"))
                               options.SetReducedMotion(feature::RequireBool(args, "reduced_motion"));
                           if (auto* screen = scene.Get<OptionsScreen>()) screen->Refresh();
                       }});
}

void Dump(engine::Scene& scene, nlohmann::json& out) {
    const auto* options = scene.Get<PlayerOptions>();
    if (!options) return;
    out["options"] = {{"text_size", options->TextSize()},
                      {"colour_blind", options->ColourBlind()},
                      {"reduced_motion", options->ReducedMotion()}};
}

}  // namespace

feature::Module OptionsModule() { return {"options", Build, AddDevActions, Dump}; }

}  // namespace scenes
