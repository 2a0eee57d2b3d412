/*
 * Keeps a booster's price, its label and its buy button in step: a configured price goes through
 * TicketsCost, and the button's look follows from comparing that price with the balance.
 */
#include "events/TicketPrice.hpp"

#include "events/EventsUi.hpp"
#include "events/Tickets.hpp"
#include "persistence/ConfigHandler.hpp"

namespace Tickets {

void TicketPrice::TicketsCost(int cost) {
    ticketsCost = cost;
    events::SetText(costText, std::to_string(cost));
}

void TicketPrice::BindCost(const engine::Component& owner, const char* key) {
    ConfigHandler::BindIn(owner, key, [this](const ConfigValue& value) {
        // A value that gives no whole number leaves the current price in place.
        if (auto cost = value.Int()) TicketsCost(*cost);
    });
}

void TicketPrice::ColourBuyButton(engine::Scene& scene) {
    auto* tickets = scene.Get<Tickets>();
    const bool affordable = tickets && tickets->GetTicketsCount() >= ticketsCost;
    events::SetSprite(buyButton, affordable ? colourfulSpr : graySpr);
    events::SetTaps(buyButton, affordable);
}

}  // namespace Tickets
