#pragma once

#include "engine/Component.hpp"
#include "engine/Scene.hpp"

namespace engine {

// A component of which a scene holds one instance, reachable through scene.Get<T>(). Creating a
// second one in the same scene raises SingletonError ("An instance of this singleton already
// exists.") and leaves the first in place.
template <typename T>
class SingletonBehaviour : public Component, public SingletonTag {
public:
    using SingletonType = T;

    static T* Instance(const Scene& scene) { return scene.Get<T>(); }
};

}  // namespace engine
