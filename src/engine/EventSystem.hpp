#pragma once
// PLACEHOLDER: the full event system replaces this file; the scene relies only on these members.

#include "engine/Node.hpp"

namespace engine {

class Scene;

class EventSystem {
public:
    explicit EventSystem(Scene& scene) : _scene(scene) {}
    void Process() {}
    void ForgetNode(NodeId /*node*/) {}

private:
    [[maybe_unused]] Scene& _scene;
};

}  // namespace engine
