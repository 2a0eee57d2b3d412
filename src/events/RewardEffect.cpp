/*
 * Pays coins and gems only after a coin has flown to the counter, keeping a record of each amount
 * until then. Play and PlayRewardEffectXCoins enter the amount with Owe, Fly runs the movement,
 * and the landing callback counts the label up before Settle pays. The normal path and SettleAll
 * share _unpaid, so whichever comes first removes the entry and the other finds nothing left to
 * pay.
 */
#include "events/RewardEffect.hpp"

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "events/EventsUi.hpp"
#include "ui/GameAnims.hpp"

namespace GameEvents {

// A reward that comes while another is flying waits for it rather than being lost: the player
// watched a video for it.
void RewardEffect::PlayRewardEffect(double coins) {
    if (!canPlay) {
        _queue.push_back(coins);
        return;
    }
    Play(coins);
}

void RewardEffect::Play(double coins) {
    canPlay = false;
    // This timer both reopens canPlay and starts the next queued reward. The amount leaves _queue
    // before Play enters it in _unpaid, so UnpaidCoins never counts it twice.
    Invoke(kPlayInterval, [this] {
        canPlay = true;
        if (_queue.empty()) return;
        const double next = _queue.front();
        _queue.pop_front();
        Play(next);
    });
    events::Show(rewardCoinGO, false);
    rewardAmount = coins;
    // Must come before Fly, which calls the landing callback at once when there is no coin node;
    // Owed(id) would otherwise be false and nothing would be paid.
    const std::uint64_t id = Owe(coins, 0);
    Fly([this, coins, id] {
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        auto* gm = Get<GameManager>();
        if (!gm || !Owed(id)) return;  // credited already, when the app went away
        if (!totalCoinsParent) {
            Settle(id);
            return;
        }
        GameAnims::lerpTextLabel(*totalCoinsParent, gm->TotalCoins, gm->TotalCoins + coins, 2, [this, id] { Settle(id); });
    });
    Invoke(kHideAfter, [this] { events::Show(rewardCoinGO, false); });
}

// Gems skip canPlay and the queue, so they start at once even while a coin reward is playing.
void RewardEffect::PlayRewardEffectXCoins(int gems) {
    events::Show(rewardCoinGO, false);
    const std::uint64_t id = Owe(0, gems);
    Fly([this, gems, id] {
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        auto* gm = Get<GameManager>();
        if (!gm || !Owed(id)) return;
        if (!totalGemsLabel) {
            Settle(id);
            return;
        }
        GameAnims::lerpTextLabel(*totalGemsLabel, gm->TotalGems, gm->TotalGems + gems, 2, [this, id] { Settle(id); },
                                 static_cast<float>(kGemCountSeconds));
    });
}

std::uint64_t RewardEffect::Owe(double coins, int gems) {
    _unpaid.push_back({++_lastId, coins, gems});
    return _lastId;
}

bool RewardEffect::Owed(std::uint64_t id) const {
    for (const Unpaid& u : _unpaid)
        if (u.id == id) return true;
    return false;
}

bool RewardEffect::Settle(std::uint64_t id) {
    for (auto it = _unpaid.begin(); it != _unpaid.end(); ++it) {
        if (it->id != id) continue;
        const Unpaid u = *it;
        // The entry is removed before the credit, so a second call with the same id returns false.
        _unpaid.erase(it);
        if (auto* gm = Get<GameManager>()) {
            if (u.gems) gm->AddGems(u.gems);
            if (u.coins != 0) gm->AddCoins(u.coins);
        }
        return true;
    }
    return false;
}

double RewardEffect::UnpaidCoins() const {
    double sum = 0;
    for (const Unpaid& u : _unpaid) sum += u.coins;
    for (double coins : _queue) sum += coins;
    return sum;
}

int RewardEffect::UnpaidGems() const {
    int sum = 0;
    for (const Unpaid& u : _unpaid) sum += u.gems;
    return sum;
}

void RewardEffect::SettleAll() {
    if (_unpaid.empty() && _queue.empty()) return;
    while (!_unpaid.empty()) Settle(_unpaid.front().id);
    // Queued amounts have no _unpaid entry yet, so the loop above does not reach them and they are
    // credited directly.
    if (auto* gm = Get<GameManager>())
        for (double coins : _queue) gm->AddCoins(coins);
    // Keeps the pending interval timer from playing these amounts again.
    _queue.clear();
    // Saved last, so that the credits above are already made when the game is stored.
    hooks::SaveGame(GetScene());
}

void RewardEffect::OnApplicationPause(bool paused) {
    if (paused) SettleAll();
}

void RewardEffect::OnApplicationQuit() { SettleAll(); }

void RewardEffect::Fly(std::function<void()> landed) {
    if (!rewardCoinGO) {
        landed();
        return;
    }
    rewardCoinGO->anchoredPosition = startPos;
    rewardCoinGO->SetActive(true);
    GetScene().Tweens().AnchoredMove(*rewardCoinGO, endPos, kFlightSeconds).SetOwner(*this).OnComplete(std::move(landed));
}

void RewardEffect::SetStartPositionAndDisplayCoinWithDelay(float seconds) {
    Invoke(seconds, [this] {
        if (!rewardCoinGO) return;
        rewardCoinGO->anchoredPosition = startPos;
        rewardCoinGO->SetActive(true);
        rewardCoinGO->SetSiblingIndex(30);
    });
}

}  // namespace GameEvents
