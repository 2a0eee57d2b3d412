/*
 * Carries a saved game between devices as a text on the clipboard, with one panel that reports
 * results and asks before replacing anything. Export takes the text from SaveTransfer and puts it
 * on the clipboard. Import works in two steps: the text is first examined and remembered, and only
 * a later confirmation hands that same text to SaveTransfer. The screen's pointers must be filled
 * by the build function before any of its methods run. The module at the end bundles building,
 * developer actions and the state dump.
 */
#include "scenes/SaveTransferPanel.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SoundManager.hpp"
#include "persistence/transfer/SaveTransfer.hpp"
#include "platform/Clipboard.hpp"
#include "platform/DateTime.hpp"
#include "platform/Services.hpp"
#include "ui/Utilities.hpp"

namespace scenes {

namespace {

using namespace feature::parts;

// The panel that tells what an export did and what an import would bring.
class SaveTransferScreen : public engine::SingletonBehaviour<SaveTransferScreen> {
public:
    // These nodes belong to the scene tree and are only pointed to here. The methods use them
    // without a null check, so all six have to be set while the panel is built.
    engine::Node* panel = nullptr;
    engine::Node* title = nullptr;
    engine::Node* message = nullptr;
    engine::Node* replaceButton = nullptr;
    engine::Node* cancelButton = nullptr;
    engine::Node* closeButton = nullptr;

    void OnClick_Export() {
        SaveTransfer* transfer = GetScene().Get<SaveTransfer>();
        if (!transfer) return;
        const std::string text = transfer->Export();
        platform::Clipboard* clipboard = GetScene().Services().clipboard;
        // The order matters: an empty export stops the chain before the clipboard is touched, so
        // what the player had copied stays there. An empty text, no clipboard and a refused copy
        // all lead to the same message.
        const bool copied = !text.empty() && clipboard && clipboard->SetText(text);
        Show(T("Save exported"),
             copied ? T("Your saved game is on the clipboard as one text of ") + std::to_string(text.size()) +
                          T(" letters. Paste it into the game on your other device: Settings, Import.")
                    : T("The clipboard could not take the text: nothing was exported."),
             false);
    }

    void OnClick_Import() {
        platform::Clipboard* clipboard = GetScene().Services().clipboard;
        if (!clipboard) {
            // Without a clipboard the import continues as if the text were empty, so the outcome
            // is shown through the same panel as for other texts.
            Offer("");
            return;
        }
        // A browser answers in a later frame, by which time this scene may have gone.
        clipboard->RequestText([this, alive = std::weak_ptr<bool>(_alive)](std::optional<std::string> text) {
            if (!alive.expired()) Offer(text.value_or(""));
        });
    }

    // Shows what `text` holds and asks, or why it is refused.
    void Offer(const std::string& text) {
        SaveTransfer* transfer = GetScene().Get<SaveTransfer>();
        if (!transfer) return;
        // The result holds either an error or a preview. At this point the text is only examined,
        // and the import itself waits for the confirmation.
        auto look = transfer->Look(text);
        if (auto* error = std::get_if<transfer::TextError>(&look)) {
            // Forgets any text accepted earlier, so a refused one cannot leave an older save
            // waiting to be imported.
            _offered.clear();
            Show(T("Cannot import"), error->message + " " + T("Your game is unchanged."), false);
            return;
        }
        const auto& preview = std::get<SaveTransfer::Preview>(look);
        // The full text is kept, not the preview, because the confirmation passes it to the import
        // again.
        _offered = text;
        Show(T("Import this save?"),
             T("It holds ") + Utilities::NiceCurrencyFormat(preview.coins) + T(" coins, weapon level ") +
                 std::to_string(preview.lastLevel) + T(", saved on ") + DateText(preview.exportedAt) + ". " +
                 T("It replaces the game on this device."),
             true);
    }

    void OnClick_Replace() {
        SaveTransfer* transfer = GetScene().Get<SaveTransfer>();
        // An empty offered text means there is nothing to confirm, for example after the panel was
        // closed.
        if (!transfer || _offered.empty()) return;
        // A returned value means the import was refused, and an empty result means it was
        // accepted.
        if (auto refusal = transfer->Import(_offered)) {
            Show(T("Cannot import"), refusal->message + " " + T("Your game is unchanged."), false);
            return;
        }
        Show(T("Importing"), T("The game starts again on the imported save."), false);
        // This has to come after Show, which switches the OK button on for messages that ask
        // nothing. With it off again, the panel has no button left while the game restarts.
        closeButton->SetActive(false);
    }

    // Serves both Cancel and OK. Clearing the text withdraws the offer, so a later replace does
    // nothing.
    void Close() {
        _offered.clear();
        panel->SetActive(false);
        if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::ClosePanel);
    }

    bool Asking() const { return !_offered.empty() && panel->ActiveSelf(); }

private:
    std::string T(const char* term) { return Term(GetScene(), term); }

