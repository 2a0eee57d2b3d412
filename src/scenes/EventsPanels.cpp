/*
 * Builds the panels, buttons and components of the tickets, boosters, bonus boxes and simple
 * version, along with the matching developer actions and dump fields. The builders follow one
 * pattern: add components to an empty holder node, build the visible nodes, then store node
 * pointers in the components and bind buttons to their OnClick methods. Components find one
 * another through the scene, so order matters: tickets come before bonus boxes, which borrow their
 * magnet, and upgrades before the parts that link to them. The actions at the end call the same
 * methods as the buttons, and DumpEvents reads the state those components hold.
 */
#include "scenes/EventsPanels.hpp"

#include <functional>
#include <limits>
#include <sstream>

#include "core/GameManager.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "events/GameEvents.hpp"
#include "events/MagnetMerge.hpp"
#include "events/RewardEffect.hpp"
#include "events/RewardManagers.hpp"
#include "events/TicketBoosters.hpp"
#include "events/Tickets.hpp"
#include "persistence/ABTestsManager.hpp"
#include "persistence/Config.hpp"
#include "persistence/ConfigHandler.hpp"
#include "persistence/FeatureConfig.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"
#include "progression/BetterBoxes.hpp"
#include "progression/FasterBoxes.hpp"
#include "progression/Profit.hpp"
#include "progression/SimpleUpgradeButton.hpp"
#include "progression/UpgradesManager.hpp"
#include "scenes/DevTools.hpp"
#include "feature/PanelParts.hpp"

namespace scenes {

using namespace feature::parts;

namespace {

// The tickets and bonus-box panels' captions, a size under the other panels'.
constexpr float kCaption = 26;

using GameEvents::EventType;
using GameEvents::GameEvent;

// The kinds the bonus-box pool holds before any configuration, as the scene lists them.
std::vector<EventType> InitialPool(const Tuning& tuning) {
    // The setting is a comma-separated list matched against the exact type names, without
    // trimming: "MagnetBox,CoinsBox" gives two entries, while "MagnetBox, CoinsBox" gives one,
    // because " CoinsBox" with its space matches nothing. Unknown names are skipped silently, a
    // repeated name is added again, and an empty list leaves the pool empty.
    std::vector<EventType> pool;
    std::stringstream list(tuning.Text("events.BonusBoxPool", "MagnetBox,CoinsBox"));
    std::string name;
    while (std::getline(list, name, ',')) {
        for (EventType type : {EventType::MagnetBox, EventType::CoinsBox, EventType::SpeedBoostBox})
            if (name == GameEvents::EventTypeName(type)) pool.push_back(type);
    }
    return pool;
}

// Describes a box as data, without creating a node. The title serves as the description too, and
// the texts are stored as they are, not passed through Term as the panel captions are.
GameEvent Template(EventType type, const char* title, const char* sprite, const char* icon) {
    GameEvent box;
    box.eventType = type;
    box.Title = title;
    box.Description = title;
    box.Sprite = sprite;
    box.Icon = icon;
    box.WatchButtonText = "WATCH";
    box.DestroyButtonText = "NO, THANKS";
    return box;
}

// One booster row of the spending panel: icon, name, price and its buy button.
engine::Node& BoosterRow(engine::Node& window, const char* name, const std::string& title, const char* icon,
                         float y, Tickets::TicketPrice& price, std::function<void()> buy) {
    // Besides drawing the row, this connects it to its booster: the price label and the buy button
    // are stored in the TicketPrice that was passed in, so that component can restyle them later.
    // The parts are named the same in each row, and BuildTickets finds them again by those names.
    engine::Node& row = window.AddChild(name);
    row.anchoredPosition = {0, y};
    row.sizeDelta = {600, 100};
    row.AddImage("upgrade_row").raycastTarget = false;
    Picture(row, "Icon", icon, {80, 80}, {-250, 0});
    Label(row, "Name", title, 28, {300, 50}, {-60, 0}).text->align = engine::TextAlign::Left;
    // The button starts with the gray sprite, the look of a booster that cannot be bought.
    engine::Node& button = Button(row, "BuyButton", price.graySpr, {170, 80}, {200, 0}, std::move(buy));
    Picture(button, "TicketIcon", "icon_ticket", {40, 40}, {-45, 0});
    // The figure is taken from ticketsCost at build time; a cost changed later has to be written
    // to costText again.
    price.costText = &Label(button, "Price", std::to_string(price.ticketsCost), 30, {80, 50}, {20, 0});
    price.buyButton = &button;
    return row;
}

void BuildTickets(engine::Scene& scene, engine::Node& managers) {
    // An empty node of no size that carries the ticket components. It stays active while panels
    // open and close, so timers and boosters do not depend on a panel being shown.
    engine::Node& holder = managers.AddChild("Tickets");
    holder.sizeDelta = {0, 0};
    auto& tickets = scene.Add<Tickets::Tickets>(&holder);
    auto& timer = scene.Add<Tickets::Timer>(&holder);
    auto& claim = scene.Add<Tickets::ClaimTicketsEffect>(&holder);
    auto& video = scene.Add<Tickets::TicketForVideo>(&holder);
    auto& magnet = scene.Add<Tickets::MagnetMerge>(&holder);
    auto& faster = scene.Add<Tickets::FasterWeaponDrop>(&holder);
    auto& delivery = scene.Add<Tickets::DropWeaponBox>(&holder);
    auto& forward = scene.Add<Tickets::FastForwardTime>(&holder);
    auto& boosted = scene.Add<Tickets::BoostedProduction>(&holder);
    auto& extend = scene.Add<Tickets::ExtendBonusForVideo>(&holder);
    tickets.magnetMerge = &magnet;
    tickets.fasterWeaponDrop = &faster;
    tickets.dropWeaponBox = &delivery;
    tickets.fastForwardTime = &forward;
    tickets.claimEffect = &claim;
    // The magnet and the faster drop share a single extension offer, so there is one panel for
    // both, built further down.
    magnet.extendBonusForVideo = &extend;
    faster.extendBonusForVideo = &extend;
    // The upgrade is taken by its position in the list and then cast, so a different upgrade at
    // that position gives null instead of a wrong pointer. Without an UpgradesManager in the scene
    // at this moment the field keeps its default.
    if (auto* upgrades = scene.Get<Upgrades::UpgradesManager>())
        magnet.betterBoxes = dynamic_cast<Upgrades::BetterBoxes*>(upgrades->At(Upgrades::kBetterBoxesPosition));

    // The entry point on the main screen, shown once the fifth level has been discovered.
    engine::Node& open = scene.Root().AddChild("TicketsButton");
    open.anchorMin = open.anchorMax = {1, 1};
    open.anchoredPosition = {-150, -180};
    open.sizeDelta = {76, 76};
    open.AddImage("button_tickets");
    // The listener keeps a reference to the component, as the other buttons here do, so the holder
    // has to live as long as the buttons.
    open.AddButton().AddListener([&tickets] { tickets.OnClick_OpenPanel(); });
    Picture(open, "Icon", "icon_ticket", {56, 56}, {0, 6});
    tickets.topText = &Label(open, "Count", "0", 22, {70, 26}, {0, -21});
    tickets.notificationIcon = &Picture(open, "Notification", "notification", {30, 30}, {32, 32});
    tickets.notificationIcon->SetActive(false);
    tickets.ticketsButton = &open;
    open.SetActive(false);

    // Panel fills in this pointer. Content is placed in the window, while showing and hiding goes
    // through the panel returned, so the two must not be mixed up.
    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "TicketsPanel", {660, 1040}, window);
    tickets.spendingPanel = &panel;
    Label(*window, "Title", Term(scene, "TICKETS"), 52, {400, 70}, {0, 460});
    Picture(*window, "BalanceIcon", "icon_ticket", {60, 60}, {-60, 390});
    // The balance is shown twice: topText is the count on the main screen's button, panelText the
    // one inside the panel. Both belong to Tickets and start at "0".
    tickets.panelText = &Label(*window, "Balance", "0", 44, {160, 60}, {30, 390});

