/*
 * Builds the rewarded-video, player-level and prestige screens node by node, and hands each
 * component plain pointers to the nodes it works with. Button listeners hold references to those
 * components, so a tap goes straight to one of their click methods. Within a builder the component
 * is added first, because sprites and flags are read from it while the nodes are made. The
 * developer actions call the same click methods after checking their arguments, and the dump reads
 * the same components back as JSON. Components are looked up in the scene when an action or dump
 * runs.
 */
#include "scenes/ProgressionPanels.hpp"

#include <functional>
#include <string>

#include "ads/AdsManager.hpp"
#include "ads/ArrowCollect.hpp"
#include "ads/VideoButtonsState.hpp"
#include "ads/VideoWatchedEffect.hpp"
#include "core/GameManager.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/Tuning.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"
#include "progression/GoldPrestige.hpp"
#include "progression/LevelSystem.hpp"
#include "progression/LevelsManager.hpp"
#include "progression/PrestigeEffect.hpp"
#include "progression/PrestigeSwitcherUI.hpp"
#include "progression/StarsPrestige.hpp"
#include "progression/UpgradePrestige.hpp"
#include "feature/PanelParts.hpp"

namespace scenes {

using namespace feature::parts;

namespace {


}  // namespace

// The listeners below capture the components by reference, so a component must stay at its address
// for as long as its buttons can be tapped. The manager node is the parent of the components,
// while the visible nodes go under the scene's root or a panel.
void BuildAds(engine::Scene& scene, engine::Node& managers) {
    auto& ads = scene.Add<Ads::AdsManager>(&managers);
    scene.Add<Ads::VideoButtonsState>(&managers);

    auto& effect = scene.Add<VideoWatchedEffect>(&managers);
    engine::Node* window = nullptr;
    // Panel returns the outer node and sets the window pointer through its last argument. Contents
    // go into the window, but the component keeps the outer node, so switching that one node takes
    // the window and its contents along.
    engine::Node& panel = Panel(scene, "VideoWatchedEffect", {560, 480}, window);
    effect.panel = &panel;
    effect.icon = &Picture(*window, "Icon", "icon_coin", {160, 160}, {0, 90});
    effect.text = &Label(*window, "Text", "", 34, {500, 120}, {0, -40});
    Button(*window, "CloseButton", "button_ok", {220, 80}, {0, -170}, [&effect] { effect.OnClick_Close(); },
           "OK");

    // The simulated provider's video: it covers the whole game until it ends.
    engine::Node& screen = scene.Root().AddChild("AdVideoScreen");
    // Anchors on opposite corners with a zero size delta make the screen follow the size of its
    // parent, so no pixel size has to be kept in step with the canvas.
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};
    screen.panel = true;
    screen.SetLayer(kVideoLayer);
    screen.AddImage("ad_video_backdrop");
    Label(screen, "Title", "REWARDED VIDEO", 56, {640, 80}, {0, 300});
    // The countdown starts empty and is reached through the ads manager, as is the whole screen
    // below. Both pointers have to be set before a video can be shown.
    ads.videoCountdownText = &Label(screen, "Countdown", "", 44, {640, 70}, {0, 120});
    Button(screen, "LinkButton", "button_green", {360, 100}, {0, -80}, [&ads] { ads.OnClick_VideoLink(); },
           "LEARN MORE");
    Button(screen, "SkipButton", "button", {240, 80}, {0, -300}, [&ads] { ads.OnClick_SkipVideo(); },
           "SKIP");
    ads.videoScreen = &screen;
    // Hidden last, once the whole tree exists. The ads manager keeps the pointer, so the screen
    // can be switched on without being built again.
    screen.SetActive(false);
}

// The lookup happens at the moment of the call, so the upgrades panel has to be built by then. If
// the offer's button is not found, nothing is registered and nothing fails.
void RegisterVideoButtons(engine::Scene& scene) {
    if (engine::Node* offer = scene.Find("Canvas/UpgradesPanel/OutOfMoneyOffer/WatchButton"))
        RegisterVideoButton(scene, *offer);
}

