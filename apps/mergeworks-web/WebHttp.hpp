#pragma once

#include <deque>
#include <map>

#include "platform/Http.hpp"

namespace web {

// Web requests through the browser's fetch. A request's answer is queued when it arrives and
// handed to its callback from Poll(), on the game's frame; a cancelled request is aborted and
// never calls back. The browser enforces its own rules on top (a service on another origin must
// answer with CORS headers for this page).
class WebHttp final : public platform::Http {
public:
    WebHttp();
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    platform::HttpRequestId Send(platform::HttpRequest request, platform::HttpCallback callback) override;
    bool Cancel(platform::HttpRequestId id) override;
    void Poll() override;
    std::size_t InFlight() const override { return _callbacks.size(); }

    // Where the page's script delivers an answer (or a transport failure).
    void Answered(platform::HttpRequestId id, platform::HttpResponse response);

    static WebHttp* Current();  // the one the page delivers to

private:
    platform::HttpRequestId _next = 1;
    std::map<platform::HttpRequestId, platform::HttpCallback> _callbacks;
    std::deque<std::pair<platform::HttpRequestId, platform::HttpResponse>> _answers;
};

}  // namespace web
