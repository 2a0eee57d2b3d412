#include "analytics/outbox/OutboxPipeline.hpp"

namespace GameAnalytics {

OutboxPipeline::OutboxPipeline(std::unique_ptr<platform::EventOutboxStore> store, platform::Http* http,
                               std::string collectorUrl, engine::Log& log)
    : _store(std::move(store)), _outbox(*_store, log), _sender(_outbox, http, std::move(collectorUrl), log) {}

void OutboxPipeline::SetEnabled(bool enabled) {
    if (!enabled) _sender.Cancel();
    _outbox.SetEnabled(enabled);
}

platform::AnalyticsPipeline::Status OutboxPipeline::GetStatus() const {
    Status status;
    status.enabled = _outbox.Enabled();
    status.outboxSize = _outbox.Store().Size();
    _sender.Fill(status);
    return status;
}

}  // namespace GameAnalytics
