/*
 * Builds the components, buttons and panels of the timed rewards, and adds dev actions and a JSON
 * dump for them. The builders put their components on one shared holder node, create the visuals,
 * store the node pointers in the components' fields and wire the buttons to their methods; from
 * then on the components drive the visuals. The dev actions and the dump keep no state of their
 * own but look the components up in the scene again. TimedRewardsModule bundles the three entry
 * points, with BuildTimedRewards as the one that has to run before the others have anything to
 * work on.
 */
#include "events/TimedRewardsModule.hpp"

#include <functional>
#include <string>

#include "ads/ArrowCollect.hpp"
#include "ads/VideoButtonsState.hpp"
#include "core/GameManager.hpp"
#include "core/UIManager.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "events/CoinsBox.hpp"
#include "events/DoubleCoinsProduction.hpp"
#include "events/EventsUi.hpp"
#include "events/ExtendBonusForVideo.hpp"
#include "events/FlyingItem.hpp"
#include "events/FreeCoinsWithTimer.hpp"
#include "events/GemsRain.hpp"
#include "events/GiftBox.hpp"
#include "events/MysteryBox.hpp"
#include "events/RewardEffect.hpp"
#include "events/RewardManagers.hpp"
#include "events/TimedCrate.hpp"
#include "events/WelcomeBack.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Clock.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"
#include "ui/GameAnims.hpp"

