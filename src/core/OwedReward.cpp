/*
 * Keeps a list of rewards earned but not yet credited, each under its own id. An entry leaves the
 * list before its amount reaches the GameManager, and the pause, quit and destroy handlers all end
 * in Settle, so whichever comes first pays and the later ones find nothing owed.
 */
#include "core/OwedReward.hpp"

#include <algorithm>

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "engine/Scene.hpp"

OwedReward& OwedReward::Of(engine::Component& owner, OwedReward*& slot) {
    // The caller's slot remembers the component, so later calls with the same slot return the same
    // one.
    if (!slot) slot = &owner.GetScene().Add<OwedReward>(owner.GetNode());
    return *slot;
}

OwedReward::Id OwedReward::Owe(double coins, double gems) {
    // Ids start at 1 and are not reused, so an old id cannot match a later reward.
    _owed.push_back({++_lastId, {coins, gems}});
    return _lastId;
}

bool OwedReward::Owes(Id id) const {
    return std::any_of(_owed.begin(), _owed.end(), [id](const Entry& e) { return e.id == id; });
}

OwedReward::Amount OwedReward::Total() const {
    Amount sum;
    for (const Entry& e : _owed) {
        sum.coins += e.amount.coins;
        sum.gems += e.amount.gems;
    }
    return sum;
}

bool OwedReward::Pay(Id id) {
    auto it = std::find_if(_owed.begin(), _owed.end(), [id](const Entry& e) { return e.id == id; });
    if (it == _owed.end()) return false;
    const Amount amount = it->amount;
    _owed.erase(it);  // before the credit: nothing the wallet sets off can pay it a second time
    Credit(amount);
    return true;
}

OwedReward::Amount OwedReward::Pay() {
    const Amount all = Take();
    Credit(all);
    return all;
}

OwedReward::Amount OwedReward::Take() {
    const Amount all = Total();
    _owed.clear();
    return all;
}

void OwedReward::Settle() {
    // Spares a save when there was nothing to credit.
    if (!Owing()) return;
    Pay();
    hooks::SaveGame(GetScene());
}

void OwedReward::Credit(const Amount& amount) {
    auto* gm = Get<GameManager>();
    if (!gm) return;
    if (amount.gems != 0) gm->AddGems(amount.gems);
    if (amount.coins != 0) gm->AddCoins(amount.coins);
}

void OwedReward::OnApplicationPause(bool paused) {
    if (paused) Settle();
}

void OwedReward::OnApplicationQuit() { Settle(); }

void OwedReward::OnDestroy() { Settle(); }