    // The claim of five tickets every 12 hours.
    engine::Node& claimButton = Button(*window, "ClaimButton", timer.claimTicketColorfulSpr, {280, 90}, {-160, 290},
                                       [&timer] { timer.OnClick_Claim(); });
    claimButton.AddAnimator();
    Label(claimButton, "Text", Term(scene, "CLAIM"), 28, {200, 40}, {0, 14});
    tickets.ClaimTicketsText = &Label(claimButton, "Amount", "+5", 24, {200, 30}, {0, -20});
    tickets.exclamation = &Picture(claimButton, "Exclamation", "notification", {34, 34}, {125, 36});
    tickets.claimTicketIcon = &Picture(claimButton, "Icon", "icon_ticket", {40, 40}, {-105, 0});
    // Two components hold this button: Tickets for its claim visuals and Timer for the wait
    // between claims. A change to its state has to consider both.
    tickets.claimButton = &claimButton;
    timer.claimTicketButton = &claimButton;
    timer.timerText = &Label(*window, "ClaimTimer", "", 24, {280, 34}, {-160, 228});
    // Right under the button, in the column the gem storm's bar leaves free.
    timer.nextTicketIn = &Label(open, "NextTicketIn", "", 18, {96, 22}, {0, -51});

    // One ticket per video, five in a row.
    engine::Node& watch = Button(*window, "WatchButton", video.greenSpr, {280, 90}, {160, 290},
                                 [&video] { video.OnClick_Watch(); });
    // The play mark on the left, the ticket it pays on the right.
    Label(watch, "Text", Term(scene, "+1 FOR VIDEO"), 24, {160, 40}, {10, 0});
    video.watchButtonImg = &watch;
    video.icon = &Picture(watch, "Icon", "icon_ticket", {36, 36}, {112, -4});
    video.ticketsCount = &Label(watch, "Left", "5", 22, {40, 30}, {118, 30});
    video.timerText = &Label(*window, "VideoTimer", "", 24, {280, 34}, {160, 228});
    video.noVideoNote = &Label(watch, "NoVideo", Term(scene, "NO VIDEO NOW"), kNoVideoSize, {250, 22}, {0, -30});
    // Hidden from the start; the note lies on the button itself, so it needs no room of its own
    // when it appears.
    video.noVideoNote->SetActive(false);

