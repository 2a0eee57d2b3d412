/*
 * Lays out the splash and its title, then attaches the loader whose routine waits the splash out
 * before it asks for the game scene.
 */
#include "scenes/FirstScene.hpp"

#include "engine/Scene.hpp"
#include "scenes/SceneCatalog.hpp"

namespace scenes {

void FirstSceneLoader::Start() {
    // The scene is a parameter, not a capture: the closure dies with this statement, while the
    // coroutine resumes later from its own frame.
    StartRoutine([](engine::Scene& scene) -> engine::Routine {
        co_await engine::WaitForSeconds(kSplashSeconds);
        scene.LoadScene(kGameScene);
    }(GetScene()));
}

void BuildFirstScene(engine::Scene& scene) {
    engine::Node& splash = scene.Root().AddChild("Splash");
    splash.anchorMin = {0, 0};
    splash.anchorMax = {1, 1};
    splash.sizeDelta = {0, 0};
    splash.AddImage("splash_background").raycastTarget = false;
    engine::Node& title = splash.AddChild("Title");
    title.sizeDelta = {600, 120};
    title.AddText("Mergeworks").fontSize = 72;
    scene.Add<FirstSceneLoader>(&splash);
}

}  // namespace scenes
