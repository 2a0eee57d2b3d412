#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace scenes {

// The top bar with the coin and gem totals ("Canvas/TopBar/CoinsText", "Canvas/TopBar/GemsText").
engine::Node& BuildTopBar(engine::Scene& scene);

}  // namespace scenes
