#pragma once

#include <vector>

#include "core/DeviceSettings.hpp"
#include "core/DeviceType.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// Phone or tablet, decided from the screen diagonal when the scene is created, and the grid
// layout that follows. A tablet takes the last cell out of play.
class MapSettings : public engine::SingletonBehaviour<MapSettings> {
public:
    static constexpr float kTabletInches = 6.5f;
    static constexpr int kSpareTabletCell = 15;
    static constexpr double kSimpleVersionDelay = 1.0;
    static constexpr double kSimpleVersionShowDelay = 0.5;

    DeviceType deviceType = DeviceType::Phone;
    DeviceSettings Phone, Tablet, iPhone, iPad;
    DeviceSettings* current = &Phone;

    // Screen elements moved on tablets (any may be missing from a scene).
    engine::Node* upperTopBar = nullptr;
    engine::Node* middleTopBar = nullptr;
    engine::Node* levelUpFinger = nullptr;
    engine::Node* eventsColumn = nullptr;
    std::vector<engine::Node*> upgradeDetailPanels;
    std::vector<engine::Node*> upgradeButtons;
    std::vector<engine::Node*> lockOverlays;  // of the lockable cells 12..15
    engine::Node* debugText = nullptr;

    void Awake() override;
    void Start() override;

    void ApplyMapSettings(int level);
    static float GetCrateScale(int /*level*/) { return 0.3f; }
    static float GetMinionScale(int /*level*/) { return 0.28f; }
    float DeviceDiagonalSizeInInches() const;
    void CheckSimpleVersionSettings();
    void CheckSimpleVersionSettingsWithDelay();

private:
    void DecideDevice();
};
