/*
 * Keeps a ticket price in step with its label and its buy button, which turns gray and ignores
 * taps when the balance is short or Tickets is absent.
 */
#include "events/TicketPrice.hpp"

#include "events/EventsUi.hpp"
#include "events/Tickets.hpp"

namespace Tickets {

void TicketPrice::TicketsCost(int cost) {
    ticketsCost = cost;
    events::SetText(costText, std::to_string(cost));
}

void TicketPrice::ColourBuyButton(engine::Scene& scene) {
    auto* tickets = scene.Get<Tickets>();
    const bool affordable = tickets && tickets->GetTicketsCount() >= ticketsCost;
    events::SetSprite(buyButton, affordable ? colourfulSpr : graySpr);
    events::SetTaps(buyButton, affordable);
}

}  // namespace Tickets