    static std::string DateText(std::int64_t unixSeconds) {
        const platform::DateTime when = platform::DateTime::FromUnixSeconds(static_cast<double>(unixSeconds));
        // The text is 20 characters long, as in \"2000-01-02 03:04 UTC\", and needs 21 bytes with
        // its end mark, so 32 leave room. A longer result would be cut off, not written past the
        // buffer.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d UTC", when.Year(), when.Month(), when.Day(),
                      when.Hour(), when.Minute());
        return buffer;
    }

    void Show(const std::string& heading, const std::string& body, bool asking) {
        title->text->text = heading;
        message->text->text = body;
        // Either Replace and Cancel are visible or OK alone, never all three, because they share
        // one row of the window.
        replaceButton->SetActive(asking);
        cancelButton->SetActive(asking);
        closeButton->SetActive(!asking);
        panel->SetActive(true);
        // Later siblings are drawn over earlier ones, so this brings the panel in front of the
        // settings it was opened from.
        panel->SetAsLastSibling();
        if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::OpenPanel);
    }

    // Holds the text that passed the examination and awaits a decision. It is empty when nothing
    // is on offer.
    std::string _offered;
    // The value is never read. Only the lifetime counts: the flag goes away with the screen, and
    // pending clipboard callbacks notice that.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void Build(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    scene.Add<SaveTransfer>(&managers);
    auto& screen = scene.Add<SaveTransferScreen>(&managers);

    engine::Node* window = nullptr;
    screen.panel = &Panel(scene, "SaveTransferPanel", {620, 640}, window);
    screen.title = &Label(*window, "Title", "", 46, {540, 80}, {0, 240});
    screen.message = &Label(*window, "Message", "", 32, {540, 300}, {0, 30});
    screen.replaceButton = &Button(*window, "ReplaceButton", "button_green", {250, 90}, {-140, -230},
                                   [&screen] { screen.OnClick_Replace(); }, Term(scene, "Replace"), 32);
    screen.cancelButton = &Button(*window, "CancelButton", "button_gray", {250, 90}, {140, -230},
                                  [&screen] { screen.Close(); }, Term(scene, "Cancel"), 32);
    // OK is centred and 250 wide, so it covers -125 to 125 and would overlap Replace, which
    // reaches from -265 to -15. The layout relies on Show keeping them apart.
    screen.closeButton = &Button(*window, "CloseButton", "button_green", {250, 90}, {0, -230},
                                 [&screen] { screen.Close(); }, Term(scene, "OK"), 32);

    // The settings panel has to be built before this one. Without it the two buttons are left out,
    // but the screen exists and the developer actions can still use it.
    engine::Node* settings = scene.Root().Find("SettingsPanel/Window");
    if (!settings) return;
    Button(*settings, "ExportButton", "button_blue", {230, 80}, {-125, -110}, [&screen] { screen.OnClick_Export(); },
           Term(scene, "Export save"), 30);
    Button(*settings, "ImportButton", "button_blue", {230, 80}, {125, -110}, [&screen] { screen.OnClick_Import(); },
           Term(scene, "Import save"), 30);
}

void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"save_export", "exports the saved game as the settings' button does (the dump shows the text)",
                       [](engine::Scene& scene, const nlohmann::json&) {
                           feature::Require<SaveTransferScreen>(scene, "the save export").OnClick_Export();
                       }});
    actions.push_back(
        {"save_import",
         "offers a save text (\"text\", or the clipboard's) as the settings' import button does; "
         "\"confirm\": true replaces the game at once",
         [](engine::Scene& scene, const nlohmann::json& args) {
             auto& screen = feature::Require<SaveTransferScreen>(scene, "the save import");
             // A text given directly skips the clipboard and is offered at once. Anything but a
             // string is refused before the screen is touched.
             if (args.contains("text")) {
                 if (!args["text"].is_string()) throw feature::DevError("\"text\" must be a text");
                 screen.Offer(args["text"].get<std::string>());
             } else {
                 screen.OnClick_Import();
             }
             // Confirming works only while an accepted text is on show. A refused text clears the
             // offer, so \"confirm\" then replaces nothing.
             if (feature::OptionalBool(args, "confirm", false) && screen.Asking()) screen.OnClick_Replace();
         }});
}

void Dump(engine::Scene& scene, nlohmann::json& out) {
    const auto* transfer = scene.Get<SaveTransfer>();
    // Without the component the whole \"save_transfer\" entry is missing. With it, \"refused\" is
    // always written, as null when there was no refusal.
    if (!transfer) return;
    nlohmann::json state{{"export_text", transfer->LastExport()}, {"importing", transfer->ImportUnderWay()}};
    if (const auto& refusal = transfer->LastRefusal())
        state["refused"] = {{"fault", transfer::TextFaultName(refusal->fault)}, {"message", refusal->message}};
    else
        state["refused"] = nullptr;
    out["save_transfer"] = std::move(state);
}

}  // namespace

// The one name other files can use from here, as the rest sits in an unnamed namespace.
feature::Module SaveTransferModule() { return {"save transfer", Build, AddDevActions, Dump}; }

}  // namespace scenes
