#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {
struct Services;
}

namespace engine {

class Scene;

// The application: the services that outlive scenes, the current scene, the scene factory and
// process-lifetime data. A scene load requested during a frame happens after that frame.
class Game {
public:
    using SceneFactory = std::function<std::unique_ptr<Scene>(Game&, int index)>;

    Game(platform::Services& services, std::vector<std::string> sceneNames, SceneFactory factory,
         std::uint64_t seed);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Start(int index = 0);
    void Tick(double realSeconds);
    void LoadScene(int index);
    void LoadScene(std::string_view name);
    // Loads scene `index` after this frame and runs `betweenScenes` once the current scene is
    // gone (its close-out has written what it writes) and before the next one is built: what
    // replaces the saved game under a running scene goes there, so the scene cannot write over it.
    void LoadScene(int index, std::function<void()> betweenScenes);
    void Pause(bool paused);
    void Quit();
    // The game asks to end (the quit panel's button, after it has saved): the host quits as it
    // would on the window's close, after the frame.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    Scene* CurrentScene() const { return _scene.get(); }
    platform::Services& Services() const { return _services; }
    std::uint64_t Seed() const { return _seed; }
    bool IsPaused() const { return _paused; }
    double RealtimeSinceStartup() const { return _realtime; }

    // Display requests of the game that the host honours.
    int targetFrameRate = -1;
    bool keepScreenAwake = false;

    // The canvas of the current scene and of every scene built later (the services' canvas
    // size): a host whose screen is not 9:16 widens or heightens it to fill the screen.
    void SetCanvasSize(float width, float height);

    // Data that lives as long as the process, created on first use.
    template <typename T>
    T& Process() {
        auto& slot = _process[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    void Replace(int index);

    platform::Services& _services;
    std::vector<std::string> _sceneNames;
    SceneFactory _factory;
    std::uint64_t _seed;
    std::uint64_t _loads = 0;
    std::unique_ptr<Scene> _scene;
    std::optional<int> _pending;
    std::function<void()> _betweenScenes;
    double _realtime = 0;
    bool _paused = false;
    bool _quitRequested = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _process;
};

}  // namespace engine
