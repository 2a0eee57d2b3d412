/*
 * Offers an NFT pack on the discovery screen in return for a watched video, and plays the
 * unpacking once the token is minted. WatchToGetNFT moves to Offered when the screen opens at a
 * high enough level, to Minting when the reward arrives, to Minted when the token comes, and to
 * Hidden as it hands the token to UnlockNFT. UnlockNFT runs a timed sequence and ends by giving
 * the wallet button a card. The mint itself is left to VantorTestManager, which may queue it until
 * the account exists.
 */
#include "nft/classic/WatchToGetNFT.hpp"

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/NftUi.hpp"
#include "nft/classic/OpenOrloButton.hpp"
#include "nft/classic/VantorTestManager.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Vantor {

void UnlockNFT::Show(const Asset& asset) {
    GetScene().GetLog().Info("UNLOCK NFT: SHOW");
    // A second pack while the first still unpacks: the first's card is given now.
    if (Showing()) GiveCard();
    ++_shown;
    _lastToken = asset.name;
    // Drops the timed calls of an earlier unpacking; its End would otherwise close the screen in
    // the middle of this one.
    CancelInvoke();
    if (screen) screen->SetActive(true);
    SetText(tokenName, asset.name);
    if (packAnimator) {
        packAnimator->SetActive(true);
        packAnimator->SetTrigger("Play");
    }
    if (tokenAnimator) tokenAnimator->SetActive(false);
    hooks::PlaySound(GetScene(), Sounds::AchievementUnlocked);
    Invoke(kTokenAt, [this] {
        if (tokenAnimator) {
            tokenAnimator->SetActive(true);
            tokenAnimator->SetTrigger("Appear");
        }
        hooks::PlaySound(GetScene(), Sounds::GotGift);
    });
    Invoke(kPackGoneAt, [this] {
        if (packAnimator) packAnimator->SetActive(false);
    });
    Invoke(kEndAt, [this] { End(); });
}

void UnlockNFT::End() {
    if (tokenAnimator) tokenAnimator->SetActive(false);
    GiveCard();
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
    if (screen) screen->SetActive(false);
}

// With no button on the board the card is only counted, and DropWallet adds it later. The finger
// is shown here if the first hint is still due, as when DropWallet held it back because this
// screen was open.
void UnlockNFT::GiveCard() {
    auto* manager = Get<VantorTestManager>();
    OpenOrloButton* wallet = manager ? manager->Wallet() : nullptr;
    if (wallet) {
        wallet->AddCard();
        platform::Prefs* prefs = GetScene().Services().prefs;
        if (prefs && !prefs->HasKey("FirstWalletDrop")) {
            prefs->SetInt("FirstWalletDrop", 1);
            prefs->Save();
            wallet->ShowFinger();
        }
        wallet->ShowCard();
    } else if (manager) {
        ++manager->cardsOwed;  // shown on the button when it drops
    }
}

// The screen's own active flag is the record of a running unpacking: Show sets it and End clears
// it.
bool UnlockNFT::Showing() const { return screen && screen->ActiveSelf(); }

void WatchToGetNFT::Awake() {
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::WatchToGetNFT, [this] { VideoWatchedCallback(); });
    OnClick(mintButton, [this] { OnClick_WatchVideoToGetNFT(); });
}

// Compares the screen with the previous update, so one opening schedules one offer, and closing it
// before the delay is over cancels that offer.
void WatchToGetNFT::Update() {
    const bool open = discoveryScreen && discoveryScreen->ActiveInHierarchy();
    if (open && !_screenWasOpen) {
        // A new discovery: the offer follows the screen, above level 3 only.
        if (_pendingShow) CancelInvoke(_pendingShow);
        _pendingShow = Invoke(kShowDelay, [this] {
            // Cleared first, as this call is spent and the handle must not be cancelled later.
            _pendingShow = {};
            auto* minions = Get<MinionsManager>();
            if (minions && minions->LastUnlockedMinion > kAboveLevel) {
                if (offer) {
                    offer->SetActive(true);
                    offer->SetTrigger("Play");
                }
                ShowPanel();
            } else if (offer && _state != State::Minting) {
                // Hides a box left active by an earlier discovery, unless its pack is still being
                // minted.
                offer->SetActive(false);
            }
        });
    } else if (!open && _screenWasOpen && _pendingShow) {
        CancelInvoke(_pendingShow);
        _pendingShow = {};
    }
    _screenWasOpen = open;
}

void WatchToGetNFT::ShowPanel() {
    if (_state == State::Minting) return;  // a pack on its way keeps its loading state
    _state = State::Offered;
    SetText(description, kOfferText);
    if (mintButton) mintButton->SetActive(true);
    if (loading) loading->SetActive(false);
    if (staticIcon) {
        staticIcon->localScale = {0.4f, 0.4f};
        GetScene().Tweens().Scale(*staticIcon, 1.f, 0.5).SetOwner(*this);
    }
    hooks::PlaySound(GetScene(), Sounds::GotGift);
}

// The state stays Offered until the reward comes, so a video that brings none leaves the button
// usable.
void WatchToGetNFT::OnClick_WatchVideoToGetNFT() {
    if (_state != State::Offered) return;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::WatchToGetNFT);
}

void WatchToGetNFT::VideoWatchedCallback() {
    _state = State::Minting;
    if (mintButton) mintButton->SetActive(false);
    if (loading) loading->SetActive(true);
    auto* manager = Get<VantorTestManager>();
    if (!manager) {
        GetScene().GetLog().Error("Vantor: the NFT pack was watched but the scene has no VantorTestManager");
        return;
    }
    manager->RequestMint([this](const Asset& asset) { MintCallback(asset); });
}

void WatchToGetNFT::MintCallback(const Asset& asset) {
    _state = State::Minted;
    if (loading) loading->SetActive(false);
    SetText(description, kMintedText);
    auto* minions = Get<MinionsManager>();
    if (minions && discoveryScreen && discoveryScreen->ActiveInHierarchy()) minions->OnClick_NewMinionDiscovered();
    // The asset is copied into the delayed call, because the reference is only sure to be valid
    // during this callback.
    Invoke(kUnpackDelay, [this, asset] {
        if (offer) offer->SetActive(false);
        _state = State::Hidden;
        if (unlockNFT) unlockNFT->Show(asset);
    });
}

// Does nothing while a pack is being minted, so its loading state stays in view.
void WatchToGetNFT::OnClick_Close() {
    if (offer && _state != State::Minting) offer->SetActive(false);
}

// Also false when the box itself is active but the discovery screen around it is closed.
bool WatchToGetNFT::OfferShown() const { return offer && offer->ActiveInHierarchy(); }

const char* WatchToGetNFT::StateName() const {
    switch (_state) {
        case State::Hidden: return "hidden";
        case State::Offered: return "offered";
        case State::Minting: return "minting";
        case State::Minted: return "minted";
    }
    return "hidden";
}

}  // namespace Vantor
