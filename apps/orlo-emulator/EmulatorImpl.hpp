#pragma once

#include "Emulator.hpp"
#include "Wire.hpp"

#include <httplib.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

namespace orlo {

// The service paths answer with and without this prefix.
inline constexpr const char* kApiPrefix = "/api/v0.4";

struct InjectedFailure {
    std::string method;
    std::string path;
    int remaining = 0;
    int status = 503;
};

// A fault of the way back: the request is carried out, then its answer is lost or slow.
struct InjectedAnswerFault {
    std::string method;
    std::string path;
    int remaining = 0;
    double delaySeconds = 0;  // 0: the answer is lost (a 504 comes instead)
};

struct Emulator::Impl {
    EmulatorOptions options;
    Store store;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    int listenSocket = -1;
    bool started = false;
    std::atomic<std::int64_t> served{0};

    mutable std::mutex testMutex;
    std::vector<InjectedFailure> failures;
    std::vector<InjectedAnswerFault> answerFaults;
    std::deque<RecordedRequest> recorded;

    // POST routes again, for requests that carry no Content-Length: this httplib refuses those
    // before routing, although such a request simply has an empty body.
    std::vector<std::pair<std::regex, httplib::Server::Handler>> postRoutes;

    std::mutex pictureMutex;
    std::map<std::pair<std::int64_t, int>, std::string> tokenPictures;
    std::map<std::int64_t, std::string> projectPictures;
    int damagedPictures = 0;  // under pictureMutex

    std::string BaseUrl() const;
    Wire MakeWire() const { return Wire(BaseUrl()); }
};

// Writes a JSON error answer: {"code": 401, "error": "Unauthorized", "message": "..."}.
void SendError(httplib::Response& response, int status, const std::string& message);
void SendJson(httplib::Response& response, const Json& body, int status = 200);

void AddServiceRoutes(Emulator::Impl& impl);
void AddPublicRoutes(Emulator::Impl& impl);
void AddConfigRoute(Emulator::Impl& impl);
void AddCollectorRoute(Emulator::Impl& impl);

// The endpoint list printed by --help and served on the front page.
const char* EndpointHelp();

} // namespace orlo
