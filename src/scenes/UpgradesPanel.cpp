/*
 * Builds the upgrades panel, the upgrade components behind it and the main-screen button that
 * opens it, and offers developer actions to open, buy and dump upgrades. A table gives the
 * built-in values, the tuning overrides them, and each distinct upgrade becomes a component on a
 * holder node plus a row in the coins or gems view. The UpgradesManager's list ties these
 * together: code addresses upgrades by their position in it, so the order of UpgradeTuningNames is
 * a contract. The list must be filled before the buttons and helpers that look upgrades up by
 * position are wired.
 */
#include "scenes/UpgradesPanel.hpp"

#include <functional>
#include <map>
#include <stdexcept>

#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"
#include "progression/BetterBoost.hpp"
#include "progression/BetterBoxes.hpp"
#include "progression/BuyingFactor.hpp"
#include "progression/ClickOnHold.hpp"
#include "progression/ClickOnHoldHelper.hpp"
#include "progression/DoubledBoxes.hpp"
#include "progression/ExtraTierBox.hpp"
#include "progression/FasterBoxes.hpp"
#include "progression/MoreGems.hpp"
#include "progression/MoreGold.hpp"
#include "progression/MoreStorms.hpp"
#include "progression/OfflineProduction.hpp"
#include "progression/OfflineProductionCurrentPercents.hpp"
#include "progression/Profit.hpp"
#include "progression/SuperUpgrade.hpp"
#include "progression/SwitcherUI.hpp"
#include "progression/UpgradeForVideoIfNotEnoughCoins.hpp"
#include "progression/UpgradeUIItem.hpp"
#include "progression/UpgradeWeaponsFingerHelper.hpp"
#include "progression/UpgradesManager.hpp"
#include "scenes/DevTools.hpp"

