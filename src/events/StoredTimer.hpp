#pragma once

#include "engine/Scene.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "engine/Time.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Tickets {

// A booster that runs for a time left (`timer`, while `isActivated`): what is left is stored under
// the booster's `kTimerKey` when the game goes away (to the background, a quit, another scene)
// and restarted by the next scene (`RestoreStoredTimer`, through the booster's
// `StartEffect(seconds)`). Its seconds count at real-time speed whatever the game speed.
template <typename Booster>
class StoredTimer : public engine::SingletonBehaviour<Booster> {
public:
    bool isActivated = false;
    float timer = 0;

    void OnApplicationPause(bool paused) override {
        if (paused) StoreTimer();
    }
    void OnApplicationQuit() override { StoreTimer(); }
    void OnDestroy() override { StoreTimer(); }  // another scene comes: the time left goes with it

protected:
    void RestoreStoredTimer() {
        platform::Prefs* prefs = Prefs();
        const float stored = prefs ? prefs->GetFloat(Booster::kTimerKey, 0) : 0;
        if (stored > 0) static_cast<Booster&>(*this).StartEffect(stored);
    }

    // Seconds that count on the timer this frame: a doubled game speed does not shorten it.
    float TimerStep() const {
        const engine::Time& time = this->GetTime();
        const auto dt = static_cast<float>(time.deltaTime);
        return time.timeScale == 1.f ? dt : dt / 2;
    }

private:
    platform::Prefs* Prefs() const { return this->GetScene().Services().prefs; }
    void StoreTimer() {
        if (platform::Prefs* prefs = Prefs()) prefs->SetFloat(Booster::kTimerKey, isActivated ? timer : 0);
    }
};

}  // namespace Tickets
