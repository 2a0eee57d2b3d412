/*
 * Decides once, shortly after the start, whether the settings offer the news button, by comparing
 * a stored version text with the current one. Opening the panel stores both that version and a
 * lasting permission for the button.
 */
#include "events/board/WhatsNew.hpp"

#include "core/GameManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "persistence/SoundManager.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

void WhatsNew::Start() {
    if (buttonInSettings) buttonInSettings->SetActive(false);
    Invoke(kCheckDelay, [this] { Check(); });
}

void WhatsNew::Check() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    const auto* wallet = GetScene().Get<GameManager>();
    if (!prefs || !wallet) return;
    const bool fresh = wallet->TotalCoins < 100 && wallet->TotalGold == 0 && wallet->TotalStars == 0;
    bool show = prefs->GetInt(kAllowInSettingsKey, 0) == 1;
    // A fresh player's version is stored now, so coins earned later do not make the same version
    // look new. For others it is left as it was, so the button returns on each start until they
    // open the panel.
    if (fresh) prefs->SetString(kLastVersionKey, versionText);
    else if (prefs->GetString(kLastVersionKey) != versionText) show = true;  // news for them
    if (show && buttonInSettings) buttonInSettings->SetActive(true);
}

void WhatsNew::Open() {
    if (platform::Prefs* prefs = GetScene().Services().prefs) {
        prefs->SetInt(kAllowInSettingsKey, 1);
        prefs->SetString(kLastVersionKey, versionText);
    }
    if (buttonInSettings) buttonInSettings->SetActive(true);
    if (!panel) return;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::OpenPanel);
}

void WhatsNew::Close() {
    if (panel) panel->SetActive(false);
    if (auto* sound = GetScene().Get<SoundManager>()) sound->PlaySound(Sounds::ClosePanel);
}