    BoosterRow(*window, "Magnet", Term(scene, "MAGNET 5 MIN"), "icon_magnet", 130, magnet,
               [&magnet] { magnet.OnClick_Activate(); });
    BoosterRow(*window, "FasterDrop", Term(scene, "FASTER BOXES 5 MIN"), "icon_faster_boxes", 20, faster,
               [&faster] { faster.OnClick_Activate(); });
    // BoosterRow's result was not kept, so the row is looked up by the name given to it just
    // above. Renaming a row means renaming it here too, since the result of Find is dereferenced
    // at once.
    faster.timerText = &Label(*window->Find("FasterDrop"), "Timer", "", 20, {220, 26}, {-60, -34});
    magnet.timerText = &Label(*window->Find("Magnet"), "Timer", "", 20, {220, 26}, {-60, -34});
    engine::Node& deliveryRow = BoosterRow(*window, "WeaponDelivery", Term(scene, "WEAPON DELIVERY"),
                                           "icon_weapon_box", -90, delivery, [&delivery] { delivery.OnClick_Activate(); });
    // Until the weapons box lands the delivery is shown as coming, not for sale.
    engine::Node& deliveryBuy = *deliveryRow.Child("BuyButton");
    delivery.comingSoon = {&Label(deliveryRow, "ComingSoon", Term(scene, "COMING SOON"), 20, {220, 26}, {-60, -34}),
                           &Label(deliveryBuy, "Soon", Term(scene, "SOON"), 28, {150, 50}, {0, 0})};
    // comingSoon and priceParts are two sets of nodes that take the same place on the button: the
    // ticket icon with the price, or the word SOON. The loop below hides the first set, so the row
    // starts out showing its price.
    delivery.priceParts = {deliveryBuy.Child("TicketIcon"), deliveryBuy.Child("Price")};
    for (engine::Node* node : delivery.comingSoon) node->SetActive(false);
    BoosterRow(*window, "FastForward", Term(scene, "FAST FORWARD"), "icon_fast_forward", -200, forward,
               [&forward] { forward.OnClick_Activate(); });

    // Boosted production: its buy button and the status row that replaces it while it runs.
    engine::Node& boostRow = window->AddChild("BoostedProduction");
    // This row is built by hand because BoosterRow has no place for a status. The use button and
    // the Active node have the same size, 420 x 80, and the same position, so one can replace the
    // other without moving anything.
    boostRow.anchoredPosition = {0, -310};
    boostRow.sizeDelta = {600, 100};
    boostRow.AddImage("upgrade_row").raycastTarget = false;
    Picture(boostRow, "Icon", boosted.icon, {80, 80}, {-250, 0});
    engine::Node& use = Button(boostRow, "UseButton", "button_ticket_buy", {420, 80}, {60, 0},
                               [&boosted] { boosted.OnClick_Activate(); }, Term(scene, "X3 COINS 5 MIN: 1"), kCaption);
    engine::Node& active = boostRow.AddChild("Active");
    active.sizeDelta = {420, 80};
    active.anchoredPosition = {60, 0};
    // The component sits on the row, not on the Active node that it shows and hides, so it does
    // not depend on that node being switched on.
    auto& status = scene.Add<Tickets::TicketActivated>(&boostRow);
    status.nameText = &Label(active, "Name", "", 26, {300, 40}, {-40, 0});
    status.timerText = &Label(active, "Timer", "", 26, {120, 40}, {150, 0});
    status.iconImage = boostRow.Find("Icon");
    status.useTicketButton = &use;
    // The button is known both to the booster and to its status row: the first handles the
    // purchase, the second takes the button away while the boost runs.
    boosted.useButton = &use;
    status.activeTicketObject = &active;
    active.SetActive(false);
    boosted.statusRow = &status;

    Button(*window, "CloseButton", "button_close", {220, 80}, {0, -450}, [&tickets] { tickets.OnClick_ClosePanel(); });

    // The claim result: "+n" and a button that counts the tickets into the balance.
    engine::Node* claimWindow = nullptr;
    // Opened through ClaimTicketsEffect, which holds the panel as watchedPanelResult. The "+5"
    // below is a placeholder text that the component can replace by the amount claimed.
    engine::Node& result = Panel(scene, "ClaimTicketsEffect", {520, 460}, claimWindow);
    claim.watchedPanelResult = &result;
    claim.iconAnimator = &Picture(*claimWindow, "Icon", "icon_ticket", {160, 160}, {0, 80});
    claim.iconAnimator->AddAnimator();
    claim.ticketsCountText = &Label(*claimWindow, "Count", "+5", 64, {300, 80}, {0, -40});
    // One node plays both parts: it is the text that shows the amount and the node whose animator
    // is triggered.
    claim.ticketsCountAnimator = claim.ticketsCountText;
    claim.ticketsCountText->AddAnimator();
    Button(*claimWindow, "NiceButton", "button_green", {240, 86}, {0, -160}, [&claim] { claim.OnClick_Nice(); },
           Term(scene, "NICE!"), kCaption);

