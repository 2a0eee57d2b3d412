#include "EmulatorImpl.hpp"

namespace orlo {

namespace {

// An envelope the collector can keep: a text id, install and name, a shape of 1 to 4, a whole
// number time; the cohort is a text or null.
std::optional<CollectedEvent> Collected(const Json& e) {
    if (!e.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> const Json* {
        auto it = e.find(key);
        return it != e.end() && it->is_string() && !it->get<std::string>().empty() ? &*it : nullptr;
    };
    const Json* id = text("id");
    const Json* install = text("install");
    const Json* name = text("name");
    auto shape = e.find("shape");
    auto time = e.find("time");
    if (!id || !install || !name || shape == e.end() || !shape->is_number_integer() || time == e.end() ||
        !time->is_number_integer())
        return std::nullopt;
    const std::int64_t shapeNo = shape->get<std::int64_t>();
    if (shapeNo < 1 || shapeNo > 4) return std::nullopt;
    CollectedEvent out{id->get<std::string>(), install->get<std::string>(), "", name->get<std::string>(), shapeNo,
                       time->get<std::int64_t>(), e.dump()};
    if (auto cohort = e.find("cohort"); cohort != e.end() && cohort->is_string()) out.cohort = cohort->get<std::string>();
    return out;
}

}  // namespace

// The analytics collector: POST {"events": [envelope, ...]}. The answer names every event it
// keeps now or kept before ("acknowledged") and every one it never will ("rejected", malformed),
// so the game deletes both from its outbox and sends neither again.
void AddCollectorRoute(Emulator::Impl& impl) {
    impl.server.Post("/analytics/events", [&impl](const httplib::Request& request, httplib::Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("events") || !body["events"].is_array()) {
            SendError(response, 400, "the body must be {\"events\": [...]}");
            return;
        }
        std::vector<CollectedEvent> events;
        Json acknowledged = Json::array();
        Json rejected = Json::array();
        for (const Json& e : body["events"]) {
            if (auto collected = Collected(e)) {
                acknowledged.push_back(collected->id);
                events.push_back(std::move(*collected));
            } else if (e.is_object() && e.contains("id") && e["id"].is_string()) {
                rejected.push_back(e["id"]);
            }
        }
        const std::int64_t added = impl.store.StoreAnalytics(events);
        SendJson(response, Json{{"acknowledged", acknowledged}, {"rejected", rejected}, {"stored", added}});
    });
}

}  // namespace orlo
