#include "progression/PrestigeRun.hpp"

#include "core/Cell.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/StarsPrestige.hpp"
#include "progression/UpgradePrestige.hpp"

namespace Prestige {

namespace {

// What the weapons on the board make per second (a production pass pays half the table value).
double BoardCoinsSec(engine::Scene& scene) {
    auto* gm = scene.Get<GameManager>();
    auto* map = scene.Get<Map>();
    if (!gm || !map) return 0;
    double perSecond = 0;
    for (const Minion* minion : map->MinionsOnMap())
        perSecond += gm->Math().GetCoinsAmountMinionProduce(minion->Index) / 2;
    return perSecond;
}

}  // namespace

void RemoveEveryMinion(engine::Scene& scene) {
    auto* map = scene.Get<Map>();
    if (!map) return;
    for (Cell* cell : map->Cells) {
        for (Minion* minion : cell->Minions()) {
            Cell::HideNumber(*cell);
            cell->IsEmpty = true;
            if (engine::Node* node = minion->GetNode()) scene.Destroy(*node);
        }
    }
    // The removed weapons produce nothing more. One that landed or merged after the prestige took
    // the coins per second counted itself in them; the stars prestige forces nothing to zero
    // afterwards, so without this its share would stay (or a merge's would leave them negative).
    if (auto* gm = scene.Get<GameManager>()) gm->CoinsSec = BoardCoinsSec(scene);
}

void ScheduleMinionRemovals(engine::Component& owner, Cleanup& cleanup) {
    engine::Scene& scene = owner.GetScene();
    for (double at : {kFirstRemoval, kSecondRemoval}) {
        ++cleanup.removalsLeft;
        owner.Invoke(at, [&scene, &cleanup] {
            RemoveEveryMinion(scene);
            --cleanup.removalsLeft;
        });
    }
}

void ScheduleCoinZeroing(engine::Component& owner, Cleanup& cleanup) {
    engine::Scene& scene = owner.GetScene();
    for (int i = 1; i <= kCoinZeroings; ++i) {
        ++cleanup.zeroingsLeft;
        owner.Invoke(kCoinZeroPeriod * i, [&scene, &cleanup] {
            --cleanup.zeroingsLeft;
            auto* gm = scene.Get<GameManager>();
            if (!gm) return;
            gm->TotalCoins = 0;
            // The coins per second start again from the weapons still on the board: one that
            // landed after the board was emptied (a box opened, a fill step) keeps producing.
            gm->CoinsSec = BoardCoinsSec(scene);
            if (auto* ui = scene.Get<UIManager>()) ui->DisplayTotalCoins(0);
        });
    }
}

namespace {

template <typename Test>
bool AnyPrestige(engine::Scene& scene, Test test) {
    if (auto* gold = scene.Get<GoldPrestige>(); gold && test(gold->cleanup)) return true;
    if (auto* stars = scene.Get<StarsPrestige>(); stars && test(stars->cleanup)) return true;
    if (auto* upgrade = scene.Get<UpgradePrestige>(); upgrade && test(upgrade->cleanup)) return true;
    return false;
}

}  // namespace

bool BoardBeingCleared(engine::Scene& scene) {
    return AnyPrestige(scene, [](const Cleanup& c) { return c.ClearsBoard(); });
}

bool CoinsBeingZeroed(engine::Scene& scene) {
    return AnyPrestige(scene, [](const Cleanup& c) { return c.ZeroesCoins(); });
}

void TakeAllCoins(engine::Scene& scene) {
    auto* gm = scene.Get<GameManager>();
    if (!gm) return;
    gm->AddCoins(-gm->TotalCoins);
    gm->AddCoinsSec(-gm->CoinsSec);
}

int LastUnlockedMinion(engine::Scene& scene) {
    auto* minions = scene.Get<MinionsManager>();
    return minions ? minions->LastUnlockedMinion : 0;
}

void SetLastUnlockedMinion(engine::Scene& scene, int level) {
    if (auto* minions = scene.Get<MinionsManager>()) minions->LastUnlockedMinion = level;
}

void RecordHighestLevel(engine::Scene& scene) {
    platform::Prefs* prefs = scene.Services().prefs;
    if (!prefs) return;
    const int level = LastUnlockedMinion(scene);
    if (level > prefs->GetInt(kHighestLevelKey)) prefs->SetInt(kHighestLevelKey, level);
}

}  // namespace Prestige
