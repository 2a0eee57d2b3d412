#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Random.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Time.hpp"
#include "engine/TweenRunner.hpp"

namespace platform {
struct Services;
}

namespace engine {

class Game;

// Raised when a second instance of a single-instance component is created in one scene.
class SingletonError : public std::logic_error {
public:
    SingletonError() : std::logic_error("An instance of this singleton already exists.") {}
};

// Marks components that the scene keeps as its single instance of their type.
struct SingletonTag {};

// One loaded scene: its node tree, components, clocks, scheduler, tweens, input and chance.
// The frame, in order: clocks; Start of new components; layout; input; Update of every enabled
// component in creation order; due delayed calls and routines; tweens; layout; destruction of
// what was destroyed during the frame.
class Scene {
public:
    Scene(std::string name, int buildIndex, platform::Services& services, std::uint64_t seed,
          Game* game = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    platform::Services& Services() const { return _services; }
    Game* GetGame() const { return _game; }
    Log& GetLog() { return *_log; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    Random& CosmeticRandom() { return _cosmeticRandom; }  // shakes and effects; never game rules
    // The player asked for reduced motion: shakes keep still and decorative tweens (a spinning
    // glow) hold where they are, from the next frame on, until it is switched off.
    bool reducedMotion = false;
    // The seed the scene was made with, for a feature that keeps a seeded stream of its own.
    std::uint64_t Seed() const { return _seed; }
    Scheduler& GetScheduler() { return _scheduler; }
    TweenRunner& Tweens() { return _tweens; }
    EventSystem& Events() { return _events; }
    Node& Root() { return *_root; }

    // Components, in creation order. A component on a node dies with the node.
    template <typename T, typename... Args>
    T& Add(Node* node, Args&&... args);
    template <typename T, typename... Args>
    T& Add(Args&&... args) { return Add<T>(static_cast<Node*>(nullptr), std::forward<Args>(args)...); }
    template <typename T>
    T* Get() const;
    template <typename T>
    void RegisterInstance(T* instance);  // for components that set their instance themselves
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // The scene's seams between the core and its features (listener lists, production factors):
    // made on first use, one of each type, gone with the scene.
    template <typename T>
    T& Seam();

    void Destroy(Component& component);
    void Destroy(Node& node);

    // Nodes by path from the root ("Canvas/TopBar/Coins"), or by id; nullptr when gone.
    Node* Find(std::string_view path) const;
    Node* FindNode(NodeId id) const;

    // Lifecycle driven by the host or the game.
    void Begin();  // Awake of every component created so far (the first Tick does it too)
    void Tick(double realSeconds);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    void LoadScene(int index);  // asks the game to replace this scene at the end of the frame
    void LoadScene(std::string_view name);

    // Called by nodes.
    NodeId RegisterNode(Node& node);
    void UnregisterNode(NodeId id);
    void NodeDeactivated(Node& node);
    std::string OwnerName(OwnerId owner) const;
    // Whether the component with this id is still in the scene and not being destroyed.
    bool Alive(OwnerId owner) const;

private:
    void Attach(std::unique_ptr<Component> component, Node* node, const std::type_index* single);
    void StartNewComponents();
    void FlushDestroyed();
    void DestroyNow(Component& component);

    std::string _name;
    int _buildIndex;
    platform::Services& _services;
    Game* _game;
    Log _ownLog;
    Log* _log;
    Time _time;
    std::uint64_t _seed;
    Random _random;
    Random _cosmeticRandom;
    Scheduler _scheduler;
    std::uint64_t _nextId = 1;
    std::unordered_map<NodeId, Node*> _nodes;
    // Before the components: one leaving its seam while the scene is torn down still finds it.
    std::unordered_map<std::type_index, std::shared_ptr<void>> _seams;
    std::vector<std::unique_ptr<Component>> _components;
    std::unordered_map<std::type_index, Component*> _singletons;
    std::unordered_map<OwnerId, Component*> _byId;
    std::vector<Component*> _destroyedComponents;
    std::vector<NodeId> _destroyedNodes;
    bool _begun = false;
    bool _tearingDown = false;
    // Declared last: they refer to the members above.
    std::unique_ptr<Node> _root;
    TweenRunner _tweens;
    EventSystem _events;
};

template <typename T, typename... Args>
T& Scene::Add(Node* node, Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Scene::Add makes components");
    std::type_index single = typeid(void);
    if constexpr (std::is_base_of_v<SingletonTag, T>) {
        single = typeid(typename T::SingletonType);
        if (_singletons.count(single)) {
            GetLog().Error("An instance of this singleton already exists.");
            throw SingletonError();
        }
    }
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), node, std::is_base_of_v<SingletonTag, T> ? &single : nullptr);
    return ref;
}

template <typename T>
T* Scene::Get() const {
    auto it = _singletons.find(typeid(T));
    return it == _singletons.end() ? nullptr : static_cast<T*>(it->second);
}

template <typename T>
T& Scene::Seam() {
    std::shared_ptr<void>& slot = _seams[typeid(T)];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

template <typename T>
void Scene::RegisterInstance(T* instance) {
    std::type_index key = typeid(T);
    if (instance == nullptr) {
        _singletons.erase(key);
        return;
    }
    _singletons[key] = instance;
}

template <typename T>
T* Component::Get() const {
    return _scene ? _scene->Get<T>() : nullptr;
}

}  // namespace engine
