#pragma once

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"

namespace engine {
class Node;
}

namespace Upgrades {

class ClickOnHoldHelper;
class UpgradeUIItem;

// A buy button that repeats while held:
//   press            timer = 0
//   held, 0.5 s      the hold counts from here (timer back to 0), no purchase yet
//   then every frame in which timer > 0.095 s: one purchase, timer = 0
//   release          one more purchase (a short tap therefore buys on release)
// While the row is unaffordable the button shows its pressed gray look and the timer stands.
class ClickOnHold : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    float holdTime = 0.5f;
    float clickTime = 0.095f;
    float timer = 0;
    bool pointerDown = false;
    bool holdTimePassed = false;
    UpgradeUIItem* upgrade = nullptr;
    engine::Node* button = nullptr;
    bool updateNotificationIcon = false;
    ClickOnHoldHelper* clickOnHoldHelper = nullptr;

    void Update() override;
    void OnPointerDown(engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }

    void OnPointerDown();
    void OnPointerUp();

private:
    void Click();
    void SetSprite(const std::string& sprite);
};

}  // namespace Upgrades
