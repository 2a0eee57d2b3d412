/*
 * Bundles analytics and reminders into one feature module: a builder that adds both components
 * under the managers node, dev actions that drive them by hand, and a dump of their state. The
 * components belong to the scene, but the pipeline comes from the scene's services and may be
 * absent. A flush treats that absence as an error, while the dump writes null and carries on.
 */
#include "scenes/AnalyticsModule.hpp"

#include "analytics/notifications/CustomNotifications.hpp"
#include "analytics/outbox/AnalyticsPipelineDriver.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "persistence/Settings.hpp"
#include "feature/DevActions.hpp"
#include "persistence/Tuning.hpp"
#include "platform/AnalyticsPipeline.hpp"
#include "platform/Notifications.hpp"
#include "platform/Services.hpp"

namespace scenes {

namespace {

using namespace feature;

void BuildAnalytics(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    scene.Add<GameAnalytics::AnalyticsPipelineDriver>(&managers);
    scene.Add<Notifications::CustomNotifications>(&managers);
}

// Checks for the driver component first and discards the result, then fetches the pipeline itself
// from the services. A null pointer becomes a DevError here, so callers can use the reference
// without a check of their own.
platform::AnalyticsPipeline& Pipeline(engine::Scene& scene) {
    Require<GameAnalytics::AnalyticsPipelineDriver>(scene, "analytics");
    platform::AnalyticsPipeline* pipeline = scene.Services().analyticsPipeline;
    if (!pipeline) throw DevError("this host runs no analytics pipeline");
    return *pipeline;
}

// The lambdas capture nothing and look up their targets in the scene passed at call time, so the
// list can be filled before any component exists.
void AddAnalyticsDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"analytics_flush", "sends the analytics outbox now, without waiting for the next round or the backoff",
                       [](engine::Scene& s, const nlohmann::json&) { Pipeline(s).Flush(); }});
    actions.push_back({"open_settings", "opens the settings panel as its button does (the notification and analytics switches)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           Require<GameAnalytics::AnalyticsPipelineDriver>(s, "settings");
                           engine::Node* button = s.Find("Canvas/SettingsButton");
                           // The node can be found and still carry no button component, so both
                           // pointers are tested before the listeners are read.
                           if (!button || !button->button) throw DevError("open_settings: this scene has no settings button");
                           const auto listeners = button->button->onClick;  // a copy: a listener may change them
                           for (const auto& listener : listeners) listener();
                       }});
    actions.push_back({"analytics_switch", "taps the settings' analytics switch: off stops the events and empties the outbox",
                       [](engine::Scene& s, const nlohmann::json&) { Require<Settings>(s, "settings").OnClick_Analytics(); }});
    actions.push_back({"notifications_leave", "schedules the reminders as leaving the game does (pause and quit do it too)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           Require<Notifications::CustomNotifications>(s, "notifications").ScheduleReminders();
                       }});
}

void DumpAnalyticsPipeline(engine::Scene& scene, nlohmann::json& out) {
    if (platform::AnalyticsPipeline* pipeline = scene.Services().analyticsPipeline) {
        const platform::AnalyticsPipeline::Status s = pipeline->GetStatus();
        // Stays null until a send has been recorded, so "lastSend" is present in the dump either
        // way.
        nlohmann::json last;
        if (s.hasLastSend)
            last = {{"at", s.lastSendAt}, {"events", s.lastSendCount}, {"result", s.lastSendResult}};
        out["analyticsPipeline"] = {{"enabled", s.enabled},
                                    {"collector", s.collectorUrl.empty() ? nlohmann::json() : nlohmann::json(s.collectorUrl)},
                                    {"outbox", s.outboxSize},
                                    {"sent", s.sent},
                                    {"sending", s.sending},
                                    {"failures", s.failures},
                                    {"nextAttemptIn", s.nextAttemptIn},
                                    {"lastSend", last}};
    } else {
        out["analyticsPipeline"] = nullptr;
    }
    // Filled only when the notification service is the recording kind. With another service, or
    // none, the cast gives null and the array stays empty, so an empty list does not prove that
    // nothing is scheduled.
    nlohmann::json scheduled = nlohmann::json::array();
    if (auto* recorded = dynamic_cast<platform::RecordingNotifications*>(scene.Services().notifications))
        for (const platform::ScheduledNotification& n : recorded->Scheduled())
            scheduled.push_back({{"title", n.title}, {"text", n.text}, {"channel", n.channel},
                                 {"at", n.fireTime.ToIso8601()}});
    // "on" has three outcomes: true or false from the component, or null when the scene has none.
    auto* reminders = scene.Get<Notifications::CustomNotifications>();
    out["notifications"] = {{"on", reminders ? nlohmann::json(reminders->NotificationsOn()) : nlohmann::json()},
                            {"scheduled", std::move(scheduled)}};
}

}  // namespace

// The initialisers are positional: name, builder, dev actions, dump.
feature::Module AnalyticsModule() {
    return {"analytics", BuildAnalytics, AddAnalyticsDevActions, DumpAnalyticsPipeline};
}

}  // namespace scenes
