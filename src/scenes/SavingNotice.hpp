#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace scenes {

// The text at the foot of the main screen ("Canvas/SavingOffNotice") when the preference store
// cannot be written (a data folder the game may not write): the game plays on what it read, and
// the player learns that progress is not kept. Touches pass through it. Nothing is built, and
// nullptr returned, while saving works.
engine::Node* BuildSavingOffNotice(engine::Scene& scene);

}  // namespace scenes