namespace events {

namespace {

using namespace feature;
using namespace feature::parts;

namespace FC = Features::FreeCoinsWithTimer;
namespace FI = Features::FlyingItem;

// The label at the foot of a side button (its timer, "FREE!"), inside the 76-wide face.
constexpr engine::Vec2 kSideLabelBox{70, 24};
// A 24-high label centred at -24 covers -36 to -12, which stays just inside a 76-high face whose
// lower edge is at -38.
constexpr float kSideLabelY = -24;

// A timed reward's button in the row between the level bar and the board, beside the gem
// storm's bar: `x` from the left edge.
engine::Node& SideButton(engine::Scene& scene, const char* name, const char* sprite, float x,
                         std::function<void()> onClick) {
    engine::Node& node = scene.Root().AddChild(name);
    // Both anchors sit on the root's top left corner, so x and the fixed -259 are measured from
    // there. Buttons at x 50 and 138 with 76-wide faces leave 138 - 50 - 76 = 12 between them.
    node.anchorMin = node.anchorMax = {0, 1};
    node.anchoredPosition = {x, -259};
    node.sizeDelta = {76, 76};
    node.AddImage(sprite);
    node.AddButton().AddListener(std::move(onClick));
    return node;
}

// A coin that flies from `from` to the coin counter and credits what it carries.
GameEvents::RewardEffect& CoinEffect(engine::Scene& scene, const char* name, engine::Vec2 from, engine::Node*& amount) {
    engine::Node& coin = Picture(scene.Root(), name, "icon_coin", {90, 90}, from);
    auto& effect = scene.Add<GameEvents::RewardEffect>(&coin);
    effect.rewardCoinGO = &coin;
    // Looked up by path, so the top bar has to be in the scene before this runs, and renaming its
    // nodes means changing these strings.
    effect.totalCoinsParent = scene.Find("Canvas/TopBar/CoinsText");
    effect.totalGemsLabel = scene.Find("Canvas/TopBar/GemsText");
    effect.startPos = from;
    // A fixed point, not read from the CoinsText node: if the counter moves, this has to move with
    // it.
    effect.endPos = {-170, 580};
    // The label is a child of the coin, so it travels with it and is hidden with it. The caller
    // gets the pointer back to store where the amount is to be written.
    amount = &Label(coin, "Amount", "", 26, {260, 34}, {0, -60});
    coin.SetActive(false);
    return effect;
}

// Builds two panels, the welcome with its collect and watch buttons and the doubled one shown for
// the larger reward, plus a flying coin for each. Amount labels start blank or at "0", since the
// figures are known to the component and not to this builder.
void BuildWelcomeBack(engine::Scene& scene, engine::Node& holder, const Tuning& tuning) {
    // The button callbacks below capture this reference. The scene holds its components by
    // pointer, so adding more of them does not move this one, but it has to live as long as the
    // buttons do.
    auto& welcome = scene.Add<WelcomeBack>(&holder);
    // Switches are tuned as whole numbers from 0 to 1 and compared with 1; this one is off unless
    // tuned, while the timed features further down default to on.
    welcome.arrowMultiplierEnabled = tuning.Int("welcomeBack.ArrowMultiplier", 0, 0, 1) == 1;
    welcome.minimumAbsenceSeconds = tuning.Int("welcomeBack.MinimumAbsenceSeconds", 60, 0, 86400);

    engine::Node* window = nullptr;
    // Tall enough that COLLECT stands clear of the window's frame.
    engine::Node& panel = Panel(scene, "WelcomeBackPanel", {620, 860}, window);
    welcome.Panel = &panel;
    Label(*window, "Title", Term(scene, "WELCOME BACK!"), 52, {560, 70}, {0, 355});
    Label(*window, "AwayLabel", Term(scene, "YOU WERE AWAY FOR"), 26, {520, 36}, {0, 270});
    welcome.TimePeriodText = &Label(*window, "TimePeriod", "", 34, {520, 44}, {0, 230});
    Label(*window, "BoostLabel", Term(scene, "X2 BOOST WHILE AWAY"), 24, {520, 32}, {0, 180});
    welcome.AdBoostTimeText = &Label(*window, "AdBoostTime", "", 28, {520, 40}, {0, 145});
    Picture(*window, "CoinIcon", "icon_coin", {90, 90}, {-200, 60});
    welcome.CoinsAmountText = &Label(*window, "CoinsAmount", "0", 48, {360, 70}, {40, 60});
    Label(*window, "TripleLabel", "x3", 26, {100, 36}, {-200, -20});
    welcome.TripleCoinsAmountText = &Label(*window, "TripleCoinsAmount", "0", 36, {360, 50}, {40, -20});

    // Built even when arrowMultiplierEnabled is off, so both pointers are set either way. The node
    // is hidden here, and showing it is left to the component.
    ArrowCollect& arrowCollect = ArrowMeter(scene, *window, {420, 150}, {0, -118});
    welcome.arrowCollect = &arrowCollect;
    welcome.arrowNode = arrowCollect.GetNode();
    welcome.arrowNode->SetActive(false);

    engine::Node& watch = Button(*window, "WatchButton", kVideoGraySprite, {280, 90}, {0, -245},
                                 [&welcome] { welcome.OnClick_Double(); }, Term(scene, "WATCH"));
    welcome.watchVideoBtn = &watch;
    // The watch button's caption, found by its child name, doubles as the multiplier text. The
    // name must match the one that Button gives its caption.
    welcome.multiplierTxt = watch.Find("Text");
    RegisterVideoButton(scene, watch);
    welcome.collectBtn = &Button(*window, "CollectButton", "button_gray", {280, 90}, {0, -345},
                                 [&welcome] { welcome.OnClick_PlayCoinEffect(); }, Term(scene, "COLLECT"));
    engine::Node& close = Button(*window, "CloseButton", "button_close_small", {60, 60}, {280, 400},
                                 [&welcome] { welcome.OnClick_Close(); });
    close.AddAnimator();
    welcome.CloseButton = &close;
    // Nothing in this builder shows the close button again; the component does that through the
    // CloseButton pointer stored above.
    close.SetActive(false);

    engine::Node* doubledWindow = nullptr;
    engine::Node& doubled = Panel(scene, "WelcomeBackDoubledPanel", {560, 520}, doubledWindow);
    welcome.DoubledPanel = &doubled;
    Label(*doubledWindow, "Title", Term(scene, "NICE!"), 52, {500, 70}, {0, 180});
    Picture(*doubledWindow, "CoinIcon", "icon_coin", {120, 120}, {0, 60});
    // CoinEffect hands back the label on its coin, but this effect does not use it: the tripled
    // amount is shown by the panel's own Amount label. The coin starts at {0, -40}, the same
    // offset as that label.
    engine::Node* tripleAmount = nullptr;
    welcome.tripleRewardEffect = &CoinEffect(scene, "WelcomeBackTripleCoin", {0, -40}, tripleAmount);
    welcome.RewardEffectTripleAmountText = &Label(*doubledWindow, "Amount", "", 44, {500, 60}, {0, -40});
    Button(*doubledWindow, "CollectButton", "button_green", {280, 90}, {0, -170},
           [&welcome] { welcome.OnClick_PlayTripleCoinEffect(); }, Term(scene, "COLLECT"));
    (void)tripleAmount;

    engine::Node* earnedAmount = nullptr;
    // Here the label riding on the coin is the one that carries the amount, unlike the tripled
    // coin above.
    welcome.rewardEffect = &CoinEffect(scene, "WelcomeBackCoin", {0, 60}, earnedAmount);
    welcome.RewardEffectEarnedAmountText = earnedAmount;
}

// Builds the coins box, the mystery box and the gift. The crates themselves are not made here:
// these components hold the timers and panels, and a crate comes into being through TimedCrate.
void BuildCrates(engine::Scene& scene, engine::Node& holder, const Tuning& tuning) {
    auto& coinsBox = scene.Add<CoinsBox>(&holder);
    coinsBox.Enable = tuning.Int("timed.CoinsBoxEnabled", 1, 0, 1) == 1;
    // Seconds between drops. The lower bound of 1 keeps a tuned interval above zero, and 86400 is
    // one day.
    coinsBox.timer = tuning.Int("timed.CoinsBoxSeconds", 220, 1, 86400);
    // One pointer serves all three panels: each call to Panel points it at the new window, so the
    // parts of a panel have to be added before the next call.
    engine::Node* window = nullptr;
    engine::Node& coinsPanel = Panel(scene, "CoinsBoxPanel", {580, 560}, window);
    coinsBox.PanelGO = &coinsPanel;
    Picture(*window, "Icon", "icon_coin", {140, 140}, {0, 150});
    coinsBox.CoinsAmountText = &Label(*window, "Text", "", 30, {520, 150}, {0, 0});
    coinsBox.WatchButtonGO = &Button(*window, "WatchButton", kVideoSprite, {280, 90}, {0, -130},
                                     [&coinsBox] { coinsBox.OnClick_Watch(); }, Term(scene, "TRIPLE"));
    coinsBox.CloseButton = &Button(*window, "CloseButton", "button_green", {280, 90}, {0, -230},
                                   [&coinsBox] { coinsBox.OnClick_Close(); }, Term(scene, "NICE!"));

    auto& mystery = scene.Add<MysteryBox>(&holder);
    mystery.Enable = tuning.Int("timed.MysteryBoxEnabled", 1, 0, 1) == 1;
    mystery.timer = tuning.Int("timed.MysteryBoxSeconds", 280, 1, 86400);
    engine::Node& mysteryPanel = Panel(scene, "MysteryBoxPanel", {600, 760}, window);
    mystery.PanelGO = &mysteryPanel;
    mystery.TitleText = &Label(*window, "Title", "", 48, {540, 70}, {0, 310});
    // The title node is its own animation target, so it needs the animator added on the next line.
    mystery.TitleAnimator = mystery.TitleText;
    mystery.TitleText->AddAnimator();
    mystery.MinionImg = &Picture(*window, "MinionImage", "minion_1", {220, 220}, {0, 130});
    mystery.MinionNameText = &Label(*window, "MinionName", "", 34, {520, 50}, {0, -10});
    // The button and the UpgradedSuccesful tick further down share the spot {0, -120}, so they are
    // meant to be shown one at a time. Both are active after building; the component switches them
    // through its pointers.
    mystery.UpgradeButtonGO = &Button(*window, "UpgradeButton", kVideoSprite, {300, 90}, {0, -120},
                                      [&mystery] { mystery.OnClick_Upgrade(); }, Term(scene, "UPGRADE"));
    RegisterVideoButton(scene, *mystery.UpgradeButtonGO);
    mystery.WatchAdTextGO = &Label(*window, "WatchAdText", Term(scene, "WATCH A VIDEO TO UPGRADE"), 22,
                                   {520, 30}, {0, -185});
    mystery.UpgradedSuccesfulGO = &Picture(*window, "UpgradedSuccesful", "icon_check", {90, 90}, {0, -120});
    mystery.CloseButtonGO = &Button(*window, "CloseButton", "button_green", {280, 90}, {0, -290},
                                    [&mystery] { mystery.OnClick_Close(); }, Term(scene, "TAKE IT"));
    mystery.crateTitle = Term(scene, "MYSTERY BOX");

    auto& gift = scene.Add<GiftBox>(&holder);
    // Unlike for the two boxes, just the switch is tuned here. No interval is set, so the gift
    // runs on the values that GiftBox holds itself.
    gift.FeatureActivated = tuning.Int("timed.GiftEnabled", 1, 0, 1) == 1;
    engine::Node& giftButton = SideButton(scene, "GiftButton", "button_gift", 670, [&gift] { gift.OnClick_GetGift(); });
    gift.ButtonGO = &giftButton;
    gift.GiftImg = &Picture(giftButton, "Icon", "crate_gift", {56, 56}, {0, 8});
    // The "FREE" label and the timer label lie exactly on top of each other, so showing both at
    // once would print one over the other.
    gift.ButtonFreeGO = &Label(giftButton, "Free", Term(scene, "FREE"), 20, kSideLabelBox, {0, kSideLabelY});
    gift.ButtonTimerGO = &Label(giftButton, "Timer", "", 20, kSideLabelBox, {0, kSideLabelY});
    // The same node under two fields: one to show or hide it, one to write the time into.
    gift.TimerText = gift.ButtonTimerGO;
    giftButton.SetActive(false);
    engine::Node& success = Panel(scene, "GiftSuccessPanel", {520, 420}, window);
    gift.SuccessGiftPanel = &success;
    Label(*window, "Text", Term(scene, "YOUR GIFT IS ON THE BOARD!"), 32, {480, 100}, {0, 60});
    // Closes the panel directly without telling GiftBox, as the message has nothing left to
    // settle.
    Button(*window, "OkButton", "button_ok", {220, 80}, {0, -120}, [&success] { success.SetActive(false); }, "OK");
}

// Splits the work between two components on one holder: the timer counts and writes its labels and
// slider, the other owns the button, the panel and the claim. No tuning is passed in, so the
// durations are the components' own.
void BuildFreeCoins(engine::Scene& scene, engine::Node& holder) {
    auto& timer = scene.Add<FC::Timer>(&holder);
    auto& free = scene.Add<FC::FreeCoinsWithTimer>(&holder);
    // The dev action and the dump reach the timer through this link as well, and both check it for
    // null.
    free.timer = &timer;
    engine::Node& button = SideButton(scene, "FreeCoinsButton", "button_free_coins", 138, [&free] { free.OnClick_OpenPanel(); });
    Picture(button, "Icon", "icon_coin", {44, 44}, {0, 11});
    // The time to the next reward and the "FREE!" of an available one are one label at the foot
    // of the button: while the reward is available the timer has ended on "FREE!" too.
    free.rewardOnSceneText = timer.timer2Text = &Label(button, "Timer", "", 18, kSideLabelBox, {0, kSideLabelY});
    free.button = &button;
    button.SetActive(false);

    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "FreeCoinsPanel", {560, 600}, window);
    free.panel = &panel;
    Label(*window, "Title", Term(scene, "FREE COINS"), 48, {500, 70}, {0, 230});
    free.rewardCoin = &Picture(*window, "RewardCoin", "icon_coin", {120, 120}, {0, 110});
    free.rewardText = &Label(*window, "Reward", "", 44, {500, 60}, {0, 10});
    // The timer has two labels, this one in the panel and timer2Text on the side button, so the
    // time can be read with the panel closed.
    timer.timer1Text = &Label(*window, "Timer", "", 30, {500, 44}, {0, -60});
    engine::Node& slider = Picture(*window, "Slider", "slider_back", {420, 30}, {0, -110});
    engine::Node& fill = Picture(slider, "Fill", "slider_green", {410, 22}, {0, 0});
    // A horizontal fill is drawn from fillAmount, a fraction from 0 to 1, so the bar can grow
    // without resizing the node. It starts empty.
    fill.image->fillMethod = engine::FillMethod::Horizontal;
    fill.image->fillAmount = 0;
    timer.timerSliderImage = &fill;
    // The claim goes straight into the wallet: the coin total counts up to it at once.
    free.claimButton = &Button(*window, "ClaimButton", "button_green", {260, 86}, {0, -180},
                               [&scene, &free] {
                                   auto* wallet = scene.Get<GameManager>();
                                   // Remembered before the claim, because OnClick_GetReward pays
                                   // into the wallet directly and the count-up needs the old total
                                   // to start from.
                                   const double before = wallet ? wallet->TotalCoins : 0;
                                   free.OnClick_GetReward();
                                   auto* ui = scene.Get<UIManager>();
                                   // An unchanged total means that nothing was paid, so there is
                                   // nothing to count up. With 500 before and a reward of 200, the
                                   // label runs from 500 to 700.
                                   if (!wallet || !ui || !ui->totalCoinsText || wallet->TotalCoins == before) return;
                                   // Ends on the wallet as it is then: production may have paid meanwhile.
                                   GameAnims::lerpTextLabel(*ui->totalCoinsText, before, wallet->TotalCoins, 2,
                                                            [&scene] {
                                                                // Runs when the count-up is over, so the managers
                                                                // are looked up anew. If production paid 30 during a
                                                                // count from 500 to 700, this leaves 730 on the
                                                                // label and not a stale 700.
                                                                auto* gm = scene.Get<GameManager>();
                                                                auto* top = scene.Get<UIManager>();
                                                                if (gm && top) top->DisplayTotalCoins(gm->TotalCoins);
                                                            },
                                                            UIManager::kLerpEndValue);
                               },
                               Term(scene, "CLAIM"));
    Button(*window, "CloseButton", "button_close_small", {60, 60}, {250, 270}, [&free] { free.OnClick_Close(); });
}

// Builds the boost's side button, its indicator and its panel. The running time appears in two
// places, BoostText on the button and TimerText in the panel, and both start at "00:00".
void BuildDoubleProduction(engine::Scene& scene, engine::Node& holder, const Tuning& tuning) {
    auto& boost = scene.Add<DoubleCoinsProduction>(&holder);
    // Minutes gained per video, 10 unless tuned and at most 24 * 60 = 1440, a full day.
    boost.SetX2BoostLength(tuning.Int("timed.DoubleProductionMinutes", 10, 0, 24 * 60));
    // Looked up once, here: the component has to be in the scene before this builder runs, or the
    // pointer stays null.
    boost.extendBonusForVideo = scene.Get<Tickets::ExtendBonusForVideo>();
    engine::Node& button = SideButton(scene, "DoubleProductionButton", "button_x2_coins", 50,
                                      [&boost] { boost.OnClick_OpenHUD(); });
    Label(button, "Icon", "x2", 32, {70, 40}, {0, 10});
    boost.BoostText = &Label(button, "BoostText", "00:00", 20, kSideLabelBox, {0, kSideLabelY});
    // The glow is 110 wide on a 76-wide face, so it reaches (110 - 76) / 2 = 17 beyond each edge.
    boost.ButtonShine = &Picture(button, "Shine", "glow", {110, 110}, {0, 0});
    boost.ButtonShine->SetAsFirstSibling();  // behind the "x2" and its timer
    boost.ButtonShine->SetActive(false);
    // Placed on the root and not on the button, so that it can be shown and hidden independently
    // of it.
    boost.timerIndicator = &Picture(scene.Root(), "DoubleProductionIndicator", "icon_x2_coins", {60, 60}, {-320, 560});
    boost.timerIndicator->SetActive(false);

    engine::Node* window = nullptr;
    engine::Node& hud = Panel(scene, "DoubleProductionPanel", {600, 640}, window);
    boost.DoubleProductionHUD = &hud;
    Label(*window, "Title", Term(scene, "X2 BOOST"), 50, {540, 70}, {0, 250});
    // The glowing and the plain avatar have the same place and size and neither is hidden here;
    // choosing between them is left to the component that holds both pointers.
    boost.AvatarEffectEnabled = &Picture(*window, "AvatarEnabled", "icon_x2_coins_glow", {140, 140}, {0, 130});
    boost.AvatarEffectDisabled = &Picture(*window, "AvatarDisabled", "icon_x2_coins", {140, 140}, {0, 130});
    boost.Description = &Label(*window, "Description", "", 28, {540, 80}, {0, 20});
    boost.TimerText = &Label(*window, "Timer", "00:00", 32, {300, 44}, {0, -50});
    engine::Node& slider = Picture(*window, "Slider", "slider_back", {420, 30}, {0, -95});
    engine::Node& fill = Picture(slider, "Fill", "slider_green", {410, 22}, {0, 0});
    fill.image->fillMethod = engine::FillMethod::Horizontal;
    fill.image->fillAmount = 0;
    boost.TimerSliderImg = &fill;
    boost.WatchBtnGO = &Button(*window, "WatchButton", kVideoGraySprite, {300, 90}, {0, -180},
                               [&boost] { boost.OnClick_Watch(); }, Term(scene, "WATCH"));
    RegisterVideoButton(scene, *boost.WatchBtnGO);
    Button(*window, "CloseButton", "button_close_small", {60, 60}, {270, 290}, [&boost] { boost.OnClick_CloseHUD(); });
}

// Wires four components together: the timer starts the move, the reward and the tap handler point
// back at the timer, and a tap on the item goes through the handler. The first three sit on the
// holder, so hiding the item does not touch their nodes.
void BuildFlyingItem(engine::Scene& scene, engine::Node& holder, const Tuning& tuning) {
    auto& timer = scene.Add<FI::Timer>(&holder);
    auto& move = scene.Add<FI::Move>(&holder);
    auto& reward = scene.Add<FI::Reward>(&holder);
    timer.flying_item_enabled = tuning.Int("timed.FlyingItemEnabled", 1, 0, 1) == 1;
    // Read as a real number, so fractions of a second can be tuned, unlike the whole-second
    // intervals of the boxes.
    timer.SetTimer(static_cast<float>(tuning.Number("timed.FlyingItemSeconds", 40, 1, 86400)));
    timer.move = &move;
    reward.timer = &timer;
    // Top to bottom of the screen: the arcs swing out left, right, left.
    move.waypoints = {{0, 720}, {0, 260}, {0, -200}, {0, -720}};
    // Taken from the path itself, so the item cannot be placed anywhere but where its first arc
    // begins. Four waypoints give three arcs.
    timer.startPos = move.waypoints.front();
    engine::Node& item = Picture(scene.Root(), "FlyingItem", "flying_item", {110, 110}, timer.startPos, true);
    item.AddAnimator();
    auto& handler = scene.Add<FI::ButtonHandler>(&item);
    handler.timer = &timer;
    item.AddButton().AddListener([&handler] { handler.OnClick(); });
    timer.flyingItem = &item;
    // Hidden until a flight starts; the dump relies on this too, as it counts the item as flying
    // just while it is shown.
    item.SetActive(false);
    // Borrows the coin effect and its label from the coins box manager, so both features share the
    // same nodes. That manager has to be in the scene already, otherwise these two fields keep
    // their defaults.
    if (auto* coins = scene.Get<GameEvents::CoinsBoxManager>()) {
        reward.coinsRewardEffect = coins->coinsRewardEffect;
        reward.coinsRewardEffectText = coins->coinsRewardEffectText;
    }
}

// Builds the storm's countdown bar, its backdrop and the layer for the gems. No tuning is passed
// in, so the interval is the one that GemsRain holds itself.
void BuildGemsRain(engine::Scene& scene, engine::Node& holder) {
    auto& rain = scene.Add<GemsRain>(&holder);
    engine::Node& bar = scene.Root().AddChild("GemsRainTimer");
    bar.anchorMin = bar.anchorMax = {0.5f, 1};
    // From the free-coins button to the column under the tickets button, which holds the claim
    // timer and the pinata's speed-up.
    bar.anchoredPosition = {-6, -248};
    bar.sizeDelta = {332, 34};
    // The bar is for display alone; as a raycast target it would swallow taps meant for what lies
    // under it.
    bar.AddImage("slider_back").raycastTarget = false;
    engine::Node& fill = Picture(bar, "Fill", "slider_orange", {322, 26}, {0, 0});
    fill.image->fillMethod = engine::FillMethod::Horizontal;
    fill.image->fillAmount = 0;
    rain.sliderImg = &fill;
    rain.timerText = &Label(bar, "Text", "", 20, {322, 30}, {0, 0});

    engine::Node& dark = scene.Root().AddChild("GemsRainBackground");
    // Anchors at opposite corners with a zero sizeDelta stretch the backdrop over the whole root,
    // whatever the screen size.
    dark.anchorMin = {0, 0};
    dark.anchorMax = {1, 1};
    dark.sizeDelta = {0, 0};
    // Covers the full screen during a storm, so it must let taps through or the game beneath could
    // not be played.
    dark.AddImage("storm_backdrop").raycastTarget = false;
    dark.SetActive(false);
    rain.darkBackground = &dark;
    // Added after the backdrop so that its children are drawn in front of it. It needs no size,
    // being just a parent.
    engine::Node& layer = scene.Root().AddChild("GemsRain");
    layer.sizeDelta = {0, 0};
    rain.canvasTransform = &layer;
}

// Looks of the scene depend on this order, since the builders append nodes to the root and later
// siblings are drawn in front. The video-bonus component and the coins box manager have to exist
// before this runs, because two of the builders look them up.
void BuildTimedRewards(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    engine::Node& holder = managers.AddChild("TimedRewards");
    holder.sizeDelta = {0, 0};
    BuildDoubleProduction(scene, holder, tuning);
    BuildFreeCoins(scene, holder);
    BuildCrates(scene, holder, tuning);
    BuildFlyingItem(scene, holder, tuning);
    BuildGemsRain(scene, holder);
    BuildWelcomeBack(scene, holder, tuning);
}

namespace {

// The centre of the node's world rectangle as [x, y], so positions from different parents and
// anchors can be compared.
nlohmann::json Position(const engine::Node& node) {
    const engine::Vec2 at = node.WorldRect().Center();
    return nlohmann::json::array({at.x, at.y});
}

// Null counts as not shown, and so does a node that is active itself but sits under a hidden
// parent.
bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }

// The clock is an optional service, so a host without one gets a readable error in place of a null
// dereference.
platform::DateTime RequireNow(engine::Scene& scene) {
    const platform::Clock* clock = scene.Services().clock;
    if (!clock) throw DevError("this host has no wall clock");
    return clock->UtcNow();
}

// Runs a timer out in the way that its component counts. The boxes count currTimer down, so it is
// set to 0; the flying item and the storm count up, so it is set to the interval; free coins and
// the boost hold an end date, which is moved to now. A feature that is not in the scene is
// reported by Require.
void TimerNow(engine::Scene& s, const std::string& name) {
    if (name == "coins_box") {
        auto& box = Require<CoinsBox>(s, "coins box (CoinsBox)");
        box.activated = true;
        box.currTimer = 0;
        // Called directly, so the coins box acts at once and does not wait for the next frame as
        // the mystery box does.
        box.DropStep();
    } else if (name == "mystery_box") {
        auto& box = Require<MysteryBox>(s, "mystery box (MysteryBox)");
        box.activated = true;
        box.currTimer = 0;  // drops on the next frame with a free cell
    } else if (name == "gift") {
        Require<GiftBox>(s, "gift (GiftBox)").MakeAvailableNow();
    } else if (name == "free_coins") {
        auto& free = Require<FC::FreeCoinsWithTimer>(s, "free coins (FreeCoinsWithTimer)");
        // The side button is built hidden, so it is shown first; otherwise the reward could become
        // available with no way to open it.
        free.DisplayButton();
        // A running timer notices on its own that its end has come. A stopped one would not, so
        // the ending is called by hand.
        if (free.timer && free.timer->isActivated) free.timer->timeToEnd = RequireNow(s);
        else free.OnTimerEnded();
    } else if (name == "double_production") {
        auto& boost = Require<DoubleCoinsProduction>(s, "double production (DoubleCoinsProduction)");
        // With no boost running there is nothing to end, and the action passes without an error.
        if (boost.isActivated) boost.timeToEffectEnd = RequireNow(s);  // ends on the next frame
    } else if (name == "flying_item") {
        auto& timer = Require<FI::Timer>(s, "flying item (FlyingItem::Timer)");
        // Started as well as filled, because a timer that has not started would not act on a full
        // count. With an interval of 40, currTimer goes to 40 and no seconds are left.
        timer.timerStarted = true;
        timer.currTimer = timer.timer;
    } else if (name == "gem_storm") {
        auto& rain = Require<GemsRain>(s, "gem storm (GemsRain)");
        rain.currTimer = rain.timer;  // a pinata on the screen: the storm starts once it has gone
        rain.StartRain();
    } else {
        // The same names appear in the branches above and in the help text of timer_now; a new
        // timer has to be added in all three places.
        throw DevError("needs \"name\": coins_box, mystery_box, gift, free_coins, double_production, flying_item "
                       "or gem_storm");
    }
}

}  // namespace

