#pragma once
// PLACEHOLDER: the full tween runner replaces this file; the scene relies only on these members.

#include "engine/Handles.hpp"
#include "engine/Node.hpp"

namespace engine {

class Scene;

class TweenRunner {
public:
    explicit TweenRunner(Scene& scene) : _scene(scene) {}
    void Step(double /*gameDelta*/, double /*realDelta*/) {}
    void KillTarget(NodeId /*target*/) {}
    void KillOwner(OwnerId /*owner*/) {}

private:
    [[maybe_unused]] Scene& _scene;
};

}  // namespace engine
