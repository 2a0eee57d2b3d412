/*
 * Builds the countdown pills for the boosters on one shared strip, which the first call creates
 * and later calls find again. The caller gets the pill and, through the reference, its timer
 * label.
 */
#include "events/boosters/BonusIndicators.hpp"

#include "engine/Scene.hpp"
#include "feature/PanelParts.hpp"

namespace RoundBooster {

namespace {

constexpr float kStripY = -356;  // between the board's last row and the drop slider
constexpr float kSlotWidth = 150, kSlotGap = 12, kHeight = 56;

engine::Node& Strip(engine::Scene& scene) {
    if (engine::Node* strip = scene.Find("Canvas/BonusIndicators")) return *strip;
    engine::Node& strip = scene.Root().AddChild("BonusIndicators");
    strip.anchoredPosition = {0, kStripY};
    strip.sizeDelta = {4 * kSlotWidth + 3 * kSlotGap, kHeight};
    return strip;
}

}  // namespace

engine::Node& BonusIndicator(engine::Scene& scene, IndicatorSlot slot, const char* name, const char* icon,
                             engine::Node*& timer) {
    using namespace feature::parts;
    engine::Node& strip = Strip(scene);
    // Subtracting 1.5 centres the four slots: with a pitch of 162 they stand at -243, -81, 81 and
    // 243.
    const float x = (static_cast<float>(slot) - 1.5f) * (kSlotWidth + kSlotGap);
    engine::Node& pill = Picture(strip, name, "panel_dark", {kSlotWidth, kHeight}, {x, 0});
    Picture(pill, "Icon", icon, {44, 44}, {-46, 0});
    timer = &Label(pill, "Timer", "00:00", 24, {90, 34}, {22, 0});
    // The pill starts hidden, so its placeholder time is not seen until the caller shows it.
    pill.SetActive(false);
    return pill;
}

}  // namespace RoundBooster
