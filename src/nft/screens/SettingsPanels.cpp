/*
 * Runs the panels reached from the settings tab, the rating prompt and the way into the developer
 * panel. Button handlers are bound in Awake, and the panels then work by showing and hiding nodes
 * that the scene assigns to their public fields. Account values are read from UserManager when
 * needed, so AccountTextPanel keeps no copy outside its label. The rating answer lives in the
 * prefs instead, and the wallet panels report opening, copying and closing to analytics.
 */
#include "nft/screens/SettingsPanels.hpp"

#include "analytics/GameAnalytics.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Sounds.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/GamePanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/UserManager.hpp"
#include "nft/screens/VideoRewards.hpp"
#include "platform/Clipboard.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

void Open(engine::Node* panel) {
    if (!panel) return;
    panel->SetActive(true);
    panel->SetTrigger("Open");
}

// A long hexadecimal text in groups that the label can wrap between (the copy takes it whole).
std::string Grouped(const std::string& text) {
    constexpr std::size_t kGroup = 22;
    std::string out;
    // A text of 42 characters becomes groups of 22 and 20 with one space between; substr cuts the
    // last group short at the end of the text, and an empty text stays empty.
    for (std::size_t i = 0; i < text.size(); i += kGroup) {
        if (!out.empty()) out += ' ';
        out += text.substr(i, kGroup);
    }
    return out;
}

void Close(engine::Node* panel) {
    if (!panel) return;
    panel->SetTrigger("Close");
    panel->SetActive(false);
}

}  // namespace

// --- SettingsPanel ---

void SettingsPanel::Awake() {
    OnClick(resetSavesButton, [this] { OnClick_ResetSaves(); });
    OnClick(resetTimersButton, [this] { OnClick_ResetTimers(); });
    OnClick(confirmYes, [this] { ConfirmResetSaves(); });
    OnClick(confirmNo, [this] { CancelResetSaves(); });
}

void SettingsPanel::Show() { SetShown(panel, true); }

void SettingsPanel::Hide() { SetShown(panel, false); }

void SettingsPanel::OnClick_ResetSaves() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(confirmPanel, true);
}

bool SettingsPanel::ConfirmOpen() const { return IsShown(confirmPanel); }

void SettingsPanel::ConfirmResetSaves() {
    // Only an open question can be confirmed. The question is hidden before the data is deleted,
    // so a repeated call stops here and resets nothing twice.
    if (!ConfirmOpen()) return;
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(confirmPanel, false);
    ++_resets;
    GetScene().GetLog().Info("SettingsPanel: every saved value was deleted at the player's request");
    // The reset comes before the switch to the play tab, so that tab opens on the cleared account.
    if (auto* users = Get<UserManager>()) users->ResetData();
    Hide();
    // The sign-in flow starts again over the play tab.
    if (auto* nav = Get<BottomNavigator>()) nav->OnClick_PlayGame();
}

void SettingsPanel::CancelResetSaves() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(confirmPanel, false);
}

void SettingsPanel::OnClick_ResetTimers() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    if (auto* board = Get<GamePanel>()) board->DevResetTimer();
}

// --- AccountTextPanel ---

void AccountTextPanel::Awake() {
    OnClick(copyButton, [this] { OnClick_Copy(); });
    OnClick(closeButton, [this] { Hide(); });
    // Marked before a key is ever written to the label. Show marks it again, because `what` is a
    // public field that can change after Awake.
    if (text && text->text && what == What::PrivateKey) text->text->secret = true;
}

std::string AccountTextPanel::Event(const char* action) const {
    // Gives names such as "wallet_open" or "private_key_copy"; the address or key itself is never
    // part of the event.
    return std::string(what == What::Address ? "wallet_" : "private_key_") + action;
}

std::string AccountTextPanel::Value() const {
    auto* users = Get<UserManager>();
    // An empty result stands for no account, and callers treat it as no wallet.
    if (!users || !users->userData) return {};
    return what == What::Address ? users->userData->address : users->userData->private_key;
}

bool AccountTextPanel::IsOpen() const { return IsShown(panel); }

void AccountTextPanel::Show() {
    if (text && text->text && what == What::PrivateKey) text->text->secret = true;
    Open(panel);
    const std::string value = Value();
    SetText(text, value.empty() ? "No wallet yet." : Grouped(value));
    // Show also brings the copy button back, since a copy hides it and leaves the note in its
    // place.
    SetShown(copyButton, !value.empty());
    SetShown(copiedNote, false);
    GameAnalytics::SendWalletEvent(GetScene(), "settings_action", Event("open"));
}

void AccountTextPanel::OnClick_Copy() {
    // Taken from the account again, not from the label, whose text holds the grouping spaces.
    const std::string value = Value();
    platform::Clipboard* clipboard = GetScene().Services().clipboard;
    if (value.empty() || !clipboard) return;
    // A refusal changes only the note: the button is hidden and the event sent either way, and
    // reopening the panel allows another try.
    const bool copied = clipboard->SetText(value);
    SetShown(copyButton, false);
    SetShown(copiedNote, true);
    SetText(copiedNote, copied ? "Copied" : "The clipboard refused the copy");
    GameAnalytics::SendWalletEvent(GetScene(), "settings_action", Event("copy"));
}

