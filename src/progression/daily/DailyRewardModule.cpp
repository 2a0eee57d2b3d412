/*
 * Builds the daily reward's part of the main screen and plugs it into the game as a feature
 * module. Build puts a timer, a reward component and an owed-box component on one holder node,
 * then creates the button and the panel and hands their nodes to those components. Taps travel
 * back through lambdas that capture the components by reference, so the components must live as
 * long as the buttons do. The developer actions call the same click handlers after their own
 * checks, and the dump reads the same components, so neither keeps state of its own.
 */
#include "progression/daily/DailyRewardModule.hpp"

#include <string>

#include "engine/Scene.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/Tuning.hpp"
#include "progression/OwedBoxes.hpp"
#include "progression/daily/DailyReward.hpp"

namespace DailyReward {

using namespace feature::parts;
using feature::DevAction;
using feature::DevError;

namespace {

// The components are made first because the button lambdas further down capture them; each node is
// then stored in its component's field as it is created. In the simple version's scene nothing is
// added at all, so Dump finds no component from here and leaves its entry out.
void Build(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    // The simple version's reduced screen has its three upgrade buttons where these would go.
    if (scene.Name() == SimpleVersion::kSceneName) return;
    engine::Node& holder = managers.AddChild("DailyReward");
    holder.sizeDelta = {0, 0};
    auto& timer = scene.Add<Timer>(&holder);
    auto& daily = scene.Add<DailyReward>(&holder);
    auto& spawner = scene.Add<OwedBoxes>(&holder);
    spawner.key = DailyReward::kOwedKey;
    // These two pointers are how the reward component reaches the countdown and the owed boxes.
    // Dump and the claim and video actions still test them for null before use.
    daily.timer = &timer;
    daily.spawner = &spawner;

    // The entry point, in the row of timed rewards right of the gem storm's bar; held to the
    // right edge, so a wider canvas (a tablet) keeps it off the bar and left of nothing.
    engine::Node& open = scene.Root().AddChild("DailyRewardButton");
    open.anchorMin = open.anchorMax = {1, 1};
    open.anchoredPosition = {-138, -259};
    open.sizeDelta = {76, 76};
    open.AddImage("button_blue");
    open.AddButton().AddListener([&daily] { daily.OnClick_OpenPanel(); });
    Picture(open, "Icon", "icon_calendar", {56, 56}, {0, 4});
    // The marker's centre is 32 right of the centre of a button 76 wide, so it sits on the corner
    // and sticks out by 9 (32 + 15 - 38).
    daily.buttonMarker = &Picture(open, "Notification", "notification", {30, 30}, {32, 32});
    daily.buttonMarker->SetActive(false);
    daily.dailyRewardButton = &open;
    open.SetActive(false);

    // Panel fills this in, and the calls below dereference it without a test. The contents go into
    // the window, while the outer panel node is what the component receives.
    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "DailyRewardPanel", {660, 980}, window);
    panel.AddAnimator();
    daily.dailyRewardPanel = &panel;
    Label(*window, "Title", Term(scene, "DAILY REWARD"), 48, {500, 66}, {0, 430});
    daily.currentDayText1 = &Label(*window, "Day", "", 32, {300, 44}, {0, 370});

    // The day slots: a row of four and a row of three.
    const int slots = tuning.Int("daily.Slots", 7, 1, 14);
    for (int i = 0; i < slots; ++i) {
        const int perRow = 4;
        // Slots stand 150 apart, and the second row is shifted by 75 so that its three slots are
        // centred under four. Slots 0 to 3 get x = -225, -75, 75, 225 at y = 250; slots 4 to 6 get
        // -150, 0, 150 at y = 80. The shift suits a row of three only.
        const float x = -225 + 150 * static_cast<float>(i % perRow) + (i >= perRow ? 75 : 0);
        const float y = 250 - 170 * static_cast<float>(i / perRow);
        engine::Node& slot = Picture(*window, "Slot" + std::to_string(i), "panel_dark", {130, 150}, {x, y});
        Reward reward;
        reward.dayText = &Label(slot, "Day", "", 20, {120, 26}, {0, 56});
        reward.minionImage = &Picture(slot, "Minion", "minion_0", {96, 96}, {0, -8});
        reward.question = &Picture(slot, "Question", "icon_question", {60, 60}, {0, -8});
        // The list keeps the order of creation, so entry i belongs to the node named "Slot" + i.
        daily.rewardsLst.push_back(reward);
    }

    // The reward to claim now.
    engine::Node& available = window->AddChild("RewardAvailable");
    available.sizeDelta = {600, 330};
    available.anchoredPosition = {0, -200};
    daily.rewardAvailable = &available;
    daily.rewardMinionImage = &Picture(available, "Minion", "minion_0", {170, 170}, {0, 60});
    daily.rewardMinionNameText = &Label(available, "Level", "", 32, {300, 44}, {0, -40});
    daily.currentDayText2 = &Label(available, "DayNumber", "", 22, {200, 30}, {0, 150});
    daily.currentDayText2->SetActive(false);
    Button(available, "ClaimButton", "button_green", {260, 90}, {0, -120}, [&daily] { daily.OnClick_Claim(); },
           Term(scene, "CLAIM"), 34);
    // This block and the countdown block below have the same size and position, so they would
    // overlap if both were shown. Both start hidden.
    available.SetActive(false);

