#include "scenes/SavingNotice.hpp"

#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "feature/PanelParts.hpp"

namespace scenes {

namespace {

constexpr const char* kSavingOff = "Saving is off: the game's data folder cannot be written";
constexpr const char* kSavingStopped = "Saving has stopped: the save cannot be written (disk full?)";
constexpr const char* kTapToClose = "(Tap here to close.)";
constexpr engine::Color kWarning{1.f, 0.82f, 0.35f, 1.f};
constexpr float kLineHeight = 36;
constexpr float kFontSize = 24;
constexpr float kBottom = 22;  // below the upgrades button, above the bottom edge
constexpr float kWidth = 700;

engine::Node& NoticeLine(engine::Node& parent, const std::string& name, const std::string& text) {
    engine::Node& line = parent.AddChild(name);
    line.sizeDelta = {kWidth, kLineHeight};
    engine::Text& label = line.AddText(text);
    label.fontSize = kFontSize;
    label.color = kWarning;
    return line;
}

// A dark strip under the lines, so that they read over the board and any panel.
engine::Node& NoticeStrip(engine::Scene& scene, const std::string& name) {
    engine::Node& strip = scene.Root().AddChild(name);
    strip.anchorMin = strip.anchorMax = {0.5f, 0};
    engine::Image& shade = strip.AddImage("panel_dark");
    shade.color = {1, 1, 1, 1};
    shade.raycastTarget = false;
    strip.SetLayer(feature::parts::kDiscoveryLayer);
    return strip;
}

}  // namespace

std::string SavingNotice::CurrentSavingText() const {
    const platform::Prefs* prefs = GetScene().Services().prefs;
    if (!prefs) return {};
    if (!prefs->IsPersistent()) return kSavingOff;
    if (prefs->SavingFailed()) return kSavingStopped;
    return {};
}

std::vector<std::string> SavingNotice::CurrentLostLines() const {
    std::vector<std::string> lines;
    if (const platform::Prefs* prefs = GetScene().Services().prefs) lines = prefs->LostSaveNotice();
    // The older version's file stays for another try at every start until it loads.
    if (const auto* save = Get<Save>(); save && save->LegacyFilePending()) {
        lines.emplace_back("The older version's saved game could not be loaded.");
        lines.emplace_back("It stays in the data folder as savedata.dat.");
    }
    return lines;
}

void SavingNotice::Update() {
    bool changed = false;
    // What was lost is known once every component has started (the saved game loads then).
    if (!_lostLinesRead) {
        _lostLinesRead = true;
        _lostLines = CurrentLostLines();
        if (!_lostLines.empty()) {
            _lostLines.emplace_back(kTapToClose);
            _lostNode = &NoticeStrip(GetScene(), "LostSaveNotice");
            for (std::size_t i = 0; i < _lostLines.size(); ++i)
                NoticeLine(*_lostNode, "Line" + std::to_string(i), _lostLines[i]);
            // It covers the foot of the screen (the upgrades button) until the player has read it.
            _lostNode->image->raycastTarget = true;
            _lostNode->AddButton().AddListener([this] {
                if (_lostNode) _lostNode->SetActive(false);
            });
            changed = true;
        }
    }
    if (std::string text = CurrentSavingText(); text != _savingText) {
        _savingText = std::move(text);
        if (!_savingNode) {
            _savingNode = &NoticeStrip(GetScene(), "SavingOffNotice");
            _savingNode->AddText().fontSize = kFontSize;
            _savingNode->text->color = kWarning;
        }
        _savingNode->text->text = _savingText;
        _savingNode->SetActive(!_savingText.empty());
        changed = true;
    }
    if (changed) Layout();
}

// The saving notice at the bottom, the lost save's lines stacked above it.
void SavingNotice::Layout() {
    float bottom = kBottom;
    if (_savingNode && _savingNode->ActiveSelf()) {
        _savingNode->sizeDelta = {kWidth + 20, kLineHeight};
        _savingNode->anchoredPosition = {0, bottom};
        bottom += kLineHeight + 4;
    }
    if (_lostNode) {
        const float height = kLineHeight * static_cast<float>(_lostLines.size());
        _lostNode->sizeDelta = {kWidth + 20, height + 8};
        _lostNode->anchoredPosition = {0, bottom + height / 2 - kLineHeight / 2};
        for (std::size_t i = 0; i < _lostLines.size(); ++i)
            if (engine::Node* line = _lostNode->Find("Line" + std::to_string(i)))
                line->anchoredPosition = {0, height / 2 - kLineHeight / 2 - kLineHeight * static_cast<float>(i)};
    }
}

}  // namespace scenes
