#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace Vantor {

class WatchVideoForETH;

// The settings tab: reset saves (after the player confirms: it deletes every saved value of the
// game and the wallet on this device) and reset timers (the free mints back to 5).
class SettingsPanel final : public engine::SingletonBehaviour<SettingsPanel> {
public:
    std::string TypeName() const override { return "SettingsPanel"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* resetSavesButton = nullptr;
    engine::Node* resetTimersButton = nullptr;
    engine::Node* confirmPanel = nullptr;
    engine::Node* confirmYes = nullptr;
    engine::Node* confirmNo = nullptr;

    void Show();
    void Hide();
    void OnClick_ResetSaves();  // asks first
    void ConfirmResetSaves();
    void CancelResetSaves();
    void OnClick_ResetTimers();
    bool ConfirmOpen() const;
    int Resets() const { return _resets; }

private:
    int _resets = 0;
};

// The wallet's address or its private key, shown only on this panel at the player's request and
// put on the clipboard only by its copy button. The key's text is a secret (never in a dump or a
// log) and is cleared when the panel closes.
class AccountTextPanel final : public engine::Component {
public:
    enum class What { Address, PrivateKey };

    std::string TypeName() const override { return what == What::Address ? "WalletPanel" : "PrivateKeyPanel"; }
    void Awake() override;

    What what = What::Address;
    engine::Node* panel = nullptr;
    engine::Node* text = nullptr;
    engine::Node* copyButton = nullptr;
    engine::Node* copiedNote = nullptr;
    engine::Node* closeButton = nullptr;

    void Show();
    void Hide();
    void OnClick_Copy();
    bool IsOpen() const;

private:
    std::string Event(const char* action) const;
    std::string Value() const;
};

// The notifications switch, bound to the account's `notification_on`.
class NotificationsToggle final : public engine::SingletonBehaviour<NotificationsToggle> {
public:
    std::string TypeName() const override { return "NotificationsToggle"; }
    void Awake() override;
    void Start() override;

    engine::Node* toggle = nullptr;
    bool on = true;

    void Set(bool value);
    void OnClick_Toggle();

private:
    void ShowSwitch();
};

// A panel that only opens and closes (currency, FAQ, language, linked accounts, privacy, sign
// out, support).
class InfoPanel final : public engine::Component {
public:
    std::string TypeName() const override { return "InfoPanel"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* closeButton = nullptr;

    void Show();
    void Hide();
};

// Asks whether the player likes the game, then for a rating in the store. "Rated" = 1 (after
// Never or Rate) keeps it closed for good.
class RateUs final : public engine::SingletonBehaviour<RateUs> {
public:
    static constexpr double kOpenDelay = 2;
    static constexpr const char* kRatedKey = "Rated";

    std::string TypeName() const override { return "RateUs"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* likePart = nullptr;
    engine::Node* ratePart = nullptr;
    std::string storePage;  // the store's page of the game

    void Show(const std::string& reason);
    void OnClick_LikeYes();
    void OnClick_LikeNo();
    void OnClick_Later();
    void OnClick_Never();
    void OnClick_Rate();
    bool IsOpen() const;
    bool Rated() const;

private:
    void Close();
    void MarkRated();
    engine::CallHandle _open;
};

// The developer panel behind three hidden buttons: the digits entered must equal the unlock code;
// a wrong digit needs the reset button before a new attempt can match.
class OpenDevPanel final : public engine::SingletonBehaviour<OpenDevPanel> {
public:
    std::string TypeName() const override { return "OpenDevPanel"; }
    void Awake() override;

    engine::Node* devPanel = nullptr;
    engine::Node* one = nullptr;
    engine::Node* two = nullptr;
    engine::Node* three = nullptr;
    engine::Node* resetPass = nullptr;
    std::string code = "132231";
    std::string password;

    void OnClick_One() { Enter('1'); }
    void OnClick_Two() { Enter('2'); }
    void OnClick_Three() { Enter('3'); }
    void OnClick_ResetPass() { password.clear(); }

private:
    void Enter(char digit);
};

// The developer panel: tops the wallet up with ETH at the service.
class DevPanel final : public engine::SingletonBehaviour<DevPanel> {
public:
    std::string TypeName() const override { return "DevPanel"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* addEthButton = nullptr;
    engine::Node* closeButton = nullptr;
    WatchVideoForETH* topUp = nullptr;

    void OnClick_AddEth();
    bool IsOpen() const;
};

}  // namespace Vantor
