#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/Display.hpp"
#include "platform/Services.hpp"

namespace platform {

class RecordingAnalytics;
class MemoryClipboard;
class RecordingUrlOpener;
class RecordingNotifications;

// What only the host itself can make: its store, its files, its sound, its network (SQLite or
// the page's storage, an SDL mixer or a recording, curl or fetch), and the addresses that
// network answers at. Every pointer is the host's and outlives the game; a null one is a
// facility the host lacks.
struct HostBackends {
    Prefs* prefs = nullptr;
    Files* files = nullptr;
    Clock* clock = nullptr;
    Audio* audio = nullptr;
    Http* http = nullptr;
    SecretBox* secrets = nullptr;
    Reachability* reachability = nullptr;
    PictureDecoder* pictures = nullptr;
    // The system clipboard and the address opener; none: the builder's recording ones.
    Clipboard* clipboard = nullptr;
    UrlOpener* urls = nullptr;
    AnalyticsPipeline* analytics = nullptr;  // the outbox and sender; none: events are only recorded
    Notifications* notifications = nullptr;  // the platform's scheduler; none: the builder's recording one
    std::string serviceUrl;  // the NFT layer's service root; empty: the settings file's
    std::string configUrl;   // the configuration document to download; empty: none
};

// What the player chose when the host started (its command line, the page's address).
struct HostChoices {
    std::string assetsDir;          // the game's read-only data folder
    std::string device = "phone";   // "tablet": the screen of a tablet, and the board's tablet layout
    bool simulateAds = false;       // simulated videos; otherwise no video ever loads
    bool realTimeAds = true;        // the simulated videos play in real time on their own screen
    bool tutorialForNewPlayers = true;
    std::string configDocument;     // a configuration document given to the host, and its source
    std::string configSource;
};

// The services bundle as every host wires it. It makes and keeps what the desktop, web and
// headless hosts make the same way (the English localisation from the assets, the screen of the
// chosen device, the ads provider, the analytics record) and joins them with the host's own
// backends. It outlives the game it builds for.
class ServicesBuilder {
public:
    ServicesBuilder(engine::Log& log, HostChoices choices);
    ~ServicesBuilder();
    ServicesBuilder(const ServicesBuilder&) = delete;
    ServicesBuilder& operator=(const ServicesBuilder&) = delete;

    // The bundle for a game: the shared parts and `backends`.
    Services Build(const HostBackends& backends);
    // A game started again (the headless restart) gets a fresh localisation and screen; the ads
    // provider and the analytics record carry on, as they would on the phone.
    void Renew();

    Display& GetDisplay() { return _display; }
    AdProvider& Ads() { return *_ads; }
    RecordingAnalytics& Analytics() { return *_analytics; }
    MemoryClipboard& Clipboard() { return *_clipboard; }
    RecordingUrlOpener& Urls() { return *_urls; }
    // The reminders of a host without a scheduler of its own: they outlive a restart, as the
    // phone's would.
    RecordingNotifications& Notifications() { return *_notifications; }

private:
    engine::Log& _log;
    HostChoices _choices;
    std::unique_ptr<Localisation> _localisation;
    Display _display;
    std::unique_ptr<AdProvider> _ads;
    std::unique_ptr<RecordingAnalytics> _analytics;
    std::unique_ptr<MemoryClipboard> _clipboard;
    std::unique_ptr<RecordingUrlOpener> _urls;
    std::unique_ptr<RecordingNotifications> _notifications;
    bool _notificationsLogged = false;
};

}  // namespace platform
