/*
 * Shows reward announcements one at a time. Show opens the panel or, if it is already showing,
 * queues the request; OnClick_Close hides it, runs the callback and opens the oldest request
 * waiting.
 */
#include "ads/VideoWatchedEffect.hpp"

#include "core/FeatureHooks.hpp"
#include "engine/Node.hpp"

void VideoWatchedEffect::Show(const std::string& iconSprite, const std::string& message,
                              std::function<void()> onClosed) {
    if (IsShowing()) {
        _waiting.push_back({iconSprite, message, std::move(onClosed)});
        return;
    }
    _onClosed = std::move(onClosed);
    if (icon && icon->image) icon->image->sprite = iconSprite;
    if (text && text->text) text->text->text = message;
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
    hooks::PlaySound(GetScene(), Sounds::NewMinionDiscovered);
    canClose = false;
    Invoke(kCloseDelay, [this] { canClose = true; });
}

void VideoWatchedEffect::OnClick_Close() {
    if (!canClose || !IsShowing()) return;
    canClose = false;
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    panel->SetActive(false);
    // Moved out before the call, because the callback may itself call Show, which stores a new
    // _onClosed.
    auto callback = std::move(_onClosed);
    _onClosed = nullptr;
    if (callback) callback();
    // Checked again, since the callback may have reopened the panel; the queue then waits for the
    // next close.
    if (!_waiting.empty() && !IsShowing()) {
        Waiting next = std::move(_waiting.front());
        _waiting.pop_front();
        Show(next.icon, next.message, std::move(next.onClosed));
    }
}

bool VideoWatchedEffect::IsShowing() const { return panel && panel->ActiveInHierarchy(); }
