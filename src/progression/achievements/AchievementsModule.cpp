/*
 * Builds the achievements' button, panel and pop-up in code and connects them to the Achievements
 * component, along with developer actions and a state dump. Build creates the component, sizes its
 * list once, fills each entry from kDefinitions and the tuning, and has BuildRow make the row
 * whose nodes the entry keeps. From then on the component draws through those pointers and the
 * buttons call back into it. In the simple version's scene Build adds nothing, so Dump writes no
 * entry there.
 */
#include "progression/achievements/AchievementsModule.hpp"

#include <string>

#include "engine/Scene.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/Tuning.hpp"
#include "progression/achievements/Achievements.hpp"

using namespace feature::parts;
using feature::DevAction;
using feature::DevError;

namespace {

// Rows step by 122 + 8 = 130, so the seven centres run from 380 down to 380 - 6 * 130 = -400. An
// eighth would be centred at -530, past the close button at -490.
constexpr float kRowWidth = 620, kRowHeight = 122, kRowGap = 8;

// Defaults for one achievement: points and rewards are fallbacks for the tuning values, and the
// texts go through Term before they are shown.
struct Definition {
    AchievementsEnum kind;
    const char* title;
    const char* start;
    const char* end;
    std::array<int, 3> points;
    std::array<double, 3> rewards;
};

// The scene's achievements, in list order (the order of the stored keys and of the first
// edition's save file). Targets follow how often each event comes in an hour of play.
const Definition kDefinitions[] = {
    {AchievementsEnum::MergeExplorer, "MERGE EXPLORER", "Discover", "weapons", {5, 10, 20}, {500, 50000, 5e6}},
    {AchievementsEnum::NoviceMerger, "NOVICE MERGER", "Merge", "times", {20, 100, 500}, {300, 20000, 2e6}},
    {AchievementsEnum::TinySpender, "TINY SPENDER", "Buy", "weapons in the shop", {5, 20, 50}, {1000, 100000, 1e7}},
    {AchievementsEnum::LittleFarmer, "LITTLE FARMER", "Collect coins", "times", {100, 1000, 5000}, {500, 50000, 5e6}},
    {AchievementsEnum::GottaTapFast, "GOTTA TAP FAST", "Tap the board", "times", {50, 300, 1500}, {300, 30000, 3e6}},
    {AchievementsEnum::Unpacker, "UNPACKER", "Open", "boxes", {20, 150, 800}, {300, 30000, 3e6}},
    {AchievementsEnum::MysteryHero, "MYSTERY HERO", "Open", "mystery boxes", {5, 20, 50}, {1000, 100000, 1e7}},
};

// Leaves the tier, description, progress and reward texts empty, because Achievements::UpdateUI
// fills them through the pointers stored in a. The title is set here once and needs no pointer.
void BuildRow(engine::Scene& scene, engine::Node& window, Achievements& achievements, Achievement& a, int position,
              const Definition& d) {
    engine::Node& row = window.AddChild(std::string("Row") + AchievementName(a.kind));
    row.sizeDelta = {kRowWidth, kRowHeight};
    row.anchoredPosition = {0, 380 - (kRowHeight + kRowGap) * static_cast<float>(position)};
    row.AddImage("upgrade_row").raycastTarget = false;
    a.row = &row;
    a.CupImage = &Picture(row, "Cup", "cup_bronze", {84, 84}, {-250, 8});
    // The stars sit 26 apart at x -276, -250 and -224, centred under the cup at -250.
    for (std::size_t i = 0; i < 3; ++i)
        a.GoldStars[i] = &Picture(row, "Star" + std::to_string(i), "icon_star", {26, 26},
                                  {-276 + 26 * static_cast<float>(i), -42});
    Label(row, "Title", Term(scene, d.title), 22, {300, 30}, {-40, 38}).text->align = engine::TextAlign::Left;
    a.NameText = &Label(row, "Tier", "", 20, {120, 28}, {150, 40});
    a.DescriptionText = &Label(row, "Description", "", 22, {300, 30}, {-40, 6});
    a.DescriptionText->text->align = engine::TextAlign::Left;
    engine::Node& bar = Picture(row, "Bar", "bar_gray", {300, 24}, {-40, -34});
    a.ProgressSliderImage = &Picture(bar, "Fill", "bar_green", {300, 24}, {0, 0});
    a.ProgressSliderImage->image->fillMethod = engine::FillMethod::Horizontal;
    a.ProgressSliderImage->image->fillAmount = 0;
    a.ProgressText = &Label(bar, "Progress", "", 20, {280, 24}, {0, 0});
    // The button captures the name by value and finds its entry on each tap, so it holds no
    // reference to a list element that a resize would invalidate.
    const std::string name = AchievementName(a.kind);
    a.ButtonImage = &Button(row, "CollectButton", "button_gray", {150, 80}, {215, -8},
                            [&achievements, name] { achievements.OnClick_GetReward(name); });
    Picture(*a.ButtonImage, "Coin", "icon_coin", {34, 34}, {-50, 0});
    a.RewardText = &Label(*a.ButtonImage, "Reward", "", 24, {96, 36}, {16, 0});
}

void Build(engine::Scene& scene, engine::Node& managers, const Tuning& tuning) {
    // The simple version's reduced screen has its three upgrade buttons where these would go.
    if (scene.Name() == SimpleVersion::kSceneName) return;
    engine::Node& holder = managers.AddChild("Achievements");
    holder.sizeDelta = {0, 0};
    auto& achievements = scene.Add<Achievements>(&holder);

    engine::Node* window = nullptr;
    // window is null until Panel sets it through its last argument; the title, rows and close
    // button go into that window, not straight into the panel.
    engine::Node& panel = Panel(scene, "AchievementsPanel", {660, 1100}, window);
    achievements.panel = &panel;
    Label(*window, "Title", Term(scene, "ACHIEVEMENTS"), 48, {500, 66}, {0, 490});
    achievements.AchievementsLst.resize(std::size(kDefinitions));
    for (std::size_t i = 0; i < std::size(kDefinitions); ++i) {
        const Definition& d = kDefinitions[i];
        Achievement& a = achievements.AchievementsLst[i];
        a.kind = d.kind;
        // Gives keys such as achievements.TinySpender.Points.0, where the last number runs from 0
        // for bronze to 2 for gold.
        const std::string key = std::string("achievements.") + AchievementName(d.kind) + ".";
        int previous = 0;
        for (std::size_t t = 0; t < 3; ++t) {
            // Targets climb: a tier whose target is not above the last could never be hit.
            a.Points[t] = tuning.Int(key + "Points." + std::to_string(t), d.points[t], previous + 1, 1'000'000'000);
            // Taken from the tuned value, not the default: a bronze target tuned to 15 makes 16
            // the lower bound for silver, even where the silver default is 10.
            previous = a.Points[t];
            // With 1e300 as the upper bound, the three rewards together still fit in a double.
            a.Rewards[t] = tuning.Number(key + "Rewards." + std::to_string(t), d.rewards[t], 0, 1e300);
            a.LevelNames[t] = Term(scene, a.LevelNames[t]);
        }
        a.DescriptionStart = Term(scene, d.start);
        a.DescriptionEnd = Term(scene, d.end);
        BuildRow(scene, *window, achievements, a, static_cast<int>(i), d);
    }
    Button(*window, "CloseButton", "button_close", {220, 80}, {0, -490}, [&achievements] { achievements.OnClick_ClosePanel(); });

    // The entry point on the main screen, right of the drop slider; shown once the tutorial is done.
    engine::Node& open = Button(scene.Root(), "AchievementsButton", "button_orange", {72, 72}, {320, -420},
                                [&achievements] { achievements.OnClick_OpenPanel(); });
    Picture(open, "Icon", "cup_gold", {54, 54}, {0, 0});
    achievements.ExclamationGO = &Picture(open, "Exclamation", "notification", {30, 30}, {28, 28});
    achievements.AchievementsButton = &open;
    // Achievements::Update switches the button on later. That component sits on the holder, not on
    // this button.
    open.SetActive(false);

    // The tier just reached, on a banner over the middle of the board for a moment.
    engine::Node& popUp = Picture(scene.Root(), "AchievementPopUp", "panel_dark", {420, 90}, {0, 0});
    engine::Node& popUpText = Label(popUp, "Text", "", 40, {380, 60}, {0, 0});
    popUpText.text->bold = true;
    popUpText.text->color = {1.f, 0.85f, 0.3f, 1};
    // PopUpText is the whole banner, which Start hides, and PopUpLabel the text inside it;
    // DisplayPopUp writes to the label and shows the banner.
    achievements.PopUpText = &popUp;
    achievements.PopUpLabel = &popUpText;
}

Achievements& RequireAchievements(engine::Scene& s) { return feature::Require<Achievements>(s, "the achievements (Achievements)"); }

// Walks the values 0 to kAchievementKinds - 1, so the enum must stay without gaps and the constant
// must grow with it, or a new name would be refused. The message lists the names by hand and has
// to be extended too.
AchievementsEnum RequireKind(const nlohmann::json& a) {
    auto it = a.find("name");
    if (it == a.end() || !it->is_string()) throw DevError("needs a text \"name\" (an achievement such as TinySpender)");
    for (int k = 0; k < kAchievementKinds; ++k)
        if (*it == AchievementName(static_cast<AchievementsEnum>(k))) return static_cast<AchievementsEnum>(k);
    throw DevError("there is no achievement \"" + it->get<std::string>() +
                   "\" (MergeExplorer, NoviceMerger, TinySpender, LittleFarmer, GottaTapFast, Unpacker, MysteryHero)");
}

void AddDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"open_achievements", "opens the achievements panel as its button does",
                       [](engine::Scene& s, const nlohmann::json&) { RequireAchievements(s).OnClick_OpenPanel(); }});
    actions.push_back({"close_achievements", "closes the achievements panel",
                       [](engine::Scene& s, const nlohmann::json&) { RequireAchievements(s).OnClick_ClosePanel(); }});
    actions.push_back({"achievement_point", "name (e.g. TinySpender), count (1..100000, default 1): adds points as its event does",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           const AchievementsEnum kind = RequireKind(a);
                           const int count = a.contains("count") ? feature::RequireInt(a, "count", 1, 100000) : 1;
                           // Adds points one by one because a tier is hit only when the count
                           // equals its target; a jump from 0 to 25 would pass a target of 20.
                           // Both arguments are checked before the first point is added.
                           for (int i = 0; i < count; ++i) RequireAchievements(s).Increase(kind);
                       }});
    actions.push_back({"collect_achievement", "name: taps the collect button of that achievement's row",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           // A false result is dropped, so collecting where nothing is owed raises
                           // no error.
                           RequireAchievements(s).OnClick_GetReward(AchievementName(RequireKind(a)));
                       }});
}

