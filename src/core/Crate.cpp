/*
 * Turns a tapped box into a minion: it settles the level, removes the box, asks for the delayed
 * spawn and then announces the opening.
 */
#include "core/Crate.hpp"

#include "core/BoardEvents.hpp"
#include "core/Cell.hpp"
#include "core/CratesManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"

int Crate::OpeningLevel() {
    if (levelRequested) return MinionIndex;
    int level = hooks::BetterBoxesLevel(GetScene());
    // The tutorial test comes first, so the extra-tier chance is not drawn until the tutorial is
    // finished.
    if (hooks::TutorialCurrentStep(GetScene()) == TutorialStep::Finished && hooks::CanSpawnExtraTierBox(GetScene()))
        ++level;
    return level;
}

void Crate::OnClick_Unbox() {
    engine::Scene& scene = GetScene();
    Cell* cell = GetNode()->GetComponentInParent<Cell>();
    // Asked once and kept, since a second call could draw a different level.
    int level = OpeningLevel();
    // The box leaves first, so that its own cell counts as really empty for the minion.
    scene.Destroy(*GetNode());
    // A box outside a cell is still destroyed, but brings no minion, sound or event.
    if (!cell) return;
    if (auto* minions = Get<MinionsManager>())
        minions->SpawnMinionExecute(*cell, level, static_cast<float>(CratesManager::kOpenDelay));
    if (auto* crates = Get<CratesManager>()) crates->PlayOpenEffect(*cell->GetNode(), 0, 25);
    hooks::PlaySound(scene, Sounds::BoxOpen);
    BoardEvents::Of(scene).Run(scene, BoardEvent::BoxOpened);
}
