#pragma once

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "events/GameEvent.hpp"

class Cell;

namespace GameEvents {

class GameEventObject;

// Drops the weapons box: the first one (free) some time after the fourth minion of a first run,
// later ones (for a video) every `Frequency` seconds of game time after the last one went. A due
// box waits, trying every 2 s, for a free cell, at most one equal pair on the board, no other
// weapons box there and an available video.
class WeaponsBoxSpawner : public engine::SingletonBehaviour<WeaponsBoxSpawner> {
public:
    static constexpr double kInitDelay = 3;
    static constexpr double kAttemptPeriod = 2;

    float FirstDropTime = 30;
    float Frequency = 60;
    GameEvent freeWeaponsBoxPrefab, videoWeaponsBoxPrefab;
    float timer = 0;
    bool timerStarted = false;
    bool boxDroppedBefore = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartTimer();
    void FirstDrop();
    // One drop attempt; the box when one dropped.
    GameEventObject* TryDrop();
    // Which box a drop makes: the one due now (free while the first box was never used, else a
    // video box that may turn golden), or, for the developer tools, one kind in particular.
    enum class Pick { Due, Free, Video, Golden };
    // Drops a box into a free cell, whatever the other conditions; nullptr without a free cell.
    GameEventObject* Drop(Pick pick = Pick::Due);
    bool CanDrop() const;
    bool Attempting() const { return static_cast<bool>(_attempts); }
    int attempts = 0;  // attempts since the box came due

private:
    void StopAttempts();
    engine::CallHandle _attempts;
};

}  // namespace GameEvents
