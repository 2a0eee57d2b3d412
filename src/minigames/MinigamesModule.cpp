/*
 * Puts the pinata, the knives fight and pick-a-box into the game scene and exposes them to
 * developer actions and the headless dump. The builders add the game components first, then create
 * nodes and store pointers to them in the components' fields, while button listeners call back
 * into those components. Layout and starting visibility are set here; the components run the
 * games. Developer actions and the dump look the components up when they run. UIManager and
 * VideoButtonsState must already be in the scene, since panels and watch buttons register with
 * them during the build.
 */
#include "minigames/MinigamesModule.hpp"

#include <functional>
#include <string>

#include "ads/ArrowCollect.hpp"
#include "ads/VideoButtonsState.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "minigames/PickABox.hpp"
#include "minigames/Pinata.hpp"
#include "minigames/ThrowingKnifes.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace minigames {

namespace {

using namespace feature;
using namespace feature::parts;

// The pinata's speed-up badge shares the column under the tickets button with the claim timer.
constexpr float kSpeedUpColumnX = 213;

// A button that covers its parent and shows nothing: it catches taps anywhere on it.
engine::Node& InvisibleButton(engine::Node& parent, const char* name, std::function<void()> onClick) {
    // The image is needed although it is fully transparent: it gives the button an area that can
    // be hit. Nodes added to the same parent later lie above this one and get their taps first, so
    // the moment of the call decides what it covers.
    engine::Node& node = parent.AddChild(name);
    node.anchorMin = {0, 0};
    node.anchorMax = {1, 1};
    node.sizeDelta = {0, 0};
    node.AddImage("panel_backdrop").color.a = 0;
    node.AddButton().AddListener(std::move(onClick));
    return node;
}

// Links four components in both directions before any node exists, because the listeners below
// capture `pinata` and `watched` by reference. Those references name the components held by the
// scene, so they stay usable after this function returns.
void BuildPinata(engine::Scene& scene, engine::Node& managers) {
    auto& pinata = scene.Add<Pinata::Pinata>(&managers);
    auto& timer = scene.Add<Pinata::Timer>(&managers);
    auto& watched = scene.Add<Pinata::VideoWatchedEffect>(&managers);
    auto& clicks = scene.Add<Pinata::ClickEffects>(&managers);
    timer.pinata = &pinata;
    watched.pinata = &pinata;
    pinata.pinataTimer = &timer;
    pinata.videoWatchedEffect = &watched;
    pinata.clickEffects = &clicks;
    // The sprite names run from pinata_0 up to one below kTapsToBreak, one picture for each tap
    // needed. They must be filled in before the image is made, which starts with the first of
    // them.
    for (int i = 0; i < Pinata::Pinata::kTapsToBreak; ++i)
        pinata.pinataSprites[static_cast<std::size_t>(i)] = "pinata_" + std::to_string(i);

    engine::Node& screen = FullScreen(scene, "PinataScreen");
    pinata.pinataParent = &screen;
    engine::Node& dark = screen.AddChild("DarkBackground");
    dark.anchorMin = {0, 0};
    dark.anchorMax = {1, 1};
    dark.sizeDelta = {0, 0};
    dark.AddImage("panel_backdrop");
    pinata.darkBackground = &dark;
    pinata.pinataText = &Label(screen, "PinataText", Term(scene, "PINATA!"), 64, {640, 90}, {0, 440});
    pinata.pinataText->AddAnimator();
    engine::Node& image = Picture(screen, "Image", pinata.pinataSprites[0], {440, 440}, {0, 100}, true);
    image.AddAnimator();
    image.AddButton().AddListener([&pinata] { pinata.OnTap_Pinata(); });
    pinata.pinataImage = &image;
    pinata.tapText = &Label(screen, "TapText", Term(scene, "TAP TO BREAK IT!"), 40, {640, 60}, {0, -200});
    pinata.tapText->AddAnimator();
    pinata.finger = &Picture(screen, "Finger", "finger", {120, 120}, {140, 0});
    pinata.explosion = &Picture(screen, "Explosion", "burst", {640, 640}, {0, 100});
    pinata.explosion->AddAnimator();
    pinata.explosion->SetActive(false);
    const engine::Vec2 confettiAt[] = {{-220, 300}, {220, 300}, {-240, -60}, {240, -60}};
    for (int i = 0; i < 4; ++i) {
        engine::Node& confetti = Picture(screen, "Confetti" + std::to_string(i), "confetti", {220, 220},
                                         confettiAt[i]);
        confetti.AddAnimator();
        confetti.SetActive(false);
        pinata.confettiAnimators.push_back(&confetti);
    }
    // Click effects get the pinata screen as their parent, so what they add there is hidden along
    // with the screen.
    clicks.parent = &screen;

    // The reward cards: gems (and the simple version's coins) and the speed-up.
    pinata.card1 = &Picture(screen, "Card1", pinata.backCardSpr, {250, 340}, {-150, 60});
    Label(*pinata.card1, "CoinsLabel", "", 34, {230, 50}, {0, -120});
    pinata.card2 = &Picture(screen, "Card2", pinata.backCardSpr, {250, 340}, {150, 60});
    for (engine::Node* card : {pinata.card1, pinata.card2}) {
        card->AddAnimator();
        card->SetActive(false);
    }
    pinata.cardCoinsTitle = &Label(screen, "CardCoinsTitle", Term(scene, "+10 GEMS"), 34, {260, 50}, {-150, 270});
    pinata.cardEventTitle = &Label(screen, "CardEventTitle", Term(scene, "SPEED X2"), 34, {260, 50}, {150, 270});
    pinata.cardEventDescription =
        &Label(screen, "CardEventDescription", Term(scene, "THE WHOLE GAME RUNS TWICE AS FAST FOR 20 SECONDS"), 26,
               {620, 50}, {0, -160});
    pinata.tapToContinue = &Label(screen, "TapToContinue", Term(scene, "TAP TO CONTINUE"), 32, {640, 50}, {0, -420});
    // Covers the whole screen, so a tap anywhere continues. The offer is added after it and
    // therefore lies above, which lets its two buttons take their own taps.
    pinata.tapToContinueInvisibleBtn =
        &InvisibleButton(screen, "TapToContinueButton", [&pinata] { pinata.OnClick_TapToContinue(); });
    engine::Node& offer = screen.AddChild("Offer");
    offer.anchoredPosition = {0, -300};
    offer.sizeDelta = {640, 100};
    Button(offer, "Take", "button_green", {260, 90}, {-150, 0}, [&pinata] { pinata.OnClick_TapToContinue(); },
           Term(scene, "TAKE"));
    // Starts with the grey sprite; after registration VideoButtonsState holds both the normal and
    // the grey sprite for it.
    engine::Node& twice = Button(offer, "Double", kVideoGraySprite, {260, 90}, {150, 0},
                                 [&pinata] { pinata.OnClick_WatchVideoToDoublePinata(); }, "x2");
    RegisterVideoButton(scene, twice);
    // `closeButton` points at the node holding both TAKE and the x2 button, so switching it shows
    // or hides the pair together.
    pinata.closeButton = &offer;
    // The badges sit at the centres of the two cards. Together with the OK button below they form
    // `objectsList`, the nodes handed to the video-watched effect, and they start hidden.
    for (const auto& [name, at] : {std::pair{"X2Gems", engine::Vec2{-150, 60}}, std::pair{"X2Time", engine::Vec2{150, 60}}}) {
        engine::Node& badge = Label(screen, name, "x2", 72, {200, 90}, at);
        badge.AddAnimator();
        badge.SetActive(false);
        watched.objectsList.push_back(&badge);
    }
    engine::Node& closeEffect = Button(screen, "VideoCloseButton", "button_ok", {220, 80}, {0, -300},
                                       [&watched] { watched.OnClick_CloseEffect(); }, "OK");
    closeEffect.SetActive(false);
    watched.objectsList.push_back(&closeEffect);
    // These belong to the reward stage, so they start hidden. The title, the pinata picture, the
    // tap text and the finger stay active and appear as soon as the screen is opened.
    for (engine::Node* node : {pinata.tapToContinue, pinata.tapToContinueInvisibleBtn, &offer,
                               static_cast<engine::Node*>(pinata.cardCoinsTitle), pinata.cardEventTitle,
                               pinata.cardEventDescription})
        node->SetActive(false);
    // FullScreen leaves its node active, unlike Panel, so the screen has to be closed here or it
    // would cover the game from the start.
    screen.SetActive(false);

    // The banner when the speed-up starts, and the seconds it has left.
    engine::Node& banner = scene.Root().AddChild("PinataSpeedUp");
    banner.anchorMin = banner.anchorMax = {0.5f, 1};
    banner.anchoredPosition = {0, -280};
    banner.sizeDelta = {520, 80};
    banner.AddImage("panel_dark").raycastTarget = false;
    banner.AddAnimator();
    Label(banner, "Text", Term(scene, "SPEED X2!"), 44, {500, 70}, {0, 0});
    banner.SetActive(false);
    pinata.eventStartedAnimator = &banner;
    // The seconds the speed-up has left, in the column under the tickets button, with its name.
    engine::Node& badge = scene.Root().AddChild("PinataSpeedUpBadge");
    badge.anchorMin = badge.anchorMax = {0.5f, 1};
    badge.anchoredPosition = {kSpeedUpColumnX, -270};
    badge.sizeDelta = {100, 52};
    badge.AddImage("counter_frame").raycastTarget = false;
    // At the least readable size, so the name and the seconds under it keep apart.
    Label(badge, "Title", Term(scene, "SPEED X2"), engine::kMinTextSize, {96, 22}, {0, 12});
    badge.SetActive(false);
    pinata.timerBadge = &badge;
    engine::Node& left = scene.Root().AddChild("PinataTimer");
    left.anchorMin = left.anchorMax = {0.5f, 1};
    left.anchoredPosition = {kSpeedUpColumnX, -282};
    left.sizeDelta = {96, 22};
    left.AddText("").fontSize = 20;
    pinata.timerText = &left;
}

// Builds the whole fight in one window: the arena with fighters and knives, the health bars under
// it, and the win and lose panels on top. The order of the calls is the drawing and tapping order,
// so later nodes cover earlier ones.
void BuildKnives(engine::Scene& scene, engine::Node& managers) {
    auto& knives = scene.Add<ThrowingKnifesManager>(&managers);
    scene.Add<ThrowingKnifesBoxSpawner>(&managers);

    engine::Node* window = nullptr;
    knives.panel = &Panel(scene, "KnivesPanel", {680, 1040}, window);
    // Under everything else of the window: a tap anywhere throws.
    knives.tapButton = &InvisibleButton(*window, "TapButton", [&knives] { knives.OnClick_Tap(); });
    Label(*window, "Title", Term(scene, "FIGHT!"), 52, {500, 70}, {0, 460});

    engine::Node& arena = window->AddChild("Arena");
    arena.sizeDelta = {660, 600};
    arena.anchoredPosition = {0, 60};
    // Returns the fighter's node and hands its picture out through `image`. The two are separate
    // nodes, so the slice picture can be added beside the image and lie over it.
    auto fighter = [&scene, &arena](const char* name, engine::Vec2 at, engine::Node*& image) -> engine::Node& {
        engine::Node& node = arena.AddChild(name);
        node.sizeDelta = {220, 220};
        node.anchoredPosition = at;
        image = &Picture(node, "Image", "minion_0", {220, 220}, {0, 0});
        (void)scene;
        return node;
    };
    knives.playerTransform = &fighter("Player", {-130, 45}, knives.playerImage);
    knives.enemyTransform = &fighter("Enemy", {130, 195}, knives.enemyImage);
    knives.playerSliceAnimator = &Picture(*knives.playerTransform, "Slice", "slice", {220, 220}, {0, 0});
    knives.enemySliceAnimator = &Picture(*knives.enemyTransform, "Slice", "slice", {220, 220}, {0, 0});
    for (engine::Node* slice : {knives.playerSliceAnimator, knives.enemySliceAnimator}) {
        slice->AddAnimator();
        slice->SetActive(false);
    }

    // Where each knife lands: scattered over the other side's picture, tilted a little.
    knives.initialPlayerKnifesPos = {{-130, 45}, -90};
    knives.initialEnemyKnifesPos = {{130, 195}, 90};
    for (int k = 0; k < ThrowingKnifesManager::kKnives; ++k) {
        // The scatter comes from the knife's index, not from chance, so a knife lands in the same
        // spot in every fight. The multipliers share no factor with the moduli, so the first 30
        // knives differ in both offsets and in tilt. Ranges are -35..34 across, -45..44 up and
        // -15..14 degrees. Knife 1 gets 2, 8 and 14.
        const float dx = static_cast<float>((k * 37) % 70 - 35);
        const float dy = static_cast<float>((k * 53) % 90 - 45);
        const int tilt = (k * 29) % 30 - 15;
        // The player's knives land on the enemy, 60 towards the middle from its centre: knife 1
        // ends at (72, 203) turned -76 degrees. The enemy's are mirrored and also 40 lower, so its
        // knife 1 ends at (-68, 13) turned 104 degrees.
        knives.playerKnifesPos[static_cast<std::size_t>(k)] = {{130 - 60 + dx, 195 + dy}, -90 + tilt};
        knives.enemiesKnifesPos[static_cast<std::size_t>(k)] = {{-130 + 60 + dx, 45 - 40 + dy}, 90 + tilt};
    }
    for (int side = 0; side < 2; ++side) {
        // The holder is centred in the arena and has its size, so the landing spots above, given
        // in arena coordinates, work unchanged for the knives in it. Being added after the
        // fighters, the knives are drawn over them.
        engine::Node& parent = arena.AddChild(side == 0 ? "PlayerKnives" : "EnemyKnives");
        parent.sizeDelta = arena.sizeDelta;
        auto& list = side == 0 ? knives.playerKnifes : knives.enemyKnifes;
        for (int k = 0; k < ThrowingKnifesManager::kKnives; ++k) {
            engine::Node& knife = Picture(parent, "Knife" + std::to_string(k), knives.normalKnifeSprite, {26, 90},
                                          {0, 0});
            knife.SetActive(false);
            list[static_cast<std::size_t>(k)] = &knife;
        }
        (side == 0 ? knives.playerKnifesParent : knives.enemyKnifesParent) = &parent;
    }

    // Fills in the four pointers passed by reference, so one layout serves both sides. With x at
    // -170 and 170 the 320 wide labels cover -330..-10 and 10..330, inside the 680 wide window and
    // clear of each other.
    auto side = [&scene, window](const char* prefix, float x, engine::Node*& name, engine::Node*& level,
                                 engine::Node*& hp, engine::Node*& bar) {
        const std::string p(prefix);
        name = &Label(*window, (p + "Name").c_str(), "", 28, {320, 40}, {x, -270});
        level = &Label(*window, (p + "Level").c_str(), "", 26, {320, 36}, {x, -305});
        engine::Node& back = Picture(*window, p + "Bar", "slider_back", {280, 34}, {x, -345});
        bar = &Picture(back, "Fill", "slider_green", {270, 26}, {0, 0});
        // Horizontal fill lets the bar shrink sideways without resizing the node. The health text
        // is a sibling added after it, so it stays readable on top.
        bar->image->fillMethod = engine::FillMethod::Horizontal;
        hp = &Label(back, "Health", "", 24, {270, 30}, {0, 0});
        (void)scene;
    };
    side("Player", -170, knives.playerNameTxt, knives.playerLvlText, knives.playerHpText, knives.playerHealthImg);
    side("Enemy", 170, knives.enemyNameTxt, knives.enemyLvlText, knives.enemyHpText, knives.enemyHealthImg);
    knives.fightImg = &Label(*window, "Fight", Term(scene, "VS"), 60, {160, 80}, {0, 120});
    knives.tapToSlice = &Label(*window, "TapToThrow", Term(scene, "TAP TO THROW"), 34, {500, 50}, {0, -395});
    knives.tapsCounterText = &Label(*window, "KnivesLeft", "15", 40, {160, 56}, {0, -445});
    knives.closeButton = &Button(*window, "CloseButton", "button_close_small", {70, 70}, {295, 470},
                                 [&knives] { knives.OnClick_Close(); });
    knives.exitButton = &Button(*window, "ExitButton", "button", {160, 66}, {-240, -470},
                                [&knives] { knives.OnClick_Close(); }, Term(scene, "EXIT"));

    // Touchable, so taps on the panel do not fall through to the throw button beneath it.
    engine::Node& win = Picture(*window, "WinPanel", "panel_dark", {560, 380}, {0, -130}, true);
    // A tap anywhere on the win panel opens the next fight, just as the green button does; that
    // button is added later and lies above this one.
    knives.nextFightInvisibleBtn = &InvisibleButton(win, "NextFightInvisibleButton", [&knives] { knives.OpenPanel(); });
    Label(win, "Title", Term(scene, "YOU WON!"), 48, {520, 70}, {0, 130});
    Picture(win, "Coin", "icon_coin", {70, 70}, {-120, 40});
    knives.rewardAmountText = &Label(win, "Reward", "", 44, {300, 60}, {40, 40});
    knives.nextFightBtn = &Button(win, "NextFightButton", "button_green", {300, 90}, {0, -110},
                                  [&knives] { knives.OpenPanel(); }, Term(scene, "NEXT FIGHT"));
    knives.winPanel = &win;
    win.SetActive(false);

    // Also stops taps from reaching the throw button, but has no covering button of its own: a tap
    // between its buttons does nothing, so the choice between the video and leaving must be made
    // on purpose.
    engine::Node& lose = Picture(*window, "LosePanel", "panel_dark", {560, 420}, {0, -130}, true);
    Label(lose, "Title", Term(scene, "YOU LOST"), 48, {520, 70}, {0, 160});
    // The meter is built inside the lose panel, so it is hidden with it. The kept pointer gives
    // the fight the multiplier, and the dump reads the arrow's state through it.
    knives.arrowCollect = &ArrowMeter(scene, lose, {400, 150}, {0, 50});
    Picture(lose, "Coin", "icon_coin", {60, 60}, {-120, -50});
    knives.rewardTxt = &Label(lose, "Reward", "", 40, {300, 56}, {40, -50});
    knives.watchBtn = &Button(lose, "WatchButton", kVideoGraySprite, {240, 86}, {-130, -150},
                              [&knives] { knives.OnClick_Watch(); }, Term(scene, "GET"));
    RegisterVideoButton(scene, *knives.watchBtn);
    knives.looseCoolBtn = &Button(lose, "NoThanksButton", "button", {240, 86}, {130, -150},
                                  [&knives] { knives.OnClick_Close(); }, Term(scene, "NO THANKS"));
    knives.loosePanel = &lose;
    lose.SetActive(false);
}

// The game and its reward share one panel: both get a pointer to it. The reward component sits on
// the window, while the game and the spawner sit on the managers' node.
void BuildPickABox(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    auto& game = scene.Add<PickABoxMinigame::Game>(&managers);
    auto& spawner = scene.Add<PickABoxMinigame::GiftBoxSpawner>(&managers);
    spawner.interval = static_cast<float>(tuning.Number("minigames.PickABoxInterval", 300, 1, 1e7));

    engine::Node* window = nullptr;
    // Tall enough that the bottom buttons stand clear of the window's frame.
    engine::Node& panel = Panel(scene, "PickABoxPanel", {640, 900}, window);
    game.panel = &panel;
    auto& reward = scene.Add<PickABoxMinigame::CoinsReward>(window);
    reward.panel = &panel;
    game.reward = &reward;
    Label(*window, "Title", Term(scene, "PICK A BOX"), 52, {560, 70}, {0, 385});
    const engine::Vec2 at[] = {{-140, 190}, {140, 190}, {-140, -60}, {140, -60}};
    // Boxes are laid out left to right, then top to bottom, and join `boxesLst` in that order.
    // Their index there is the number the pick_a_box_pick action takes and the position of their
    // amount in the dump.
    for (int i = 0; i < 4; ++i) {
        engine::Node& node = window->AddChild("Box" + std::to_string(i));
        node.sizeDelta = {230, 230};
        node.anchoredPosition = at[i];
        auto& box = scene.Add<PickABoxMinigame::Box>(&node);
        box.game = &game;
        engine::Node& closed = Picture(node, "Closed", "pick_box", {230, 230}, {0, 0}, true);
        closed.AddAnimator();
        // `box` is a reference to the component in the scene, not to a loop variable, so the
        // listener stays valid after this round of the loop.
        closed.AddButton().AddListener([&box] { box.OnPick(); });
        box.boxGameObject = &closed;
        // The closed box and what it holds are two pictures in the same place, handed to the box
        // separately so it can swap one for the other.
        engine::Node& held = Picture(node, "Reward", reward.defaultCoinsSpr, {230, 230}, {0, 0});
        Label(held, "Amount", "", 60, {400, 80}, {0, -150});
        box.rewardGameObject = &held;
        game.boxesLst.push_back(&box);
    }
    reward._watchAdText = &Label(*window, "WatchText", "", 34, {600, 50}, {0, -235});
    reward.rewardCoinGO = &Picture(*window, "RewardCoin", "icon_coin", {60, 60}, {-110, -290});
    reward.rewardAmountText = &Label(*window, "Amount", "", 44, {300, 60}, {40, -290});
    reward._watchBtnGo = &Button(*window, "WatchButton", kVideoGraySprite, {240, 86}, {-140, -365},
                                 [&reward] { reward.OnClick_Watch(); }, "x3");
    RegisterVideoButton(scene, *reward._watchBtnGo);
    reward._closeBtnGo = &Button(*window, "TakeButton", "button_green", {240, 86}, {140, -365},
                                 [&reward] { reward.OnClick_Close(); }, Term(scene, "TAKE"));
}

// The three builders do not depend on one another; pick-a-box is the one that takes a value from
// the tuning.
void BuildMinigames(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    BuildPinata(scene, managers);
    BuildKnives(scene, managers);
    BuildPickABox(scene, managers, tuning);
}

// Seven break the pinata; a script that taps more than this has a typo.
constexpr int kMostDevTaps = 1000;

// The handlers capture nothing and find their component through the scene they are given, so the
// list can be put together before the scene is built. Where a button exists for the action, the
// handler calls the same method as that button.
void AddMinigameDevActions(std::vector<DevAction>& actions) {
    const std::vector<DevAction> more{
        {"pinata_now", "runs the pinata timer out: the pinata (or the simple version's head box) comes once no panel is open",
         [](engine::Scene& s, const nlohmann::json&) {
             auto& pinata = Require<Pinata::Pinata>(s, "pinata");
             // Moves the elapsed time up to the interval instead of starting the pinata directly,
             // so the timer still goes through its own checks when it next runs.
             if (pinata.pinataTimer) pinata.pinataTimer->currTimer = pinata.pinataTimer->timer;
         }},
        {"pinata_tap", "taps (0..1000, default 1): taps the pinata as a finger does",
         [](engine::Scene& s, const nlohmann::json& a) {
             auto& pinata = Require<Pinata::Pinata>(s, "pinata");
             // Without "taps" one tap is made; 0 is accepted and makes none. The taps run one
             // after another within this call, with no frame between them.
             const int taps = a.contains("taps") ? RequireInt(a, "taps", 0, kMostDevTaps) : 1;
             for (int i = 0; i < taps; ++i) pinata.OnTap_Pinata();
         }},
        {"pinata_take", "takes the pinata's reward (once its cards may be closed)",
         [](engine::Scene& s, const nlohmann::json&) { Require<Pinata::Pinata>(s, "pinata").OnClick_TapToContinue(); }},
        {"pinata_double", "taps the pinata's x2 video button",
         [](engine::Scene& s, const nlohmann::json&) {
             Require<Pinata::Pinata>(s, "pinata").OnClick_WatchVideoToDoublePinata();
         }},
        {"knives_box", "drops a knives box now, as a discovery at a knives level does",
         [](engine::Scene& s, const nlohmann::json&) { Require<ThrowingKnifesBoxSpawner>(s, "knives").SpawnBox(); }},
        {"knives_fight", "opens a knives fight now against the next enemy",
         [](engine::Scene& s, const nlohmann::json&) { Require<ThrowingKnifesManager>(s, "knives").OpenPanel(); }},
        {"knives_throw", "throws one knife from each side (the tap of the fight)",
         [](engine::Scene& s, const nlohmann::json&) { Require<ThrowingKnifesManager>(s, "knives").OnClick_Tap(); }},
        {"pick_a_box_box", "drops the pick-a-box gift box now (once the minions produce coins)",
         [](engine::Scene& s, const nlohmann::json&) {
             auto& spawner = Require<PickABoxMinigame::GiftBoxSpawner>(s, "pick-a-box");
             // Runs the spawner's clock out, as pinata_now does for the pinata, and leaves the
             // drop itself to the spawner.
             spawner.currTimer = spawner.interval;
         }},
        {"pick_a_box_open", "opens the pick-a-box panel now",
         [](engine::Scene& s, const nlohmann::json&) { Require<PickABoxMinigame::Game>(s, "pick-a-box").Open(); }},
        {"pick_a_box_pick", "box (0..3): picks a box",
         [](engine::Scene& s, const nlohmann::json& a) {
             auto& game = Require<PickABoxMinigame::Game>(s, "pick-a-box");
             const double box = RequireNumber(a, "box");
             // Rejects numbers that are out of range or not whole. With four boxes 3 passes, 4
             // fails the range and 1.5 fails because the cast gives 1. The range is tested first,
             // since casting a double too large for an int is undefined.
             if (box < 0 || box >= static_cast<double>(game.boxesLst.size()) || box != static_cast<int>(box))
                 throw DevError("\"box\" must be 0.." + std::to_string(game.boxesLst.size() - 1));
             game.boxesLst[static_cast<std::size_t>(box)]->OnPick();
         }},
    };
    actions.insert(actions.end(), more.begin(), more.end());
}

// Writes a section for each game whose component is in the scene and leaves out the others, so a
// reader must expect missing keys. "minigames" itself is written in every case, as an empty object
// if nothing was found.
void DumpMinigames(engine::Scene& scene, nlohmann::json& out) {
    nlohmann::json games = nlohmann::json::object();
    if (auto* pinata = scene.Get<Pinata::Pinata>()) {
        // Two clocks end up here: "speedUpLeft" is the pinata's own `timer`, while "interval" and
        // "elapsed" below come from the separate Timer component and are left out without it.
        nlohmann::json p{{"tapCounter", pinata->tapCounter},
                         {"canTap", pinata->canTap},
                         {"showing", pinata->IsShowing()},
                         {"cards", pinata->CardsShown()},
                         {"rewardOwed", pinata->RewardOwed()},
                         {"canCloseEffect", pinata->canCloseEffect},
                         {"waitingForPanels", pinata->allowToStartEffect},
                         {"waitingForStorm", pinata->WaitingForStorm()},
                         {"speedUp", pinata->isActivated},
                         {"speedUpLeft", pinata->timer},
                         {"pinatasShown", pinata->gameSessionsPinataCount}};
        if (pinata->pinataTimer) {
            p["interval"] = pinata->pinataTimer->timer;
            p["elapsed"] = pinata->pinataTimer->currTimer;
            p["fired"] = pinata->pinataTimer->effectActivated;
        }
        Pinata::PinataHeadBox* head = pinata->HeadBox();
        // A default-made json is null, so "headBox" is present but null while there is no head
        // box.
        p["headBox"] = head ? nlohmann::json{{"timeLeft", head->timer}} : nlohmann::json();
        games["pinata"] = std::move(p);
    }
    if (auto* knives = scene.Get<ThrowingKnifesManager>()) {
        // The spawner may be missing even when the fight exists; its two fields then read false.
        auto* spawner = scene.Get<ThrowingKnifesBoxSpawner>();
        games["knives"] = {{"open", knives->IsOpen()},
                           {"currentEnemy", knives->currentEnemy},
                           {"knivesLeft", knives->tapsCounter},
                           {"playerHealth", knives->currentPlayerHealth},
                           {"playerFullHealth", knives->playerHealth},
                           {"enemyHealth", knives->currentEnemyHealth},
                           {"enemyFullHealth", knives->enemyHealth},
                           {"playerDamage", knives->playerDmg},
                           {"enemyDamage", knives->enemyDmg},
                           {"won", knives->Won()},
                           {"lost", knives->Lost()},
                           {"reward", knives->Reward()},
                           {"boxOnBoard", spawner && spawner->BoxOnBoard() != nullptr},
                           {"boxRetrying", spawner && spawner->RetryPending()},
                           {"arrow", ArrowState(knives->arrowCollect)}};
    }
    if (auto* game = scene.Get<PickABoxMinigame::Game>()) {
        nlohmann::json amounts = nlohmann::json::array();
        for (PickABoxMinigame::IBox* box : game->boxesLst) {
            // The value is kept in a local because the cast below returns a pointer into it. The
            // pointer form of any_cast gives null for an empty value or another type, even an int,
            // where the reference form would throw. Such a box is listed as 0, so the amounts keep
            // one entry per box.
            std::any value = box->GetRewardValue();
            const double* coins = std::any_cast<double>(&value);
            amounts.push_back(coins ? *coins : 0.0);
        }
        // Gives null both when the game has no reward and when the reward is of another type; the
        // reward fields below then fall back to false or 0.
        auto* reward = dynamic_cast<PickABoxMinigame::CoinsReward*>(game->reward);
        // "nextBoxIn" is the interval less the elapsed time: 300 with 120 gone gives 180, and
        // right after pick_a_box_box it is 0. Without a spawner it is null, to tell "no timer"
        // from "due now".
        auto* spawner = scene.Get<PickABoxMinigame::GiftBoxSpawner>();
        games["pickABox"] = {{"open", game->IsOpen()},
                             {"amounts", std::move(amounts)},
                             {"picked", reward && reward->Picked()},
                             {"tripled", reward && reward->Tripled()},
                             {"reward", reward ? reward->currReward : 0.0},
                             {"owed", reward ? reward->Owed() : 0.0},
                             {"boxOnBoard", spawner && spawner->BoxOnBoard() != nullptr},
                             {"nextBoxIn", spawner ? nlohmann::json(spawner->interval - spawner->currTimer)
                                                   : nlohmann::json()}};
    }
    out["minigames"] = std::move(games);
}

}  // namespace

// The values are matched to Module's fields by position, so their order must follow the struct:
// name, build, developer actions, dump.
feature::Module MinigamesModule() { return {"minigames", BuildMinigames, AddMinigameDevActions, DumpMinigames}; }

}  // namespace minigames
