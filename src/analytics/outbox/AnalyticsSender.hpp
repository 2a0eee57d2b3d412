#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnalyticsPipeline.hpp"
#include "platform/Http.hpp"

namespace engine {
class Log;
}

namespace GameAnalytics {

class AnalyticsOutbox;

// Posts the outbox's oldest events in batches to the collector and deletes them once it has
// acknowledged them by id. A failed send (no answer, an error status, an answer that names no
// ids) is tried again after a wait that doubles up to kMaxBackoff; a send never waits in a frame.
class AnalyticsSender {
public:
    static constexpr std::size_t kBatch = 100;
    static constexpr double kRound = 10.0;        // seconds between sends while events come in
    static constexpr double kFirstBackoff = 2.0;
    static constexpr double kMaxBackoff = 300.0;
    static constexpr double kTimeout = 15.0;

    AnalyticsSender(AnalyticsOutbox& outbox, platform::Http* http, std::string collectorUrl, engine::Log& log);
    ~AnalyticsSender();
    AnalyticsSender(const AnalyticsSender&) = delete;
    AnalyticsSender& operator=(const AnalyticsSender&) = delete;

    void Update(double realSeconds);
    void Flush() { _nextAttempt = _now; }
    // A batch on its way is forgotten (its events stay in the outbox unless deleted meanwhile).
    void Cancel();
    void Fill(platform::AnalyticsPipeline::Status& status) const;

private:
    void Send();
    void OnAnswer(const std::vector<std::string>& ids, const platform::HttpResponse& response);
    void Failed(const std::string& why);

    AnalyticsOutbox& _outbox;
    platform::Http* _http;
    std::string _url;
    engine::Log& _log;
    double _now = 0;
    double _nextAttempt = 0;
    double _backoff = 0;
    int _failures = 0;
    std::optional<platform::HttpRequestId> _inFlight;
    std::size_t _sent = 0;
    bool _hasLast = false;
    double _lastAt = 0;
    std::size_t _lastCount = 0;
    std::string _lastResult;
};

}  // namespace GameAnalytics
