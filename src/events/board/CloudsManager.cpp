/*
 * Keeps a small sky of drifting clouds: a repeating timer adds nodes under the layer, and Update
 * moves them and takes them away. Both work on one list that pairs each node with its exact
 * position, so a node is destroyed and its entry erased in the same step.
 */
#include "events/board/CloudsManager.hpp"

#include <cmath>

#include "engine/Node.hpp"
#include "engine/Random.hpp"
#include "engine/Scene.hpp"

void CloudsManager::Start() {
    InvokeRepeating(RepeatRate, RepeatRate, [this] {
        if (!GetScene().reducedMotion) Spawn();
    });
}

void CloudsManager::Spawn() {
    if (!layer || SpawnPositions.empty() || CloudCount() >= kMostClouds) return;
    engine::Random& random = GetScene().CosmeticRandom();  // how clouds look is no game rule
    const float width = GetScene().Root().sizeDelta.x;
    engine::Node& node = layer->AddChild("Cloud");
    node.sizeDelta = kCloudSize * random.Range(0.8f, 1.3f);
    const std::size_t row = static_cast<std::size_t>(random.Range(0, static_cast<int>(SpawnPositions.size())));
    const float x = width / 2 + node.sizeDelta.x / 2;
    // The cloud starts just outside the right edge, mirroring Update's exit test: on a screen 1000
    // wide, a cloud 240 wide starts at 620 and goes below -620.
    node.anchoredPosition = {x, SpawnPositions[std::min(row, SpawnPositions.size() - 1)]};
    node.AddImage("cloud").raycastTarget = false;
    _clouds.push_back({&node, x});
}

void CloudsManager::Update() {
    engine::Scene& scene = GetScene();
    const float width = scene.Root().sizeDelta.x;
    const float step = kSpeed * static_cast<float>(GetTime().deltaTime);
    for (auto it = _clouds.begin(); it != _clouds.end();) {
        it->x -= step;
        const bool gone = it->x < -(width / 2 + it->node->sizeDelta.x / 2) || scene.reducedMotion;
        if (gone) {
            scene.Destroy(*it->node);
            it = _clouds.erase(it);
            continue;
        }
        // Only the node is rounded: 100.4 shows as 99. Rounding the stored x would swallow a
        // frame's step of about 0.2.
        it->node->anchoredPosition.x = std::round(it->x / kStepUnits) * kStepUnits;
        ++it;
    }
}
