#pragma once

#include <string>

namespace engine {
class Component;
class Node;
class Scene;
}  // namespace engine

namespace Tickets {

// The price of a ticket booster and its buy button in the spending panel.
class TicketPrice {
public:
    explicit TicketPrice(int cost) : ticketsCost(cost) {}
    virtual ~TicketPrice() = default;

    int ticketsCost;
    engine::Node* costText = nullptr;
    engine::Node* buyButton = nullptr;
    std::string colourfulSpr = "button_ticket_buy";
    std::string graySpr = "button_ticket_buy_gray";

    // Sets the price and writes it into the price label.
    void TicketsCost(int cost);
    // The configuration key of the price, bound for the booster `owner`.
    void BindCost(const engine::Component& owner, const char* key);
    // The buy button is colourful and takes taps when the balance covers the price.
    void ColourBuyButton(engine::Scene& scene);
};

}  // namespace Tickets
