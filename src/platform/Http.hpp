#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Zero means the backend's default. A negative `timeoutSeconds` sets no limit on the whole
    // request once connected: for requests that must not be sent twice after a slow answer.
    double connectTimeoutSeconds = 0;
    double timeoutSeconds = 0;
};

struct HttpResponse {
    // False when no answer arrived at all (refused, time-out, TLS failure, cancelled host...);
    // `error` then says why. An answer with an error status is still a transport success.
    bool transportOk = false;
    std::string error;
    long status = 0;
    HttpHeaders headers;  // as received; names compared case-insensitively by Header()
    std::string body;

    bool Ok() const { return transportOk && status >= 200 && status < 300; }
    // The last value of a header, by case-insensitive name.
    std::optional<std::string> Header(std::string_view name) const;
};

using HttpRequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

// Asynchronous web requests for the game's main thread. Send returns at once; the callback runs
// later from inside Poll(), which the host calls once per frame — never from inside Send, so a
// caller may finish setting up after sending. A cancelled request never calls back.
class Http {
public:
    virtual ~Http() = default;
    virtual HttpRequestId Send(HttpRequest request, HttpCallback callback) = 0;
    virtual bool Cancel(HttpRequestId id) = 0;
    virtual void Poll() = 0;
    virtual std::size_t InFlight() const = 0;
};

bool HeaderNameEquals(std::string_view a, std::string_view b);

inline std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    std::optional<std::string> found;
    for (const auto& [key, value] : headers) {
        if (HeaderNameEquals(key, name)) found = value;
    }
    return found;
}

inline bool HeaderNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace platform
