#pragma once

#include <vector>

#include "rules/MinionLevels.hpp"
#include "engine/Handles.hpp"
#include "engine/Node.hpp"
#include "events/StoredTimer.hpp"
#include "events/TicketPrice.hpp"

class Minion;

namespace Upgrades {
class BetterBoxes;
}

namespace Tickets {

class ExtendBonusForVideo;

// The magnet: every 1.5 s two minions of one level are pulled together and merged, for as long
// as its timer runs. The timer runs at real-time speed whatever the game speed, and what is left
// of it is stored in "MagnetTimer" when the app leaves and restarted with the next scene.
class MagnetMerge : public StoredTimer<MagnetMerge>, public TicketPrice {
public:
    static constexpr const char* kTimerKey = "MagnetTimer";
    static constexpr float kBoxSeconds = 180;     // a magnet bonus box on a stopped magnet
    static constexpr float kExtendSeconds = 600;  // the extend video
    static constexpr double kFirstAttempt = 3;
    static constexpr double kAttemptPeriod = 1.5;
    static constexpr double kAttemptPeriodAfterPrestige = 1;
    static constexpr double kPullSeconds = 0.85;
    static constexpr int kTopLevel = kLastMinionIndex;

    float duration = 300;
    engine::Node* timerText = nullptr;
    engine::Node* eventTimer = nullptr;
    engine::Node* eventIcon = nullptr;  // the running magnet's icon, holding eventTimer
    ExtendBonusForVideo* extendBonusForVideo = nullptr;
    engine::Node* magnetTimerIndicator = nullptr;  // simple version only
    Upgrades::BetterBoxes* betterBoxes = nullptr;

    MagnetMerge() : TicketPrice(1) {}

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnClick_Activate();
    void StartEffect(float seconds);
    void ActivateFromVideoWatching();
    void ExtendBonus();
    void EndEffect();
    bool IsActivated() const { return isActivated; }
    void SetMagnetToPauseAfterPrestige();

    void TryToMerge();
    // The first pair of equal minions, locked for the pull; empty when none may merge now.
    std::vector<Minion*> FindPair();
    bool IsPulling() const { return _pair.size() == 2; }

private:
    void Pull(std::vector<Minion*> pair);
    void ReleasePair();
    Minion* PairMinion(std::size_t i) const;

    engine::CallHandle _attempts;
    std::vector<engine::NodeId> _pair;  // the minions being pulled, by node
    double _pullLeft = 0;
};

}  // namespace Tickets
