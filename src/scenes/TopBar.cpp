/*
 * Builds the bar across the top of the scene and hands its text nodes to a UIManager component
 * that lives on the bar itself. A counter is only a frame with an icon; the changing numbers are
 * separate children of the bar, which keeps their paths short. The tutorial and the upgrades panel
 * look up the bar or its UIManager, so they expect this to have run before them.
 */
#include "scenes/TopBar.hpp"

#include "core/UIManager.hpp"
#include "engine/Scene.hpp"

namespace scenes {

namespace {

// The suffix is part of a path: the tutorial finds the coin frame as Canvas/TopBar/CoinsCounter.
engine::Node& Counter(engine::Node& bar, const char* name, const char* icon, float x) {
    engine::Node& holder = bar.AddChild(std::string(name) + "Counter");
    holder.anchorMin = holder.anchorMax = {0.5f, 0.5f};
    holder.anchoredPosition = {x, 0};
    holder.sizeDelta = {300, 80};
    holder.AddImage("counter_frame").raycastTarget = false;
    engine::Node& iconNode = holder.AddChild("Icon");
    iconNode.anchoredPosition = {-115, 0};
    iconNode.sizeDelta = {64, 64};
    iconNode.AddImage(icon).raycastTarget = false;
    return holder;
}

}  // namespace

engine::Node& BuildTopBar(engine::Scene& scene) {
    engine::Node& bar = scene.Root().AddChild("TopBar");
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {0, 120};
    bar.AddImage("top_bar").raycastTarget = false;

    engine::Node& coins = Counter(bar, "Coins", "icon_coin", -170);
    // The text is the frame's sibling, so moving a counter means moving both: -140 is the frame's
    // -170 plus 30, as 220 is 190 plus 30 for gems.
    engine::Node& coinsText = bar.AddChild("CoinsText");
    coinsText.anchoredPosition = {-140, 11};
    coinsText.sizeDelta = {210, 44};
    coinsText.AddText("0").fontSize = 38;
    // What the board earns per second, under the total.
    engine::Node& perSecond = bar.AddChild("CoinsPerSecondText");
    perSecond.anchoredPosition = {-140, -22};
    perSecond.sizeDelta = {210, 26};
    auto& perSecondText = perSecond.AddText("+0/s");
    perSecondText.fontSize = 23;
    perSecondText.color = {1.f, 0.86f, 0.25f, 1};

    Counter(bar, "Gems", "icon_gem", 190);
    engine::Node& gemsText = bar.AddChild("GemsText");
    gemsText.anchoredPosition = {220, 0};
    gemsText.sizeDelta = {210, 70};
    gemsText.AddText("0").fontSize = 40;

    auto& ui = scene.Add<UIManager>(&bar);
    ui.totalCoinsText = &coinsText;
    ui.totalGemsText = &gemsText;
    ui.coinsPerSecondText = &perSecond;
    ui.coinsObject = &coins;
    return bar;
}

}  // namespace scenes
