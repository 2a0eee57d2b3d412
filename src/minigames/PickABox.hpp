#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/CellItem.hpp"
#include "engine/Handles.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class Cell;
class OwedReward;

// Pick-a-box: closed boxes each hide seconds of production; the player picks one, all open,
// and the player takes the picked amount or triples it by video. Boxes and reward kinds meet
// through two small interfaces so other kinds can be plugged in; the shipped kind is coins.
namespace PickABoxMinigame {

class IBox {
public:
    virtual ~IBox() = default;
    virtual void SetReward(std::any reward) = 0;
    virtual void OnGameStart() = 0;
    virtual void OnPick() = 0;
    virtual engine::Node* GetRewardGO() = 0;
    virtual engine::Node* GetBoxGO() = 0;
    virtual std::any GetRewardValue() = 0;
};

class IReward {
public:
    virtual ~IReward() = default;
    virtual void SetRewardsToBoxes(std::vector<IBox*>& boxes) = 0;
    virtual void NullifySettings() = 0;
    virtual void GiveRewardToUser(IBox& box) = 0;
    virtual void OnClick_Watch() = 0;
    virtual void OnVideoWatched() = 0;
};

class Game;

class Box : public engine::Component, public IBox {
public:
    static constexpr double kStartDelay = 0.5;
    engine::Node* boxGameObject = nullptr;     // the closed box, which takes the pick
    engine::Node* rewardGameObject = nullptr;  // beside it, with its "Amount" label
    double coinsReward = 0;
    Game* game = nullptr;

    void SetReward(std::any reward) override;
    void OnGameStart() override;
    void OnPick() override;
    engine::Node* GetRewardGO() override { return rewardGameObject; }
    engine::Node* GetBoxGO() override { return boxGameObject ? boxGameObject : GetNode(); }
    std::any GetRewardValue() override { return coinsReward; }
};

class CoinsReward : public engine::Component, public IReward {
public:
    static constexpr int kFirstSeconds = 40;
    static constexpr int kStepSeconds = 10;
    static constexpr double kOpenSeconds = 1;
    static constexpr double kShrinkSeconds = 0.5;
    static constexpr double kOfferDelay = 0.5;
    static constexpr double kTripleShrinkSeconds = 0.4;
    static constexpr float kPickedScale = 0.6f;
    static constexpr float kOtherScale = 0.45f;
    static constexpr const char* kTripleQuestion = "WOULD YOU LIKE TO TRIPLE?";
    static constexpr const char* kTripled = "HERE ARE YOUR COINS!";

    engine::Node* _watchAdText = nullptr;
    engine::Node* _watchBtnGo = nullptr;
    engine::Node* _closeBtnGo = nullptr;
    std::string glowCoinsSpr = "coins_glow";
    std::string defaultCoinsSpr = "icon_coin";
    engine::Node* rewardAmountText = nullptr;
    engine::Node* rewardCoinGO = nullptr;
    engine::Node* panel = nullptr;  // the panel that closes when the coins are taken
    std::vector<IBox*> boxesLst;
    double currReward = 0;

    void Start() override;
    void SetRewardsToBoxes(std::vector<IBox*>& boxes) override;
    void NullifySettings() override;
    void GiveRewardToUser(IBox& box) override;
    void OnClick_Watch() override;
    void OnVideoWatched() override;
    void OnClick_Close();

    bool Picked() const { return _picked; }
    bool Tripled() const { return _tripled; }
    // The picked coins not paid yet: they fly to the counter when the panel closes or, should the
    // game go away first, are credited then (OwedReward); a triple after that pays only what it
    // adds, at the close.
    double Owed() const;

private:
    OwedReward* _owed = nullptr;
    bool _picked = false;
    bool _offered = false;
    bool _tripled = false;
    bool _watchRequested = false;
};

// The panel: a new game every time it opens.
class Game : public engine::SingletonBehaviour<Game> {
public:
    std::vector<IBox*> boxesLst;
    IReward* reward = nullptr;
    engine::Node* panel = nullptr;

    void Awake() override;
    void Open();  // shows the panel and starts a game
    // The game a gift box opened: until a box is picked the gift is not spent, and a save keeps
    // it on the board (in `cell`, where it lay, if that is still free).
    void OpenFromGift(int cell);
    std::optional<int> UnpickedGift() const;
    bool IsOpen() const;
    void Pick(IBox& box);
    bool CanPick() const { return _canPick; }

private:
    void StartGame();
    bool _canPick = false;
    bool _picked = false;
    int _giftCell = -1;  // the cell of the gift that opened this game, or -1
};

// What opens the panel in play: a gift box that drops onto the board on a timer (game time) once
// the minions produce coins; it waits in its cell until tapped, and the timer restarts when it
// is opened. A full board is retried every 2 s.
class GiftBox : public engine::Component, public CellItem {
public:
    std::string_view ItemKind() const override { return "pick_a_box"; }
    int ItemLevel() const override { return -1; }
    void OnClick_Open();
};

class GiftBoxSpawner : public engine::SingletonBehaviour<GiftBoxSpawner> {
public:
    static constexpr double kRetrySeconds = 2;
    float interval = 300;  // game seconds between boxes
    float currTimer = 0;
    bool waiting = false;  // the timer ran out; a box is on its way or on the board
    std::string boxSprite = "gift_box";

    void Awake() override;
    void Update() override;
    void SpawnBox();
    // A saved box back in its cell: it waits there to be tapped, and the timer waits with it.
    GiftBox& RestoreBox(Cell& cell);
    void OnBoxOpened();
    GiftBox* BoxOnBoard() const;

private:
    GiftBox& PlaceBox(Cell& cell);
    engine::CallHandle _retry;
};

}  // namespace PickABoxMinigame
