#include "analytics/outbox/AnalyticsSender.hpp"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "analytics/outbox/AnalyticsOutbox.hpp"
#include "engine/Log.hpp"

namespace GameAnalytics {

AnalyticsSender::AnalyticsSender(AnalyticsOutbox& outbox, platform::Http* http, std::string collectorUrl,
                                 engine::Log& log)
    : _outbox(outbox), _http(http), _url(std::move(collectorUrl)), _log(log) {}

AnalyticsSender::~AnalyticsSender() { Cancel(); }

void AnalyticsSender::Cancel() {
    if (_inFlight && _http) _http->Cancel(*_inFlight);
    _inFlight.reset();
}

void AnalyticsSender::Update(double realSeconds) {
    _now += realSeconds;
    if (_inFlight || !_http || _url.empty() || !_outbox.Enabled() || _now < _nextAttempt) return;
    if (_outbox.Store().Size() == 0) return;
    Send();
}

void AnalyticsSender::Send() {
    const std::vector<platform::OutboxEntry> batch = _outbox.Store().Oldest(kBatch);
    std::string body = "{\"events\":[";
    std::vector<std::string> ids;
    ids.reserve(batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i) body += ',';
        body += batch[i].json;  // each envelope is stored as its JSON text
        ids.push_back(batch[i].id);
    }
    body += "]}";
    platform::HttpRequest request;
    request.method = "POST";
    request.url = _url;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);
    request.connectTimeoutSeconds = 5;
    request.timeoutSeconds = kTimeout;
    _inFlight = _http->Send(std::move(request),
                            [this, ids](const platform::HttpResponse& response) { OnAnswer(ids, response); });
}

// Only the ids the collector names leave the outbox: an answer lost on the way back leaves the
// batch to be sent again, and the collector drops the ids it already has.
void AnalyticsSender::OnAnswer(const std::vector<std::string>& ids, const platform::HttpResponse& response) {
    _inFlight.reset();
    _hasLast = true;
    _lastAt = _now;
    _lastCount = ids.size();
    if (!response.transportOk) return Failed("no answer: " + response.error);
    if (!response.Ok()) return Failed("status " + std::to_string(response.status));
    const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (!answer.is_object() || !answer.contains("acknowledged") || !answer["acknowledged"].is_array())
        return Failed("the answer names no acknowledged events");
    std::vector<std::string> acknowledged;
    const std::unordered_set<std::string> sent(ids.begin(), ids.end());
    for (const auto& id : answer["acknowledged"])
        if (id.is_string() && sent.count(id.get<std::string>())) acknowledged.push_back(id.get<std::string>());
    std::vector<std::string> done = acknowledged;
    // An event the collector will never take is not sent again either (it would block the rest).
    if (auto rejected = answer.find("rejected"); rejected != answer.end() && rejected->is_array()) {
        std::size_t dropped = 0;
        for (const auto& id : *rejected)
            if (id.is_string() && sent.count(id.get<std::string>())) {
                done.push_back(id.get<std::string>());
                ++dropped;
            }
        if (dropped) _log.Warning("analytics: the collector refused " + std::to_string(dropped) + " events; dropped");
    }
    _outbox.Store().Remove(done);
    _sent += acknowledged.size();
    _lastResult = "ok";
    _failures = 0;
    _backoff = 0;
    // More waiting: the next batch goes at once; otherwise at the next round.
    _nextAttempt = _outbox.Store().Size() > 0 ? _now : _now + kRound;
}

void AnalyticsSender::Failed(const std::string& why) {
    _lastResult = why;
    ++_failures;
    _backoff = _backoff <= 0 ? kFirstBackoff : std::min(_backoff * 2, kMaxBackoff);
    _nextAttempt = _now + _backoff;
    // One line when the collector goes away, not one per retry.
    if (_failures == 1) _log.Warning("analytics: the collector did not take the events (" + why + "); retrying");
}

void AnalyticsSender::Fill(platform::AnalyticsPipeline::Status& status) const {
    status.collectorUrl = _url;
    status.sent = _sent;
    status.sending = _inFlight.has_value();
    status.failures = _failures;
    status.nextAttemptIn = std::max(0.0, _nextAttempt - _now);
    status.hasLastSend = _hasLast;
    status.lastSendAt = _lastAt;
    status.lastSendCount = _lastCount;
    status.lastSendResult = _lastResult;
}

}  // namespace GameAnalytics
