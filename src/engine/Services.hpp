#pragma once

#include <string>

namespace engine {
class Log;
}

namespace platform {

class Prefs;
class Files;
class Clock;
class Audio;
class Http;
class Localisation;
class SecretBox;
class Reachability;
class Analytics;
class AnalyticsPipeline;
class Notifications;
class AdProvider;
class Clipboard;
class UrlOpener;
class Display;
class PictureDecoder;

// The outside world as the host wires it, defined with the engine because every scene holds it
// and hands it to its components; the interfaces are the platform folder's, and the engine only
// reads the log and the canvas size. Every pointer is owned by the host and outlives the
// scenes that use it. A pointer left null means "this host has no such facility"; game code
// checks before it uses one that a host may lack.
struct Services {
    engine::Log* log = nullptr;
    Prefs* prefs = nullptr;
    Files* files = nullptr;
    Clock* clock = nullptr;
    Audio* audio = nullptr;
    Http* http = nullptr;
    Localisation* localisation = nullptr;
    SecretBox* secrets = nullptr;
    Reachability* reachability = nullptr;
    Analytics* analytics = nullptr;
    AnalyticsPipeline* analyticsPipeline = nullptr;  // none: events are only recorded
    Notifications* notifications = nullptr;
    AdProvider* ads = nullptr;
    Clipboard* clipboard = nullptr;
    UrlOpener* urls = nullptr;
    Display* display = nullptr;
    PictureDecoder* pictures = nullptr;  // none: downloaded pictures are not shown
    // The game's read-only data folder (assets/: tuning, localisation); empty when the host
    // has none, and scene values then fall back to those built into the game.
    std::string assetsDir;
    // A configuration document given to the host (its text, and where it came from); empty
    // when none was given.
    std::string configDocument;
    std::string configSource;
    // The address of the configuration document the game downloads when a game scene starts;
    // empty: nothing is downloaded and the features keep their own values.
    std::string configUrl;
    // What a save without a stored tutorial step is: a new player who plays the tutorial (the
    // hosts' default), or, while this is false, a player who has finished it. Scenes built
    // in-process (tests, benchmarks) start as finished players unless they turn this on.
    bool tutorialForNewPlayers = false;
    // The NFT layer's service root ("http://127.0.0.1:8470"): the blockchain service under
    // "/api/v0.4", the price API and the time server beside it. Empty: the settings file's.
    std::string serviceUrl;
    // The canvas the scenes' root spans, in the layout's units: 720 x 1280 (the game's 9:16
    // portrait), or larger where the host's screen has another shape (a taller phone, a
    // squarer tablet), so that what is anchored to the edges reaches them. Never smaller.
    float canvasWidth = 720;
    float canvasHeight = 1280;
};

}  // namespace platform
