#pragma once

#include "engine/Component.hpp"

namespace engine {
class Scene;
}

namespace scenes {

// The first scene shows the splash for a second, then loads the game scene.
class FirstSceneLoader : public engine::Component {
public:
    static constexpr double kSplashSeconds = 1.0;
    void Start() override;
};

void BuildFirstScene(engine::Scene& scene);

}  // namespace scenes
