#include "bot/Policy.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cctype>
#include <sstream>
#include <string_view>

#include "rules/MinionLevels.hpp"
#include "engine/Scene.hpp"

namespace bot {

namespace {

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

// The NFT layer's ways in (the wallet button on the board, the NFT pack offer of the discovery
// screen): the bots keep to the classic game.
bool OffLimits(const Control& c) {
    for (std::string_view part : {"Wallet", "Nft", "NFT"})
        if (c.path.find(part) != std::string::npos) return true;
    return false;
}

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool InsideAnyPanel(const View& view, const Control& c) {
    for (const std::string& p : view.panels)
        if (c.path == p || (c.path.size() > p.size() && c.path.compare(0, p.size(), p) == 0 && c.path[p.size()] == '/'))
            return true;
    return false;
}

bool OnBoardCell(const View& view, const Control& c) {
    for (const CellView& cell : view.cells)
        if (c.path.size() >= cell.path.size() && c.path.compare(0, cell.path.size(), cell.path) == 0) return true;
    return false;
}

// The row an upgrade buy button belongs to: ".../CoinsView/FasterBoxes/BuyButton" -> "FasterBoxes".
std::string RowOf(const Control& buy) {
    auto end = buy.path.rfind('/');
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
    void OnBoard(Hands& hands, const View& view) override {
        if (!TapBoardItem(hands, view) && !TapFullLevelBar(hands, view)) Explore(hands, view);
    }
};

class Merger : public Policy {
public:
    explicit Merger(Options o) : Policy(std::move(o)) {}
    std::string Name() const override { return "merger"; }

protected:
    void OnBoard(Hands& hands, const View& view) override {
        if (!TapBoardItem(hands, view) && !MergeLowestPair(hands, view) && !TapFullLevelBar(hands, view))
            Explore(hands, view);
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
    void OnPanel(Hands& hands, const View& view, const std::string& panel) override {
        Measure(hands, view);
        if (EndsWith(panel, "/UpgradesPanel")) return Upgrades(hands, view, panel);
        if (EndsWith(panel, "/PrestigePanel")) return PrestigePanel(hands, view, panel);
        if (EndsWith(panel, "/AreYouSurePanel")) {
            const Control* boost = view.Find(panel + "/Window/DestroyWithBoostButton");
            const Control* plain = view.Find(panel + "/Window/DestroyButton");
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
        LeavePanel(hands, view, panel, Videos());
    }

    void OnBoard(Hands& hands, const View& view) override {
        Measure(hands, view);
        if (TapBoardItem(hands, view) || MergeLowestPair(hands, view) || TapFullLevelBar(hands, view)) return;
        double now = Now(hands);
        if (now >= _nextUpgrades) {
            if (const Control* open = view.Find("UpgradesButton"); open && !open->LooksDisabled()) {
                _nextUpgrades = now + Option("upgrade_every");
                return TapControl(hands, *open);
            }
        }
        if (now >= _nextPrestige) {
            if (const Control* open = view.Find("PrestigeButton"); open && !open->LooksDisabled()) {
                _nextPrestige = now + Option("prestige_every");
                _sawStars = false;
                return TapControl(hands, *open);
            }
        }
        Explore(hands, view);
    }

private:
    bool Videos() const { return Option("videos") > 0; }

    double CoinsPerSecond(const View& view) const {
        return ReadNumber(view.TextNamed("CoinsPerSecondText")).value_or(0);
    }

    // The coins per second some time after a purchase tell what the purchase gave.
    void Measure(Hands& hands, const View& view) {
        double now = Now(hands);
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (now < it->due) {
                ++it;
                continue;
            }
            double gain = std::max(0.0, CoinsPerSecond(view) - it->before);
            Estimate& e = _gain[it->row];
            e.value = e.samples == 0 ? gain : 0.5 * e.value + 0.5 * gain;
            ++e.samples;
            it = _pending.erase(it);
        }
    }

    void Upgrades(Hands& hands, const View& view, const std::string& panel) {
        double perSecond = CoinsPerSecond(view);
        const Control* best = nullptr;
        double bestPayback = Option("max_payback");
        for (const Control* c : view.Inside(panel)) {
            if (c->name != "BuyButton" || c->LooksDisabled()) continue;
            auto price = ReadNumber(c->text);
            if (!price || *price <= 0) continue;
            auto it = _gain.find(RowOf(*c));
            double gain = it == _gain.end() || it->second.samples == 0
                              ? Option("explore_gain") * std::max(perSecond, 1.0)
                              : it->second.value;
            double payback = gain > 0 ? *price / gain : std::numeric_limits<double>::infinity();
            if (payback <= bestPayback) {
                bestPayback = payback;
                best = c;
            }
        }
        if (best) {
            std::string row = RowOf(*best);
            if (std::none_of(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.row == row; }))
                _pending.push_back({row, perSecond, Now(hands) + Option("gain_window")});
            ++_count.purchases;
            return TapControl(hands, *best);
        }
        LeavePanel(hands, view, panel, false);
    }

