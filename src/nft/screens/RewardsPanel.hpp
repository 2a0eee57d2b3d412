#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace Vantor {

// Free tokens: one for a rewarded video, and a timed gift once 30 s of the run have passed (once
// per run; the claim is not stored, so the next run offers it again).
class RewardsPanel final : public engine::SingletonBehaviour<RewardsPanel> {
public:
    static constexpr double kTimedGiftSeconds = 30;

    std::string TypeName() const override { return "RewardsPanel"; }
    void Awake() override;
    void Update() override;

    engine::Node* panel = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* balanceText = nullptr;
    engine::Node* supplyText = nullptr;
    engine::Node* burnedText = nullptr;
    engine::Node* freeGiftButton = nullptr;
    engine::Node* timedGiftButton = nullptr;
    bool getGiftFor15Min = false;

    void Show();
    void Hide();
    bool IsOpen() const;
    void UpdateBalance();
    void OnClick_GetGiftForFree();
    void OnVideoWatched();
    void OnClick_GetGiftFor15Min();
    bool TimedGiftReady() const;
    int Gifts() const { return _gifts; }

private:
    void GiveToken();
    int _gifts = 0;
};

}  // namespace Vantor