    // The countdown to the next one, with the video that takes 4 hours off.
    engine::Node& waiting = window->AddChild("RewardNotAvailable");
    waiting.sizeDelta = {600, 330};
    waiting.anchoredPosition = {0, -200};
    daily.rewardNotAvailable = &waiting;
    Label(waiting, "Next", Term(scene, "NEXT REWARD IN"), 28, {400, 40}, {0, 120});
    engine::Node& bar = Picture(waiting, "Bar", "bar_gray", {460, 40}, {0, 70});
    timer.timerSliderImage = &Picture(bar, "Fill", "bar_green", {460, 40}, {0, 0});
    // The fill is as large as the bar itself; with a horizontal fill, progress is shown by how
    // much of the picture is drawn, not by resizing the node.
    timer.timerSliderImage->image->fillMethod = engine::FillMethod::Horizontal;
    timer.timer1Text = &Label(bar, "Time", "", 28, {440, 40}, {0, 0});
    timer.timer2Text = &Label(waiting, "TimeSmall", "", 20, {200, 26}, {0, 30});
    // Hidden, yet still created, so that the timer has a node to write to.
    timer.timer2Text->SetActive(false);
    timer.reduceTimerLabel = &Label(waiting, "ReduceLabel", Term(scene, "WATCH A VIDEO: 4 HOURS SOONER"), 24, {560, 34}, {0, 0});
    timer.watchVideoBtn = &Button(waiting, "WatchButton", kVideoGraySprite, {280, 90}, {0, -75},
                                  [&timer] { timer.OnClick_WatchVideo(); }, Term(scene, "-4 HOURS"), 30);
    RegisterVideoButton(scene, *timer.watchVideoBtn);
    timer.watchVideoBtn->SetActive(false);
    timer.reduceTimerLabel->SetActive(false);
    waiting.SetActive(false);

    // The close button hangs on the window and not on either block, so it does not disappear with
    // them.
    Button(*window, "CloseButton", "button_close", {220, 80}, {0, -430}, [&daily] { daily.OnClick_ClosePanel(); });
}

// Gate shared by the four developer actions, closing included: as long as the button is not shown,
// each of them ends in an error here.
DailyReward& RequireDaily(engine::Scene& s) {
    auto& daily = feature::Require<DailyReward>(s, "the daily reward (DailyReward)");
    if (!daily.ButtonShown())
        throw DevError("the daily reward is not shown yet: it comes 3 s after the start once level index 6 is discovered");
    return daily;
}

void AddDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"open_daily_reward", "opens the daily reward panel as its button does (once the button shows)",
                       [](engine::Scene& s, const nlohmann::json&) { RequireDaily(s).OnClick_OpenPanel(); }});
    actions.push_back({"close_daily_reward", "closes the daily reward panel",
                       [](engine::Scene& s, const nlohmann::json&) { RequireDaily(s).OnClick_ClosePanel(); }});
    actions.push_back({"claim_daily_reward", "taps the panel's claim button (refused while the countdown runs)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           DailyReward& daily = RequireDaily(s);
                           // Checked here so that the caller gets an error with the time left. The
                           // cast drops the fraction: 59.9 seconds are reported as 59.
                           if (!daily.isAvailable)
                               throw DevError("the daily reward is not available: " +
                                              std::to_string(static_cast<long long>(daily.timer ? daily.timer->SecondsLeft() : 0)) +
                                              " s are left");
                           daily.OnClick_Claim();
                       }});
    actions.push_back({"daily_reward_watch", "taps the countdown's video button (refused while it is hidden)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           DailyReward& daily = RequireDaily(s);
                           if (!daily.timer || !daily.timer->VideoOffered())
                               throw DevError("the daily reward offers no video now (it does while more than 4 whole hours are left)");
                           daily.timer->OnClick_WatchVideo();
                       }});
}

// Without the component no "dailyReward" key is written. A missing timer is reported as not
// counting, 0 seconds left and no video, and a missing spawner as an empty list of owed boxes.
void Dump(engine::Scene& scene, nlohmann::json& out) {
    auto* daily = scene.Get<DailyReward>();
    if (!daily) return;
    nlohmann::json owed = nlohmann::json::array();
    if (daily->spawner)
        for (int level : daily->spawner->Owed()) owed.push_back(level);
    out["dailyReward"] = {{"buttonShown", daily->ButtonShown()},
                          {"open", daily->IsPanelShown()},
                          {"day", daily->currentDay},
                          {"available", daily->isAvailable},
                          {"counting", daily->timer && daily->timer->isActivated},
                          {"secondsLeft", daily->timer ? daily->timer->SecondsLeft() : 0.0},
                          {"videoOffered", daily->timer && daily->timer->VideoOffered()},
                          {"owedBoxes", std::move(owed)}};
}

}  // namespace

feature::Module DailyRewardModule() { return {"daily reward", Build, AddDevActions, Dump}; }

}  // namespace DailyReward