    void PrestigePanel(Hands& hands, const View& view, const std::string& panel) {
        if (const Control* build = view.Find("BuildButton"); build && !build->LooksDisabled())
            return TapControl(hands, *build);
        double parts = ReadNumber(view.TextNamed("GoldAfterPrestige")).value_or(0);
        double held = ReadNumber(view.TextNamed("TotalGold")).value_or(0);
        const Control* destroy = view.Find(panel + "/Window/GunsView/DestroyButton");
        if (destroy && !destroy->LooksDisabled() && parts >= Option("prestige_parts") &&
            parts >= Option("prestige_ratio") * held)
            return TapControl(hands, *destroy);
        if (!_sawStars) {
            _sawStars = true;
            if (const Control* tab = view.Find("StarsTab")) return TapControl(hands, *tab);
        }
        LeavePanel(hands, view, panel, false);
    }

    struct Estimate {
        double value = 0;
        int samples = 0;
    };
    struct Pending {
        std::string row;
        double before = 0;
        double due = 0;
    };
    std::map<std::string, Estimate> _gain;
    std::vector<Pending> _pending;
    double _nextUpgrades = 0;
    double _nextPrestige = 0;
    bool _sawStars = false;
};

const std::map<std::string, Options>& Defaults() {
    static const std::map<std::string, Options> defaults = {
        {"idle", {{"think", 1.0}, {"explore_every", 120}}},
        {"merger", {{"think", 1.0}, {"explore_every", 120}}},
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

double Policy::Option(const std::string& key) const {
    auto it = _options.find(key);
    if (it == _options.end()) throw BotError("policy option \"" + key + "\" is missing");
    return it->second;
}

void Policy::CountPanels(const View& view) {
    for (const std::string& p : view.panels) {
        if (std::find(_lastPanels.begin(), _lastPanels.end(), p) != _lastPanels.end()) continue;
        ++_count.panelsOpened;
        if (p.find("PrestigeEffect") != std::string::npos) ++_count.prestiges;
    }
    _lastPanels = view.panels;
}

namespace {

// The back key's question whether to leave the game: a way out of the app, never progress in it.
bool IsQuitQuestion(const std::string& panel) { return panel.ends_with("/QuitPanel"); }

}  // namespace

std::string PanelKey(const View& view) {
    std::string key;
    for (const std::string& p : view.panels)
        if (!IsQuitQuestion(p)) key += p + ";";
    if (const std::string* top = view.TopPanel(); top && !IsQuitQuestion(*top))
        for (const Control* c : view.Inside(*top)) {
            key += "|" + c->path + ":" + c->sprite + (c->LooksDisabled() ? "-" : "+");
            for (char ch : c->text)
                if (!std::isdigit(static_cast<unsigned char>(ch))) key += ch;
        }
    return key;
}

std::string ProgressKey(const View& view) {
    std::string key = PanelKey(view) + "|" + view.TextNamed("CoinsPerSecondText") + "|";
    if (const Control* bar = view.Find("LevelBar")) key += std::to_string(std::lround(bar->fill * 100));
    key += "|";
    // Boxes landing under a panel are nothing the player can use yet.
    if (!view.TopPanel() && !view.BoardCovered())
        for (const CellView& c : view.cells) key += std::to_string(c.level) + (c.tap ? "+" : "") + ",";
    return key;
}

std::string DescribeScreen(const View& view) {
    const std::string* top = view.TopPanel();
    std::string out = top ? "panel " + *top : view.BoardCovered() ? "the board, covered" : "the board";
    // What lies under the top panel too: the panel that holds the player may be below a question.
    for (const std::string& p : view.panels)
        if (top && p != *top) out += " over " + p;
    out += "; controls:";
    int shown = 0;
    for (const Control& c : view.controls) {
        if (top && c.path != *top && c.path.compare(0, top->size() + 1, *top + "/") != 0) continue;
        if (++shown > 12) {
            out += " ...";
            break;
        }
        out += " " + c.name;
        if (!c.text.empty()) out += " \"" + c.text.substr(0, 24) + "\"";
        if (c.LooksDisabled()) out += " (grey)";
        out += c.clickable ? "" : " (drag only)";
        out += ",";
    }
    if (shown == 0) out += " none";
    else if (out.back() == ',') out.pop_back();
    return out;
}

bool Policy::Stuck(const View& view, double now) {
    // The back key's quit question comes and goes over whatever held the player: neither
    // progress nor a change of panel.
    const std::string* top = view.TopPanel();
    const bool question = top && IsQuitQuestion(*top);
    std::string key = question ? _progressKey : ProgressKey(view);
    if (key != _progressKey) {
        _progressKey = std::move(key);
        _progressAt = now;
        _stallNoted = false;
    } else if (!_stallNoted && now - _progressAt >= kStallSeconds) {
        _stallNoted = true;
        ++_count.stalls;
        if (_notes) {
            std::ostringstream note;
            note << Name() << " policy: nothing useful for " << std::lround(now - _progressAt) << " s at "
                 << std::lround(now) << " s of play; it sees " << DescribeScreen(view);
            _notes(note.str());
        }
    }
    // On the open board waiting is the policy's own choice; a panel (or a cover over the board)
    // that shows nothing new whatever the policy does is left by any way there is.
    std::string panels = question ? _panelKey : PanelKey(view);
    if ((!view.TopPanel() && !view.BoardCovered()) || panels != _panelKey) {
        _panelKey = std::move(panels);
        _blockedSteps = 0;
        _rescueTurn = 0;
        return false;
    }
    // The policy's own moves first; then every other step a way out in turn.
    return ++_blockedSteps >= kRescueSteps && _blockedSteps % 2 == 0;
}

void Policy::Rescue(Hands& hands, const View& view) {
    ++_count.stuck;
    const std::string* top = view.TopPanel();
    std::vector<const Control*> ways;
    for (bool disabled : {false, true})
        for (auto it = view.controls.rbegin(); it != view.controls.rend(); ++it) {
            if (!it->clickable || it->LooksDisabled() != disabled) continue;
            if (top ? !(it->path == *top || it->path.compare(0, top->size() + 1, *top + "/") == 0)
                    : OnBoardCell(view, *it))
                continue;
            ways.push_back(&*it);
        }
    std::size_t turn = _rescueTurn++ % (ways.size() + 2);
    if (turn < ways.size()) return TapControl(hands, *ways[turn]);
    if (turn == ways.size()) return hands.Tap(view.middle);
    hands.Back();
}

void Policy::Step(Hands& hands) {
    View view = Look(hands.Scene(), /*offCentre=*/true);
    CountPanels(view);
    if (Stuck(view, Now(hands))) return Rescue(hands, view);
    if (const std::string* top = view.TopPanel()) return OnPanel(hands, view, *top);
    OnBoard(hands, view);
}

void Policy::OnPanel(Hands& hands, const View& view, const std::string& panel) {
    LeavePanel(hands, view, panel, false);
}

void Policy::TapControl(Hands& hands, const Control& control) { hands.Tap(control.centre); }

bool Policy::TapBoardItem(Hands& hands, const View& view) {
    for (const CellView& cell : view.cells) {
        if (cell.tap && !cell.tap->LooksDisabled() && !OffLimits(*cell.tap)) {
            TapControl(hands, *cell.tap);
            return true;
        }
    }
    return false;
}

bool Policy::TapFullLevelBar(Hands& hands, const View& view) {
    const Control* bar = view.Find("LevelBar");
    if (!bar || bar->fill < 0.999f || InsideAnyPanel(view, *bar)) return false;
    TapControl(hands, *bar);
    return true;
}

bool Policy::Explore(Hands& hands, const View& view) {
    static constexpr std::array<std::string_view, 10> kSkip = {"Settings", "Upgrades", "PrestigeButton", "LevelBar",
                                                               "Wallet", "Nft", "NFT", "Shop", "Rate", "Share"};
    const double every = Option("explore_every");
    if (every <= 0) return false;
    const double now = Now(hands);
    for (const Control& c : view.controls) {
        if (!c.clickable || c.LooksDisabled() || InsideAnyPanel(view, c) || OnBoardCell(view, c)) continue;
        if (std::any_of(kSkip.begin(), kSkip.end(), [&](std::string_view w) { return c.NameHas(w); })) continue;
        double& next = _explored[c.path];
        if (now < next) continue;
        next = now + every;
        TapControl(hands, c);
        return true;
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

const Control* ExitControl(const View& view, const std::string& panel, bool videos) {
    auto inside = view.Inside(panel);
    auto pick = [&](auto pred) -> const Control* {
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            if ((*it)->clickable && !(*it)->LooksDisabled() && !OffLimits(**it) && pred(**it)) return *it;
        return nullptr;
    };
    const Control* c = nullptr;
    if (videos) c = pick([](const Control& x) { return IsVideo(x); });
    if (!c) c = pick([](const Control& x) { return !IsVideo(x) && HasAny(x, kRewardWords); });
    if (!c) c = pick([](const Control& x) { return HasAny(x, kCloseWords); });
    if (!c) c = pick([&](const Control& x) { return x.path == panel; });
    if (!c) c = pick([](const Control& x) { return !IsVideo(x); });
    return c;
}

bool LooksLikeExit(const Control& c, const std::string& panel) {
    return c.clickable && (HasAny(c, kRewardWords) || HasAny(c, kCloseWords) || c.path == panel);
}

std::vector<const Control*> ExitControls(const View& view, const std::string& panel) {
    std::vector<const Control*> exits, all;
    for (const Control* c : view.Inside(panel)) {
        if (!c->clickable || c->LooksDisabled() || IsVideo(*c) || OffLimits(*c)) continue;
        all.push_back(c);
        if (LooksLikeExit(*c, panel)) exits.push_back(c);
    }
    return exits.empty() ? all : exits;
}

void Policy::LeavePanel(Hands& hands, const View& view, const std::string& panel, bool videos) {
    const Control* c = ExitControl(view, panel, videos);
    if (c && videos && IsVideo(*c)) ++_count.videoTaps;
    if (c)
        TapControl(hands, *c);
    else
        hands.Back();
}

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
        if (!std::isfinite(value) || value < 0) throw BotError("option \"" + key + "\" must be a number of at least 0");
        options[key] = value;
    }
    if (options["think"] < Hands::kFrameSeconds) throw BotError("option \"think\" must be at least 0.025 s (a frame)");
    if (name == "idle") return std::make_unique<Idle>(std::move(options));
    if (name == "merger") return std::make_unique<Merger>(std::move(options));
    return std::make_unique<Greedy>(std::move(options));
}

std::vector<std::string> PolicyNames() { return {"idle", "merger", "greedy"}; }

Options DefaultOptions(const std::string& policy) {
    auto it = Defaults().find(policy);
    return it == Defaults().end() ? Options{} : it->second;
}

}  // namespace bot