void BuildPlayerLevel(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    scene.Add<LevelSystem>(&managers);
    auto& levels = scene.Add<Levels::LevelsManager>(&managers);
    // The fallback is 0 and the bounds are 0 and 1, so the arrow meter is on only when the tuning
    // gives exactly 1. The flag must be set before the meter's node is switched further down.
    levels.arrowMultiplierEnabled = tuning.Int("levels.ArrowMultiplier", 0, 0, 1) == 1;

    engine::Node& bar = scene.Root().AddChild("LevelBar");
    // Both anchors sit at the middle of the top edge, so the bar keeps its distance from the top
    // whatever the canvas height. With a width of 350 and a shift of -15, it reaches from 190 left
    // of the middle to 160 right of it.
    bar.anchorMin = bar.anchorMax = {0.5f, 1};
    // Between the wallet button on the left and the tickets and settings buttons on the right.
    bar.anchoredPosition = {-15, -180};
    bar.sizeDelta = {350, 60};
    bar.AddImage("level_slider_back");
    // The whole bar is the button and nothing here looks at the fill, so each tap is passed on and
    // the level manager has to decide whether a level-up is due.
    bar.AddButton().AddListener([&levels] { levels.OnClick_TapToLevelUp(); });
    // The fill is 330 by 44 inside a bar of 350 by 60, which leaves a rim of 10 at the sides and 8
    // above and below.
    engine::Node& fill = Picture(bar, "Fill", "level_slider_green", {330, 44}, {0, 0});
    fill.image->fillMethod = engine::FillMethod::Horizontal;
    // A horizontal fill shows the given fraction of the picture's width, so 0 is an empty bar and
    // 1 a full one. Starting at 0 avoids showing a full bar before the first update.
    fill.image->fillAmount = 0;
    levels.progressbar = &fill;
    levels.levelText = &Label(bar, "Label", "", 30, {220, 44}, {5, 0});
    levels.badge = &Picture(bar, "Badge", "icon_star", {70, 70}, {-160, 0});
    // The glowing badge shares the plain badge's centre and is 84 wide against 70, so it stands
    // out by 7 on each side. Move the two together.
    levels.badgeAnimObj = &Picture(bar, "BadgeAnimated", "icon_star_glow", {84, 84}, {-160, 0});
    levels.badgeAnimObj->AddAnimator();
    levels.badgeAnimObj->SetActive(false);
    // The hint taps the bar's right end, beside the label and clear of the row below.
    levels.fingerHelper = &Picture(bar, "Finger", "finger", {64, 64}, {146, -10});
    levels.fingerHelper->SetActive(false);
    // This is the bar's root node, so switching it also switches the fill, the label, both badges
    // and the finger, which are its children.
    levels.levelsOnMainScreen = &bar;

    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "LevelUpPanel", {600, 760}, window);
    levels.levelUpPanel = &panel;
    Label(*window, "Title", Term(scene, "LEVEL UP!"), 56, {520, 80}, {0, 300});
    levels.levelText2 = &Label(*window, "Level", "1", 96, {300, 120}, {0, 180});
    levels.levelText2->AddAnimator();
    // The sprite name is read from the component while the panel is built, so the component has to
    // be added before this point.
    Picture(*window, "RewardIcon", levels.rewardIconSpr, {90, 90}, {-150, 40});
    levels.coinsRewardText = &Label(*window, "Reward", "+0", 48, {320, 70}, {40, 40});
    levels.coinsRewardEffectText = &Label(*window, "RewardEffectText", "", 28, {320, 40}, {40, -10});

    ArrowCollect& arrowCollect = ArrowMeter(scene, *window, {420, 150}, {0, -95});
    levels.arrowCollect = &arrowCollect;
    // The meter is built even when the multiplier is off and is then merely deactivated. The level
    // manager's pointer to it is therefore set in both cases, and the flag, not the pointer, tells
    // whether the meter is in use.
    arrowCollect.GetNode()->SetActive(levels.arrowMultiplierEnabled);

    engine::Node& watch = Button(*window, "WatchButton", kVideoGraySprite, {260, 90}, {0, -218},
                                 [&levels] { levels.OnClick_Watch(); }, "x3");
    levels.videoBtn = &watch;
    // The caption is found by its node name, so this lookup depends on the Button helper calling
    // its caption child \"Text\".
    levels.buttonTextRectTransform = watch.Find("Text");
    // Registration needs the finished button node. Collect is not registered, since it does not
    // depend on a video.
    RegisterVideoButton(scene, watch);
    levels.collectBtnGO = &Button(*window, "CollectButton", "button_green", {260, 90}, {0, -322},
                                  [&levels] { levels.OnClick_Collect(); }, Term(scene, "COLLECT"));
}

