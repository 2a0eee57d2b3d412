#include "bot/Policy.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "rules/MinionLevels.hpp"
#include "engine/Scene.hpp"

namespace bot {

namespace {

// Looks for the words in the node's name, not in the text it shows, as case-sensitive parts:
// "WatchVideoButton" matches "Watch".
template <std::size_t N>
bool HasAny(const Control& c, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return c.NameHas(w); });
}

// Names of buttons by what they do, as their labels tell a player.
constexpr std::array<std::string_view, 9> kRewardWords = {"Collect", "Claim", "Get",  "Ok",      "Take",
                                                          "Reward",  "Nice",  "Done", "Continue"};
constexpr std::array<std::string_view, 3> kVideoWords = {"Watch", "Video", "Boost"};
constexpr std::array<std::string_view, 6> kCloseWords = {"Close", "Cancel", "Skip", "Back", "Exit", "Later"};

bool IsVideo(const Control& c) { return HasAny(c, kVideoWords); }

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The '/' after the prefix matters: without it a control under "Main/ShopPanel2" would count as
// inside "Main/ShopPanel".
bool InsideAnyPanel(const View& view, const Control& c) {
    for (const std::string& p : view.panels)
        if (c.path == p || (c.path.size() > p.size() && c.path.compare(0, p.size(), p) == 0 && c.path[p.size()] == '/'))
            return true;
    return false;
}

// No '/' is asked for after the prefix, so Cell1 also matches a path under Cell12; either way the
// control sits on a cell.
bool OnBoardCell(const View& view, const Control& c) {
    for (const CellView& cell : view.cells)
        if (c.path.size() >= cell.path.size() && c.path.compare(0, cell.path.size(), cell.path) == 0) return true;
    return false;
}

