#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace scenes {

// The tutorial's messages ("Canvas/Tutorial/Welcome" with its NextButton, "SecondBoxHint",
// "MergeHint"), the pointing finger ("Canvas/Tutorial/MergeFinger"), the explanation panel
// ("Canvas/TutorialAnimationPanel" with Minion1..Minion5, Flash1, Flash2, Text and NextButton)
// and the tutorial itself, wired to the top bar.
void BuildTutorial(engine::Scene& scene, engine::Node& managers);

}  // namespace scenes
