#pragma once

#include "engine/Component.hpp"
#include "engine/Handles.hpp"
#include "engine/Routine.hpp"

namespace GameEvents {

// A stream of minions dropped one by one into free cells: the reward of a weapons box (at the
// box-level upgrade's level of the moment) and of a golden box (at a fixed level). What is still
// to drop is stored under its key as it changes, granted but not yet started included, so a
// pause, a quit or a kill loses none of it: the next scene goes on with it. A board without a
// free cell makes it wait, never end.
class WeaponsDelivery : public engine::Component {
public:
    static constexpr const char* kUsedBeforeKey = "WeaponBoxUsedBefore";
    static constexpr double kStartWait = 1;
    static constexpr double kNoCellWait = 1;
    static constexpr float kPlaceDelay = 0.25f;
    static constexpr double kCountWait = 0.3;
    static constexpr double kNextWait = 0.1;
    // A resumed delivery waits for the saved board to be back in its cells first.
    static constexpr double kResumeDelay = 2;
    static constexpr int kBoxLevel = -1;  // each minion at the box-level upgrade's level

    const char* leftKey = nullptr;   // weapons granted and not yet dropped
    const char* levelKey = nullptr;  // the fixed level, for a delivery that has one
    int spawnedWeaponCounter = 0;    // dropped by the running delivery

    void Start() override;

    // A reward of `count` minions whose panel is showing: owed from now on.
    void Grant(int count, int level = kBoxLevel);
    // The panel closed: `count` of what was granted starts dropping (after 1 s).
    void Begin(int count);
    // Prestige: the running delivery ends at its next step; a granted one still comes.
    void Stop();
    // A second minion that came with one of this delivery's: one fewer to drop.
    bool CountExtraWeapon();

    bool Running() const { return _left > 0; }
    int LeftToDrop() const { return _left; }
    int Granted() const { return _granted; }
    int Level() const;  // the level the next minion drops at
    int FixedLevel() const { return _level; }

private:
    engine::Routine Run(double wait);
    void Store();
    void Launch(double wait);
    int _left = 0;
    int _granted = 0;
    int _level = kBoxLevel;
    engine::RoutineHandle _routine;
};

}  // namespace GameEvents
