#pragma once

#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "progression/PrestigeRun.hpp"

namespace engine {
class Node;
}

namespace Prestige {

// One tank: its price in gun parts and the production factor once it is built.
struct TankPrestige {
    int GunsPartCost = 0;
    double Xfactor = 1;
};

// The stars prestige: gun parts buy the next tank of the list (TotalStars counts them); the
// last tank built sets the production factor. The run is reset as by the gold prestige.
class StarsPrestige : public engine::SingletonBehaviour<StarsPrestige> {
public:
    static constexpr double kButtonLock = 2;

    std::vector<TankPrestige> tankPrestigesList;  // entry n describes tank n + 1
    bool canClickPrestigeButtonFlag = true;
    Cleanup cleanup;  // the board still to clear after a tank
    engine::Node* panel = nullptr;  // the prestige panel the stars view sits in
    engine::Node* starsCountText = nullptr;
    engine::Node* currentBoostText = nullptr;
    engine::Node* nextBoostText = nullptr;
    engine::Node* completelyRestartButtonImage = nullptr;
    std::string activeRestartBtnSprite = "button_green";
    std::string unactiveRestartBtnSprite = "button_gray";
    engine::Node* completelyRestartPriceText = nullptr;
    engine::Node* useXGunsPartsToBuildATank = nullptr;

    // Refused (and nothing changes) while locked, when every tank is built, or when the gun
    // parts do not pay for the next tank.
    void Awake() override;
    void OnClick_CompletelyRestartGame();
    double GetXFactor() const;
    double GetGunsPartsCost() const;  // price of the tank last built; 0 before the first
    int GetTanksListCount() const { return static_cast<int>(tankPrestigesList.size()); }
    // The next tank, or nullptr when every tank is built.
    const TankPrestige* NextTank() const;
    bool CanBuildNextTank() const;
    void RefreshPanel();

private:
    int Built() const;
};

}  // namespace Prestige
