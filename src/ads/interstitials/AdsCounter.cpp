/*
 * Counts watched rewarded videos towards a limit and shows the progress in a panel that slides in
 * and out. Awake joins the scene's reward listeners, Start restores the stored count, and each
 * reward then runs IncreaseCounter. Below the limit that starts the Animate routine; at the limit
 * it opens the success panel and stores a flag that stops further counting.
 */
#include "ads/interstitials/AdsCounter.hpp"

#include <string>

#include "ads/AdsManager.hpp"
#include "analytics/GameAnalytics.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Ads {

bool AdsCounter::MaxReached(const engine::Scene& scene) {
    // Without prefs the limit never reads as reached.
    const platform::Prefs* prefs = scene.Services().prefs;
    return prefs && prefs->GetInt(kMaxReachedKey, 0) == 1;
}

// Each watched rewarded video counts (a reward dispatched by the AdsManager).
void AdsCounter::Awake() {
    GetScene().Seam<VideoRewards>().anyReward.Join(*this, 200, [this](VideoType) { IncreaseCounter(); });
}

void AdsCounter::Start() {
    if (const platform::Prefs* prefs = GetScene().Services().prefs) adsCount = prefs->GetInt(kCountKey, 0);
    if (parentRectTransform) parentRectTransform->anchoredPosition.y = kHiddenY;
    if (successPanel) successPanel->SetActive(false);
    ShowCount(adsCount);
}

float AdsCounter::Ratio(int count) const {
    // A limit of zero or less gives an empty bar instead of a division by zero. With a limit of
    // 10, a count of 3 fills 0.3.
    if (count <= 0 || maxAdsCount <= 0) return 0.f;
    return static_cast<float>(count) / static_cast<float>(maxAdsCount);
}

void AdsCounter::ShowCount(int count) {
    if (countText && countText->text)
        countText->text->text = std::to_string(count) + "/" + std::to_string(maxAdsCount);
    if (slider && slider->image) slider->image->fillAmount = Ratio(count);
}

// A step whose animation a quicker step cuts short still reports its popup.
void AdsCounter::SendPendingPopup() {
    if (!_popupPending) return;
    // Cleared before sending, so each step reports its popup once, either from Animate or from the
    // step that interrupts it.
    _popupPending = false;
    GameAnalytics::TrackEvent(GetScene(), "ab_video_counter_popup");
}

void AdsCounter::IncreaseCounter() {
    if (!isEnabled || MaxReached(GetScene())) return;
    // Must come before _popupPending is set for the new step, or the interrupted step's popup
    // would be lost.
    SendPendingPopup();
    platform::Prefs* prefs = GetScene().Services().prefs;
    // A count stored at or past the limit (a smaller limit since) has reached it as well.
    if (adsCount + 1 >= maxAdsCount) {
        adsCount = maxAdsCount;
        if (prefs) {
            prefs->SetInt(kCountKey, adsCount);
            prefs->SetInt(kMaxReachedKey, 1);
        }
        GameAnalytics::TrackEvent(GetScene(), "ab_video_counter_reached_limit");
        // Stopped before the final count is written; a routine left running would later put its
        // older count back on the label.
        StopRoutine(_animation);
        ShowCount(adsCount);
        if (parentRectTransform) parentRectTransform->anchoredPosition.y = kHiddenY;
        if (successPanel) {
            successPanel->SetActive(true);
            successPanel->SetAsLastSibling();
        }
        return;
    }
    const int from = adsCount;
    ++adsCount;
    // Stored before the animation starts, so cutting the animation short never loses a counted
    // video.
    if (prefs) prefs->SetInt(kCountKey, adsCount);
    StopRoutine(_animation);
    _popupPending = true;
    _animation = StartRoutine(Animate(from, adsCount));
}

void AdsCounter::OnClick_CloseSuccessPanel() {
    if (successPanel) successPanel->SetActive(false);
}

// The label shows the old count while the panel slides in and the bar fills, half a second each.
// The new count and the popup event follow at about 1 s, and the panel slides out at about 4 s.
engine::Routine AdsCounter::Animate(int from, int to) {
    auto& tweens = GetScene().Tweens();
    ShowCount(from);
    if (parentRectTransform) tweens.AnchoredMoveY(*parentRectTransform, kShownY, 0.5);
    co_await engine::WaitForSeconds(0.5);
    if (slider) tweens.Fill(*slider, Ratio(to), 0.5);
    co_await engine::WaitForSeconds(0.5);
    ShowCount(to);
    if (countText) {
        tweens.Sequence()
            .Append(tweens.Scale(*countText, 1.1f, 0.25))
            .Append(tweens.Scale(*countText, 1.f, 0.25));
    }
    SendPendingPopup();
    if (raysRectTransform) {
        // Reset so that each step turns the rays from 0 to 180 degrees again.
        raysRectTransform->rotation = 0;
        tweens.Rotate(*raysRectTransform, 180.f, 2.0);
    }
    co_await engine::WaitForSeconds(3.0);
    if (parentRectTransform) tweens.AnchoredMoveY(*parentRectTransform, kHiddenY, 0.5);
}

}  // namespace Ads