    engine::Node* forwardWindow = nullptr;
    engine::Node& forwardPanel = Panel(scene, "FastForwardResult", {520, 400}, forwardWindow);
    forward.resultPanel = &forwardPanel;
    Label(*forwardWindow, "Title", Term(scene, "FAST FORWARD"), 44, {460, 60}, {0, 130});
    Picture(*forwardWindow, "Icon", "icon_coin", {100, 100}, {0, 30});
    forward.resultText = &Label(*forwardWindow, "Coins", "", 48, {440, 70}, {0, -60});
    // Closing here just hides the panel; the booster is not told, so nothing may depend on a
    // callback when the result is dismissed.
    Button(*forwardWindow, "OkButton", "button_ok", {220, 80}, {0, -150}, [&forwardPanel] { forwardPanel.SetActive(false); },
           "OK", kCaption);

    engine::Node* extendWindow = nullptr;
    engine::Node& extendPanel = Panel(scene, "ExtendBonusPanel", {560, 440}, extendWindow);
    extendPanel.AddAnimator();
    extend.panel = &extendPanel;
    // The magnet picture is just the starting one: the panel serves the faster drop too, so the
    // icon and the empty description have to be set for the booster on offer.
    extend.iconImage = &Picture(*extendWindow, "Icon", extend.magnetSpr, {120, 120}, {0, 110});
    extend.descriptionText = &Label(*extendWindow, "Description", "", 30, {500, 90}, {0, 0});
    engine::Node& extendWatch = Button(*extendWindow, "WatchButton", "button_video", {300, 86}, {0, -110},
                                       [&extend] { extend.OnClick_WatchVideo(); }, Term(scene, "+10 MIN"), kCaption);
    RegisterVideoButton(scene, extendWatch);  // a video may go while the offer shows
    Button(*extendWindow, "CloseButton", "button_close_small", {60, 60}, {250, 190}, [&extend] { extend.OnClick_Close(); });

    // The running boosters beside the drop slider.
    engine::Node& magnetEvent = Picture(scene.Root(), "MagnetEvent", "icon_magnet", {70, 70}, {-320, -420});
    magnet.eventTimer = &Label(magnetEvent, "Timer", "00:00", 20, {90, 26}, {0, -44});
    magnet.eventIcon = &magnetEvent;
    // This extra pointer is set in the simple version's scene and keeps its default elsewhere, so
    // code that reads it has to allow for both cases.
    if (scene.Name() == SimpleVersion::kSceneName) magnet.magnetTimerIndicator = &magnetEvent;
    magnetEvent.SetActive(false);  // shown while a magnet runs
    engine::Node& fasterEvent = Picture(scene.Root(), "FasterDropEvent", "icon_faster_boxes", {70, 70}, {320, -420});
    faster.eventTimer = &Label(fasterEvent, "Timer", "00:00", 20, {90, 26}, {0, -44});
    faster.eventIcon = &fasterEvent;
    fasterEvent.SetActive(false);
}

// Has to run after BuildTickets, because it takes Tickets and MagnetMerge from the scene as they
// are now. If they are missing, the pointers stored here are null.
void BuildBonusBoxes(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    engine::Node& holder = managers.AddChild("GameEvents");
    holder.sizeDelta = {0, 0};
    auto& events = scene.Add<GameEvents::GameEvents>(&holder);
    auto& spawner = scene.Add<GameEvents::BoxesSpawner>(&holder);
    // How long a box stays before it is destroyed, in seconds; 30 is the fallback, with 1 and 3600
    // passed as the limits.
    events.DestroyBoxTimer = static_cast<float>(tuning.Number("events.DestroyBoxTimer", 30, 1, 3600));
    events.tickets = scene.Get<Tickets::Tickets>();
    spawner.magnetMerge = scene.Get<Tickets::MagnetMerge>();
    // The three templates have to be filled in before the loop below: AddBox is given a type, not
    // a box, and the "spawn_bonus_box" action also fetches its box by type.
    spawner.magnetBox = Template(EventType::MagnetBox, "MAGNET", "bonus_box_magnet", "icon_magnet");
    spawner.coinsBox = Template(EventType::CoinsBox, "COINS", "bonus_box_coins", "icon_coin");
    spawner.speedBoostBox = Template(EventType::SpeedBoostBox, "X2 SPEED", "bonus_box_speed", "icon_speed");
    for (EventType type : InitialPool(tuning)) spawner.AddBox(type);

    auto& magnetBox = scene.Add<GameEvents::MagnetBoxManager>(&holder);
    // The same MagnetMerge that tickets pay for, so a magnet won from a box and one bought with
    // tickets run on one shared booster.
    magnetBox.magnetMerge = spawner.magnetMerge;
    auto& coinsBox = scene.Add<GameEvents::CoinsBoxManager>(&holder);
    scene.Add<GameEvents::SpeedBoostManager>(&holder);

    // The flying coin of coin rewards, from the middle of the board to the coin counter.
    engine::Node& coin = Picture(scene.Root(), "RewardCoin", "icon_coin", {90, 90}, {0, 0});
    // The effect lives on the coin that it moves, and the coin is hidden at the end of this block
    // until there is a reward to show.
    auto& effect = scene.Add<GameEvents::RewardEffect>(&coin);
    effect.rewardCoinGO = &coin;
    // The targets are found by path and are null if the scene has no such label. The end position
    // below is a fixed point, not read from these nodes, so moving the counter in the top bar
    // means changing endPos as well.
    effect.totalCoinsParent = scene.Find("Canvas/TopBar/CoinsText");
    effect.totalGemsLabel = scene.Find("Canvas/TopBar/GemsText");
    effect.startPos = {0, 0};
    effect.endPos = {-170, 580};
    coin.SetActive(false);
    coinsBox.coinsRewardEffect = &effect;
    coinsBox.coinsRewardEffectText = &Label(coin, "Amount", "", 26, {220, 34}, {0, -60});

    // The first weapon box's panel.
    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "GameEventsPanel", {580, 620}, window);
    // A single panel serves whatever event is on offer: title and description start empty, and
    // GameEvents fills them through these pointers.
    events.panel = &panel;
    events.titleText = &Label(*window, "Title", "", 44, {520, 60}, {0, 240});
    events.iconImage = &Picture(*window, "Icon", "icon_weapon_box", {160, 160}, {0, 110});
    events.descriptionText = &Label(*window, "Description", "", 28, {520, 80}, {0, -10});
    // Registered so that the button follows the availability of videos, as the extension offer's
    // button does.
    RegisterVideoButton(scene, Button(*window, "WatchButton", "button_video", {260, 80}, {-140, -130},
                                      [&events] { events.OnClick_WatchVideo(); }, Term(scene, "WATCH"), kCaption));
    // The "2" is a literal caption, not taken from a TicketPrice as in BoosterRow, so a change of
    // the price has to be made here as well.
    engine::Node& forTickets = Button(*window, "TicketsButton", "button_ticket_buy", {260, 80}, {140, -130},
                                      [&events] { events.OnClick_GetForTickets(); }, "2", kCaption);
    Picture(forTickets, "TicketIcon", "icon_ticket", {44, 44}, {-50, 0});  // the price is in tickets
    engine::Node& free = Button(*window, "FreeButton", "button_green", {260, 80}, {0, -230},
                                [&events] { events.OnClick_GetForFree(); }, Term(scene, "FREE"), kCaption);
    // Kept in a field of its own so that GameEvents can show or hide the free offer apart from the
    // two paid ways above it.
    events.freePart = &free;
    Button(*window, "CloseButton", "button_close_small", {60, 60}, {260, 280}, [&events] { events.OnClick_Close(); });
}

