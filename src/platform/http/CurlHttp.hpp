#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/Http.hpp"

namespace platform {

struct CurlHttpOptions {
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;
    std::size_t maxResponseBytes = 16 * 1024 * 1024;  // a larger answer fails the request
    long maxRedirects = 5;
    std::string userAgent = "Mergeworks";
};

// libcurl's multi interface driven from the main thread: Poll() moves every transfer on without
// blocking and delivers the finished ones. TLS peers and host names are always verified, and only
// http and https URLs are fetched (picture URLs come from the service).
class CurlHttp final : public Http {
public:
    explicit CurlHttp(CurlHttpOptions options = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback callback) override;
    bool Cancel(HttpRequestId id) override;
    void Poll() override;
    std::size_t InFlight() const override {
        return _transfers.size() + _ready.size() + _delivering.size();
    }

    struct Transfer;

private:
    struct Ready {
        HttpRequestId id;
        HttpResponse response;
        HttpCallback callback;
    };
    void Finish(Transfer& transfer, int curlCode);
    void Fail(HttpRequestId id, std::string error, HttpCallback callback);

    CurlHttpOptions _options;
    void* _multi = nullptr;
    HttpRequestId _nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> _transfers;
    std::deque<Ready> _ready;
    std::deque<Ready> _delivering;
};

}  // namespace platform