// The row an upgrade buy button belongs to: ".../CoinsView/FasterBoxes/BuyButton" -> "FasterBoxes".
std::string RowOf(const Control& buy) {
    // For "CoinsView/FasterBoxes/BuyButton" end is 21 and start is 9, so 11 characters from
    // position 10 are taken: "FasterBoxes".
    auto end = buy.path.rfind('/');
    // A path with no parent part has no row name, so the whole path serves as the key.
    if (end == std::string::npos || end == 0) return buy.path;
    auto start = buy.path.rfind('/', end - 1);
    return buy.path.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// ---------------------------------------------------------------------------------------------

class Idle : public Policy {
public:
    explicit Idle(Options o) : Policy(std::move(o)) {}
    std::string Name() const override { return "idle"; }

protected:
    // With nothing to tap on the board the step passes without any input; this policy does not
    // merge.
    void OnBoard(Hands& hands, const View& view) override { TapBoardItem(hands, view); }
};

class Merger : public Policy {
public:
    explicit Merger(Options o) : Policy(std::move(o)) {}
    std::string Name() const override { return "merger"; }

protected:
    void OnBoard(Hands& hands, const View& view) override {
        // A merge is tried only when no cell offered a tap, which keeps a step to one action.
        if (!TapBoardItem(hands, view)) MergeLowestPair(hands, view);
    }
};

// Merges, buys the upgrade that pays back soonest, collects level-ups and rewards, watches
// offered videos and prestiges when the gun parts on offer beat its threshold. What an upgrade
// pays it learns by watching the coins per second after each purchase.
class Greedy : public Policy {
public:
    explicit Greedy(Options o) : Policy(std::move(o)) {}
    std::string Name() const override { return "greedy"; }

protected:
    // Panels are told apart by the end of their path, so it does not matter where in the tree they
    // hang. Each branch makes one input from this view and returns; a panel without a rule, or
    // whose expected buttons are absent, falls through to LeavePanel.
    void OnPanel(Hands& hands, const View& view, const std::string& panel) override {
        // Called from OnPanel and OnBoard alike, so a purchase that has come due is read at the
        // next look, whichever of the two handles it.
        Measure(hands, view);
        if (EndsWith(panel, "/UpgradesPanel")) return Upgrades(hands, view, panel);
        if (EndsWith(panel, "/PrestigePanel")) return PrestigePanel(hands, view, panel);
        if (EndsWith(panel, "/AreYouSurePanel")) {
            const Control* boost = view.Find(panel + "/Window/DestroyWithBoostButton");
            const Control* plain = view.Find(panel + "/Window/DestroyButton");
            // The boosted button counts as a video offer, so it is used only when videos are on;
            // otherwise the plain button does the job.
            if (Videos() && boost && !boost->LooksDisabled()) {
                ++_count.videoTaps;
                return TapControl(hands, *boost);
            }
            if (plain) return TapControl(hands, *plain);
        }
        if (EndsWith(panel, "/PremiumPrestigePanel")) {
            if (const Control* pay = view.Find(panel + "/Window/TicketsButton"); pay && !pay->LooksDisabled())
                return TapControl(hands, *pay);
        }
        // Only here may leaving a panel take a video; the upgrade and prestige panels pass false
        // and are left without one.
        LeavePanel(hands, view, panel, Videos());
    }

    // The order is the priority: board taps, merges, a full level bar, then the timed visits to
    // upgrades and prestige, and exploring last. Anything below the first line runs only when the
    // board has nothing left to do.
    void OnBoard(Hands& hands, const View& view) override {
        Measure(hands, view);
        if (TapBoardItem(hands, view) || MergeLowestPair(hands, view)) return;
        double now = Now(hands);
        // A bar without a filled image has a fill of -1 and does not pass. The limit just under 1
        // allows for float rounding.
        if (const Control* bar = view.Find("LevelBar"); bar && bar->fill >= 0.999f && !InsideAnyPanel(view, *bar))
            return TapControl(hands, *bar);
        // The timer moves only when the button is really tapped. While the button is missing or
        // looks disabled, the next step checks again instead of waiting a whole interval.
        if (now >= _nextUpgrades) {
            if (const Control* open = view.Find("UpgradesButton"); open && !open->LooksDisabled()) {
                _nextUpgrades = now + Option("upgrade_every");
                return TapControl(hands, *open);
            }
        }
        if (now >= _nextPrestige) {
            if (const Control* open = view.Find("PrestigeButton"); open && !open->LooksDisabled()) {
                _nextPrestige = now + Option("prestige_every");
                // Each visit to the prestige panel may look at the stars tab once; PrestigePanel
                // sets the flag.
                _sawStars = false;
                return TapControl(hands, *open);
            }
        }
        if (Option("explore_every") > 0) Explore(hands, view, now);
    }

private:
    bool Videos() const { return Option("videos") > 0; }

    double CoinsPerSecond(const View& view) const {
        // With no such text on the screen the rate reads as 0.
        return ReadNumber(view.TextNamed("CoinsPerSecondText")).value_or(0);
    }

    // The coins per second some time after a purchase tell what the purchase gave.
    void Measure(Hands& hands, const View& view) {
        double now = Now(hands);
        // The whole change in rate since a purchase is credited to its row, including what other
        // purchases or merges added in the meantime. erase returns the next entry, so the iterator
        // is advanced by hand only for entries that are kept.
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (now < it->due) {
                ++it;
                continue;
            }
            // The rate may have fallen since the purchase; a gain below zero is stored as 0.
            double gain = std::max(0.0, CoinsPerSecond(view) - it->before);
            Estimate& e = _gain[it->row];
            // The first sample is taken whole, later ones weigh half: gains of 100, 60 and 40 give
            // 100, then 80, then 60.
            e.value = e.samples == 0 ? gain : 0.5 * e.value + 0.5 * gain;
            ++e.samples;
            it = _pending.erase(it);
        }
    }

    // Buys at most one upgrade per step. The panel stays open after a purchase, so the next step
    // chooses again with fresh prices, and the panel is left once no row pays back within
    // max_payback.
    void Upgrades(Hands& hands, const View& view, const std::string& panel) {
        double perSecond = CoinsPerSecond(view);
        const Control* best = nullptr;
        double bestPayback = Option("max_payback");
        for (const Control* c : view.Inside(panel)) {
            if (c->name != "BuyButton" || c->LooksDisabled()) continue;
            auto price = ReadNumber(c->text);
            // A button whose text holds no number, or a price of 0, cannot be compared by payback
            // and is passed over.
            if (!price || *price <= 0) continue;
            auto it = _gain.find(RowOf(*c));
            // A row not measured yet gets an assumed gain. At 200 coins per second and
            // explore_gain 0.25 that is 50, so a price of 30000 pays back in 600 s and is within
            // the default 900. The floor of 1 keeps the guess above zero before any income.
            double gain = it == _gain.end() || it->second.samples == 0
                              ? Option("explore_gain") * std::max(perSecond, 1.0)
                              : it->second.value;
            // A measured gain of 0 gives an infinite payback, which no max_payback admits because
            // options must be finite.
            double payback = gain > 0 ? *price / gain : std::numeric_limits<double>::infinity();
            // Starting from max_payback makes that limit inclusive; between equal paybacks the
            // later row wins.
            if (payback <= bestPayback) {
                bestPayback = payback;
                best = c;
            }
        }
        if (best) {
            std::string row = RowOf(*best);
            // One open measurement per row: buying the same row again inside the window keeps the
            // first "before" and due time, so those purchases are measured together.
            if (std::none_of(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.row == row; }))
                _pending.push_back({row, perSecond, Now(hands) + Option("gain_window")});
            ++_count.purchases;
            return TapControl(hands, *best);
        }
        LeavePanel(hands, view, panel, false);
    }

    // Goes step by step through the panel: build if possible, prestige if it is worth it, look at
    // the stars tab once per visit, then leave.
    void PrestigePanel(Hands& hands, const View& view, const std::string& panel) {
        if (const Control* build = view.Find("BuildButton"); build && !build->LooksDisabled())
            return TapControl(hands, *build);
        // A text that is not shown counts as 0, so with the default prestige_parts no prestige is
        // made without a readable offer.
        double parts = ReadNumber(view.TextNamed("GoldAfterPrestige")).value_or(0);
        double held = ReadNumber(view.TextNamed("TotalGold")).value_or(0);
        const Control* destroy = view.Find(panel + "/Window/GunsView/DestroyButton");
        // Both limits must hold. With the defaults and 40 parts held, an offer of 15 passes the 5
        // but not the ratio, which asks for 20.
        if (destroy && !destroy->LooksDisabled() && parts >= Option("prestige_parts") &&
            parts >= Option("prestige_ratio") * held)
            return TapControl(hands, *destroy);
        if (!_sawStars) {
            _sawStars = true;
            if (const Control* tab = view.Find("StarsTab")) return TapControl(hands, *tab);
        }
        LeavePanel(hands, view, panel, false);
    }

    // Offers on the main screen the policy has no rule for (new features): tap each now and then
    // and take what its panel gives.
    void Explore(Hands& hands, const View& view, double now) {
        // Parts of names that exploring leaves alone. The upgrades, prestige and level bar
        // controls are here because OnBoard has its own rules for them.
        static constexpr std::array<std::string_view, 10> kSkip = {"Settings", "Upgrades", "PrestigeButton", "LevelBar",
                                                                   "Wallet", "Nft", "NFT", "Shop", "Rate", "Share"};
        for (const Control& c : view.controls) {
            if (!c.clickable || c.LooksDisabled() || InsideAnyPanel(view, c) || OnBoardCell(view, c)) continue;
            if (std::any_of(kSkip.begin(), kSkip.end(), [&](std::string_view w) { return c.NameHas(w); })) continue;
            // A path seen for the first time starts at 0, so it may be tapped at once. Each path
            // has its own timer, and the return after a tap lets the next offer have its turn in a
            // later step.
            double& next = _explored[c.path];
            if (now < next) continue;
            next = now + Option("explore_every");
            return TapControl(hands, c);
        }
    }

    // Running average of what one purchase in a row adds to the coins per second.
    struct Estimate {
        double value = 0;
        int samples = 0;
    };
    // A purchase waiting to be measured: the rate just before it, and the time, in seconds as
    // given by Now, from which the new rate is read.
    struct Pending {
        std::string row;
        double before = 0;
        double due = 0;
    };
    std::map<std::string, Estimate> _gain;
    std::vector<Pending> _pending;
    // Control path to the earliest time it may be tapped again.
    std::map<std::string, double> _explored;
    // Times as given by Now; 0 allows the first visit right away.
    double _nextUpgrades = 0;
    double _nextPrestige = 0;
    bool _sawStars = false;
};

