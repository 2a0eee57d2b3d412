#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.hpp"

// Coins and gems the player has earned but not been paid yet, because a flight, a count or an
// open panel stands between: the feature pays each reward when its show ends (Pay, or Take to
// hand it to another show), and should the game go away first (to the background, a quit, the
// scene's end) everything still owed is credited here, once, and saved. It lives on its owner's
// node (Of), so it goes with it, and needs nothing of its owner to settle. Made after its owner,
// it hears the pause, the quit and the scene's end after it: an owner that pays in its own way
// on the way out (the pinata's pause) does so first, and then nothing is owed here.
class OwedReward : public engine::Component {
public:
    using Id = std::uint64_t;
    struct Amount {
        double coins = 0;
        double gems = 0;
    };

    // The owner's owed reward, made on the owner's node at the first use.
    static OwedReward& Of(engine::Component& owner, OwedReward*& slot);

    Id Owe(double coins, double gems = 0);  // one more reward owed; its id
    bool Owes(Id id) const;                 // false once paid, taken or settled
    bool Owing() const { return !_owed.empty(); }
    Amount Total() const;

    bool Pay(Id id);  // credits that reward, once; false when it was paid already
    Amount Pay();     // credits everything owed
    Amount Take();    // what is owed, without crediting it: its show pays it in its own way
    // Credits everything owed and saves; nothing happens when nothing is owed.
    void Settle();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Entry {
        Id id = 0;
        Amount amount;
    };
    void Credit(const Amount& amount);
    std::vector<Entry> _owed;
    Id _lastId = 0;
};
