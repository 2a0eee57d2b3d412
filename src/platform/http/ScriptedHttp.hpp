#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Http.hpp"

namespace platform {

// The test backend: records every request and answers from a script. On each Poll every request
// sent before it takes an answer from the responder, if one is set and answers, else the next
// queued answer; a request that finds none stays in flight (an answer that has not come yet).
class ScriptedHttp final : public Http {
public:
    using Responder = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    struct Sent {
        HttpRequestId id;
        HttpRequest request;
    };

    static HttpResponse Answer(long status, std::string body = {}, HttpHeaders headers = {});
    static HttpResponse TransportError(std::string error);

    void Push(HttpResponse response) { _queued.push_back(std::move(response)); }
    void SetResponder(Responder responder) { _responder = std::move(responder); }
    // Answers a request in flight at the next Poll, whatever the script says.
    bool Complete(HttpRequestId id, HttpResponse response);

    HttpRequestId Send(HttpRequest request, HttpCallback callback) override;
    bool Cancel(HttpRequestId id) override;
    void Poll() override;
    std::size_t InFlight() const override { return _pending.size(); }

    const std::vector<Sent>& Requests() const { return _sent; }
    const HttpRequest& Last() const { return _sent.back().request; }
    std::size_t QueuedAnswers() const { return _queued.size(); }
    void ClearRequests() { _sent.clear(); }

private:
    struct Pending {
        HttpRequestId id;
        HttpRequest request;
        HttpCallback callback;
        std::optional<HttpResponse> forced;
    };
    HttpRequestId _nextId = 1;
    std::vector<Sent> _sent;
    std::deque<Pending> _pending;
    std::deque<Pending> _delivering;
    std::deque<HttpResponse> _queued;
    Responder _responder;
};

}  // namespace platform
