#pragma once

#include <array>
#include <vector>

#include "core/TutorialStep.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handles.hpp"
#include "engine/Routine.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Minion;

// The explanation panel that closes the tutorial: two stages of merging acted out by five
// minion pictures, then a text and a Next button.
class TutorialAnimationPanel : public engine::SingletonBehaviour<TutorialAnimationPanel> {
public:
    static constexpr double kOpenDelay = 1.0;
    static constexpr double kCloseDelay = 0.5;
    static constexpr double kFlashSeconds = 0.4;

    engine::Node* panel = nullptr;  // the panel, with the animator that plays "Open" and "Close"
    std::array<engine::Node*, 5> minions{};  // Minion1..Minion5
    std::array<engine::Node*, 2> flashes{};  // the two merge flashes
    engine::Node* text = nullptr;
    engine::Node* nextButton = nullptr;
    bool running = false;

    void DisplayPanelExecute();
    void OnClick_Next();

private:
    engine::Routine DisplayPanel();
    void Show(engine::Node* node, bool on);
    void Flash(engine::Node* flash);
    void Trigger(engine::Node* node, const char* name);
    engine::RoutineHandle _routine{};
    bool _closing = false;
};

// The first-time player's tutorial: the welcome message, two level-0 minions, the finger that
// shows how to merge them, the explanation panel; then the main screen opens up. Each of the first
// steps waits 10 s for the player and then acts by itself. The step is stored under
// "TutorialStep" at every change, so a restart resumes it.
class TutorialManager : public engine::SingletonBehaviour<TutorialManager> {
public:
    static constexpr const char* kKey = "TutorialStep";
    static constexpr double kResumeDelay = 2.0;
    static constexpr double kWaitSeconds = 10.0;
    static constexpr double kTopBarDelay = 2.0;
    static constexpr double kMergeCheckDelay = 2.0;
    static constexpr double kFingerFirst = 0.5;
    static constexpr double kFingerPeriod = 1.5;
    static constexpr double kFingerMove = 1.0;
    static constexpr float kFingerOffsetX = 100.f;
    static constexpr float kFingerOffsetY = -100.f;
    static constexpr double kAutoMoveSeconds = 1.2;
    static constexpr double kAutoMergeDelay = 1.0;
    static constexpr double kRedragDelay = 1.0;
    static constexpr double kSimpleGridDelay = 0.5;

    TutorialStep currentStep = TutorialStep::Welcome;
    std::vector<engine::Node*> stepsGO;  // 0 welcome, 2 second-box hint, 3 identical minions merge
    engine::Node* TopUI = nullptr;
    engine::Node* MergeFinger = nullptr;
    engine::Node* coinsTotal = nullptr;
    engine::Node* collectionButton = nullptr;  // absent until the collection exists
    // Catches taps everywhere but on the board while the tutorial runs: its four strips.
    engine::Node* inputShield = nullptr;
    engine::Node* board = nullptr;

    float _timer = 0;
    bool _isTutorialActive = false;
    bool _minionsWithTimerMerged = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartTutorial();
    void OnClick_Next();
    void OnSecondCrateUnlock();
    void OnMinionsMerged();
    void AnimationWasWatched();
    void HideFourthStep();
    // Nothing but the board and the tutorial's own boxes answers a tap while this is on.
    void ShieldInput(bool on);

    bool FingerHintRunning() const { return static_cast<bool>(_fingerHint); }
    // Minions the automatic merge is moving (marked until it is done).
    const std::vector<engine::NodeId>& MovedByTutorial() const { return _movedByTutorial; }

private:
    void LayoutShield();
    engine::Rect BoardHole(const engine::Rect& screen) const;
    void SetStep(TutorialStep step);
    void ShowStep(int index, bool on);
    void StartDropTimer();
    void ShowTopAfterDelay();
    void ShowFinishedScreen(double simpleGridDelay);
    void StartFingerHint();
    void StopFingerHint();
    void MoveFinger();
    void AutoMerge();
    void OpenBoxIn(int cellIndex);
    std::vector<Minion*> MinionsOnBoard() const;
    bool SomethingDragged() const;
    void Report(const char* stepName);

    engine::CallHandle _fingerHint{};
    std::vector<engine::NodeId> _movedByTutorial;
    bool _autoMergeStarted = false;
};