void Dump(engine::Scene& scene, nlohmann::json& out) {
    auto* achievements = scene.Get<Achievements>();
    if (!achievements) return;
    nlohmann::json list = nlohmann::json::array();
    // At gold, tier stays 2 while tiersReached is 3. The target follows currLevel, so after bronze
    // it is the silver one.
    for (const Achievement& a : achievements->AchievementsLst)
        list.push_back({{"name", AchievementName(a.kind)}, {"tier", a.currLevel}, {"tiersReached", a.TiersReached()},
                        {"points", a.currPoints}, {"target", a.Points[static_cast<std::size_t>(a.currLevel)]},
                        {"rewardAvailable", a.rewardAvailable}, {"reward", a.PendingReward()}});
    // The popUp value is JSON null unless the banner is up; otherwise it carries the banner's
    // text.
    out["achievements"] = {{"buttonShown", achievements->ButtonShown()},
                           {"open", achievements->IsPanelShown()},
                           {"exclamation", achievements->ExclamationGO && achievements->ExclamationGO->ActiveSelf()},
                           {"popUp", achievements->PopUpText && achievements->PopUpText->ActiveSelf() && achievements->PopUpLabel
                                         ? nlohmann::json(achievements->PopUpLabel->text->text)
                                         : nlohmann::json()},
                           {"list", std::move(list)}};
}

}  // namespace

feature::Module AchievementsModule() { return {"achievements", Build, AddDevActions, Dump}; }