void AccountTextPanel::Hide() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    Close(panel);
    if (what == What::PrivateKey) SetText(text, "");  // the key stays on screen no longer than asked for
    GameAnalytics::SendWalletEvent(GetScene(), "settings_action", Event("close"));
}

// --- NotificationsToggle ---

void NotificationsToggle::Awake() {
    OnClick(toggle, [this] { OnClick_Toggle(); });
}

void NotificationsToggle::Start() {
    // Set quietly from the account: no sound, no event.
    auto* users = Get<UserManager>();
    // Without an account the switch keeps its default, on.
    if (users && users->userData) on = users->userData->notification_on;
    ShowSwitch();
}

void NotificationsToggle::ShowSwitch() { SetSprite(toggle, on ? "switch_notifications_on" : "switch_notifications_off"); }

void NotificationsToggle::Set(bool value) {
    on = value;
    ShowSwitch();
    auto* users = Get<UserManager>();
    // The switch has already moved by now; without an account the choice lasts only as long as
    // this object and nothing is saved.
    if (users && users->userData) {
        users->userData->notification_on = on;
        users->Save();
    }
}

void NotificationsToggle::OnClick_Toggle() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    Set(!on);
}

// --- InfoPanel ---

void InfoPanel::Awake() {
    OnClick(closeButton, [this] { Hide(); });
}

void InfoPanel::Show() { Open(panel); }

void InfoPanel::Hide() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    Close(panel);
}

// --- RateUs ---

void RateUs::Awake() {
    if (likePart) {
        // The buttons are looked up by node name, so renaming "Yes", "No", "Rate", "Later" or
        // "Never" in the scene breaks the binding.
        OnClick(likePart->Find("Yes"), [this] { OnClick_LikeYes(); });
        OnClick(likePart->Find("No"), [this] { OnClick_LikeNo(); });
    }
    if (ratePart) {
        OnClick(ratePart->Find("Rate"), [this] { OnClick_Rate(); });
        OnClick(ratePart->Find("Later"), [this] { OnClick_Later(); });
        OnClick(ratePart->Find("Never"), [this] { OnClick_Never(); });
    }
}

bool RateUs::Rated() const {
    platform::Prefs* prefs = GetScene().Services().prefs;
    // Without a prefs service nothing counts as rated, so the prompt can still appear.
    return prefs && prefs->GetInt(kRatedKey, 0) == 1;
}

bool RateUs::IsOpen() const { return IsShown(panel); }

void RateUs::Show(const std::string&) {
    // A pending call blocks further ones: with Show at 0 s and again at 1 s, the panel opens once,
    // at 2 s.
    if (Rated() || _open) return;
    _open = Invoke(kOpenDelay, [this] {
        // Clears the handle first, even if the prompt then stays closed; otherwise every later
        // Show would be turned away.
        _open = {};
        // Checked again because the rating may have been stored during the delay.
        if (Rated()) return;
        SetShown(panel, true);
        SetShown(likePart, true);
        // Each opening starts at the like question, even if the last one ended on the rating part.
        SetShown(ratePart, false);
        hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    });
}

void RateUs::OnClick_LikeYes() {
    hooks::PlaySound(GetScene(), Sounds::OpenRateMe);
    SetShown(likePart, false);
    SetShown(ratePart, true);
}

void RateUs::Close() {
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    SetShown(panel, false);
}

void RateUs::OnClick_LikeNo() { Close(); }

void RateUs::OnClick_Later() { Close(); }

void RateUs::MarkRated() {
    if (platform::Prefs* prefs = GetScene().Services().prefs) {
        prefs->SetInt(kRatedKey, 1);
        // Saved right away, so that the answer does not wait for some later save.
        prefs->Save();
    }
}

void RateUs::OnClick_Never() {
    MarkRated();
    Close();
}

void RateUs::OnClick_Rate() {
    // Stored before the store page is tried, so a page that is missing or fails to open still ends
    // the prompts.
    MarkRated();
    if (platform::UrlOpener* urls = GetScene().Services().urls; urls && !storePage.empty()) {
        if (!urls->Open(storePage)) GetScene().GetLog().Warning("RateUs: the store page could not be opened");
    }
    Close();
}

// --- OpenDevPanel ---

void OpenDevPanel::Awake() {
    OnClick(one, [this] { OnClick_One(); });
    OnClick(two, [this] { OnClick_Two(); });
    OnClick(three, [this] { OnClick_Three(); });
    OnClick(resetPass, [this] { OnClick_ResetPass(); });
}

void OpenDevPanel::Enter(char digit) {
    password += digit;
    // The whole entry is compared, not its last digits. With a code of "123", the presses 1, 1, 2,
    // 3 give "1123" and do not match; the entry only grows until it is reset. An empty code keeps
    // the panel shut.
    if (!code.empty() && password == code) SetShown(devPanel, true);
}

// --- DevPanel ---

void DevPanel::Awake() {
    OnClick(addEthButton, [this] { OnClick_AddEth(); });
    OnClick(closeButton, [this] {
        PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
        SetShown(panel, false);
    });
}

bool DevPanel::IsOpen() const { return IsShown(panel); }

void DevPanel::OnClick_AddEth() {
    // The top-up component is linked from outside; without it the button does nothing.
    if (topUp) topUp->GiveETH();
}

}  // namespace Vantor