// Each entry is a name, a help text that lists its arguments, and the handler. Bad arguments end
// in a DevError with a message and not in a silent default.
void AddTimedRewardsDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"timer_now",
                       "name (coins_box, mystery_box, gift, free_coins, double_production, flying_item, gem_storm): "
                       "runs that timer out now (double_production: the running boost ends)",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto it = a.find("name");
                           // The type is checked before the text is read, so a number or a null as
                           // the name gets this message and not a JSON exception.
                           if (it == a.end() || !it->is_string()) throw DevError("needs a text \"name\"");
                           TimerNow(s, it->get<std::string>());
                       }});
    actions.push_back({"set_time_away",
                       "seconds (0..2000000000), double_seconds (optional, as many): the game quit that long ago (QuitTime), "
                       "with double production for double_seconds of it, and the welcome-back check runs now",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           auto& welcome = Require<WelcomeBack>(s, "welcome back (WelcomeBack)");
                           // The upper bound stays below 2147483647, the largest 32-bit int, so
                           // the value can be negated and added without overflow.
                           const int seconds = RequireInt(a, "seconds", 0, 2'000'000'000);
                           const platform::Clock& clock = *s.Services().clock;
                           // With seconds 3600 and double_seconds 600, the quit time is an hour
                           // ago and the boost's end is ten minutes after it, so the boost covers
                           // the first 600 seconds of the absence. Both dates are stored in local
                           // time.
                           const platform::DateTime quit = RequireNow(s).AddSeconds(-seconds);
                           events::WriteDate(s, WelcomeBack::kQuitTimeKey, clock.ToLocal(quit));
                           // When this is left out, the stored end of the boost stays as it was.
                           if (a.contains("double_seconds")) {
                               const int doubled = RequireInt(a, "double_seconds", 0, 2'000'000'000);
                               events::WriteDate(s, DoubleCoinsProduction::kKey, clock.ToLocal(quit.AddSeconds(doubled)));
                           }
                           // Has to come after the dates are written, since they are what the
                           // check is meant to find.
                           welcome.CheckAbsence();
                       }});
    // Unlike set_time_away, this writes no dates and skips the absence check: the two numbers go
    // straight to the panel.
    actions.push_back({"welcome_back",
                       "seconds, double_seconds: opens the welcome-back panel for that time away and that much "
                       "double production",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           Require<WelcomeBack>(s, "welcome back (WelcomeBack)")
                               .DisplayPanel(RequireInt(a, "seconds", 0), RequireInt(a, "double_seconds", 0));
                       }});
}

