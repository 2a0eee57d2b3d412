#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bot/Hands.hpp"
#include "bot/Screen.hpp"

namespace bot {

class BotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Numbers that tune a policy, by name ("think", "prestige_parts", ...).
using Options = std::map<std::string, double>;

// What a policy did, as a player would tell it.
struct Counters {
    int panelsOpened = 0;  // panels that came up on the screen
    int prestiges = 0;     // prestige celebrations seen
    int merges = 0;        // drags of one weapon onto another of its level
    int purchases = 0;     // upgrade buy buttons tapped
    int videoTaps = 0;     // video offers tapped
    int stuck = 0;         // times a panel would not close and the back key was used
};

// A way of playing. Each Step looks at the screen once and does at most one thing with the
// finger; the runner lets time pass between steps ("think" seconds).
class Policy {
public:
    virtual ~Policy() = default;
    virtual std::string Name() const = 0;
    void Step(Hands& hands);
    double Think() const { return Option("think"); }
    const Counters& Count() const { return _count; }
    const Options& Settings() const { return _options; }

protected:
    explicit Policy(Options options) : _options(std::move(options)) {}
    double Option(const std::string& key) const;

    // A panel is on top: deal with it. The default: take what it gives, else close it.
    virtual void OnPanel(Hands& hands, const View& view, const std::string& panel);
    // Nothing covers the board.
    virtual void OnBoard(Hands& hands, const View& view) = 0;

    // Taps a box or another tappable thing on the board; true when it did.
    bool TapBoardItem(Hands& hands, const View& view);
    // Drags the lowest pair of equal weapons together; true when it did.
    bool MergeLowestPair(Hands& hands, const View& view);
    // Leaves a panel the policy has no use for: takes a reward (and a video when `videos`), else
    // closes it, else taps the panel itself, else the back key.
    void LeavePanel(Hands& hands, const View& view, const std::string& panel, bool videos);
    void TapControl(Hands& hands, const Control& control);
    double Now(const Hands& hands) const { return hands.Seconds(); }

    Counters _count;

private:
    void CountPanels(const View& view);

    Options _options;
    std::vector<std::string> _lastPanels;
    std::string _stuckPanel;
    int _stuckSteps = 0;
};

// The control a player would use to leave a panel: a video offer first when `videos`, else what
// takes the panel's reward, else what closes it, else the panel itself (a tap anywhere), else
// any other control on it. nullptr when the panel offers nothing to tap (the back key is left).
const Control* ExitControl(const View& view, const std::string& panel, bool videos);
// Whether a control would leave or take a panel as above, whatever else the panel offers.
bool LooksLikeExit(const Control& control, const std::string& panel);
// Every way out a player would try, in turn: the controls that look like one, or, on a panel with
// none (a sign-in that wants a tick first), every control on it.
std::vector<const Control*> ExitControls(const View& view, const std::string& panel);

// The policies by name: "idle", "merger", "greedy". Options override the policy's defaults;
// an unknown name or option is refused.
std::unique_ptr<Policy> MakePolicy(const std::string& name, const Options& overrides = {});
// Every policy name, and each one's options with their defaults, for --help.
std::vector<std::string> PolicyNames();
Options DefaultOptions(const std::string& policy);

}  // namespace bot