// The simple version's screen: three upgrade buttons with their details in place of the
// upgrades button. The top bar keeps its gem counter: the gem storm and the pinata pay gems
// here too.
void BuildSimpleVersionScreen(engine::Scene& scene, SimpleVersion& simple) {
    // These lookups come before the Enabled test, so SimpleVersion knows the ordinary screen's
    // nodes in either kind of scene. A path that does not exist leaves a null pointer.
    simple.topBar = scene.Find("Canvas/TopBar");
    simple.topCoins = scene.Find("Canvas/TopBar/CoinsCounter");
    simple.level = scene.Find("Canvas/LevelBar");
    simple.settingsButton = scene.Find("Canvas/SettingsButton");
    simple.x2CoinsBoost = scene.Find("Canvas/DoubleProductionButton");
    // Past this line the ordinary screen is changed, which must not happen in the normal version.
    if (!simple.Enabled) return;
    if (engine::Node* node = scene.Find("Canvas/UpgradesButton")) node->SetActive(false);
    if (simple.topBar) simple.topBar->SetActive(false);  // ShowTop brings it back

    auto* upgrades = scene.Get<Upgrades::UpgradesManager>();
    engine::Node& bar = scene.Root().AddChild("SimpleUpgrades");
    bar.anchoredPosition = {0, -540};
    bar.sizeDelta = {700, 130};
    struct Entry {
        const char* name;
        const char* title;
        int position;
        const char* icon;
    };
    // The position picks the upgrade from the manager's list and also decides below which fields
    // the button is linked to. PROFIT uses the slot called kMoreGemsPosition, and the upgrade
    // found there is treated as a Profit.
    const Entry entries[] = {{"SpeedButton", "SPEED", Upgrades::kFasterBoxesPosition, "icon_upgrade_speed"},
                             {"WeaponsButton", "WEAPONS", Upgrades::kBetterBoxesPosition, "icon_upgrade_weapons"},
                             {"ProfitButton", "PROFIT", Upgrades::kMoreGemsPosition, "icon_upgrade_profit"}};
    // The centres fall at -230, 0 and 230. With buttons 220 wide that leaves gaps of 10, and the
    // row spans 680 of the bar's 700.
    float x = -230;
    for (const Entry& entry : entries) {
        // Null when there is no manager; the button is still built and its component then holds a
        // null upgrade.
        Upgrades::UpgradeBase* upgrade = upgrades ? upgrades->At(entry.position) : nullptr;
        engine::Node& button = bar.AddChild(entry.name);
        button.anchoredPosition = {x, 0};
        button.sizeDelta = {220, 120};
        button.AddImage("btn_buy_coins_gray");
        auto& buy = scene.Add<Upgrades::SimpleUpgradeButton>(&button);
        buy.upgrade = upgrade;
        // buy is a reference to the component owned by the scene, so capturing it stays valid
        // after this turn of the loop, while capturing a local pointer variable by reference would
        // not.
        button.AddButton().AddListener([&buy] { buy.OnClick_Upgrade(); });
        // The coin on the button's left; the icon, title, level and price right of it.
        Picture(button, "Icon", entry.icon, {34, 34}, {-10, 30});
        Label(button, "Title", Term(scene, entry.title), 22, {100, 30}, {58, 30});
        engine::Node& details = button.AddChild("Details");
        details.sizeDelta = {136, 60};
        details.anchoredPosition = {42, -22};
        engine::Node& level = Label(details, "Level", "", 22, {130, 26}, {0, 12});
        buy.priceText = &Label(details, "Price", "", 26, {130, 30}, {0, -14});
        // The marker rides the button's top edge, above the title.
        engine::Node& marker = Picture(button, "Notification", "notification", {32, 32}, {82, 62});
        marker.SetActive(false);
        // Without the manager neither it nor SimpleVersion learns of the button, so the button
        // simply remains hidden.
        if (upgrades) {
            if (entry.position == Upgrades::kFasterBoxesPosition) {
                upgrades->fasterBoxesLevelButton = &button;
                upgrades->speedNotification = &marker;
                // The level label is handed over if the upgrade really has the expected type;
                // otherwise the button works but its level text stays empty. The same holds for
                // the two branches below.
                if (auto* speed = dynamic_cast<Upgrades::FasterBoxes*>(upgrade)) speed->simpleVersionLevelText = &level;
                simple.speedButton = &button;
                simple.speedDetails = &details;
            } else if (entry.position == Upgrades::kBetterBoxesPosition) {
                upgrades->upgradeWeaponLevelButton = &button;
                upgrades->weaponNotification = &marker;
                if (auto* weapons = dynamic_cast<Upgrades::BetterBoxes*>(upgrade)) weapons->simpleVersionLevelText = &level;
                simple.upgradeButton = &button;
                simple.upgradeDetails = &details;
            } else {
                upgrades->profitLevelButton = &button;
                upgrades->profitNotification = &marker;
                if (auto* profit = dynamic_cast<Upgrades::Profit*>(upgrade)) profit->simpleVersionProfitText = &level;
                simple.profitButton = &button;
                simple.profitDetails = &details;
            }
        }
        // The details are a child of the button but are switched off separately, so showing the
        // button alone does not reveal its level and price.
        for (engine::Node* shown : {&button, &details}) shown->SetActive(false);  // Activate shows them
        x += 230;
    }
}

}  // namespace

