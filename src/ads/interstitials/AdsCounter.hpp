#pragma once

#include "engine/Handles.hpp"
#include "engine/Routine.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
class Scene;
}

namespace Ads {

// The video counter: each watched rewarded video moves it one step towards maxAdsCount, with a
// widget that slides in, fills and slides out. The step that reaches the limit shows the success
// panel instead and switches interstitials off for good ("AdsCounterMaxReached").
class AdsCounter : public engine::SingletonBehaviour<AdsCounter> {
public:
    static constexpr const char* kCountKey = "AdsCounter";
    static constexpr const char* kMaxReachedKey = "AdsCounterMaxReached";
    static constexpr float kShownY = -152.61f;
    static constexpr float kHiddenY = 100.f;

    bool isEnabled = true;
    int maxAdsCount = 20;
    int adsCount = 0;
    engine::Node* parentRectTransform = nullptr;  // the sliding widget
    engine::Node* slider = nullptr;               // its fill image
    engine::Node* countText = nullptr;
    engine::Node* successPanel = nullptr;
    engine::Node* raysRectTransform = nullptr;

    void Awake() override;
    void Start() override;

    // One watched video. The count moves at once, so two videos in quick succession count two
    // and the one that reaches the limit always stops the counter; the widget shows the last.
    void IncreaseCounter();
    void OnClick_CloseSuccessPanel();

    static bool MaxReached(const engine::Scene& scene);

private:
    engine::Routine Animate(int from, int to);
    void ShowCount(int count);
    float Ratio(int count) const;
    void SendPendingPopup();

    engine::RoutineHandle _animation;
    bool _popupPending = false;  // the running step has not reported its popup yet
};

}  // namespace Ads
