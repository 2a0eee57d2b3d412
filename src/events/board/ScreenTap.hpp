#pragma once

#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The tap effect: a burst where a finger or the mouse goes down, shown for 0.15 s. Ten copies
// are made when the scene starts and used in turn; a copy is made only when all ten show.
class ScreenTap : public engine::SingletonBehaviour<ScreenTap> {
public:
    static constexpr int kPoolSize = 10;
    static constexpr double kShowSeconds = 0.15;

    engine::Node* canvasTransform = nullptr;  // where the copies live (drawn over the screen)
    std::vector<engine::Node*> objects;

    void Start() override;
    void Update() override;

    int ShowingCount() const;

private:
    engine::Node& MakeCopy();
};
