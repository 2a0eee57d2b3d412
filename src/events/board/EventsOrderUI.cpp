/*
 * Polls the icons each frame and lays them out again only when the set of shown ones has changed.
 */
#include "events/board/EventsOrderUI.hpp"

#include "engine/Node.hpp"

void EventsOrderUI::Update() {
    std::vector<bool> shown;
    shown.reserve(icons.size());
    for (const engine::Node* icon : icons) shown.push_back(icon && icon->ActiveSelf());
    if (shown == _shown) return;  // nothing showed or hid: nothing moves
    _shown = std::move(shown);
    Arrange();
}

void EventsOrderUI::Arrange() {
    std::size_t place = 0;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // With the second of three icons hidden, the third takes the second place; icons beyond
        // the last place keep their x.
        if (!_shown[i] || place >= places.size()) continue;
        icons[i]->anchoredPosition.x = places[place++];
    }
}