namespace scenes {

namespace {

using Upgrades::Currency;
using Upgrades::UpgradeBase;

// The ceiling on a tuned MaxLevel for upgrades that have no tighter limit of their own.
constexpr int kNoLimit = 1000;
// Below the largest double, about 1.8e308, so a tuned base price is always finite.
constexpr double kMaxPrice = 1e300;

// The built-in scene values of one upgrade; assets/tuning.json may change every field except
// the price multipliers that a configuration key owns (configFactor).
struct UpgradeEntry {
    const char* tuningName;
    // Creates the upgrade's component on the given node. Each call adds another one, so the panel
    // builder calls it once per name.
    std::function<UpgradeBase&(engine::Scene&, engine::Node&)> make;
    Currency currency;
    double basePrice;
    int maxLevel;
    // The highest MaxLevel the tuning may set, as opposed to maxLevel, which is the value used
    // when the tuning sets none.
    int maxLevelLimit;
    double priceMultiplier;
    // When true, the tuning's PriceMultiplier is not read and the table's value is the starting
    // one.
    bool configFactor;
    const char* name;
    const char* description;
    const char* icon;
};

template <typename T, typename... Args>
std::function<UpgradeBase&(engine::Scene&, engine::Node&)> Make(Args... args) {
    // The arguments are captured by value because the function is stored in a static table and
    // runs long after Make has returned. They let one class serve two entries, such as MoreGems
    // for coins and for gems.
    return [=](engine::Scene& scene, engine::Node& node) -> UpgradeBase& {
        return scene.Add<T>(&node, args...);
    };
}

// Prices: at typical production a coin upgrade's next level takes a minute or two of play early
// on and several minutes near the end of the first hour (see the tuning file's notes).
const std::vector<UpgradeEntry>& Entries() {
    // Built once on first use and never changed, so references to entries stay valid. The fields
    // are filled by position, in the order UpgradeEntry declares them. The order of the entries
    // themselves has no effect: they are found by name, and UpgradeTuningNames decides the list
    // positions.
    static const std::vector<UpgradeEntry> entries{
        {"FasterBoxes", Make<Upgrades::FasterBoxes>(), Currency::Coins, 100, 60,
         Upgrades::FasterBoxes::kMaxLevelLimit - 1, 2, true, "FASTER BOXES",
         "Boxes drop 0.1 s sooner", "icon_upgrade_speed"},
        {"BetterBoxes", Make<Upgrades::BetterBoxes>(), Currency::Coins, 5000, 60, 500, 3.6, true,
         "BETTER WEAPON DROP", "Boxes hold stronger weapons", "icon_upgrade_weapons"},
        {"MoreGemsCoins", Make<Upgrades::MoreGems>(Currency::Coins), Currency::Coins, 5000, 51,
         kNoLimit, 3, false, "MORE GEMS", "A better chance to find a gem", "icon_upgrade_gems"},
        {"DoubledBoxes", Make<Upgrades::DoubledBoxes>(), Currency::Coins, 300, 91, 190, 2.6, false,
         "DOUBLE BOXES", "+0.5 % chance of a second box", "icon_upgrade_double"},
        {"ExtraTierBox", Make<Upgrades::ExtraTierBox>(), Currency::Coins, 800, 46, 95, 2.8, false,
         "EXTRA TIER BOX", "+1 % chance of a higher box", "icon_upgrade_tier"},
        {"OfflineProductionCoins", Make<Upgrades::OfflineProduction>(Currency::Coins),
         Currency::Coins, 20000, 41, kNoLimit, 3, false, "OFFLINE PRODUCTION",
         "Earn more while you are away", "icon_upgrade_offline"},
        {"MoreGemsGems", Make<Upgrades::MoreGems>(Currency::Gems), Currency::Gems, 10, 21, 48,
         1.5, false, "GEM HUNTER", "+2 % chance to find a gem", "icon_upgrade_gems"},
        {"BetterBoost", Make<Upgrades::BetterBoost>(), Currency::Gems, 20, 51, kNoLimit, 1.3,
         false, "BETTER BOOST", "+1 % gun parts per prestige", "icon_upgrade_boost"},
        {"MoreGold", Make<Upgrades::MoreGold>(), Currency::Gems, 25, 41, kNoLimit, 1.4, false,
         "MORE GOLD", "Gold prestige gives x0.05 more", "icon_upgrade_gold"},
        {"OfflineProductionGems", Make<Upgrades::OfflineProduction>(Currency::Gems),
         Currency::Gems, 15, 13, kNoLimit, 1.5, false, "LONGER OFFLINE",
         "+30 min of offline earnings", "icon_upgrade_offline"},
        // The first storm comes after 180 s: 30 levels would bring it to 0.
        {"MoreStorms", Make<Upgrades::MoreStorms>(), Currency::Gems, 10, 21, 30, 1.6, false,
         "MORE STORMS", "Gem storms come 6 s sooner", "icon_upgrade_storms"},
        {"Profit", Make<Upgrades::Profit>(), Currency::Coins, 100, 50, kNoLimit, 3, true, "PROFIT",
         "+20 % production", "icon_upgrade_profit"},
    };
    return entries;
}

const UpgradeEntry& EntryNamed(const std::string& name) {
    for (const UpgradeEntry& entry : Entries())
        if (name == entry.tuningName) return entry;
    // Reached when UpgradeTuningNames lists a name that the table lacks, so a misspelt or
    // half-added upgrade stops the panel's build at once.
    throw std::logic_error("no upgrade named " + name);
}

// The term doubles as the fallback text: with no localisation service "FASTER BOXES" is shown as
// it stands. That is why the table's names and descriptions are readable English rather than
// codes.
std::string Term(engine::Scene& scene, const std::string& term) {
    platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

engine::Node& Label(engine::Node& parent, const char* name, const std::string& text, float size,
                    engine::Vec2 box, engine::Vec2 at) {
    engine::Node& node = parent.AddChild(name);
    node.sizeDelta = box;
    node.anchoredPosition = at;
    node.AddText(text).fontSize = size;
    return node;
}

engine::Node& Picture(engine::Node& parent, const char* name, const std::string& sprite,
                      engine::Vec2 box, engine::Vec2 at, bool touchable = false) {
    engine::Node& node = parent.AddChild(name);
    node.sizeDelta = box;
    node.anchoredPosition = at;
    // Touch is off by default so that icons and markers don't catch taps meant for what lies under
    // them; buttons pass true.
    node.AddImage(sprite).raycastTarget = touchable;
    return node;
}

engine::Node& Button(engine::Node& parent, const char* name, const std::string& sprite,
                     engine::Vec2 box, engine::Vec2 at, std::function<void()> onClick) {
    // The callers' lambdas capture components and nodes by reference. These captures refer to the
    // objects themselves, not to local names, so they outlast the builder but need their targets
    // to live as long as the button.
    engine::Node& node = Picture(parent, name, sprite, box, at, true);
    node.AddButton().AddListener(std::move(onClick));
    return node;
}

// Applies the scene values of one upgrade, each checked against its range.
void Tune(UpgradeBase& upgrade, const UpgradeEntry& entry, const Tuning& tuning) {
    // Keys look like upgrades.FasterBoxes.BasePrice, so renaming a table entry also cuts it off
    // from its tuning values.
    const std::string key = std::string("upgrades.") + entry.tuningName + ".";
    upgrade.Currency = entry.currency;
    // The lower bound keeps the price above zero.
    upgrade.BasePrice = tuning.Number(key + "BasePrice", entry.basePrice, 1e-9, kMaxPrice);
    // The table's limit caps the tuned value: MoreStorms defaults to 21 levels and accepts 1 to
    // 30.
    upgrade.MaxLevel = tuning.Int(key + "MaxLevel", entry.maxLevel, 1, entry.maxLevelLimit);
    upgrade.PriceMultiplier =
        entry.configFactor ? entry.priceMultiplier
                          : tuning.Number(key + "PriceMultiplier", entry.priceMultiplier, 1, 100);
    upgrade.Name = tuning.Text(key + "Name", entry.name);
    upgrade.Description = tuning.Text(key + "Description", entry.description);
    upgrade.Icon = tuning.Text(key + "Icon", entry.icon);
}

// Non-owning pointers to the two halves of one upgrade: its logic on the holder node and its row
// in a view.
struct Built {
    Upgrades::UpgradeBase* upgrade;
    Upgrades::UpgradeUIItem* row;
};

// The distance from one row to the next. The row itself is 8 shorter, which leaves the gap between
// rows.
constexpr float kRowHeight = 136;
constexpr float kTitleSize = 26;
constexpr float kDetailSize = 20;
// Six rows fit a view 900 high: the sixth is centred at 330 - 5 * 136 = -350 and ends at -414,
// above the view's lower edge at -450. A seventh would be centred at -486 and run over the close
// button.
constexpr float kFirstRowY = 330;

// One row: icon, title, description, level, price and the hold-to-repeat buy button.
Built BuildRow(engine::Scene& scene, engine::Node& holder, engine::Node& view,
               const UpgradeEntry& entry, const Tuning& tuning, int indexInView,
               Upgrades::ClickOnHoldHelper& helper) {
    // The node takes the tuning name, so rows can be told apart by path inside their view.
    // indexInView counts rows within this view alone, starting at 0 for the top one.
    engine::Node& node = view.AddChild(entry.tuningName);
    node.sizeDelta = {640, kRowHeight - 8};
    node.anchoredPosition = {0, kFirstRowY - kRowHeight * static_cast<float>(indexInView)};
    node.AddImage("upgrade_row").raycastTarget = false;

    // Tune has to follow directly: the currency, icon, title and description below are read from
    // the upgrade, not from the entry, so that tuned values reach the row.
    UpgradeBase& upgrade = entry.make(scene, holder);
    Tune(upgrade, entry, tuning);
    auto& row = scene.Add<Upgrades::UpgradeUIItem>(&node);
    row.currency = upgrade.Currency;
    // The link goes both ways. The row buys through its upgrade, and code that holds only the
    // upgrade, such as the manager's button wiring and the dump, reaches the row through UIItem.
    row.upgrade = &upgrade;
    upgrade.UIItem = &row;

    row.iconImg = &Picture(node, "Icon", upgrade.Icon, {84, 84}, {-268, 0});
    // One size per role in every row: the title, then the description and the level alike.
    row.titleText = &Label(node, "Title", Term(scene, upgrade.Name), kTitleSize, {352, 40}, {-44, 34});
    row.titleText->text->align = engine::TextAlign::Left;
    row.titleText->text->bold = true;
    row.descriptionText =
        &Label(node, "Description", Term(scene, upgrade.Description), kDetailSize, {352, 32}, {-44, -4});
    row.descriptionText->text->align = engine::TextAlign::Left;
    row.levelText = &Label(node, "Level", "LVL1", kDetailSize, {120, 30}, {-160, -40});
    row.levelText->text->align = engine::TextAlign::Left;
    row.levelText->text->color = {1.f, 0.86f, 0.25f, 1};
    row.plusOneParent = &node;

    const bool gems = upgrade.Currency == Currency::Gems;
    // A touchable picture without a button component: presses are handled by the ClickOnHold added
    // below, which can repeat the purchase while the finger stays down.
    engine::Node& buy = Picture(node, "BuyButton", gems ? "btn_buy_gems_gray" : "btn_buy_coins_gray",
                                {170, 90}, {228, 0}, true);
    row.buyButtonImg = &buy;
    // The button art shows the currency at its left; the price keeps to the right of it.
    row.priceText = &Label(buy, "Price", "", 28, {96, 40}, {32, 4});
    row.priceText->text->bold = true;
    auto& hold = scene.Add<Upgrades::ClickOnHold>(&buy);
    hold.upgrade = &row;
    hold.button = &buy;
    hold.updateNotificationIcon = true;
    helper.Register(hold);
    return {&upgrade, &row};
}

void BuildOffer(engine::Scene& scene, engine::Node& parent) {
    // The component sits on the parent, not on the offer's own node, so hiding the offer doesn't
    // deactivate the component that has to show it again.
    auto& offer = scene.Add<Upgrades::UpgradeForVideoIfNotEnoughCoins>(&parent);
    engine::Node& panel = parent.AddChild("OutOfMoneyOffer");
    panel.sizeDelta = {600, 360};
    panel.AddImage("panel_window");
    panel.AddAnimator();
    offer.description = &Label(panel, "Description", "", 30, {540, 140}, {0, 60});
    offer.rewardEffectText = &Label(panel, "RewardEffectText", "", 30, {300, 40}, {0, -40});
    Button(panel, "WatchButton", "button_video", {260, 80}, {0, -120},
           [&offer] { offer.OnClick_WatchVideo(); });
    // Closing only hides the offer's node; the offer component is not told about it.
    Button(panel, "CloseButton", "button_close_small", {60, 60}, {270, 150},
           [&panel] { panel.SetActive(false); });
    offer.panel = &panel;
    panel.SetActive(false);
}

void BuildSuperUpgradeReward(engine::Scene& scene, engine::Node& parent) {
    // As with the video offer, the component stays on the parent so that it remains active while
    // its reward window is hidden.
    auto& super = scene.Add<Upgrades::SuperUpgrade>(&parent);
    engine::Node& reward = parent.AddChild("SuperUpgradeReward");
    reward.sizeDelta = {520, 420};
    reward.AddImage("panel_window");
    super.iconImage = &Picture(reward, "Icon", "", {160, 160}, {0, 60});
    super.iconImage->AddAnimator();
    super.rewardText = &Label(reward, "RewardText", "+0", 48, {300, 60}, {-0, -60});
    super.rewardText->AddAnimator();
    Button(reward, "GetButton", "button_ok", {220, 80}, {0, -150},
           [&super] { super.OnClick_GetReward(); });
    super.reward = &reward;
    reward.SetActive(false);
}

Upgrades::UpgradesManager& RequireUpgrades(engine::Scene& scene) {
    // For developer actions that can't go on without the manager. The dump looks it up itself
    // instead, because a scene without upgrades is a normal result there.
    auto* manager = scene.Get<Upgrades::UpgradesManager>();
    if (!manager) throw MissingFeature(scene, "upgrades (UpgradesManager)");
    return *manager;
}

}  // namespace

std::vector<std::string> UpgradeTuningNames(bool simpleVersion) {
    // The index in this list is the upgrade's position in the manager, and positions are also used
    // as constants elsewhere. A new name therefore belongs at the end; inserting one in the middle
    // would redirect every later position.
    std::vector<std::string> names{"FasterBoxes",   "BetterBoxes",  "MoreGemsCoins",
                                   "DoubledBoxes",  "ExtraTierBox", "OfflineProductionCoins",
                                   "MoreGemsGems",  "BetterBoost",  "MoreGold",
                                   "OfflineProductionGems", "MoreStorms"};
    // The simple version addresses its profit upgrade at 2 (markers) and 11 (cost factor); its
    // coins-group gems upgrade never draws there, so it leaves the list.
    if (simpleVersion) {
        names[Upgrades::kMoreGemsPosition] = "Profit";
        // The base list fills positions 0 to 10, so this append lands exactly on 11. Another name
        // added to the base list would push it to 12.
        names.push_back("Profit");
    }
    return names;
}

void BuildUpgradesPanel(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    // These components are created first because the listeners and rows below hold references to
    // them.
    auto& manager = scene.Add<Upgrades::UpgradesManager>(&managers);
    auto& factor = scene.Add<Upgrades::BuyingFactor>(&managers);
    auto& percents = scene.Add<Upgrades::OfflineProductionCurrentPercents>(&managers);
    auto& finger = scene.Add<Upgrades::UpgradeWeaponsFingerHelper>(&managers);

    engine::Node& panel = scene.Root().AddChild("UpgradesPanel");
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {0, 0};
    panel.panel = true;
    panel.AddImage("panel_backdrop");  // catches taps meant for the board behind it
    manager.upgradesPanel = &panel;
    // Created before the rows, since each row registers its hold button with it.
    auto& helper = scene.Add<Upgrades::ClickOnHoldHelper>(&panel);

    engine::Node& window = panel.AddChild("Window");
    window.sizeDelta = {680, 1100};
    window.AddImage("panel_window");
    Label(window, "Title", Term(scene, "UPGRADES"), 52, {400, 70}, {-110, 500});

    auto& switcher = scene.Add<Upgrades::SwitcherUI>(&window);
    engine::Node& tabs = window.AddChild("Tabs");
    tabs.anchoredPosition = {0, 420};
    tabs.sizeDelta = {640, 80};
    // The coins tab starts with its active art and the gems tab with its inactive art, matching
    // the view selected at the end of the build. The argument 0 stands for coins and 1 for gems.
    switcher.gunsImg = &Button(tabs, "CoinsTab", switcher.gunsActiveSpr, {200, 70}, {-110, 0},
                               [&switcher] { switcher.OnClick_Switch(0); });
    switcher.starsImg = &Button(tabs, "GemsTab", switcher.starsInactiveSpr, {200, 70}, {110, 0},
                                [&switcher] { switcher.OnClick_Switch(1); });
    Label(*switcher.gunsImg, "Text", Term(scene, "COINS"), 28, {180, 50}, {0, 0});
    Label(*switcher.starsImg, "Text", Term(scene, "GEMS"), 28, {180, 50}, {0, 0});

    engine::Node& factorBar = window.AddChild("BuyFactor");
    factorBar.anchoredPosition = {210, 500};
    factorBar.sizeDelta = {220, 60};
    // x1 starts pressed and Max normal; 0 selects x1 and 1 selects Max.
    factor.x1Image = &Button(factorBar, "X1", factor.x1PressedSpr, {100, 56}, {-55, 0},
                             [&factor] { factor.OnClick_Switch(0); });
    factor.maxImage = &Button(factorBar, "Max", factor.maxNormalSpr, {100, 56}, {55, 0},
                              [&factor] { factor.OnClick_Switch(1); });
    Label(*factor.x1Image, "Text", "x1", 26, {90, 40}, {0, 0});
    Label(*factor.maxImage, "Text", "MAX", 26, {90, 40}, {0, 0});

    engine::Node& coinsView = window.AddChild("CoinsView");
    // Both views fill the same rectangle, because the switcher shows one in place of the other.
    coinsView.sizeDelta = {660, 900};
    coinsView.anchoredPosition = {0, -40};
    engine::Node& gemsView = window.AddChild("GemsView");
    gemsView.sizeDelta = {660, 900};
    gemsView.anchoredPosition = {0, -40};
    switcher.coinsUpgradesView = &coinsView;
    switcher.gemsUpgradesView = &gemsView;

    // The upgrades live beside the managers, active while the panel is closed: they start
    // with the scene (the drop interval, the board raise) whatever the panel shows.
    engine::Node& holder = managers.AddChild("Upgrades");
    holder.sizeDelta = {0, 0};
    const bool simple = scene.Name() == "Main_SimpleVersion";
    int coinsRows = 0, gemsRows = 0;
    std::map<std::string, UpgradeBase*> made;  // the profit upgrade sits twice in one list
    for (const std::string& name : UpgradeTuningNames(simple)) {
        if (auto it = made.find(name); it != made.end()) {
            // A repeated name adds the same pointer again, not a second component or row. In the
            // simple version positions 2 and 11 therefore share one Profit upgrade, with one level
            // and one price.
            manager.Upgrades.push_back(it->second);
            continue;
        }
        const UpgradeEntry& entry = EntryNamed(name);
        const bool gems = entry.currency == Currency::Gems;
        // Only the chosen branch of the conditional runs, so each view counts its own rows.
        // MoreGemsGems follows six coin upgrades in the list yet gets index 0 in the gems view.
        Built built = BuildRow(scene, holder, gems ? gemsView : coinsView, entry, tuning,
                               gems ? gemsRows++ : coinsRows++, helper);
        manager.Upgrades.push_back(built.upgrade);
        made[name] = built.upgrade;
    }

    // The coins offline-production row carries the percent label.
    if (UpgradeBase* offline = manager.At(Upgrades::kOfflineProductionPosition);
        offline && offline->UIItem && offline->Currency == Currency::Coins) {
        offline->UIItem->isOfflineProduction = true;
        engine::Node* row = offline->UIItem->GetNode();
        // The label shares the bottom line with the level: the level ends at x -100, this box
        // covers -85 to 105, and the buy button begins at 143.
        percents.percentsText = &Label(*row, "Percents", "Currently 10%", kDetailSize, {190, 30}, {10, -40});
        percents.percentsText->text->align = engine::TextAlign::Right;
    }
    // Inside the panel the single-upgrade buttons are their rows' buy buttons.
    auto buyButton = [&manager](int position) -> engine::Node* {
        UpgradeBase* upgrade = manager.At(position);
        return upgrade && upgrade->UIItem ? upgrade->UIItem->buyButtonImg : nullptr;
    };
    manager.fasterBoxesLevelButton = buyButton(Upgrades::kFasterBoxesPosition);
    manager.moreXCoinsLevelButton = buyButton(Upgrades::kMoreGemsPosition);
    manager.doubledWeaponLevelButton = buyButton(Upgrades::kDoubledBoxesPosition);
    manager.extraWeaponLevelButton = buyButton(Upgrades::kExtraTierBoxPosition);
    // Position 1 is BetterBoxes in both versions of the list. The cast gives null for an empty
    // position or another type, and then only the manager receives the finger.
    if (auto* weapons = dynamic_cast<Upgrades::BetterBoxes*>(manager.At(1)))
        weapons->upgradeWeaponsFingerHelper = &finger;
    manager.upgradeWeaponsFingerHelper = &finger;

    Button(window, "CloseButton", "button_close", {90, 90}, {0, -505},
           [&manager] { manager.OnClick_CloseUpgradesPanel(); });
    BuildOffer(scene, panel);
    BuildSuperUpgradeReward(scene, panel);
    // Selecting the view comes after both views and tab images are assigned, and before the panel
    // is hidden.
    switcher.Show(Upgrades::UpgradeSwithState::Coins);
    panel.SetActive(false);

    // The main-screen button that opens the panel; it lights up when the weapons upgrade is
    // affordable, with a marker for the first levels.
    engine::Node& open = scene.Root().AddChild("UpgradesButton");
    open.anchoredPosition = {0, -540};
    open.sizeDelta = {260, 110};
    // The button starts in the gray coin art and is handed to the manager below as
    // upgradeWeaponLevelButton.
    open.AddImage(manager.CoinsGrayBuyBtn);
    open.AddButton().AddListener([&manager] { manager.OnClick_OpenUpgradesPanel(); });
    // The label keeps to the right of the coin the button art shows.
    engine::Node& openText = Label(open, "Text", Term(scene, "UPGRADES"), 34, {170, 60}, {40, 4});
    openText.text->bold = true;
    engine::Node& marker = Picture(open, "WeaponNotification", "notification", {44, 44}, {115, 42});
    marker.SetActive(false);
    engine::Node& hand = Picture(open, "Finger", "finger", {90, 90}, {60, -60});
    hand.SetActive(false);
    manager.upgradeWeaponLevelButton = &open;
    manager.weaponNotification = &marker;
    finger.finger = &hand;
    // The finger component exists in every scene that has this panel, but is enabled only in the
    // simple version.
    finger.featureEnabled = simple;

    // Without a UIManager the panel still works but isn't added to the list of all panels, so the
    // top bar should be built first.
    if (auto* ui = scene.Get<UIManager>()) ui->allPanels.push_back(&panel);
}

// Uses the same handler as the main-screen button, so the panel opens as it does for a player.
void DevOpenUpgrades(engine::Scene& scene) { RequireUpgrades(scene).OnClick_OpenUpgradesPanel(); }

void DevBuyUpgrade(engine::Scene& scene, const nlohmann::json& args) {
    auto& manager = RequireUpgrades(scene);
    UpgradeBase* upgrade = nullptr;
    // An index takes precedence when both arguments are given; the key is then ignored.
    if (auto it = args.find("index"); it != args.end()) {
        upgrade = manager.At(RequireInt(args, "index"));
        if (!upgrade) throw DevError("no upgrade at index " + it->dump());
    } else if (auto key = args.find("key"); key != args.end() && key->is_string()) {
        const std::string wanted = key->get<std::string>();
        const auto names = UpgradeTuningNames(scene.Name() == "Main_SimpleVersion");
        for (std::size_t i = 0; i < manager.Upgrades.size() && !upgrade; ++i) {
            auto* stored = dynamic_cast<Upgrades::StoredUpgrade*>(manager.Upgrades[i]);
            // Accepts either the tuning name or a stored upgrade's own key, and the first match
            // ends the search. In the simple version "Profit" gives position 2, which is the same
            // upgrade as position 11.
            if ((i < names.size() && names[i] == wanted) || (stored && stored->Key() == wanted))
                upgrade = manager.Upgrades[i];
        }
        if (!upgrade) throw DevError("no upgrade named \"" + wanted + "\"");
    } else {
        throw DevError("needs \"index\" (a list position) or \"key\" (an upgrade's name)");
    }
    if (!upgrade->UIItem) throw DevError("that upgrade has no row to buy it from");

    const bool max = OptionalBool(args, "max", false);
    auto* factor = scene.Get<Upgrades::BuyingFactor>();
    // The buying factor is shared with the panel, so the current choice is remembered, replaced
    // for this one purchase and put back afterwards.
    const Upgrades::BuyFactor before = factor ? factor->GetBuyFactor() : Upgrades::BuyFactor::x1;
    if (factor) factor->SetBuyFactor(max ? Upgrades::BuyFactor::Max : Upgrades::BuyFactor::x1);
    // Buys through the row's click handler instead of raising the level directly, so the purchase
    // takes the same path as a tap.
    upgrade->UIItem->OnClick_Upgrade();
    if (factor) factor->SetBuyFactor(before);
}

nlohmann::json DumpUpgrades(engine::Scene& scene) {
    auto* manager = scene.Get<Upgrades::UpgradesManager>();
    // JSON null means the scene has no upgrades manager, which differs from an empty array for a
    // manager with an empty list.
    if (!manager) return nullptr;
    const auto names = UpgradeTuningNames(scene.Name() == "Main_SimpleVersion");
    nlohmann::json list = nlohmann::json::array();
    // Writes one record per list position, so a shared upgrade appears more than once: the simple
    // version lists Profit at 2 and at 11 with equal values. The index can be passed back to the
    // buy action.
    for (std::size_t i = 0; i < manager->Upgrades.size(); ++i) {
        const UpgradeBase* upgrade = manager->Upgrades[i];
        list.push_back({{"index", i},
                        {"name", i < names.size() ? names[i] : ""},
                        {"level", upgrade->CurrentLevel},
                        {"maxLevel", upgrade->MaxLevel},
                        {"price", upgrade->UIItem ? upgrade->UIItem->GetNextUpgradeCost() : 0.0}});
    }
    return list;
}

}  // namespace scenes
