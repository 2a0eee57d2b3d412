#pragma once

#include <optional>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "events/GameEvent.hpp"

class Cell;
namespace engine {
class Node;
}
namespace Tickets {
class MagnetMerge;
}

namespace GameEvents {

// Every minute or two offers a bonus box for a rewarded video: in the classic game it drops into
// a free cell; in the simple version it becomes the next round-booster offer, following an
// opening sequence stored in "RoundBoosterNumber". The countdown counts real time.
class BoxesSpawner : public engine::SingletonBehaviour<BoxesSpawner> {
public:
    static constexpr const char* kSequenceKey = "RoundBoosterNumber";
    static constexpr double kInitDelay = 3;
    static constexpr double kSimpleTemplatesDelay = 6;
    static constexpr double kNoCandidateRetry = 2;
    static constexpr float kRoundBoosterVideoWait = 10;
    static constexpr int kSequenceDone = 3;

    float SpawnBoxMinSec = 60;
    float SpawnBoxMaxSec = 90;
    float SimpleVersionRoundBoostersFrequency = 40;
    int SimpleVersionRoundBoostersDuration = 45;
    bool SpeedRoundBoosterEnable = true;
    bool CoinsRoundBoosterEnable = true;
    bool MagnetRoundBoosterEnable = true;
    GameEvent magnetBox, coinsBox, speedBoostBox;
    std::vector<GameEvent> boxPrefabs;  // kinds allowed to spawn
    Tickets::MagnetMerge* magnetMerge = nullptr;
    std::vector<GameEvent> availableBoxesList;
    bool activated = false;
    float timer = 0;
    bool allowDropBox = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddBox(EventType type);
    void RemoveBox(EventType type);
    bool Contains(EventType type) const;
    void StartTimer();
    void OnUpgradesPrestige();
    std::optional<GameEvent> GetRoundBoosterFromSequence();
    // Drops a box of this template into a random free cell; the box, or nullptr when no cell
    // qualifies.
    engine::Node* DropOnBoard(const GameEvent& box);
    static void SetBoxPosition(engine::Scene& scene, engine::Node& box);
    const GameEvent* TemplateOf(EventType type) const;

private:
    void Init();
    void AddSimpleVersionTemplates();
    void TrySpawn();
    bool MagnetRunning() const;
    bool X10CoinsRunning() const;
    int SequenceStep() const;
    void Advance(int step);
    bool _retryPending = false;
};

}  // namespace GameEvents
