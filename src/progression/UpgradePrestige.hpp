#pragma once

#include <array>

#include "engine/SingletonBehaviour.hpp"
#include "progression/PrestigeRun.hpp"

namespace engine {
class Node;
}
namespace Upgrades {
class UpgradeBase;
}

namespace Prestige {

// The upgrade prestige of the simple version: once the speed, weapons and profit upgrades have
// each been bought up to a threshold since the last one, a button offers to reset the run for
// a rewarded video; each prestige raises the income factor by one. At most four.
class UpgradePrestige : public engine::SingletonBehaviour<UpgradePrestige> {
public:
    static constexpr double kOfferSeconds = 600;  // real time
    static constexpr const char* kCounterKey = "UpgradePrestigesCounter";

    bool Enabled = true;
    int prestigesCounter = 0;
    int fasterWeaponsLevel = 0;
    int betterWeaponsLevel = 0;
    int profitLevel = 0;
    std::array<int, 4> levelsToPrestige{4, 14, 24, 39};
    float buttonTimer = 0;
    bool canBeActivated = true;
    Cleanup cleanup;  // the board and the coins still to clear after a prestige

    engine::Node* sceneButton = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* description = nullptr;
    engine::Node* fasterBoxesText = nullptr;
    engine::Node* betterBoxesText = nullptr;
    engine::Node* profitText = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnUpgrade(Upgrades::UpgradeBase& upgrade);
    int GetIncomeFactor() const { return prestigesCounter + 1; }
    void OnClick_OpenPanel();
    void OnClick_ClosePanel();
    void OnClick_Prestige();
    void OnVideoWatched();
    bool IsOffered() const;
    bool IsPanelOpen() const;

private:
    void TryOffer();
};

}  // namespace Prestige
