#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/CellItem.hpp"
#include "engine/Handles.hpp"
#include "engine/Node.hpp"
#include "engine/Routine.hpp"
#include "engine/SingletonBehaviour.hpp"

class Cell;

namespace CardsEvent {

// What a card face gives, found by the face's name.
struct CardFace {
    std::string name;         // "auto merge", "card x2", ...
    std::string title;        // localisation terms
    std::string description;
    engine::Color color;      // of the description
    std::string icon;         // the picture on the face
    std::string event;        // the analytics event of its bonus
};
// The six faces of the game; nullptr for a name that gives nothing.
const CardFace* FindFace(std::string_view name);
const std::vector<CardFace>& Faces();

// One of the six cards: its picture and its two texts.
class Card : public engine::Component {
public:
    engine::Node* icon = nullptr;
    engine::Node* titleText = nullptr;
    engine::Node* descriptionText = nullptr;
    std::string face;  // the face it shows once turned
};

// The card box on the board; a tap opens the cards panel.
class CardBox : public engine::Component, public CellItem {
public:
    std::string_view ItemKind() const override { return "card_box"; }
    int ItemLevel() const override { return -1; }
    void OnClick_Open();
};

// A pick-one-of-six card game. A card box drops the first time minion level index 7 is discovered
// before any upgrade prestige, and again once 24 hours have passed since the last opening (checked
// at start and on resume). The picked card's bonus runs on real time and is not stored; the free
// prestige lasts until the game restarts.
class CardsEventManager : public engine::SingletonBehaviour<CardsEventManager> {
public:
    static constexpr int kCardCount = 6;
    static constexpr int kFirstBoxLevel = 7;
    static constexpr double kHoursBetweenEvents = 24;
    static constexpr double kSpawnDelay = 2;
    static constexpr double kStepSeconds = 0.5;
    static constexpr float kBonusSeconds = 1200;
    static constexpr float kCardHeight = 190, kCardWidth = 140;
    static constexpr const char* kTimeKey = "CardEventTime";
    static constexpr const char* kCountKey = "CardEventsCount";
    // 1 from an opening until its card is confirmed: an event a quit interrupted comes back.
    static constexpr const char* kPendingKey = "CardEventPending";
    static constexpr std::array<engine::Vec2, kCardCount> kCardPositions{
        engine::Vec2{-156, 150}, engine::Vec2{0, 150}, engine::Vec2{156, 150},
        engine::Vec2{-156, -80}, engine::Vec2{0, -80}, engine::Vec2{156, -80}};

    bool enabled = true;
    bool canOpenCard = true;
    int currentCard = 0;
    bool secondChanceActivated = false;
    float secondChanceTimer = 0;
    bool strongerMinionActivated = false;
    float strongerMinionTimer = 0;
    bool isPrestigeFree = false;

    std::string cardPrefab = "card_box";
    engine::Node* panel = nullptr;
    std::array<Card*, kCardCount> cardImages{};
    std::vector<std::string> cardSprites;  // face names; card i shows face i after the shuffle
    engine::Node* chooseACardLabel = nullptr;
    engine::Node* niceBtn = nullptr;
    engine::Node* doubleDropIndicator = nullptr;
    engine::Node* doubleDropTimerText = nullptr;
    engine::Node* strongerMinionIndicator = nullptr;
    engine::Node* strongerMinionTimerText = nullptr;
    std::string backCardSpr = "card_back";
    std::string frontCardSpr = "card_front";
    engine::Node* prestigeVideoText = nullptr;  // the upgrade prestige's video button caption
    engine::Node* prestigeVideoButton = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void SpawnCardBox();
    void OpenBox();
    void OnClick_Card(int cardIndex);
    void OnClick_Nice();

    bool CanDropDouble();
    bool IsPowerUpActivated() const { return strongerMinionActivated; }
    bool IsPrestigeFree() const { return isPrestigeFree; }

    void StartAutoMerge();
    void StartCardX2();
    void StartCardX10();
    void DoubleDropChance();
    void PowerUpStart();
    void PowerUpStop();
    void FreePrestige();

    // A saved card box back in its cell, as it lay: no drop sound, no drop reported again.
    CardBox& RestoreBox(Cell& cell);
    CardBox* BoxOnBoard() const;
    bool IsPanelOpen() const { return panel && panel->ActiveSelf(); }
    bool Revealing() const { return _revealing; }
    bool Revealed() const { return _revealed; }
    bool RetryPending() const;
    // The face each card shows, once the reveal has turned it.
    std::vector<std::string> ShownFaces() const;

private:
    void CheckTime();
    void SpawnLater();
    CardBox& PlaceBox(Cell& cell);
    void ResetCards();
    void StartWiggle();
    void StopWiggle();
    void Wiggle(bool out);
    engine::Routine Reveal(int picked);
    void TurnToFace(Card& card, bool half);
    void Narrow(Card& card, float width);
    void ApplyFace(const std::string& name);
    engine::CallHandle _retry, _check, _wiggle;
    bool _revealing = false, _revealed = false;
    std::array<bool, kCardCount> _turned{};
};

}  // namespace CardsEvent