// Adds one "timedRewards" object to the dump. It uses Get and not Require, so a feature that is
// not in the scene just leaves its key out, and nothing is changed by dumping.
void DumpTimedRewards(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json timed = nlohmann::json::object();
    // For the boxes and the gift, currTimer already is the time left. The crate count comes from
    // CratesOfKind, so a crate that has been tapped is no longer included.
    if (auto* box = scene.Get<CoinsBox>())
        timed["coinsBox"] = {{"enabled", box->Enable}, {"counting", box->activated}, {"secondsLeft", box->currTimer},
                             {"interval", box->timer}, {"panelOpen", box->IsPanelShown()},
                             {"lastReward", box->coinsReward}, {"crates", CratesOfKind(scene, CoinsBox::kCrateKind).size()}};
    if (auto* box = scene.Get<MysteryBox>())
        timed["mysteryBox"] = {{"enabled", box->Enable}, {"counting", box->activated}, {"secondsLeft", box->currTimer},
                               {"interval", box->timer}, {"panelOpen", box->IsPanelShown()},
                               {"minion", box->currMinionIndex}, {"maximumMinion", box->maximumMinionIndex},
                               {"crates", CratesOfKind(scene, MysteryBox::kCrateKind).size()},
                               {"owedBoxes", box->OwedBoxes()}};
    if (auto* gift = scene.Get<GiftBox>())
        timed["gift"] = {{"enabled", gift->FeatureActivated}, {"level", gift->giftLevel}, {"counting", gift->activated},
                         {"secondsLeft", gift->currTimer}, {"available", gift->IsAvailable()},
                         {"crates", CratesOfKind(scene, GiftBox::kCrateKind).size()}};
    if (auto* free = scene.Get<FC::FreeCoinsWithTimer>())
        timed["freeCoins"] = {{"buttonShown", Shown(free->button)}, {"available", free->isAvailable},
                              {"secondsLeft", free->timer ? free->timer->SecondsLeft() : 0.0},
                              {"panelOpen", free->IsPanelShown()}, {"reward", free->reward}};
    // The watch button is reported by its own active flag, so it can read true while the panel
    // around it is closed; panelOpen tells the two cases apart.
    if (auto* boost = scene.Get<DoubleCoinsProduction>())
        timed["doubleProduction"] = {{"running", boost->IsActivated()}, {"secondsLeft", boost->SecondsLeft()},
                                     {"minutesPerVideo", boost->boostDurationForOneVideoMin},
                                     {"watchButtonShown", boost->WatchBtnGO && boost->WatchBtnGO->ActiveSelf()},
                                     {"panelOpen", boost->IsHUDShown()}};
    // This timer counts up, so the time left is a difference: an interval of 40 with currTimer at
    // 25 gives 15. A held timer is reported as not counting even though it has started.
    if (auto* timer = scene.Get<FI::Timer>()) {
        nlohmann::json item{{"enabled", timer->flying_item_enabled}, {"counting", timer->timerStarted && !timer->IsHeld()},
                            {"secondsLeft", timer->timer - timer->currTimer}, {"interval", timer->timer}};
        // Also guards the lines below: it is true just when both the move and the item exist, so
        // they can be dereferenced. Otherwise node, at and segment are written as null and their
        // keys stay in place.
        const bool flying = timer->move && timer->move->flying && Shown(timer->flyingItem);
        item["flying"] = flying;
        item["node"] = flying ? nlohmann::json(timer->flyingItem->Path()) : nlohmann::json();
        item["at"] = flying ? Position(*timer->flyingItem) : nlohmann::json();
        item["segment"] = flying ? nlohmann::json(timer->move->currentWaypoint) : nlohmann::json();
        // Without a reward component the key is missing altogether, unlike the null values above.
        if (auto* reward = scene.Get<FI::Reward>()) item["owed"] = reward->Owed();
        timed["flyingItem"] = std::move(item);
    }
    if (auto* rain = scene.Get<GemsRain>()) {
        nlohmann::json gems = nlohmann::json::array();
        for (const auto& component : scene.Components()) {
            auto* gem = dynamic_cast<FallingGem*>(component.get());
            // A gem that is collected or on its way out can still be among the components until
            // the frame ends. Listing it would report a gem that can no longer be tapped.
            if (!gem || gem->IsDestroyed() || gem->IsCollected() || !gem->GetNode() || gem->GetNode()->IsBeingDestroyed())
                continue;
            gems.push_back({{"node", gem->GetNode()->Path()}, {"at", Position(*gem->GetNode())}});
        }
        timed["gemStorm"] = {{"interval", rain->timer}, {"secondsLeft", rain->SecondsLeft()},
                             {"raining", rain->rainActivated}, {"gems", std::move(gems)}};
    }
    if (auto* welcome = scene.Get<WelcomeBack>()) {
        // Turns a missing value into null, so an absence of 0 seconds differs from no absence
        // measured yet.
        auto optional = [](const std::optional<int>& v) { return v ? nlohmann::json(*v) : nlohmann::json(); };
        // The arrow meter exists even when its multiplier is switched off, so ArrowState is given
        // null in that case and does not report a meter that is not in use.
        timed["welcomeBack"] = {{"panelOpen", welcome->IsShown()}, {"doubledPanelOpen", welcome->IsDoubledShown()},
                                {"earnedCoins", welcome->earnedCoins}, {"owed", welcome->Owed()},
                                {"multiplier", welcome->PendingMultiplier()},
                                {"arrow", welcome->arrowMultiplierEnabled},
                                {"arrowSwing", ArrowState(welcome->arrowMultiplierEnabled ? welcome->arrowCollect : nullptr)},
                                {"lastAbsenceSeconds", optional(welcome->lastAbsence)},
                                {"lastDoubleSeconds", optional(welcome->lastDoubleSeconds)},
                                {"capSeconds", welcome->CapSeconds()}, {"percent", welcome->Percent()}};
    }
    out["timedRewards"] = std::move(timed);
}

}  // namespace

// The order of the fields matters: the name, then the functions for building, for dev actions and
// for the dump.
feature::Module TimedRewardsModule() { return {"timed rewards", BuildTimedRewards, AddTimedRewardsDevActions, DumpTimedRewards}; }

}  // namespace events