// The four components are added before the nodes because the captions and pictures below take
// their starting sprites and default name from them. The gold component drives the guns tab and
// its follow-up panels, the stars component the tanks tab, and the other two the celebration and
// the separate upgrade offer.
void BuildPrestige(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    auto& gold = scene.Add<Prestige::GoldPrestige>(&managers);
    auto& stars = scene.Add<Prestige::StarsPrestige>(&managers);
    auto& upgradePrestige = scene.Add<Prestige::UpgradePrestige>(&managers);
    auto& effect = scene.Add<Prestige::PrestigeEffect>(&managers);

    // The tank table: each entry's price and factor checked, the built-in table when the list is
    // missing.
    static const Prestige::TankPrestige kBuiltIn[] = {{100, 2.5}, {200, 9.5}, {400, 60}, {700, 600}};
    const std::size_t builtIn = std::size(kBuiltIn);
    // The built-in size is the fallback for the list's length, so without a list the loop runs
    // four times and each entry falls back to its built-in row.
    const std::size_t count = tuning.ListSize("prestige.Tanks", builtIn);
    for (std::size_t i = 0; i < count; ++i) {
        // A list longer than the built-in table uses the last row as fallback for the extra
        // entries. With six tanks, entries 4 and 5 fall back to a price of 700 and a factor of
        // 600, so the index never leaves the table.
        const Prestige::TankPrestige fallback = kBuiltIn[i < builtIn ? i : builtIn - 1];
        const std::string key = "prestige.Tanks." + std::to_string(i) + ".";
        // Each field has its own key, such as \"prestige.Tanks.0.GunsPartCost\", and its own
        // fallback, so an entry may give just one of the two. The price is bounded by 0 and one
        // billion. The factor is bounded by 1 and 1e300, which a double still holds as a finite
        // number. Entries are stored in list order.
        stars.tankPrestigesList.push_back(
            {tuning.Int(key + "GunsPartCost", fallback.GunsPartCost, 0, 1'000'000'000),
             tuning.Number(key + "Xfactor", fallback.Xfactor, 1, 1e300)});
    }

    engine::Node& open = scene.Root().AddChild("PrestigeButton");
    open.anchoredPosition = {-250, -540};
    open.sizeDelta = {170, 100};
    open.AddImage("button_prestige");
    open.AddButton().AddListener([&gold] { gold.OnClick_OpenPrestigePanel(); });
    Label(open, "Text", Term(scene, "PRESTIGE"), 26, {160, 40}, {0, 0});
    gold.exclamation = &Picture(open, "Exclamation", "notification", {40, 40}, {70, 40});
    // The mark is hidden apart from its button, because the button may be shown without it.
    gold.exclamation->SetActive(false);
    gold.prestigeButton = &open;
    open.SetActive(false);

    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "PrestigePanel", {680, 1000}, window);
    gold.prestigePanel = &panel;
    // The gold and stars components share this one panel, so whichever of them hides it also hides
    // the other's tab.
    stars.panel = &panel;
    Label(*window, "Title", Term(scene, "PRESTIGE"), 52, {500, 70}, {0, 440});
    Button(*window, "CloseButton", "button_close_small", {70, 70}, {290, 450},
           [&gold] { gold.OnClick_ClosePrestigePanel(); });

    // The switcher is attached to the prestige window and not to the manager node. The developer
    // action for the tabs finds it by walking the scene's components.
    auto& switcher = scene.Add<Prestige::PrestigeSwitcherUI>(window);
    engine::Node& tabs = window->AddChild("Tabs");
    tabs.anchoredPosition = {0, 360};
    tabs.sizeDelta = {660, 80};
    // The first tab starts with its active sprite and the other two with inactive ones, matching
    // the view selected at the end of this block. The numbers 0, 1 and 2 given to the listeners
    // are the same ones the tab action accepts.
    switcher.gunsImg = &Button(tabs, "GunsTab", switcher.gunsActiveSpr, {200, 70}, {-210, 0},
                               [&switcher] { switcher.OnClick_Switch(0); }, Term(scene, "GUNS"));
    switcher.starsImg = &Button(tabs, "StarsTab", switcher.starsInactiveSpr, {200, 70}, {0, 0},
                                [&switcher] { switcher.OnClick_Switch(1); }, Term(scene, "TANKS"));
    switcher.comingSoonImg = &Button(tabs, "ComingSoonTab", switcher.comingSoonInactiveSpr, {200, 70}, {210, 0},
                                     [&switcher] { switcher.OnClick_Switch(2); }, Term(scene, "SOON"));

    engine::Node& guns = window->AddChild("GunsView");
    guns.sizeDelta = {660, 820};
    // Positions inside a view count from the view's centre, which lies 60 below the window's. The
    // icon at 250 therefore sits at 190 in the window, clear of the tabs at 360. The tanks view
    // uses the same size and shift, so switching tabs does not move the layout.
    guns.anchoredPosition = {0, -60};
    Picture(guns, "Icon", "icon_guns", {140, 140}, {0, 250});
    gold.totalGoldText = &Label(guns, "TotalGold", "", 36, {600, 50}, {0, 140});
    Label(guns, "GoldAfterCaption", Term(scene, "DESTROY THE WEAPONS FOR"), 28, {600, 40}, {0, 80});
    gold.goldAfterPrestigeText = &Label(guns, "GoldAfterPrestige", "", 48, {600, 60}, {0, 30});
    gold.currentBoostText = &Label(guns, "CurrentBoost", "", 30, {600, 40}, {0, -30});
    gold.boostAfterPrestigeText = &Label(guns, "BoostAfterPrestige", "", 30, {600, 40}, {0, -75});
    gold.boostPerPrestigeText = &Label(guns, "BoostPerPrestige", "", 24, {600, 36}, {0, -120});
    // The button opens the confirmation panel and destroys nothing itself. It starts with the
    // inactive sprite, and its node is kept so that the sprite can be changed later.
    gold.restartBtnImage = &Button(guns, "DestroyButton", gold.restartUnactiveSpr, {320, 90}, {0, -210},
                                   [&gold] { gold.OnClick_OpenAreYouSure(); }, Term(scene, "DESTROY"));
    Button(guns, "PremiumButton", "button_tickets", {320, 80}, {0, -320},
           [&gold] { gold.OnClick_OpenPremiumPrestigePanel(); }, Term(scene, "50 TICKETS"));
    // What the tickets buy, which the button's price alone does not say.
    Label(guns, "PremiumCaption", Term(scene, "GET THE GUN PARTS AND KEEP THE WEAPONS"), 22, {600, 30}, {0, -378});

    engine::Node& starsView = window->AddChild("StarsView");
    starsView.sizeDelta = {660, 820};
    starsView.anchoredPosition = {0, -60};
    Picture(starsView, "Icon", "icon_tank", {140, 140}, {0, 250});
    stars.starsCountText = &Label(starsView, "StarsCount", "", 36, {600, 50}, {0, 140});
    stars.currentBoostText = &Label(starsView, "CurrentBoost", "", 30, {600, 40}, {0, 80});
    stars.nextBoostText = &Label(starsView, "NextBoost", "", 30, {600, 40}, {0, 35});
    stars.useXGunsPartsToBuildATank = &Label(starsView, "UseGunParts", "", 26, {600, 40}, {0, -20});
    // This button gets no caption of its own. The price label is added as its child right after,
    // so the text moves and hides with the button.
    stars.completelyRestartButtonImage =
        &Button(starsView, "BuildButton", stars.unactiveRestartBtnSprite, {320, 90}, {0, -210},
                [&stars] { stars.OnClick_CompletelyRestartGame(); });
    stars.completelyRestartPriceText =
        &Label(*stars.completelyRestartButtonImage, "Price", "", 30, {280, 50}, {0, 0});

    engine::Node& soon = window->AddChild("ComingSoonView");
    soon.sizeDelta = {660, 820};
    Label(soon, "Text", Term(scene, "COMING SOON"), 44, {600, 60}, {0, 0});
    // The switcher's field names do not match the tabs: its coins view is the guns tab and its
    // gems view is the tanks tab. Swapping these pointers would show the wrong contents under each
    // tab.
    switcher.coinsUpgradesView = &guns;
    switcher.gemsUpgradesView = &starsView;
    switcher.comingSoonView = &soon;
    // Selects the guns tab as the starting view. This has to follow the assignment of the three
    // views and the three tab buttons, as those are what it switches between.
    switcher.Show(Upgrades::UpgradeSwithState::Coins);

    engine::Node* sure = nullptr;
    gold.areYouSurePanel = &Panel(scene, "AreYouSurePanel", {600, 520}, sure);
    Label(*sure, "Text", Term(scene, "DESTROY EVERY WEAPON, THE COINS AND THE COIN UPGRADES?"), 30, {540, 140},
          {0, 120});
    Button(*sure, "DestroyButton", "button_green", {260, 90}, {-140, -40}, [&gold] { gold.OnClick_Prestige(); },
           Term(scene, "DESTROY"));
    // Two buttons of width 260 at -140 and 140 leave a gap of 20 between them and 30 to each side
    // of the 600 wide window. They call different methods: the left one prestiges directly, this
    // one goes through the boost path.
    engine::Node& boost = Button(*sure, "DestroyWithBoostButton", kVideoGraySprite, {260, 90}, {140, -40},
                                 [&gold] { gold.OnClick_DestroyWeaponsWithBoost(); }, Term(scene, "DESTROY"));
    RegisterVideoButton(scene, boost);
    // The two destroy buttons do the same: one at once, one after a video.
    Label(*sure, "DestroyCaption", Term(scene, "RIGHT AWAY"), 20, {260, 26}, {-140, -103});
    // The buttons end at -85 (centre -40, half height 45) and the captions start at -90 (centre
    // -103, half height 13), so moving a button means moving its caption as well.
    Label(*sure, "DestroyWithBoostCaption", Term(scene, "AFTER A VIDEO"), 20, {260, 26}, {140, -103});
    Button(*sure, "CancelButton", "button", {220, 80}, {0, -170}, [&gold] { gold.OnClick_CloseAreYouSure(); },
           Term(scene, "CANCEL"));

    engine::Node* premium = nullptr;
    gold.premiumPrestigePanel = &Panel(scene, "PremiumPrestigePanel", {600, 520}, premium);
    Label(*premium, "Text", Term(scene, "KEEP EVERYTHING AND GET"), 32, {540, 60}, {0, 150});
    gold.preminumGunsPartsText = &Label(*premium, "GunParts", "", 52, {540, 70}, {0, 70});
    // The 50 is only a caption, like the \"50 TICKETS\" on the guns tab, and no price is passed to
    // the component. If the price changes, both texts have to change with it.
    gold.spentTicketsBtnImage = &Button(*premium, "TicketsButton", gold.spentTicketsUnactiveSpr, {300, 90},
                                        {0, -60}, [&gold] { gold.OnClick_PremiumPrestige(); }, "50");
    Button(*premium, "CloseButton", "button_close_small", {70, 70}, {260, 220},
           [&gold] { gold.OnClick_ClosePremiumPrestigePanel(); });

    engine::Node* success = nullptr;
    gold.successPremiumPrestigePanel = &Panel(scene, "SuccessPremiumPrestigePanel", {560, 420}, success);
    gold.successPremiumPrestigeGunsPartsText = &Label(*success, "GunParts", "", 40, {500, 140}, {0, 60});
    Button(*success, "OkButton", "button_ok", {220, 80}, {0, -130}, [&gold] { gold.OnClick_SuccessPremiumPrestige(); },
           "OK");

    // The celebration takes any tap once it may close.
    engine::Node& fx = scene.Root().AddChild("PrestigeEffect");
    fx.anchorMin = {0, 0};
    fx.anchorMax = {1, 1};
    fx.sizeDelta = {0, 0};
    fx.panel = true;
    fx.AddImage("panel_backdrop");
    // The full-screen node itself is handed over, so showing or hiding the celebration is a single
    // switch for the rays, circles, texts and picture.
    effect.effectPanel = &fx;
    effect.raysAnim = &Picture(fx, "Rays", "rays", {900, 900}, {0, 100});
    effect.mediumCircleAnim = &Picture(fx, "MediumCircle", "circle", {500, 500}, {0, 100});
    effect.smallCircleAnim = &Picture(fx, "SmallCircle", "circle", {300, 300}, {0, 100});
    effect.titleAnim = &Label(fx, "Title", Term(scene, "PRESTIGE!"), 64, {640, 90}, {0, 470});
    effect.prestigeTypeImage = &Picture(fx, "Image", effect.gunsSpr, {260, 260}, {0, 100});
    // The picture is both the image to change and the node to animate, and the same goes for the
    // name label below. Each pair of fields must keep pointing at one node, or the animation would
    // run on something other than what is shown.
    effect.imageAnim = effect.prestigeTypeImage;
    effect.nameText = &Label(fx, "Name", Prestige::PrestigeEffect::kDefaultName, 48, {640, 70}, {0, -180});
    effect.nameAnim = effect.nameText;
    effect.descriptionText = &Label(fx, "Description", "", 34, {640, 60}, {0, -260});
    Label(fx, "TapToContinue", Term(scene, "TAP TO CONTINUE"), 32, {640, 50}, {0, -420});
    // Each node gets one animator. The image and name are listed under one of their two fields
    // only, since listing both would add a second animator to the same node. The description and
    // the tap hint are not animated.
    for (engine::Node* node : {effect.raysAnim, effect.mediumCircleAnim, effect.smallCircleAnim, effect.titleAnim,
                               effect.prestigeTypeImage, effect.nameText})
        node->AddAnimator();
    fx.SetActive(false);

    // The upgrade prestige of the simple version: its button appears when it is offered.
    // Right of the storm bar, under the settings: the bottom row holds the three upgrade buttons.
    engine::Node& offer = scene.Root().AddChild("UpgradePrestigeButton");
    // Anchored to the top right corner, so the offsets are measured from there. With its centre 92
    // from the right edge and a width of 160, the button ends 12 short of the edge.
    offer.anchorMin = offer.anchorMax = {1, 1};
    offer.anchoredPosition = {-92, -256};
    offer.sizeDelta = {160, 64};
    offer.AddImage("button_prestige");
    offer.AddButton().AddListener([&upgradePrestige] { upgradePrestige.OnClick_OpenPanel(); });
    Label(offer, "Text", Term(scene, "INCOME"), 26, {160, 40}, {0, 0});
    upgradePrestige.sceneButton = &offer;
    offer.SetActive(false);
    engine::Node* up = nullptr;
    upgradePrestige.panel = &Panel(scene, "UpgradePrestigePanel", {600, 560}, up);
    upgradePrestige.description = &Label(*up, "Description", "", 32, {540, 160}, {0, 140});
    upgradePrestige.fasterBoxesText = &Label(*up, "FasterBoxes", "LVL1", 26, {180, 40}, {-180, 20});
    upgradePrestige.betterBoxesText = &Label(*up, "BetterBoxes", "LVL1", 26, {180, 40}, {0, 20});
    upgradePrestige.profitText = &Label(*up, "Profit", "LVL1", 26, {180, 40}, {180, 20});
    // This is the panel's only way to prestige, and it is a video button. The gold prestige, in
    // contrast, also has a button that works without a video.
    engine::Node& watch = Button(*up, "WatchButton", kVideoGraySprite, {280, 90}, {0, -100},
                                 [&upgradePrestige] { upgradePrestige.OnClick_Prestige(); }, Term(scene, "RESET"));
    RegisterVideoButton(scene, watch);
    Button(*up, "CloseButton", "button_close_small", {70, 70}, {260, 240},
           [&upgradePrestige] { upgradePrestige.OnClick_ClosePanel(); });
}

