/*
 * Connects the cards event to the game as a module. Build creates the manager, then the panel and
 * the bonus indicators, and stores the pointers to them in the manager, which does the rest at run
 * time. The dev actions play an event through the same methods as a player's taps, in the order
 * drop, open, pick, confirm. Dump reports the manager's state without changing it.
 */
#include "events/cards/CardsEventModule.hpp"

#include <nlohmann/json.hpp>

#include "engine/Scene.hpp"
#include "events/boosters/BonusIndicators.hpp"
#include "events/cards/CardsEventManager.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"

namespace CardsEvent {

using namespace feature::parts;

namespace {

// The call to Panel also sets window, the node all the parts below are added to. The manager
// reaches the cards, the label and the button through the pointers stored here.
void BuildPanel(engine::Scene& scene, CardsEventManager& cards) {
    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "CardsEventPanel", {620, 760}, window);
    cards.panel = &panel;
    cards.chooseACardLabel = &Label(*window, "ChooseACard", Term(scene, "CHOOSE A CARD"), 40, {560, 60}, {0, 320});
    // The index has to mean the same card everywhere: the position it is built at, the number its
    // button sends, its slot in cardImages and the name it takes from cardSprites.
    for (int i = 0; i < CardsEventManager::kCardCount; ++i) {
        const engine::Vec2 at = CardsEventManager::kCardPositions[static_cast<std::size_t>(i)];
        engine::Node& node = Picture(*window, "Card" + std::to_string(i), cards.backCardSpr,
                                     {CardsEventManager::kCardWidth, CardsEventManager::kCardHeight}, at, true);
        auto& card = scene.Add<Card>(&node);
        // The index is captured by value, since the loop variable is gone by the time a card is
        // tapped.
        node.AddButton().AddListener([&cards, i] { cards.OnClick_Card(i); });
        card.icon = &Picture(node, "Icon", "icon_magnet", {56, 56}, {0, 55});
        card.titleText = &Label(node, "Title", "", 22, {128, 28}, {0, 10});
        card.titleText->text->bold = true;
        card.descriptionText = &Label(node, "Description", "", 20, {128, 84}, {0, -45});
        cards.cardImages[static_cast<std::size_t>(i)] = &card;
    }
    cards.niceBtn = &Button(*window, "NiceButton", "button_green", {260, 86}, {0, -300},
                            [&cards] { cards.OnClick_Nice(); }, Term(scene, "NICE!"));
    // Hidden until Reveal has finished and shows it.
    cards.niceBtn->SetActive(false);
}

void Build(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    engine::Node& holder = managers.AddChild("CardsEvent");
    holder.sizeDelta = {0, 0};
    // The manager has to exist before BuildPanel, which writes into it and whose click handlers
    // keep a reference to it.
    auto& cards = scene.Add<CardsEventManager>(&holder);
    BuildPanel(scene, cards);
    using RoundBooster::IndicatorSlot;
    cards.doubleDropIndicator = &RoundBooster::BonusIndicator(scene, IndicatorSlot::DoubleDrop, "DoubleDropIndicator",
                                                              "icon_double_drop", cards.doubleDropTimerText);
    cards.strongerMinionIndicator = &RoundBooster::BonusIndicator(scene, IndicatorSlot::PowerUp, "PowerUpIndicator",
                                                                  "icon_power_up", cards.strongerMinionTimerText);
    // The upgrade prestige's video button reads "FREE" once a card made prestiges free.
    cards.prestigeVideoButton = scene.Find("Canvas/UpgradePrestigePanel/Window/WatchButton");
    // Both nodes are looked up by path once, here, so the prestige panel has to be built before
    // this module and renaming a node on the path breaks the link. With no button, FreePrestige
    // still makes prestiges free but leaves the button alone.
    cards.prestigeVideoText = scene.Find("Canvas/UpgradePrestigePanel/Window/WatchButton/Text");
}

// The manager's methods silently ignore a call that comes at the wrong moment. The checks in these
// actions turn such cases into an error the caller can read.
void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"drop_card_box", "drops the cards event's box into a free cell (again 2 s later while none is free)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           auto& cards = Require<CardsEventManager>(s, "cards event");
                           // SpawnCardBox would simply return here, and the caller could not tell
                           // that nothing was dropped.
                           if (cards.BoxOnBoard()) throw feature::DevError("a card box is already on the board");
                           cards.SpawnCardBox();
                       }});
    actions.push_back({"open_cards", "opens the card box on the board, as a tap on it does",
                       [](engine::Scene& s, const nlohmann::json&) {
                           auto& cards = Require<CardsEventManager>(s, "cards event");
                           CardBox* box = cards.BoxOnBoard();
                           if (!box) throw feature::DevError("no card box on the board (drop_card_box drops one)");
                           box->OnClick_Open();
                       }});
    actions.push_back({"pick_card", "card (0 to 5): taps that card; the reveal takes about 4 s",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto& cards = Require<CardsEventManager>(s, "cards event");
                           const int card = feature::RequireInt(a, "card", 0, CardsEventManager::kCardCount - 1);
                           // A second pick in the same opening passes this check but is ignored by
                           // OnClick_Card, which accepts one card per opening.
                           if (!cards.IsPanelOpen()) throw feature::DevError("the cards panel is not open");
                           cards.OnClick_Card(card);
                       }});
    actions.push_back({"confirm_card", "taps the confirm button once the cards are revealed: the picked bonus runs",
                       [](engine::Scene& s, const nlohmann::json&) {
                           auto& cards = Require<CardsEventManager>(s, "cards event");
                           // True from the end of the reveal until the confirmation, so confirming
                           // too early or twice ends in the error.
                           if (!cards.Revealed()) throw feature::DevError("no revealed card to confirm");
                           cards.OnClick_Nice();
                       }});
}