// The order is required: the bonus boxes take the tickets and the magnet from the scene while they
// are being built.
void BuildEvents(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    BuildTickets(scene, managers);
    BuildBonusBoxes(scene, managers, tuning);
}

// Adds the parts that hold and hand out configuration values. The nodes that the simple version
// refers to, such as the top bar and the upgrades button, have to exist already, since they are
// looked up by path during this call.
void BuildConfiguration(engine::Scene& scene, engine::Node& managers) {
    engine::Node& holder = managers.AddChild("Configuration");
    holder.sizeDelta = {0, 0};
    scene.Add<FeatureConfig>(&holder);
    scene.Add<ConfigHandler>(&holder);
    auto& simple = scene.Add<SimpleVersion>(&holder);
    // The scene's name decides the version. It has to be set before BuildSimpleVersionScreen,
    // which returns early when the flag is off.
    simple.Enabled = scene.Name() == SimpleVersion::kSceneName;
    // The extension component is looked up when the hook runs, not now, so it does not matter
    // whether the tickets have been built yet; without them the hook does nothing.
    simple.turnOffBonusExtension = [&scene] {
        if (auto* extend = scene.Get<Tickets::ExtendBonusForVideo>()) extend->FeatureEnabled = false;
    };
    BuildSimpleVersionScreen(scene, simple);
}

void AddConfigApplier(engine::Scene& scene, engine::Node& managers) {
    // The components join the holder made by BuildConfiguration if there is one, and otherwise go
    // straight onto the managers node, so this call also works on its own.
    engine::Node* holder = managers.Find("Configuration");
    scene.Add<ABTestsManager>(holder ? holder : &managers);
    scene.Add<Config>(holder ? holder : &managers);
}

}  // namespace scenes

