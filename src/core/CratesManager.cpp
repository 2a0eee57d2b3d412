/*
 * Drops boxes into cells and fills free cells with minions for a reward. SpawnCrate and
 * SpawnCrateInCell both lead through DropRequestedBox to DropBox, which builds the node, its
 * buttons and its fall; a routine may then add a second box. Filling skips boxes and spawns
 * minions directly, one after another. Delayed steps look at the board again after waiting, since
 * it can change in between.
 */
#include "core/CratesManager.hpp"

#include <algorithm>
#include <string>

#include "core/Cell.hpp"
#include "core/Crate.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/MinionsManager.hpp"
#include "core/RemoveBoxAndMakeCellEmptyOnClick.hpp"
#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

void CratesManager::Start() {
    if (platform::Prefs* prefs = GetScene().Services().prefs) prefs->SetInt("FirstStart", 1);
}

Cell* CratesManager::ChooseCell() {
    auto* map = Get<Map>();
    if (!map) return nullptr;
    switch (hooks::TutorialCurrentStep(GetScene())) {
        // These two tutorial steps use fixed cells instead of a random one.
        case TutorialStep::TapToOpenCrates: return map->CellAt(1);
        case TutorialStep::LetsDoItAgain: return map->CellAt(2);
        default: return map->GetRndFreeCellTransform();
    }
}

void CratesManager::PlayOpenEffect(engine::Node& parent, float x, float y) {
    engine::Node& effect = parent.AddChild("OpenEffect");
    effect.anchoredPosition = {x, y};
    effect.sizeDelta = {180, 180};
    effect.AddImage(openEffectSprite).raycastTarget = false;
    // The id is kept instead of a reference because the effect may be gone before the delay ends,
    // for instance along with its parent; the lookup then finds nothing to destroy.
    engine::NodeId id = effect.Id();
    Invoke(kEffectSeconds, [this, id] {
        if (engine::Node* n = GetScene().FindNode(id)) GetScene().Destroy(*n);
    });
}

Crate* CratesManager::DropBox(Cell& cell, int level, bool fromShop, float landingHeight) {
    engine::Scene& scene = GetScene();
    engine::Node& cellNode = *cell.GetNode();

    engine::Node& shadow = cellNode.AddChild("Shadow");
    shadow.anchoredPosition = {1.6f, -16.5f};
    shadow.sizeDelta = {120, 40};
    shadow.localScale = {1, 1};
    shadow.AddImage(shadowSprite).raycastTarget = false;
    engine::NodeId shadowId = shadow.Id();
    Invoke(kShadowSeconds, [this, shadowId] {
        if (engine::Node* n = GetScene().FindNode(shadowId)) GetScene().Destroy(*n);
    });

    engine::Node& box = cellNode.AddChild("Crate");
    box.sizeDelta = {400, 400};
    box.AddImage(fromShop ? shopCrateSprite : crateSprite);
    auto& crate = scene.Add<Crate>(&box);
    crate.MinionIndex = level;
    crate.fromShop = fromShop;
    // The button and the crate sit on the same node, so the captured reference serves as long as
    // the button does.
    box.AddButton().AddListener([&crate] { crate.OnClick_Unbox(); });

    engine::Node& close = box.AddChild("CloseButton");
    close.anchoredPosition = {150, 150};
    close.sizeDelta = {110, 110};
    close.AddImage("icon_close");
    auto& remove = scene.Add<RemoveBoxAndMakeCellEmptyOnClick>(&box);
    close.AddButton().AddListener([&remove] { remove.OnClick(); });

    // The cell counts as taken from the start of the fall, so SpawnCrateInCell refuses another box
    // here while this one is still moving.
    cell.IsEmpty = false;
    box.anchoredPosition = {0, kFallHeight};
    float scale = MapSettings::GetCrateScale(0);
    box.localScale = {scale, scale};
    cell.PutInDrawingPlace(box);
    // The box starts at 60 and covers the distance in half a second: 60 units down to 0 for a
    // requested box, 40 units down to 20 for a second box.
    scene.Tweens().AnchoredMoveY(box, landingHeight, kFallSeconds).SetOwner(crate);
    return &crate;
}