void Dump(engine::Scene& scene, nlohmann::json& out) {
    auto* cards = scene.Get<CardsEventManager>();
    if (!cards) {
        // A null entry tells a scene without the manager from one where the event is merely idle.
        out["cardsEvent"] = nullptr;
        return;
    }
    // Lists the bonuses this manager tracks itself; the magnet and coin bonuses are left out
    // because the booster handler runs them. The free prestige has no secondsLeft, as it does not
    // run down.
    nlohmann::json bonuses = nlohmann::json::array();
    if (cards->secondChanceActivated)
        bonuses.push_back({{"name", "double_drop"}, {"secondsLeft", cards->secondChanceTimer}});
    if (cards->strongerMinionActivated)
        bonuses.push_back({{"name", "power_up"}, {"secondsLeft", cards->strongerMinionTimer}});
    if (cards->isPrestigeFree) bonuses.push_back({{"name", "free_prestige"}});
    // The panel check matters for canPick and picked: canOpenCard is true before the first opening
    // and stays false after a confirmation, and currentCard keeps its old value. The faces, in
    // contrast, remain listed after the panel closes, until the next opening resets the cards.
    out["cardsEvent"] = {{"enabled", cards->enabled},
                         {"boxOnBoard", cards->BoxOnBoard() != nullptr},
                         {"panelOpen", cards->IsPanelOpen()},
                         {"canPick", cards->IsPanelOpen() && cards->canOpenCard},
                         {"revealing", cards->Revealing()},
                         {"revealed", cards->Revealed()},
                         {"picked", cards->IsPanelOpen() && !cards->canOpenCard ? nlohmann::json(cards->currentCard)
                                                                                 : nlohmann::json()},
                         {"faces", cards->ShownFaces()},
                         {"bonuses", std::move(bonuses)}};
}

}  // namespace

// The three functions are local to this file, so the game reaches them through the module returned
// here.
feature::Module CardsEventModule() { return {"cards event", Build, AddDevActions, Dump}; }

}  // namespace CardsEvent
