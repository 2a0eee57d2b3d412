#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// The 16-cell board ("Canvas/Board/Cell0" .. "Cell15"), the drop slider ("Canvas/DropSlider")
// and the new-minion screen ("Canvas/NewMinionScreen"), with the components that run them: Map,
// MapSettings, CellNumberColor, MinionsManager, Clicker and CratesManager.
void BuildBoard(engine::Scene& scene);

}  // namespace scenes
