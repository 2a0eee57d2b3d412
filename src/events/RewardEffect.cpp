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
    Invoke(kPlayInterval, [this] {
        canPlay = true;
        if (_queue.empty()) return;
        const double next = _queue.front();
        _queue.pop_front();
        Play(next);
    });
    events::Show(rewardCoinGO, false);
    rewardAmount = coins;
    const int id = _nextId++;
    _uncredited[id] = coins;
    Fly([this, coins, id] {
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        auto* gm = Get<GameManager>();
        if (!gm) return;
        if (!totalCoinsParent || !_uncredited.contains(id)) {
            Credit(id);
            return;
        }
        GameAnims::lerpTextLabel(*totalCoinsParent, gm->TotalCoins, gm->TotalCoins + coins, 2, [this, id] { Credit(id); });
    });
    Invoke(kHideAfter, [this] { events::Show(rewardCoinGO, false); });
}

// Once per reward: a reward the background or the quit credited is not credited again.
void RewardEffect::Credit(int id) {
    auto it = _uncredited.find(id);
    if (it == _uncredited.end()) return;
    const double coins = it->second;
    _uncredited.erase(it);
    if (auto* gm = Get<GameManager>()) gm->AddCoins(coins);
}

void RewardEffect::CreditPending() {
    double coins = 0;
    for (const auto& entry : _uncredited) coins += entry.second;
    for (double amount : _queue) coins += amount;
    _uncredited.clear();
    _queue.clear();
    if (coins != 0)
        if (auto* gm = Get<GameManager>()) gm->AddCoins(coins);
}

void RewardEffect::OnApplicationPause(bool paused) {
    if (paused) CreditPending();
}
void RewardEffect::OnApplicationQuit() { CreditPending(); }

void RewardEffect::PlayRewardEffectXCoins(int gems) {
    events::Show(rewardCoinGO, false);
    Fly([this, gems] {
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        auto* gm = Get<GameManager>();
        if (!gm) return;
        if (!totalGemsLabel) {
            gm->AddGems(gems);
            return;
        }
        GameAnims::lerpTextLabel(*totalGemsLabel, gm->TotalGems, gm->TotalGems + gems, 2, [this, gems] {
            if (auto* wallet = Get<GameManager>()) wallet->AddGems(gems);
        }, static_cast<float>(kGemCountSeconds));
    });
}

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