// Also the list of accepted options: MakePolicy refuses a key that is not here, so a new option
// needs a default before it can be set.
const std::map<std::string, Options>& Defaults() {
    static const std::map<std::string, Options> defaults = {
        {"idle", {{"think", 1.0}}},
        {"merger", {{"think", 1.0}}},
        {"greedy",
         {{"think", 1.0},
          {"upgrade_every", 20},    // seconds between looks at the upgrades
          {"max_payback", 900},     // seconds an upgrade may take to pay for itself
          {"gain_window", 30},      // seconds after a purchase before its gain is read
          {"explore_gain", 0.25},   // assumed gain of an upgrade never bought, times coins per second
          {"prestige_parts", 5},    // fewest gun parts worth a prestige
          {"prestige_ratio", 0.5},  // and at least this share of the gun parts already held
          {"prestige_every", 60},   // seconds between looks at the prestige panel
          {"explore_every", 120},   // seconds between taps on an unknown offer (0: never)
          {"videos", 1}}},          // watch the videos offered (0: never)
    };
    return defaults;
}

}  // namespace

// Throws instead of falling back to a value, so a key read by a policy but absent from its
// defaults shows up at the first use.
double Policy::Option(const std::string& key) const {
    auto it = _options.find(key);
    if (it == _options.end()) throw BotError("policy option \"" + key + "\" is missing");
    return it->second;
}

