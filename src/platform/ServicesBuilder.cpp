/*
 * Makes the service objects that all hosts share and joins them with the host's own backends into
 * one Services bundle. The constructor creates the shared parts, leaving to Renew the two that a
 * restart replaces; Build then puts plain pointers to them into the bundle. The builder keeps
 * ownership, so it must outlive what it built. After a Renew, Build must run again, because an
 * earlier bundle still points at the deleted localisation.
 */
#include "platform/ServicesBuilder.hpp"

#include "engine/Log.hpp"
#include "platform/AdProvider.hpp"
#include "platform/Analytics.hpp"
#include "platform/AnalyticsPipeline.hpp"
#include "platform/Clipboard.hpp"
#include "platform/Localisation.hpp"
#include "platform/Notifications.hpp"

namespace platform {

ServicesBuilder::ServicesBuilder(engine::Log& log, HostChoices choices) : _log(log), _choices(std::move(choices)) {
    Renew();
    if (_choices.simulateAds)
        _ads = std::make_unique<SimulatedAdProvider>(_choices.realTimeAds);
    else
        _ads = std::make_unique<InertAdProvider>();
    _analytics = std::make_unique<RecordingAnalytics>();
    _clipboard = std::make_unique<MemoryClipboard>();
    _urls = std::make_unique<RecordingUrlOpener>();
    _notifications = std::make_unique<RecordingNotifications>();
}

// Defined here, where the classes that the header only forward-declares are complete, as their
// unique_ptr members need for deletion.
ServicesBuilder::~ServicesBuilder() = default;

// The localisation becomes a new object and the old one is deleted, while _display is assigned in
// place, so pointers to the screen stay valid and see the new value.
void ServicesBuilder::Renew() {
    _localisation = std::make_unique<Localisation>(_choices.assetsDir + "/localisation", _log);
    _localisation->SetLanguage("en");
    // The board picks its phone or tablet layout from the screen's diagonal: the screen of the
    // chosen device, whatever the size of the window or page.
    _display = _choices.device == "tablet" ? Display::Tablet() : Display::Phone();
}

Services ServicesBuilder::Build(const HostBackends& backends) {
    Services services;
    services.log = &_log;
    services.prefs = backends.prefs;
    services.files = backends.files;
    services.clock = backends.clock;
    services.audio = backends.audio;
    services.http = backends.http;
    services.secrets = backends.secrets;
    services.reachability = backends.reachability;
    services.pictures = backends.pictures;
    services.clipboard = backends.clipboard ? backends.clipboard : _clipboard.get();
    services.urls = backends.urls ? backends.urls : _urls.get();
    services.localisation = _localisation.get();
    services.display = &_display;
    services.ads = _ads.get();
    services.analytics = _analytics.get();
    services.analyticsPipeline = backends.analytics;
    services.notifications = backends.notifications ? backends.notifications : _notifications.get();
    if (!backends.notifications && !_notificationsLogged)
        _log.Info("notifications: this host has no scheduler of its own; reminders are recorded, not shown");
    // The first Build sets this whatever backends it got, so the line above is logged at most once
    // per builder.
    _notificationsLogged = true;
    _analytics->Forward(backends.analytics ? &backends.analytics->Sink() : nullptr);
    services.assetsDir = _choices.assetsDir;
    services.configDocument = _choices.configDocument;
    services.configSource = _choices.configSource;
    services.tutorialForNewPlayers = _choices.tutorialForNewPlayers;
    services.serviceUrl = backends.serviceUrl;
    services.configUrl = backends.configUrl;
    return services;
}

}  // namespace platform
