#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "platform/DateTime.hpp"
#include "platform/Http.hpp"

namespace Vantor {

// A trusted current time for the NFT layer's refill timers: the "date" header of a web server,
// never the device clock. No answer, or no readable header, means no callback at all; callers
// keep their state and ask again on their next occasion. Each request has its own time-out.
class NetTime final : public engine::SingletonBehaviour<NetTime> {
public:
    NetTime(std::string timeUrl, double timeoutSeconds);
    ~NetTime() override;
    std::string TypeName() const override { return "NetTime"; }
    void OnDestroy() override;

    // Calls back once with the current local time.
    void GetNetTime(std::function<void(platform::DateTime)> callback);

    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'" exactly, English names, as UTC; the day name must be
    // the date's.
    static std::optional<platform::DateTime> ParseDateHeader(std::string_view text);

private:
    void CancelRequests();

    std::string _timeUrl;
    double _timeoutSeconds;
    std::vector<platform::HttpRequestId> _requests;
};

}  // namespace Vantor