// Compares with the panels of the previous look: one that stays is counted once, and one that
// closes and comes back is counted again. It runs once per Step, before any input.
void Policy::CountPanels(const View& view) {
    for (const std::string& p : view.panels) {
        if (std::find(_lastPanels.begin(), _lastPanels.end(), p) != _lastPanels.end()) continue;
        ++_count.panelsOpened;
        if (p.find("PrestigeEffect") != std::string::npos) ++_count.prestiges;
    }
    _lastPanels = view.panels;
}

// The view is a snapshot and is out of date after the first input, which is why the handlers
// return right after acting.
void Policy::Step(Hands& hands) {
    View view = Look(hands.Scene());
    CountPanels(view);
    const std::string* top = view.TopPanel();
    if (!top) {
        // A look with no panel on top ends the streak, so the same panel opening later starts from
        // 0.
        _stuckPanel.clear();
        _stuckSteps = 0;
        OnBoard(hands, view);
        return;
    }
    if (*top == _stuckPanel) {
        ++_stuckSteps;
    } else {
        _stuckPanel = *top;
        _stuckSteps = 0;
    }
    // A panel that stays whatever the policy taps: the back key, as a player would.
    if (_stuckSteps >= 20 && _stuckSteps % 10 == 0) {
        ++_count.stuck;
        hands.Back();
        return;
    }
    OnPanel(hands, view, *top);
}

void Policy::OnPanel(Hands& hands, const View& view, const std::string& panel) {
    LeavePanel(hands, view, panel, false);
}

void Policy::TapControl(Hands& hands, const Control& control) { hands.Tap(control.centre); }

// Cells are sorted by index, so the lowest cell with an enabled item is tapped first.
bool Policy::TapBoardItem(Hands& hands, const View& view) {
    for (const CellView& cell : view.cells) {
        if (cell.tap && !cell.tap->LooksDisabled()) {
            TapControl(hands, *cell.tap);
            return true;
        }
    }
    return false;
}

bool Policy::MergeLowestPair(Hands& hands, const View& view) {
    const CellView* pair[2] = {nullptr, nullptr};
    int best = std::numeric_limits<int>::max();
    for (const CellView& a : view.cells) {
        if (!a.draggable || a.level < 0 || a.level >= best || a.level >= kLastMinionIndex) continue;
        for (const CellView& b : view.cells) {
            if (&b == &a || !b.draggable || b.level != a.level) continue;
            pair[0] = &a;
            pair[1] = &b;
            best = a.level;
            break;
        }
    }
    if (!pair[0]) return false;
    hands.Drag(pair[0]->centre, pair[1]->centre);
    ++_count.merges;
    return true;
}

