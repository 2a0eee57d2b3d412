#pragma once

#include <memory>
#include <string>

#include "analytics/outbox/AnalyticsOutbox.hpp"
#include "analytics/outbox/AnalyticsSender.hpp"
#include "platform/AnalyticsPipeline.hpp"

namespace GameAnalytics {

// The pipeline a host runs: the outbox on the host's storage and the sender on its HTTP client.
class OutboxPipeline final : public platform::AnalyticsPipeline {
public:
    OutboxPipeline(std::unique_ptr<platform::EventOutboxStore> store, platform::Http* http,
                   std::string collectorUrl, engine::Log& log);

    platform::Analytics& Sink() override { return _outbox; }
    void Update(double realSeconds) override { _sender.Update(realSeconds); }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return _outbox.Enabled(); }
    void Flush() override { _sender.Flush(); }
    Status GetStatus() const override;

    AnalyticsOutbox& Outbox() { return _outbox; }

private:
    std::unique_ptr<platform::EventOutboxStore> _store;
    AnalyticsOutbox _outbox;
    AnalyticsSender _sender;
};

}  // namespace GameAnalytics
