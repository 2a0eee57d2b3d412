#pragma once

#include <functional>
#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace GameEvents {

class GameEventObject;
class WeaponsDelivery;

// Every `Frequency`-th video weapons box turns golden: it lives 60 s, its panel offers a video
// for a delivery three levels above the box level (never past the last level).
class GoldenBoxManager : public engine::SingletonBehaviour<GoldenBoxManager> {
public:
    static constexpr const char* kCountKey = "NormalWeaponsDroppedCount";
    static constexpr const char* kLeftKey = "GoldenDeliveryLeft";
    static constexpr const char* kLevelKey = "GoldenDeliveryLevel";
    static constexpr const char* GoldenBoxSprite = "golden_weapon_box";
    static constexpr const char* kRewardTerm = "NEW EPIC SKINS DROPPING NOW. cool!";
    static constexpr int kLevelsAbove = 3;
    static constexpr double kButtonsDelay = 1;

    bool FeatureEnable = true;
    int Frequency = 3;
    engine::Node* panel = nullptr;
    engine::Node* weaponImage = nullptr;
    engine::Node* descriptionText = nullptr;
    int normalWeaponsDroppedCount = 0;
    // The panel's text with its colour markup; the label shows it without (it draws one colour).
    std::string description;
    WeaponsDelivery* delivery = nullptr;
    std::function<void()> onVideoEffectClose;

    void Awake() override;
    void Start() override;

    void OnNormalWeaponsDrop(GameEventObject& box);
    static void MakeGolden(GameEventObject& box);
    void OpenPanel();
    void OnClick_WatchVideo();
    void OnVideoWatched();
    void OnClick_ClosePanel();
    void OnUpgradesPrestige();

    int GoldenLevel() const;
    // The golden box on the board, if any.
    GameEventObject* spawnedGoldenBox() const;
    bool PanelOpen() const;

private:
    void RemoveGoldenBox();
    int _grantedLevel = 0;
};

}  // namespace GameEvents
