#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class TimedCrate;

// A free box on a growing cool-down (90 s, 120 s, then 180 s for good), claimed from its button;
// it drops as a gift crate that opens into a shop box of the better-boxes level.
class GiftBox : public engine::SingletonBehaviour<GiftBox> {
public:
    static constexpr const char* kGiftLevelKey = "GiftLevel";
    static constexpr const char* kCrateKind = "GiftBox";
    static constexpr int kMinimumBoardLevel = 6;  // above 5

    engine::Node* UnlockAtLevelTextGO = nullptr;
    engine::Node* GiftImg = nullptr;
    engine::Node* ButtonGO = nullptr;
    engine::Node* ButtonFreeGO = nullptr;
    engine::Node* ButtonTimerGO = nullptr;
    engine::Node* TimerText = nullptr;
    engine::Node* SuccessGiftPanel = nullptr;
    bool FeatureActivated = true;
    bool activated = false;
    float currTimer = 0;
    int giftLevel = 0;
    std::string crateSprite = "crate_gift";

    static float CoolDown(int level);

    void Awake() override;
    void Start() override;
    void Update() override;
    void StartIfAvailable();
    void OnShopOpen();
    void OnClick_GetGift();
    // A saved gift crate back in its cell; it opens into a shop box as a dropped one does.
    TimedCrate& RestoreCrate(Cell& cell);
    void MakeAvailableNow();  // developer tools: the cool-down runs out on the next frame
    bool IsAvailable() const { return _started && !activated && currTimer <= 0; }

private:
    static void OpenCrate(TimedCrate& crate);
    void ShowFaces();
    bool _started = false;
};