// Handlers check their arguments and the game's state first and throw a DevError with a readable
// reason. After that they use the same methods as the buttons, so an action follows the path a
// player's tap would take.
void AddProgressionDevActions(std::vector<DevAction>& actions) {
    const std::vector<DevAction> more{
        {"ad",
         "next (watched, clicked, canceled or unavailable), realtime (bool): what the next simulated video does; "
         "instant videos end on the next frame, real-time ones show the video screen for 3 s",
         [](engine::Scene& s, const nlohmann::json& a) {
             // The cast gives null both for another kind of provider and for no provider at all,
             // so both cases end in the same error.
             auto* simulated = dynamic_cast<platform::SimulatedAdProvider*>(s.Services().ads);
             if (!simulated) throw DevError("rewarded videos are not simulated: start with --simulate-ads");
             auto next = a.find("next");
             if (next == a.end() || !next->is_string())
                 throw DevError("needs \"next\": watched, clicked, canceled or unavailable");
             // The type is checked first and the word second, so the provider is not touched until
             // \"next\" is known to be a valid outcome.
             auto outcome = platform::SimulatedAdProvider::ParseOutcome(next->get<std::string>());
             if (!outcome) throw DevError("\"next\" must be watched, clicked, canceled or unavailable");
             simulated->SetNext(*outcome);
             // This argument is optional. When it is missing the provider keeps the mode it had,
             // and it is not reset to instant.
             if (auto realtime = a.find("realtime"); realtime != a.end()) {
                 if (!realtime->is_boolean()) throw DevError("\"realtime\" must be true or false");
                 simulated->SetRealTime(realtime->get<bool>());
             }
             // The chosen outcome can be \"unavailable\", which affects whether a video can be
             // offered, so the watch buttons are checked again right away.
             if (auto* buttons = s.Get<Ads::VideoButtonsState>()) buttons->CheckVideoAvailability();
         }},
        {"level_points", "amount: adds player level experience as produced coins do",
         [](engine::Scene& s, const nlohmann::json& a) {
             Require<Levels::LevelsManager>(s, "player level").AddPoints(RequireNumber(a, "amount"));
         }},
        {"open_level_up", "taps the full level bar: opens the level-up panel",
         [](engine::Scene& s, const nlohmann::json&) {
             Require<Levels::LevelsManager>(s, "player level").OnClick_TapToLevelUp();
         }},
        {"collect_level_up", "taps the level-up panel's collect button",
         [](engine::Scene& s, const nlohmann::json&) {
             Require<Levels::LevelsManager>(s, "player level").OnClick_Collect();
         }},
        {"watch_level_up", "taps the level-up panel's video button",
         [](engine::Scene& s, const nlohmann::json&) {
             Require<Levels::LevelsManager>(s, "player level").OnClick_Watch();
         }},
        {"close_video_effect", "closes the video-watched panel (once it may be closed)",
         [](engine::Scene& s, const nlohmann::json&) { Require<VideoWatchedEffect>(s, "video panel").OnClick_Close(); }},
        {"open_prestige", "opens the prestige panel as its button does",
         [](engine::Scene& s, const nlohmann::json&) {
             Require<Prestige::GoldPrestige>(s, "prestige").OnClick_OpenPrestigePanel();
         }},
        {"prestige_tab", "tab: 0 guns, 1 tanks, 2 coming soon",
         [](engine::Scene& s, const nlohmann::json& a) {
             const double tab = RequireNumber(a, "tab");
             // The number is compared before it is converted, so 1.5 is refused. Converting first
             // would cut it to 1 and open the tanks tab.
             if (tab != 0 && tab != 1 && tab != 2) throw DevError("\"tab\" must be 0, 1 or 2");
             // Takes the first switcher among the scene's components and returns. The error after
             // the loop is reached only when there is none.
             for (const auto& c : s.Components())
                 if (auto* tabs = dynamic_cast<Prestige::PrestigeSwitcherUI*>(c.get())) {
                     tabs->OnClick_Switch(static_cast<int>(tab));
                     return;
                 }
             throw MissingFeature(s, "prestige panel");
         }},
        {"gold_prestige", "boost (bool): destroys the weapons as the are-you-sure panel's buttons do",
         [](engine::Scene& s, const nlohmann::json& a) {
             auto& gold = Require<Prestige::GoldPrestige>(s, "prestige");
             // The action skips opening the prestige panel, so the amount is worked out here
             // before either path runs and does not depend on an earlier figure.
             gold.CalculateGoldAfterPrestige();
             // A missing \"boost\" counts as false, which means the prestige without a video.
             if (a.value("boost", false))
                 gold.OnClick_DestroyWeaponsWithBoost();
             else
                 gold.OnClick_Prestige();
         }},
        {"premium_prestige", "opens the premium prestige and pays 50 tickets when the player has them and it pays gun parts",
         [](engine::Scene& s, const nlohmann::json&) {
             auto& gold = Require<Prestige::GoldPrestige>(s, "prestige");
             gold.CalculateGoldAfterPrestige();
             // The amount has just been recalculated. Stopping here at 0 or less means that no
             // panel is opened and the payment is not tried. The ticket balance is not checked
             // here.
             if (gold.goldAfterPrestige <= 0)
                 throw DevError("the premium prestige pays no gun parts now (the next gold prestige would pay none)");
             gold.OnClick_OpenPremiumPrestigePanel();
             gold.OnClick_PremiumPrestige();
         }},
        {"build_tank", "taps the tanks tab's build button (refused while unaffordable or locked)",
         [](engine::Scene& s, const nlohmann::json&) {
             auto& tanks = Require<Prestige::StarsPrestige>(s, "prestige");
             // A null pointer means no tank is left, so this is tested before the price is read
             // for the message below. The checks run in the order finished, locked, too expensive,
             // and the first that applies gives the reason.
             const Prestige::TankPrestige* next = tanks.NextTank();
             if (!next) throw DevError("every tank is built");
             if (!tanks.canClickPrestigeButtonFlag)
                 throw DevError("the build button is locked for 2 s after a tank was built");
             if (!tanks.CanBuildNextTank()) {
                 // The game manager is needed only for the error text. Without one, the message
                 // reports 0 gun parts.
                 const auto* gm = s.Get<GameManager>();
                 throw DevError("the next tank costs " + std::to_string(next->GunsPartCost) + " gun parts, the player has " +
                                std::to_string(gm ? gm->TotalGold : 0));
             }
             tanks.OnClick_CompletelyRestartGame();
         }},
        {"close_prestige_effect", "closes the prestige celebration (once it may be closed)",
         [](engine::Scene& s, const nlohmann::json&) { Require<Prestige::PrestigeEffect>(s, "prestige").Close(); }},
        {"upgrade_prestige",
         "opens the offered upgrade prestige's panel (simple version) when it is closed and taps its video button",
         [](engine::Scene& s, const nlohmann::json&) {
             auto& prestige = Require<Prestige::UpgradePrestige>(s, "upgrade prestige");
             // The offer is checked only when the panel is closed. An open panel is used as it is,
             // so the action goes straight to the video button.
             if (!prestige.IsPanelOpen()) {
                 if (!prestige.IsOffered()) throw DevError("no upgrade prestige is offered now");
                 prestige.OnClick_OpenPanel();
             }
             prestige.OnClick_Prestige();
         }},
    };
    // The entries are added behind those already in the list, so earlier actions keep their place.
    actions.insert(actions.end(), more.begin(), more.end());
}

