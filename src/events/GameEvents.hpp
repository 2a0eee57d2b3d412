#pragma once

#include <string>
#include <string_view>

#include "core/CellItem.hpp"
#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "events/GameEvent.hpp"

namespace engine {
class Node;
}
namespace Tickets {
class Tickets;
}

namespace GameEvents {

// The box lifetimes and the panel of the first weapon box; `eventType` is the kind the panel or
// the last video request is about.
class GameEvents : public engine::SingletonBehaviour<GameEvents> {
public:
    static constexpr int kPanelTicketsPrice = 2;

    float DestroyBoxTimer = 30;  // seconds a bonus box stays on the board (a scene value)
    engine::Node* panel = nullptr;
    engine::Node* titleText = nullptr;
    engine::Node* iconImage = nullptr;
    engine::Node* descriptionText = nullptr;
    engine::Node* freePart = nullptr;
    Tickets::Tickets* tickets = nullptr;
    EventType eventType = EventType::MagnetBox;

    void ShowPanel(const GameEvent& box, bool forVideo);
    void ShowVideoByTapOnBox(const GameEvent& box);
    void OnClick_WatchVideo();
    void OnClick_GetForTickets();
    void OnClick_GetForFree();
    void OnClick_Close();
};

// The tap handler of a box in a cell.
class GameEventObject : public engine::Component, public CellItem {
public:
    static constexpr const char* kWeaponBoxUsedKey = "WeaponBoxUsedBefore";
    static constexpr double kShrinkSeconds = 0.5;
    static constexpr double kCellFreeDelay = 0.4;
    static constexpr double kDestroyDelay = 0.5;

    GameEvent gameEvent;
    bool isGolden = false;

    std::string_view ItemKind() const override { return EventTypeName(gameEvent.eventType); }
    int ItemLevel() const override { return -1; }

    void OnClick_Unbox();
    void RemoveObject();
    bool IsRemoved() const { return _removed; }

    // A box node for this template under the cell, with its lifetime bar.
    static GameEventObject& Create(engine::Scene& scene, engine::Node& cell, const GameEvent& box);

private:
    bool _removed = false;
};

// The box's lifetime bar. The lifetime counts game time, so a speed-up shortens it; the golden
// weapons box always lives 60 s.
class DestroyBoxSlider : public engine::Component {
public:
    static constexpr float kGoldenSeconds = 60;
    static constexpr double kGlowDelay = 0.5;

    engine::Node* progressbar = nullptr;
    float timer = 0;
    float total = 0;
    bool isGoldenWeapons = false;
    GameEventObject* box = nullptr;

    void StartTimer();
    void Update() override;

private:
    bool _running = false;
};

}  // namespace GameEvents
