/*
 * Keeps one scene running at a time and swaps it for the next. Load requests only leave an index
 * in _pending; Tick finishes the current frame and then calls Replace, so a scene is never deleted
 * inside its own Tick. Real time outlives the scenes: Replace hands the clock to the new scene and
 * Tick reads it back.
 */
#include "engine/Game.hpp"

#include <utility>

#include "engine/Scene.hpp"
#include "engine/Services.hpp"

namespace engine {

Game::Game(platform::Services& services, std::vector<std::string> sceneNames,
           SceneFactory factory, std::uint64_t seed)
    : _services(services),
      _sceneNames(std::move(sceneNames)),
      _factory(std::move(factory)),
      _seed(seed) {}

// Members die in reverse order, so _process would go before _scene; the explicit reset lets
// OnDestroy still use process-lifetime data.
Game::~Game() { _scene.reset(); }

void Game::Start(int index) { Replace(index); }

void Game::Replace(int index) {
    _scene.reset();  // the old scene's OnDestroy runs before the new scene is built
    if (_betweenScenes) std::exchange(_betweenScenes, nullptr)();
    // Each load gets its own seed derived from the game's, so a seed replays a whole session.
    std::uint64_t sceneSeed = _seed * 0x9E3779B97F4A7C15ull + (++_loads);
    // With a game seed of 0 the first load gets seed 1 and the second 2, so reloading the same
    // index still changes the seed.
    _scene = _factory(*this, index);
    if (_scene) {
        // Clock and seed go in before Begin, because Begin runs the Awakes.
        _scene->GetTime().SetRealtimeSinceStartup(_realtime);
        _scene->GetRandom().Seed(sceneSeed);
        _scene->Begin();
    }
}

void Game::Tick(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    if (_scene) {
        _scene->Tick(realSeconds);
        _realtime = _scene->GetTime().realtimeSinceStartup;  // the scene counts it exactly
    } else {
        _realtime += realSeconds;
    }
    if (_pending) {
        int index = *_pending;
        // Cleared before Replace, so a load requested by the new scene's Awake survives until the
        // next Tick.
        _pending.reset();
        Replace(index);
    }
}

void Game::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(_sceneNames.size())) {
        if (_scene) _scene->GetLog().Error("Scene index " + std::to_string(index) + " does not exist.");
        return;
    }
    _pending = index;
}

void Game::LoadScene(int index, std::function<void()> betweenScenes) {
    LoadScene(index);
    if (_pending) _betweenScenes = std::move(betweenScenes);
}

void Game::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < _sceneNames.size(); ++i) {
        if (_sceneNames[i] == name) {
            _pending = static_cast<int>(i);
            return;
        }
    }
    if (_scene) _scene->GetLog().Error("Scene \"" + std::string(name) + "\" does not exist.");
}

void Game::SetCanvasSize(float width, float height) {
    _services.canvasWidth = width;  // read by every scene as it is built
    _services.canvasHeight = height;
    if (_scene) _scene->Root().sizeDelta = {width, height};
}

void Game::Pause(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (_scene) _scene->SendApplicationPause(paused);
}

void Game::Quit() {
    if (_scene) _scene->SendApplicationQuit();
}

}  // namespace engine
