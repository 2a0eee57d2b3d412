#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

namespace Vantor {

class VantorTestManager;

// The unpacking screen after a pack was minted: the pack opens, the token shows, and the screen
// ends at the wallet button, whose card counts one more.
class UnlockNFT final : public engine::SingletonBehaviour<UnlockNFT> {
public:
    static constexpr double kTokenAt = 2, kPackGoneAt = 3, kEndAt = 4;

    std::string TypeName() const override { return "UnlockNFT"; }

    engine::Node* screen = nullptr;
    engine::Node* packAnimator = nullptr;
    engine::Node* tokenAnimator = nullptr;
    engine::Node* tokenName = nullptr;

    void Show(const Asset& asset);
    bool Showing() const;
    int TimesShown() const { return _shown; }
    const std::string& LastToken() const { return _lastToken; }

private:
    void End();
    void GiveCard();
    int _shown = 0;
    std::string _lastToken;
};

// The NFT pack offer in the classic game's discovery screen: above level 3 it shows 1.5 s after
// the screen opens; a rewarded video mints a token, then the discovery screen closes and the
// unpacking screen plays. A video watched before the player's account exists waits for it.
class WatchToGetNFT final : public engine::SingletonBehaviour<WatchToGetNFT> {
public:
    static constexpr double kShowDelay = 1.5;
    static constexpr double kUnpackDelay = 0.5;
    static constexpr int kAboveLevel = 3;
    static constexpr const char* kOfferText =
        "UNLOCK AN <color=#4FC1F4>NFT</color> PACK AND EARN <color=#E8CB40>MONEY!</color>";
    static constexpr const char* kMintedText = "NFT MINTED SUCCESSFULLY!";

    enum class State { Hidden, Offered, Minting, Minted };

    std::string TypeName() const override { return "WatchToGetNFT"; }
    void Awake() override;
    void Update() override;

    engine::Node* offer = nullptr;  // a child of the discovery screen
    engine::Node* discoveryScreen = nullptr;
    engine::Node* description = nullptr;
    engine::Node* mintButton = nullptr;
    engine::Node* staticIcon = nullptr;
    engine::Node* loading = nullptr;
    UnlockNFT* unlockNFT = nullptr;

    void ShowPanel();
    void OnClick_WatchVideoToGetNFT();
    void VideoWatchedCallback();
    void MintCallback(const Asset& asset);
    void OnClick_Close();
    State GetState() const { return _state; }
    bool OfferShown() const;
    const char* StateName() const;

private:
    bool _screenWasOpen = false;
    engine::CallHandle _pendingShow;
    State _state = State::Hidden;
};

}  // namespace Vantor
