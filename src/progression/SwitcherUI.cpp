/*
 * Marks one of three tabs as active and shows its view, with the other two switched off. Show
 * holds the whole rule and records the state, while OnClick_Switch converts the button's number to
 * a state and adds the click sound.
 */
#include "progression/SwitcherUI.hpp"

#include "core/FeatureHooks.hpp"
#include "engine/Scene.hpp"

namespace Upgrades {

namespace {

// A missing node is skipped, so a panel without the coming-soon tab can use the same code.
void SetTab(engine::Node* tab, bool active, const std::string& on, const std::string& off) {
    if (tab && tab->image) tab->image->sprite = active ? on : off;
}

void SetView(engine::Node* view, bool active) {
    if (view) view->SetActive(active);
}

}  // namespace

void SwitcherUI::Show(UpgradeSwithState s) {
    state = s;
    SetTab(gunsImg, s == UpgradeSwithState::Coins, gunsActiveSpr, gunsInactiveSpr);
    SetTab(starsImg, s == UpgradeSwithState::Gems, starsActiveSpr, starsInactiveSpr);
    SetTab(comingSoonImg, s == UpgradeSwithState::ComingSoon, comingSoonActiveSpr,
           comingSoonInactiveSpr);
    SetView(coinsUpgradesView, s == UpgradeSwithState::Coins);
    SetView(gemsUpgradesView, s == UpgradeSwithState::Gems);
    SetView(comingSoonView, s == UpgradeSwithState::ComingSoon);
}

void SwitcherUI::OnClick_Switch(int s) {
    Show(static_cast<UpgradeSwithState>(s));
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
}

}  // namespace Upgrades