namespace scenes {

namespace {

// The reverse of EventTypeName: the name has to match exactly, including case, and anything else
// gives an empty result.
std::optional<EventType> BonusKind(const std::string& name) {
    for (EventType type : {EventType::MagnetBox, EventType::CoinsBox, EventType::SpeedBoostBox})
        if (name == GameEvents::EventTypeName(type)) return type;
    return std::nullopt;
}

// Tests whether a value is present, not whether it is true: an optional holding false or 0 is
// written as that value, and null means that nothing was stored.
nlohmann::json Optional(const auto& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}

}  // namespace

void AddEventsDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"spawn_bonus_box", "kind (MagnetBox, CoinsBox, SpeedBoostBox): drops a bonus box into a free cell",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto& spawner = Require<GameEvents::BoxesSpawner>(s, "bonus boxes (BoxesSpawner)");
                           auto kind = a.find("kind");
                           // The type is checked before the text is read, so a missing kind and a
                           // kind that is, say, a number both end in the readable error below
                           // instead of an exception from the JSON library.
                           auto type = kind != a.end() && kind->is_string() ? BonusKind(kind->get<std::string>())
                                                                             : std::nullopt;
                           if (!type) throw DevError("needs \"kind\": MagnetBox, CoinsBox or SpeedBoostBox");
                           // The template can be dereferenced because BonusKind returns one of the
                           // three kinds that BuildBonusBoxes has filled in. A false result from
                           // DropOnBoard is passed on as an error, so the caller does not take a
                           // full board for success.
                           if (!spawner.DropOnBoard(*spawner.TemplateOf(*type)))
                               throw DevError("no free cell for a bonus box");
                       }});
    actions.push_back({"add_tickets", "amount: adds tickets (whole number, may be negative down to 0)",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           // Checked before it is narrowed: 4294967298 must not arrive as 2.
                           const int amount = RequireInt(a, "amount", std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max());
                           // A negative amount takes tickets away through the same method that
                           // adds them, so the display follows in both directions.
                           Require<Tickets::Tickets>(s, "tickets").AddTickets(amount);
                       }});
    actions.push_back({"open_tickets", "opens the tickets spending panel as its button does",
                       [](engine::Scene& s, const nlohmann::json&) {
                           Require<Tickets::Tickets>(s, "tickets").OnClick_OpenPanel();
                       }});
    actions.push_back({"buy_booster",
                       "name (magnet, faster_drop, weapon_delivery, fast_forward, boosted_production): buys it for tickets",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           // A missing name becomes an empty string, matches no branch and ends in
                           // the error that lists the choices. The matching branch presses the
                           // booster's own button, so the purchase goes through the same method as
                           // a tap, and its outcome is not reported back here.
                           const std::string name = a.value("name", std::string());
                           if (name == "magnet") Require<Tickets::MagnetMerge>(s, "magnet").OnClick_Activate();
                           else if (name == "faster_drop") Require<Tickets::FasterWeaponDrop>(s, "faster drop").OnClick_Activate();
                           else if (name == "weapon_delivery") Require<Tickets::DropWeaponBox>(s, "weapon delivery").OnClick_Activate();
                           else if (name == "fast_forward") Require<Tickets::FastForwardTime>(s, "fast forward").OnClick_Activate();
                           else if (name == "boosted_production") Require<Tickets::BoostedProduction>(s, "boosted production").OnClick_Activate();
                           else throw DevError("needs \"name\": magnet, faster_drop, weapon_delivery, fast_forward or boosted_production");
                       }});
    actions.push_back({"apply_config", "document (a configuration object with DefaultValues): applies it as a record",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto doc = a.find("document");
                           // The test for end() comes first, because a missing entry must not be
                           // dereferenced.
                           if (doc == a.end() || !doc->is_object()) throw DevError("needs a \"document\" object");
                           // The object is turned back into text so that it enters through
                           // ApplyDocument, the method that also parses and can refuse a document.
                           if (!Require<Config>(s, "configuration").ApplyDocument(doc->dump()))
                               throw DevError("the document was refused (see the log)");
                       }});
}

