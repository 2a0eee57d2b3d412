/*
 * Builds tanks from gun parts and turns the number built into a production factor. That number is
 * the GameManager's TotalStars; Built reads it, and the next tank, the factor and the prices all
 * derive from it, so raising it moves them together. Awake registers the factor with the
 * production; a tap checks, pays, counts the tank, resets the run and saves, in that order. The
 * labels wait for RefreshPanel, which the tap does not call.
 */
#include "progression/StarsPrestige.hpp"

#include "core/Clicker.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/ProductionFactors.hpp"
#include "engine/Scene.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/PrestigeEffect.hpp"
#include "progression/PrestigeRun.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace Prestige {

namespace {

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

std::string Factor(double x) { return "x" + Utilities::NiceCurrencyFormat(x, 2); }

}  // namespace

int StarsPrestige::Built() const {
    auto* gm = Get<GameManager>();
    return gm ? gm->TotalStars : 0;
}

const TankPrestige* StarsPrestige::NextTank() const {
    const int built = Built();
    if (built < 0 || built >= GetTanksListCount()) return nullptr;
    // The count doubles as the index: with 2 tanks built, entry 2 is the third tank.
    return &tankPrestigesList[static_cast<std::size_t>(built)];
}

bool StarsPrestige::CanBuildNextTank() const {
    auto* gm = Get<GameManager>();
    const TankPrestige* next = NextTank();
    return gm && next && gm->TotalGold >= next->GunsPartCost;
}

// More tanks than the list holds (a stored count from a longer list) keep the last factor.
void StarsPrestige::Awake() {
    // The stars' factor is the first one of the production after the gold bonus.
    ProductionFactors::Of(GetScene()).Register(*this, 100, "stars", [this] { return GetXFactor(); });
}

double StarsPrestige::GetXFactor() const {
    const int built = Built();
    if (built <= 0 || tankPrestigesList.empty()) return 1;
    // With 3 entries, 2 tanks built read entry 1, while 5 built read entry 2, the last.
    const int index = built > GetTanksListCount() ? GetTanksListCount() - 1 : built - 1;
    return tankPrestigesList[static_cast<std::size_t>(index)].Xfactor;
}

double StarsPrestige::GetGunsPartsCost() const {
    const int built = Built();
    if (built <= 0 || tankPrestigesList.empty()) return 0;
    const int index = built > GetTanksListCount() ? GetTanksListCount() - 1 : built - 1;
    return tankPrestigesList[static_cast<std::size_t>(index)].GunsPartCost;
}

void StarsPrestige::OnClick_CompletelyRestartGame() {
    // Past this check the GameManager and the next tank are known to exist, so both are used below
    // without another test.
    if (!canClickPrestigeButtonFlag || !CanBuildNextTank()) return;
    engine::Scene& scene = GetScene();
    canClickPrestigeButtonFlag = false;
    Invoke(kButtonLock, [this] { canClickPrestigeButtonFlag = true; });

    auto* gm = Get<GameManager>();
    // The price is taken before TotalStars rises: NextTank follows that count and would afterwards
    // give the price of the tank after this one, or null once the list is used up.
    gm->TotalGold -= NextTank()->GunsPartCost;
    TakeAllCoins(scene);
    // Taking the coins per second halves them (AddCoinsSec counts half); the board is emptied,
    // so they are zero, as after the other prestiges.
    gm->ResetCoinsSec();
    gm->TotalStars += 1;
    PrestigeListeners::Of(scene).Run(scene, PrestigeKind::Tanks, PrestigeMoment::CoinsTaken);

    // The removal counter goes up at once, though the weapons leave 0.5 s and 1 s later, so
    // BoardBeingCleared already holds when the game is saved at the end.
    ScheduleMinionRemovals(*this, cleanup);
    SetLastUnlockedMinion(scene, 0);
    if (auto* upgrades = Get<Upgrades::UpgradesManager>()) upgrades->ResetAllCoinsUpgrades();
    if (auto* clicker = Get<Clicker>()) clicker->ResetTimerAfterPrestige();
    // The listeners run a second time now that the unlocked level, the coin upgrades and the
    // clicker are reset; at the first call only the coins were gone and the tank counted.
    PrestigeListeners::Of(scene).Run(scene, PrestigeKind::Tanks, PrestigeMoment::RunReset);
    if (panel) panel->SetActive(false);
    if (auto* gold = Get<GoldPrestige>()) gold->CalculateGoldAfterPrestige();
    if (auto* effect = Get<PrestigeEffect>()) effect->ShowEffect(PrestigeType::Tanks, 0);
    // The tank is stored whole at once: its price paid, the emptied board and the reset run.
    hooks::SaveGame(scene);
}

void StarsPrestige::RefreshPanel() {
    const int built = Built();
    SetText(starsCountText, "TANKS: " + std::to_string(built) + " / " + std::to_string(GetTanksListCount()));
    SetText(currentBoostText, "NOW: " + Factor(GetXFactor()) + " PRODUCTION");
    const TankPrestige* next = NextTank();
    if (!next) {
        SetText(nextBoostText, "EVERY TANK IS BUILT");
        SetText(completelyRestartPriceText, "MAX");
        SetText(useXGunsPartsToBuildATank, "");
    } else {
        SetText(nextBoostText, "NEXT TANK: " + Factor(next->Xfactor) + " PRODUCTION");
        SetText(completelyRestartPriceText, Utilities::NiceCurrencyFormat(next->GunsPartCost, 2));
        SetText(useXGunsPartsToBuildATank,
                "USE " + Utilities::NiceCurrencyFormat(next->GunsPartCost, 2) + " GUN PARTS TO BUILD A TANK");
    }
    if (completelyRestartButtonImage && completelyRestartButtonImage->image)
        completelyRestartButtonImage->image->sprite =
            CanBuildNextTank() ? activeRestartBtnSprite : unactiveRestartBtnSprite;
}

}  // namespace Prestige
