#include "events/RewardEffect.hpp"

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "events/EventsUi.hpp"
#include "ui/GameAnims.hpp"

namespace GameEvents {

// A reward that comes while another is flying waits for it rather than being lost: the player
// watched a video for it. It is owed from now on, so the game going away meanwhile credits it.
void RewardEffect::PlayRewardEffect(double coins) {
    const OwedReward::Id id = Owed().Owe(coins);
    if (!canPlay) {
        _queue.push_back({id, coins});
        return;
    }
    Play(id, coins);
}

void RewardEffect::Play(OwedReward::Id id, double coins) {
    canPlay = false;
    Invoke(kPlayInterval, [this] {
        canPlay = true;
        while (!_queue.empty()) {
            const Waiting next = _queue.front();
            _queue.pop_front();
            if (!Owed().Owes(next.id)) continue;  // credited when the app went away
            Play(next.id, next.coins);
            return;
        }
    });
    events::Show(rewardCoinGO, false);
    rewardAmount = coins;
    Fly([this, coins, id] {
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        auto* gm = Get<GameManager>();
        if (!gm || !Owed().Owes(id)) return;  // credited already, when the app went away
        if (!totalCoinsParent) {
            Owed().Pay(id);
            return;
        }
        GameAnims::lerpTextLabel(*totalCoinsParent, gm->TotalCoins, gm->TotalCoins + coins, 2,
                                 [this, id] { Owed().Pay(id); });
    });
    Invoke(kHideAfter, [this] { events::Show(rewardCoinGO, false); });
}

void RewardEffect::PlayRewardEffectXCoins(int gems) {
    events::Show(rewardCoinGO, false);
    const OwedReward::Id id = Owed().Owe(0, gems);
    Fly([this, gems, id] {
        hooks::PlaySound(GetScene(), Sounds::AchievementGetReward);
        auto* gm = Get<GameManager>();
        if (!gm || !Owed().Owes(id)) return;
        if (!totalGemsLabel) {
            Owed().Pay(id);
            return;
        }
        GameAnims::lerpTextLabel(*totalGemsLabel, gm->TotalGems, gm->TotalGems + gems, 2, [this, id] { Owed().Pay(id); },
                                 static_cast<float>(kGemCountSeconds));
    });
}

std::size_t RewardEffect::Queued() const {
    if (!_owed) return 0;
    std::size_t n = 0;
    for (const Waiting& w : _queue)
        if (_owed->Owes(w.id)) ++n;
    return n;
}

double RewardEffect::UnpaidCoins() const { return _owed ? _owed->Total().coins : 0; }

int RewardEffect::UnpaidGems() const { return _owed ? static_cast<int>(_owed->Total().gems) : 0; }

// Coins of other rewards that landed and rest at the counter with their amounts go, so two
// amounts never sit on top of each other there.
void RewardEffect::Fly(std::function<void()> landed) {
    if (!rewardCoinGO) {
        landed();
        return;
    }
    for (const auto& component : GetScene().Components())
        if (auto* other = dynamic_cast<RewardEffect*>(component.get());
            other && other != this && !other->_flying && other->rewardCoinGO)
            events::Show(other->rewardCoinGO, false);
    rewardCoinGO->anchoredPosition = startPos;
    rewardCoinGO->SetActive(true);
    _flying = true;
    GetScene().Tweens().AnchoredMove(*rewardCoinGO, endPos, kFlightSeconds).SetOwner(*this).OnComplete(
        [this, landed = std::move(landed)] {
            _flying = false;
            landed();
        });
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