// Adds the fields of the events to the dump without changing the game. A missing component gives
// null, false or 0 depending on the field, so the dump also works in scenes that lack some of
// these features.
void DumpEvents(engine::Scene& scene, nlohmann::json& out) {
    if (auto* tickets = scene.Get<Tickets::Tickets>()) {
        auto* timer = scene.Get<Tickets::Timer>();
        auto* video = scene.Get<Tickets::TicketForVideo>();
        // The claim timer and the video offer are separate components, so their fields have
        // defaults of their own: not locked, 0 seconds and 0 videos.
        out["tickets"] = {{"balance", tickets->GetTicketsCount()},
                          {"claimLocked", timer && timer->IsActivated()},
                          {"claimSecondsLeft", timer ? timer->SecondsLeft() : 0.0},
                          {"videosLeft", video ? video->availableTickets : 0},
                          {"panelOpen", tickets->IsPanelOpen()}};
    } else {
        out["tickets"] = nullptr;
    }
    // Lists running boosters and leaves out idle ones, so an empty array means that none is
    // active. The speed boost from a bonus box is listed with those bought for tickets.
    nlohmann::json boosters = nlohmann::json::array();
    if (auto* magnet = scene.Get<Tickets::MagnetMerge>(); magnet && magnet->IsActivated())
        boosters.push_back({{"name", "magnet"}, {"secondsLeft", magnet->timer}, {"pulling", magnet->IsPulling()}});
    if (auto* faster = scene.Get<Tickets::FasterWeaponDrop>(); faster && faster->IsActivated())
        boosters.push_back({{"name", "faster_drop"}, {"secondsLeft", faster->timer}});
    if (auto* boosted = scene.Get<Tickets::BoostedProduction>(); boosted && boosted->isActivated)
        boosters.push_back({{"name", "boosted_production"}, {"secondsLeft", boosted->SecondsLeft()}});
    if (auto* speed = scene.Get<GameEvents::SpeedBoostManager>(); speed && speed->IsRunning())
        boosters.push_back({{"name", "speed_boost"}, {"secondsLeft", speed->SecondsLeft()},
                            {"timeScale", scene.GetTime().timeScale}});
    out["boosters"] = std::move(boosters);

    nlohmann::json boxes = nlohmann::json::array();
    // Several boxes can lie on the board at once, each with its own slider, so the components are
    // walked one by one instead of asking the scene for a single instance.
    for (const auto& component : scene.Components()) {
        auto* slider = dynamic_cast<GameEvents::DestroyBoxSlider*>(component.get());
        // The tests build on one another: the cast result and the box are checked for null before
        // they are used. A slider that is destroyed, or whose box has been removed, can still be
        // in the list and is passed over.
        if (!slider || slider->IsDestroyed() || !slider->box || slider->box->IsRemoved()) continue;
        // The cell is reported by the name of the slider's parent node, for example "Cell3" for a
        // box in the board's fourth cell.
        const engine::Node* cell = slider->GetNode()->Parent();
        boxes.push_back({{"cell", cell ? cell->Name() : ""},
                         {"kind", std::string(slider->box->ItemKind())},
                         {"secondsLeft", slider->timer},
                         {"lifetime", slider->total}});
    }
    out["bonusBoxes"] = std::move(boxes);
    if (auto* spawner = scene.Get<GameEvents::BoxesSpawner>()) {
        nlohmann::json pool = nlohmann::json::array();
        // Written entry by entry, so a kind that is in the pool twice also appears twice.
        for (const GameEvent& box : spawner->boxPrefabs) pool.push_back(std::string(GameEvents::EventTypeName(box.eventType)));
        out["bonusSpawner"] = {{"counting", spawner->activated}, {"secondsLeft", spawner->timer},
                               {"due", spawner->allowDropBox}, {"pool", pool},
                               {"minSeconds", spawner->SpawnBoxMinSec}, {"maxSeconds", spawner->SpawnBoxMaxSec}};
    } else {
        out["bonusSpawner"] = nullptr;
    }

    auto* simple = scene.Get<SimpleVersion>();
    // Written as an object even without the component. Sticky is asked of the class with the
    // scene, so it can be reported when no SimpleVersion exists.
    out["simpleVersion"] = {{"enabled", simple && simple->Enabled}, {"sticky", SimpleVersion::Sticky(scene)},
                            {"activated", simple && simple->activated}};
    nlohmann::json config = nlohmann::json::object();
    auto* applier = scene.Get<Config>();
    auto* handler = scene.Get<ConfigHandler>();
    // Tells whether the handler has applied a record. Until then "values" below stays an empty
    // object, even if a record is already held, so a reader does not take waiting values for
    // active ones.
    config["applied"] = handler && handler->applied;
    config["source"] = scene.Services().configSource.empty() ? nlohmann::json() : nlohmann::json(scene.Services().configSource);
    nlohmann::json values = nlohmann::json::object();
    if (applier && handler && handler->applied)
        for (const auto& [key, value] : applier->record.Paramethers) values[key] = value;
    config["values"] = std::move(values);
    config["pipeline"] = applier ? nlohmann::json(applier->source) : nlohmann::json();
    config["url"] = scene.Services().configUrl.empty() ? nlohmann::json() : nlohmann::json(scene.Services().configUrl);
    config["debugText"] = handler ? nlohmann::json(handler->debugText) : nlohmann::json();
    // Shows which settings FeatureConfig holds, with null for those not set. Unlike most fields
    // here, "stored" is left out altogether when the component is missing.
    if (auto* pending = scene.Get<FeatureConfig>()) {
        config["stored"] = {{"banner_enabled", Optional(pending->bannerEnabled)},
                            {"x2_boost_length", Optional(pending->doubleProductionMinutes)},
                            {"flying_item_enabled", Optional(pending->flyingItemEnabled)},
                            {"level_up", Optional(pending->playerLevelEnabled)},
                            {"xp_to_level_up_factor", Optional(pending->xpToLevelUpFactor)},
                            {"upgrades_prestige_enabled", Optional(pending->upgradesPrestigeEnabled)},
                            {"ab_test_new_users", Optional(pending->abTestNewUsers)}};
    }
    out["config"] = std::move(config);
    auto* tests = scene.Get<ABTestsManager>();
    // Null until a test group has been assigned, so an unassigned player is not mistaken for a
    // member of some group.
    out["ABTEST"] = tests && tests->Assigned() ? nlohmann::json(tests->Stored()) : nlohmann::json();
}

}  // namespace scenes