// Tries the rules in order of preference and takes the first match. The result points into the
// view and must not outlive it.
const Control* ExitControl(const View& view, const std::string& panel, bool videos) {
    auto inside = view.Inside(panel);
    auto pick = [&](auto pred) -> const Control* {
        // Goes from the last control to the first, as later siblings lie in front of earlier ones.
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            if ((*it)->clickable && !(*it)->LooksDisabled() && pred(**it)) return *it;
        return nullptr;
    };
    const Control* c = nullptr;
    if (videos) c = pick([](const Control& x) { return IsVideo(x); });
    if (!c) c = pick([](const Control& x) { return !IsVideo(x) && HasAny(x, kRewardWords); });
    // Video names are not excluded here, so "SkipVideoButton" still serves as a way to close.
    if (!c) c = pick([](const Control& x) { return HasAny(x, kCloseWords); });
    if (!c) c = pick([&](const Control& x) { return x.path == panel; });
    // The last resort still leaves video offers out, so without videos one is not tapped just
    // because nothing else fits.
    if (!c) c = pick([](const Control& x) { return !IsVideo(x); });
    return c;
}

// Does not ask whether the control is disabled or a video offer; ExitControls filters those out
// before calling it.
bool LooksLikeExit(const Control& c, const std::string& panel) {
    return c.clickable && (HasAny(c, kRewardWords) || HasAny(c, kCloseWords) || c.path == panel);
}

// Lists candidates in the order of the view's controls, not by preference as ExitControl does. The
// pointers are valid as long as the view.
std::vector<const Control*> ExitControls(const View& view, const std::string& panel) {
    std::vector<const Control*> exits, all;
    for (const Control* c : view.Inside(panel)) {
        if (!c->clickable || c->LooksDisabled() || IsVideo(*c)) continue;
        all.push_back(c);
        if (LooksLikeExit(*c, panel)) exits.push_back(c);
    }
    return exits.empty() ? all : exits;
}

void Policy::LeavePanel(Hands& hands, const View& view, const std::string& panel, bool videos) {
    const Control* c = ExitControl(view, panel, videos);
    // Counted only with videos on, where the control was picked as an offer and not as a close
    // button.
    if (c && videos && IsVideo(*c)) ++_count.videoTaps;
    if (c)
        TapControl(hands, *c);
    else
        hands.Back();
}

// Starts from a copy of the defaults and lets overrides replace existing keys only, so the policy
// built has every option it reads.
std::unique_ptr<Policy> MakePolicy(const std::string& name, const Options& overrides) {
    auto it = Defaults().find(name);
    if (it == Defaults().end()) throw BotError("unknown policy \"" + name + "\" (policies: idle, merger, greedy)");
    Options options = it->second;
    for (const auto& [key, value] : overrides) {
        if (!options.count(key)) {
            std::string known;
            for (const auto& [k, v] : options) known += (known.empty() ? "" : ", ") + k;
            throw BotError("policy " + name + " has no option \"" + key + "\" (options: " + known + ")");
        }
        // Refuses NaN, infinities and negative numbers. 0 is allowed, since it switches off
        // options such as videos and explore_every.
        if (!std::isfinite(value) || value < 0) throw BotError("option \"" + key + "\" must be a number of at least 0");
        options[key] = value;
    }
    if (options["think"] < Hands::kFrameSeconds) throw BotError("option \"think\" must be at least 0.025 s (a frame)");
    if (name == "idle") return std::make_unique<Idle>(std::move(options));
    if (name == "merger") return std::make_unique<Merger>(std::move(options));
    // Any name left over becomes Greedy: a policy added to Defaults needs its own line above this
    // one, and its name in PolicyNames.
    return std::make_unique<Greedy>(std::move(options));
}

std::vector<std::string> PolicyNames() { return {"idle", "merger", "greedy"}; }

// An unknown name gives an empty map here, where MakePolicy throws.
Options DefaultOptions(const std::string& policy) {
    auto it = Defaults().find(policy);
    return it == Defaults().end() ? Options{} : it->second;
}

}  // namespace bot
