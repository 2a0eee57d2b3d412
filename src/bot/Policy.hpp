#pragma once

#include <functional>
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
    int stuck = 0;         // moves made to get out of a screen where nothing moved on
    int stalls = 0;        // stretches of a minute of play in which nothing useful happened
};

// What a panel shows that playing it moves on: the panels open and the top one's controls, their
// pictures, whether they look grey and their texts without the digits (a countdown is not
// progress).
std::string PanelKey(const View& view);
// All that playing moves on: the panels as above, the coins per second, the level bar and the
// board (when in reach). Two looks with the same key show a player nothing new.
std::string ProgressKey(const View& view);
// The screen in a line, for a note: the top panel (or the board) and the controls on it.
std::string DescribeScreen(const View& view);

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
    // Where the policy tells what it sees when a minute of play went by with nothing useful
    // done (by default nowhere).
    void SetNotes(std::function<void(const std::string&)> notes) { _notes = std::move(notes); }

    // Seconds of play without progress before the policy notes what it sees; steps without
    // progress on a panel (or a covered board) before it tries every way out in turn.
    static constexpr double kStallSeconds = 60;
    static constexpr int kRescueSteps = 20;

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
    // Taps the level bar once it is full (the level-up and its reward); true when it did.
    bool TapFullLevelBar(Hands& hands, const View& view);
    // Taps an offer on the main screen the policy has no rule for (a feature's button), each one
    // every "explore_every" seconds at most, and takes what its panel gives; true when it did.
    bool Explore(Hands& hands, const View& view);
    // Leaves a panel the policy has no use for: takes a reward (and a video when `videos`), else
    // closes it, else taps the panel itself, else the back key.
    void LeavePanel(Hands& hands, const View& view, const std::string& panel, bool videos);
    void TapControl(Hands& hands, const Control& control);
    double Now(const Hands& hands) const { return hands.Seconds(); }

    Counters _count;

private:
    void CountPanels(const View& view);
    // Follows the progress key; true when the policy should try a way out instead of its move.
    bool Stuck(const View& view, double now);
    // One move of a player who is stuck: the next control of the screen in turn (what covers the
    // board, else the top panel's; enabled ones first), a tap in the middle, the back key.
    void Rescue(Hands& hands, const View& view);

    Options _options;
    std::vector<std::string> _lastPanels;
    std::map<std::string, double> _explored;  // offer -> when it may be tapped again
    std::function<void(const std::string&)> _notes;
    std::string _progressKey;
    std::string _panelKey;
    double _progressAt = 0;  // when the key last changed
    bool _stallNoted = false;
    int _blockedSteps = 0;   // steps with a panel on top (or the board covered) showing the same
    std::size_t _rescueTurn = 0;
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
