/*
 * Gives the registered watch buttons their lit or grey look. CheckVideoAvailability asks the
 * scene's AdsManager once and applies the answer, while SetAvailable and OnVideoWatched force a
 * look without asking. All three go through SetLook, which skips the nodes a button lacks.
 */
#include "ads/VideoButtonsState.hpp"

#include "ads/AdsManager.hpp"
#include "engine/Node.hpp"

namespace Ads {

void VideoButtonsState::Start() {
    Invoke(kFirstCheckDelay, [this] { CheckVideoAvailability(); });
}

void VideoButtonsState::SetLook(VideoButton& b, bool available, bool onlyWithSprite, bool noteWhenGray) {
    if (b.Image && b.Image->image) {
        const std::string& sprite = available ? b.ColorfulSprite : b.GraySprite;
        const bool hasSprite = !b.Image->image->sprite.empty();
        // An empty sprite name keeps the current picture. With onlyWithSprite, an image that has
        // no sprite yet is left without one.
        if (!sprite.empty() && (!onlyWithSprite || hasSprite)) b.Image->image->sprite = sprite;
        if (b.Image->animator) b.Image->animator->enabled = available;
    }
    if (b.Shine) b.Shine->SetActive(available);
    if (b.UnavailableNote) b.UnavailableNote->SetActive(!available && noteWhenGray);
    if (b.Button && b.Button->button) b.Button->button->interactable = available;
}

void VideoButtonsState::CheckVideoAvailability() {
    auto* ads = Get<AdsManager>();
    // A scene without an AdsManager greys the buttons, as if no video were ready.
    const bool available = ads && ads->IsVideoAvailable();
    for (VideoButton& b : Buttons)
        if (b.Button) SetLook(b, available, false);
}

void VideoButtonsState::SetAvailable() {
    for (VideoButton& b : Buttons) SetLook(b, true, true);
}

void VideoButtonsState::OnVideoWatched() {
    // Grey while the next video is sought, without a word: one may well come.
    for (VideoButton& b : Buttons) SetLook(b, false, false, false);
}

}  // namespace Ads
