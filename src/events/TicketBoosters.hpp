#pragma once

#include <vector>

#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "events/StoredTimer.hpp"
#include "events/TicketPrice.hpp"

namespace engine {
class Node;
}

namespace Tickets {

class ExtendBonusForVideo;
class TicketActivated;

// Boxes drop twice as fast while it runs; the music plays faster. Its time left is stored in
// "FasterWeaponTimer" when the app leaves and restarted with the next scene.
class FasterWeaponDrop : public StoredTimer<FasterWeaponDrop>, public TicketPrice {
public:
    static constexpr const char* kTimerKey = "FasterWeaponTimer";
    static constexpr float kExtendSeconds = 600;
    static constexpr float kMusicPitch = 1.5f;

    float duration = 300;
    engine::Node* icon = nullptr;
    engine::Node* timerText = nullptr;
    engine::Node* eventIcon = nullptr;
    engine::Node* eventTimer = nullptr;
    ExtendBonusForVideo* extendBonusForVideo = nullptr;

    FasterWeaponDrop() : TicketPrice(1) {}

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnClick_Activate();
    void StartEffect(float seconds);
    void ExtendBonus();
    void EndEffect();
    bool IsActivated() const { return isActivated; }

private:
    void SetMusicPitch(float pitch);
};

// One weapon delivery for tickets. The delivery itself belongs to the weapons box; until the
// scene has one, the purchase is refused and nothing is spent.
class DropWeaponBox : public engine::SingletonBehaviour<DropWeaponBox>, public TicketPrice {
public:
    // Shown in place of the price while no weapons box can deliver (the price parts are hidden).
    std::vector<engine::Node*> comingSoon;
    std::vector<engine::Node*> priceParts;

    DropWeaponBox() : TicketPrice(2) {}
    void Awake() override { BindCost(*this, "weapon_box_tickets_cost"); }
    void OnClick_Activate();
    void OnSpentTicketsPanelOpen();
};

// An instant payout of 22200 times the last production of every minion on the board.
class FastForwardTime : public engine::SingletonBehaviour<FastForwardTime>, public TicketPrice {
public:
    static constexpr double kProductionSteps = 22200;

    engine::Node* resultPanel = nullptr;
    engine::Node* resultText = nullptr;
    double lastPayout = 0;

    FastForwardTime() : TicketPrice(5) {}
    void Awake() override { BindCost(*this, "fast_forward_tickets_cost"); }
    void OnClick_Activate();
    void OnSpentTicketsPanelOpen();
    double Payout() const;
};

// Three times the coin production for `duration` seconds of game time, shown in a status row.
class BoostedProduction : public engine::SingletonBehaviour<BoostedProduction> {
public:
    static constexpr const char* kRowName = "X3 COINS PRODUCTION";
    static constexpr double kFactor = 3;

    float duration = 300;
    int price = 1;
    bool isActivated = false;
    TicketActivated* statusRow = nullptr;
    std::string icon = "icon_x3_coins";
    engine::Node* useButton = nullptr;
    std::string colourfulSpr = "button_ticket_buy";
    std::string graySpr = "button_ticket_buy_gray";

    void OnClick_Activate();
    // Colourful and taking taps while the balance pays for it, like the other boosters' buttons.
    void ColourUseButton(engine::Scene& scene);
    double SecondsLeft() const;
    void Awake() override;

private:
    engine::CallHandle _end;
    double _endsAt = 0;
};

}  // namespace Tickets