void CratesManager::SpawnCrate(int minionIndex, bool boughtFromShop) {
    auto* map = Get<Map>();
    if (!map || !map->IsFreeCellAvailable()) return;
    GetScene().GetLog().Info("spawn crate");
    Cell* cell = ChooseCell();
    if (!cell) return;
    DropRequestedBox(*cell, minionIndex, boughtFromShop);
}

void CratesManager::SpawnCrateInCell(Cell& cell, int minionIndex, bool boughtFromShop) {
    if (!cell.IsEmpty || !cell.IsReallyEmpty()) return;
    GetScene().GetLog().Info("spawn crate");
    DropRequestedBox(cell, minionIndex, boughtFromShop);
}

void CratesManager::DropRequestedBox(Cell& cell, int minionIndex, bool boughtFromShop) {
    // A level out of range still yields a box: -3 becomes 0, and one past the end becomes the last
    // level, with the error logged.
    int level = std::clamp(minionIndex, 0, MinionsManager::kLevelCount - 1);
    if (level != minionIndex)
        GetScene().GetLog().Error("SpawnCrate: there is no level " + std::to_string(minionIndex) +
                                  "; the box holds level " + std::to_string(level));
    Crate* crate = DropBox(cell, level, boughtFromShop, 0.f);
    // Set here and not in DropBox, because second boxes also come from DropBox and must stay
    // plain, taking their level when opened.
    crate->levelRequested = true;
    hooks::PlaySound(GetScene(), Sounds::DropBox);
    // The second box goes straight to DropBox, so it never starts this routine itself and no chain
    // of boxes arises.
    StartRoutine(SpawnSecondBoxIfAvailable(hooks::BetterBoxesLevel(GetScene())));
}

engine::Routine CratesManager::SpawnSecondBoxIfAvailable(int level) {
    GetScene().GetLog().Info("SpawnSecondBoxIfAvailable");
    co_await engine::WaitForSeconds(kSecondBoxDelay);
    auto* map = Get<Map>();
    // The first box or another drop may have used the last free cell, so the board is checked
    // after the wait.
    if (!map || !map->IsFreeCellAvailable()) co_return;
    if (hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) co_return;
    // The chance is asked last, when a free cell and a finished tutorial are already certain.
    if (!hooks::CanSpawnDoubleBox(GetScene())) co_return;
    if (Cell* cell = map->GetRndFreeCellTransform()) DropBox(*cell, level, false, kSecondBoxHeight);
}

void CratesManager::FillEmptyCells() {
    if (hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) return;
    StartRoutine(FillRoutine());
}

engine::Routine CratesManager::FillRoutine() {
    co_await engine::WaitForSeconds(kFillStartDelay);
    auto* map = Get<Map>();
    auto* minions = Get<MinionsManager>();
    if (!map || !minions) co_return;
    for (std::size_t i = 0; i < map->Cells.size(); ++i) {
        // The flag is read when the loop reaches the cell, so cells taken during earlier waits are
        // skipped, at no cost in time.
        if (!map->Cells[i]->IsEmpty) continue;
        Cell* target = map->GetRndFreeCellTransform();
        if (!target) continue;
        // The better-boxes level is read for each minion, so an upgrade bought during the filling
        // counts for the rest.
        minions->SpawnMinionExecute(*target, hooks::BetterBoxesLevel(GetScene()), static_cast<float>(kOpenDelay));
        // The pause follows only an actual spawn: with the 1 s start delay, the spawns are
        // requested at about 1.0, 1.3 and 1.6 s.
        co_await engine::WaitForSeconds(kFillStep);
    }
}
