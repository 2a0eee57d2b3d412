/*
 * Shows the result of a prestige and takes it down again in timed steps. ShowEffect fills and
 * animates the panel and blocks closing for one second. Update then turns a key press into Close,
 * which plays the animations back and hides the panel half a second later. The flag canCloseEffect
 * links these steps.
 */
#include "progression/PrestigeEffect.hpp"

#include "ads/VideoButtonsState.hpp"
#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"
#include "ui/Utilities.hpp"

namespace Prestige {

namespace {

void SetText(engine::Node* node, const std::string& text) {
    if (node && node->text) node->text->text = text;
}

void Trigger(engine::Node* node, const char* trigger) {
    if (node) node->SetTrigger(trigger);
}

}  // namespace

bool PrestigeEffect::IsShowing() const { return effectPanel && effectPanel->ActiveInHierarchy(); }

void PrestigeEffect::ShowEffect(PrestigeType type, int gunsParts) {
    if (effectPanel) {
        effectPanel->SetActive(true);
        effectPanel->SetAsLastSibling();
    }
    for (engine::Node* node : {titleAnim, imageAnim, nameAnim}) Trigger(node, "Start");
    for (engine::Node* node : {raysAnim, smallCircleAnim}) Trigger(node, "Forward");
    Trigger(mediumCircleAnim, "Medium");
    hooks::PlaySound(GetScene(), Sounds::GotNewMinion);

    const bool tank = type == PrestigeType::Tanks;
    if (prestigeTypeImage && prestigeTypeImage->image) prestigeTypeImage->image->sprite = tank ? tankSpr : gunsSpr;
    SetText(nameText, tank ? "YOU BUILD A TANK!" : "WEAPON DESTROYED!!");
    SetText(descriptionText, tank ? "You got 1 new Tank!"
                                  : "You got " + Utilities::NiceCurrencyFormat(gunsParts, 2) + " Gun Parts!");
    // Only an element that is showing now is hidden and remembered, so closing the effect does not
    // switch on one that was already off.
    if (autoHideWeaponsElement && autoHideWeaponsElement->ActiveSelf()) {
        autoHideWeaponsElement->SetActive(false);
        autoHideWeaponsElementWasActive = true;
    }
    canCloseEffect = false;
    Invoke(kCloseAllowedAfter, [this] { canCloseEffect = true; });
    if (auto* buttons = Get<Ads::VideoButtonsState>()) buttons->CheckVideoAvailability();
}

void PrestigeEffect::Update() {
    if (!canCloseEffect || !IsShowing()) return;
    if (GetScene().Events().AnyKeyDown()) Close();
}

void PrestigeEffect::Close() {
    if (!canCloseEffect) return;
    // Cleared at once, so further key presses during the closing animation do not schedule a
    // second hide.
    canCloseEffect = false;
    for (engine::Node* node : {titleAnim, imageAnim, nameAnim, raysAnim, mediumCircleAnim, smallCircleAnim})
        Trigger(node, "Back");
    // The panel has to stay active for these 0.5 s, or the Back animations would not be seen.
    Invoke(kHideDelay, [this] {
        SetText(nameText, kDefaultName);
        if (autoHideWeaponsElementWasActive && autoHideWeaponsElement) autoHideWeaponsElement->SetActive(true);
        autoHideWeaponsElementWasActive = false;
        if (effectPanel) effectPanel->SetActive(false);
    });
}

}  // namespace Prestige
