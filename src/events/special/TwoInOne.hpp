#pragma once

#include <functional>
#include <string>

#include "engine/Handles.hpp"
#include "engine/Routine.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "events/GameEvent.hpp"

namespace engine {
class Node;
}
namespace Tickets {
class Tickets;
}

namespace GameEvents {

// The two-in-one box: 90 s of game time after it starts, it drops into a free cell while the
// player holds no tickets and a video is available. It has no lifetime; a tap asks for its video.
class TwoInOneBoxSpawner : public engine::SingletonBehaviour<TwoInOneBoxSpawner> {
public:
    static constexpr double kInitDelay = 3;
    static constexpr float kWaitSeconds = 90;
    static constexpr double kDropDelay = 0.5;

    GameEvent weaponBoxPrefab;
    engine::Node* debugLabel = nullptr;
    Tickets::Tickets* tickets = nullptr;
    bool featureEnable = true;
    bool activated = false;
    float timer = 0;
    bool allowedDropBox = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void StartTimer();
    // Drops the box into a free cell now; false without one.
    bool DropNow();

private:
    int TicketsHeld() const;
    bool _dropping = false;
};

// The two-in-one box's reward: 2 tickets, added 1 s after its reward panel closes; then the box's
// countdown starts again once a cell is free. The tickets are owed from the moment the video pays.
class TwoInOneManager : public engine::SingletonBehaviour<TwoInOneManager> {
public:
    static constexpr const char* kOwedKey = "TwoInOneTicketsOwed";
    static constexpr int kTickets = 2;
    static constexpr double kWait = 1;

    Tickets::Tickets* tickets = nullptr;
    std::string rewardSprite = "icon_ticket";
    std::function<void()> onVideoEffectClose;

    void Awake() override;
    void Start() override;
    void OnVideoWatched();
    int Owed() const;

private:
    engine::Routine Close();
    void SetOwed(int tickets);
    engine::RoutineHandle _closing;
};

}  // namespace GameEvents
