/*
 * Sends a web request for a GetNetTime call, reads the moment from the answer's "date" header with
 * ParseDateHeader and hands it to the callback. The ids of running requests sit in _requests: the
 * response handler takes out its own, and CancelRequests cancels what is left. The handlers hold a
 * bare this, which is why both OnDestroy and the destructor cancel. A failed transfer or an
 * unreadable header ends in a log warning.
 */
#include "nft/NetTime.hpp"

#include <algorithm>
#include <array>

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/Clock.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads exactly count digits from position at, with no sign or space allowed: "07" gives 0, then 0
// * 10 + 7 = 7. On false, out may hold a partial value.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

NetTime::NetTime(std::string timeUrl, double timeoutSeconds)
    : _timeUrl(std::move(timeUrl)), _timeoutSeconds(timeoutSeconds) {}

NetTime::~NetTime() {
    CancelRequests();
}

void NetTime::OnDestroy() {
    CancelRequests();
}

void NetTime::CancelRequests() {
    // Once OnDestroy has emptied the list, the destructor's call ends here without reaching for
    // the scene.
    if (_requests.empty()) return;
    if (platform::Http* http = GetScene().Services().http)
        for (auto id : _requests) http->Cancel(id);
    _requests.clear();
}

std::optional<platform::DateTime> NetTime::ParseDateHeader(std::string_view t) {
    // 0123456789012345678901234567890
    // Tue, 05 Mar 2024 07:08:09 GMT
    if (t.size() != 29 || t.substr(3, 2) != ", " || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' ||
        t[19] != ':' || t[22] != ':' || t.substr(25) != " GMT") {
        return std::nullopt;
    }
    auto day = std::find(kDays.begin(), kDays.end(), t.substr(0, 3));
    auto month = std::find(kMonths.begin(), kMonths.end(), t.substr(8, 3));
    int dd = 0, yyyy = 0, hh = 0, mm = 0, ss = 0;
    if (day == kDays.end() || month == kMonths.end() || !Digits(t, 5, 2, dd) ||
        !Digits(t, 12, 4, yyyy) || !Digits(t, 17, 2, hh) || !Digits(t, 20, 2, mm) ||
        !Digits(t, 23, 2, ss)) {
        return std::nullopt;
    }
    auto when = platform::DateTime::Create(yyyy, static_cast<int>(month - kMonths.begin()) + 1, dd,
                                           hh, mm, ss, 0, platform::DateTimeKind::Utc);
    // The weekday is a cross-check, with Sunday as 0: 05 Mar 2024 gives 2, the place of "Tue" in
    // kDays, so "Wed" with that date is refused.
    if (!when || when->DayOfWeek() != static_cast<int>(day - kDays.begin())) return std::nullopt;
    return when;
}

void NetTime::GetNetTime(std::function<void(platform::DateTime)> callback) {
    platform::Http* http = GetScene().Services().http;
    if (!http) return;
    platform::HttpRequest request;
    request.url = _timeUrl;
    request.timeoutSeconds = _timeoutSeconds;
    // The id is known only when Send returns, yet the handler needs it to remove its entry, so
    // both share this cell, filled in after the handler is built.
    auto id = std::make_shared<platform::HttpRequestId>(0);
    *id = http->Send(std::move(request), [this, id, callback = std::move(callback)](
                                             const platform::HttpResponse& response) {
        std::erase(_requests, *id);
        if (IsDestroyed()) return;
        engine::Log& log = GetScene().GetLog();
        if (!response.transportOk) {
            log.Warning("Vantor: no network time: " + response.error);
            return;
        }
        auto header = response.Header("date");
        auto utc = header ? ParseDateHeader(*header) : std::nullopt;
        if (!utc) {
            log.Warning("Vantor: no network time: the answer has no readable \"date\" header");
            return;
        }
        const platform::Clock* clock = GetScene().Services().clock;
        if (callback) callback(clock ? clock->ToLocal(*utc) : *utc);
    });
    _requests.push_back(*id);
}

}  // namespace Vantor
