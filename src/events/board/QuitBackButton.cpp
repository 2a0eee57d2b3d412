/*
 * Opens a quit panel on the back key and puts a save between its quit button and the end of the
 * game. One flag makes the quit button a two-step affair: a failed save sets it and changes the
 * texts, and the next press then quits without trying again.
 */
#include "events/board/QuitBackButton.hpp"

#include "engine/EventSystem.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Localisation.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace {

// The English text is itself the lookup key, so it also serves as the fallback when there is no
// localisation.
std::string Term(engine::Scene& scene, const char* term) {
    const platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

}  // namespace

void QuitBackButton::Update() {
    // Show uses the panel without a null check, so this test has to come before it.
    if (GetScene().Events().BackPressed() && panel && !panel->ActiveSelf()) Show();
}

bool QuitBackButton::Open() const { return panel && panel->ActiveSelf(); }

void QuitBackButton::Show() {
    // Each opening starts with the normal question, so an earlier failed save never lets the first
    // press skip saving.
    _unsaved = false;
    engine::Scene& scene = GetScene();
    if (message && message->text) message->text->text = Term(scene, "Quit the game? It is saved first.");
    if (quitCaption && quitCaption->text) quitCaption->text->text = Term(scene, "Quit");
    panel->SetActive(true);
    panel->SetAsLastSibling();
    if (auto* sound = scene.Get<SoundManager>()) sound->PlaySound(Sounds::OpenPanel);
}

void QuitBackButton::OnClick_Quit() {
    engine::Scene& scene = GetScene();
    platform::Prefs* prefs = scene.Services().prefs;
    if (!_unsaved) {
        // Saved first, and written through: a quit never ends a save half-way or skips it.
        if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
        // The order counts: the store is written only if it is persistent, and its failure state
        // is read after that write.
        const bool written = prefs && prefs->IsPersistent() && prefs->Save() && !prefs->SavingFailed();
        if (!written) {
            _unsaved = true;
            if (message && message->text)
                message->text->text = Term(scene, "Your game could not be saved: quitting now loses what "
                                                  "you played since the last save. Quit anyway?");
            if (quitCaption && quitCaption->text) quitCaption->text->text = Term(scene, "Quit unsaved");
            // The panel stays open with the warning, and only a second press or staying leads on.
            return;
        }
    }
    if (engine::Game* game = scene.GetGame()) game->RequestQuit();
}

void QuitBackButton::OnClick_Stay() {
    _unsaved = false;
    if (panel) panel->SetActive(false);
    if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::ClosePanel);
}