// Missing components show up in two ways. The player level, the gold amount and the tank factor
// are written as null, while the board level, the income factor, the upgrade prestige and the ads
// leave their keys out. A reader of the dump has to expect both.
void DumpProgression(engine::Scene& scene, nlohmann::json& out) {
    if (auto* levels = scene.Get<Levels::LevelsManager>()) {
        out["playerLevel"] = {{"level", levels->GetCurrentLevel()},
                              {"points", levels->GetCurrentPoints()},
                              {"threshold", levels->CurrentThreshold()},
                              {"enabled", levels->levelsEnabled},
                              {"levelUpWaiting", levels->allowLevelUp},
                              {"rewardCoins", levels->rewardCoins},
                              {"arrow", ArrowState(levels->arrowMultiplierEnabled ? levels->arrowCollect : nullptr)}};
    } else {
        out["playerLevel"] = nullptr;
    }
    if (auto* board = scene.Get<LevelSystem>())
        out["boardLevel"] = {{"level", board->CurrentLevel}, {"progress", board->CurrentProgress}};
    auto* gold = scene.Get<Prestige::GoldPrestige>();
    // Both branches are wrapped as JSON because the conditional operator needs one common type. A
    // default-built JSON value is null.
    out["goldAfterPrestige"] = gold ? nlohmann::json(gold->goldAfterPrestige) : nlohmann::json();
    auto* stars = scene.Get<Prestige::StarsPrestige>();
    out["tankFactor"] = stars ? nlohmann::json(stars->GetXFactor()) : nlohmann::json();
    if (auto* upgradePrestige = scene.Get<Prestige::UpgradePrestige>()) {
        out["incomeFactor"] = upgradePrestige->GetIncomeFactor();
        out["upgradePrestige"] = {{"enabled", upgradePrestige->Enabled},
                                  {"prestiges", upgradePrestige->prestigesCounter},
                                  {"levels",
                                   {upgradePrestige->fasterWeaponsLevel, upgradePrestige->betterWeaponsLevel,
                                    upgradePrestige->profitLevel}},
                                  {"offered", upgradePrestige->IsOffered()},
                                  {"offerSeconds", upgradePrestige->buttonTimer},
                                  {"canBeActivated", upgradePrestige->canBeActivated},
                                  {"panelOpen", upgradePrestige->IsPanelOpen()}};
    }
    if (auto* ads = scene.Get<Ads::AdsManager>()) {
        nlohmann::json a{{"available", ads->IsVideoAvailable()},
                         {"currVideoType", std::string(Ads::VideoTypeName(ads->currVideoType))},
                         {"rewardsGranted", ads->RewardsGranted()},
                         {"bannerEnabled", ads->BannerEnabledInConfig}};
        auto* simulated = dynamic_cast<platform::SimulatedAdProvider*>(scene.Services().ads);
        // Any provider that is not the simulated one is reported as \"inert\", and so is having
        // none.
        a["provider"] = simulated ? "simulated" : "inert";
        // These three fields exist only on the simulated provider, so they are absent from the
        // dump otherwise.
        if (simulated) {
            a["next"] = platform::SimulatedAdProvider::OutcomeName(simulated->Next());
            a["realtime"] = simulated->RealTime();
            a["playing"] = simulated->Playing();
        }
        out["ads"] = std::move(a);
    }
}

}  // namespace scenes
