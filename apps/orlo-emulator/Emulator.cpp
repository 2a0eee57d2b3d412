/*
 * Runs an HTTP server over a store and lets tests disturb its answers. Start opens and seeds the
 * store, sets httplib's hooks, registers the routes, binds, and serves on a thread of its own
 * until Stop joins it. A request passes the pre-routing handler, then a route unless it was
 * answered there, then the post-routing handler, which stamps the headers, counts and logs. Faults
 * queued by the test hooks are used up inside those two handlers. Worker threads and test callers
 * share the queues and the recorded requests, so both go through testMutex.
 */
#include "Emulator.hpp"

#include "ApiError.hpp"
#include "Clock.hpp"
#include "EmulatorImpl.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include <sys/socket.h>

namespace orlo {

namespace {

// With recording on, the oldest request is dropped once there are more than this, so Requests()
// returns at most the last 512.
constexpr size_t kRecordedLimit = 512;
// 65536 bytes. httplib refuses a larger body with 413, and this holds for analytics batches as
// well as service calls.
constexpr size_t kMaxBodyBytes = 64 * 1024;
// The kernel may hold the queue to a lower limit of its own.
constexpr int kListenBacklog = 512;
// An idle keep-alive connection holds a worker while it waits; a short wait frees the worker
// for a player who sends something. (httplib counts it in whole seconds.)
constexpr time_t kKeepAliveSeconds = 1;

// A log line shows the decoded path, which can hold any byte: everything outside printable
// ASCII (a line break that would forge a second line, a terminal escape) and the backslash
// itself are written as \xNN.
std::string ForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed: byte 0xE9 would then be negative, and the shift below would
        // index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            // A line feed (0x0A) becomes \x0A: the high four bits pick the first digit, the low
            // four the second. As a real backslash becomes \x5C, an escape in the log cannot be
            // confused with text the client sent.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// The "error" text of a JSON answer. It is never null: a status outside the list, such as 418,
// gives "Error".
const char* Reason(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Error";
    }
}

// Brings both forms of a service path to the one that injected faults are written in.
// "/api/v0.4/projects/1" becomes "/projects/1", while "/api/v0.45/x" stays as it is, because the
// prefix must be followed by a slash or the end of the path.
std::string StripApiPrefix(const std::string& path) {
    const std::string prefix = kApiPrefix;
    if (path.compare(0, prefix.size(), prefix) == 0 && (path.size() == prefix.size() || path[prefix.size()] == '/')) {
        return path.substr(prefix.size());
    }
    return path;
}

} // namespace

// The replace handler puts U+FFFD where a string holds invalid UTF-8. The default handler would
// throw there, and text echoed from a client could then turn an answer into an exception.
void SendJson(httplib::Response& response, const Json& body, int status) {
    response.status = status;
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

// Whether the request comes from a web page that may call the emulator.
bool AllowedOrigin(const EmulatorOptions& options, const httplib::Request& request) {
    // Clients that are not browsers usually send no Origin; they are still served, only without
    // CORS headers.
    if (!request.has_header("Origin")) return false;
    const std::string origin = request.get_header_value("Origin");
    return std::find(options.allowOrigins.begin(), options.allowOrigins.end(), origin) != options.allowOrigins.end();
}

void SendError(httplib::Response& response, int status, const std::string& message) {
    SendJson(response, Json{{"code", status}, {"error", Reason(status)}, {"message", message}}, status);
    // HTTP requires a 401 to name the scheme the client should authenticate with.
    if (status == 401) {
        response.set_header("WWW-Authenticate", "Bearer");
    }
}

std::string Emulator::Impl::BaseUrl() const {
    std::string host = options.host;
    if (host.empty() || host == "0.0.0.0") {
        host = "127.0.0.1";
    } else if (host == "::") {
        host = "::1";
    }
    if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    return "http://" + host + ":" + std::to_string(port);
}

Emulator::Emulator(EmulatorOptions options) : _impl(std::make_unique<Impl>()) { _impl->options = std::move(options); }

// The serving thread uses the server inside Impl, so it has to be joined before Impl is destroyed.
Emulator::~Emulator() { Stop(); }

// Returns false with the reason in *error, if given, for each step that fails. The store comes
// first, so no port is taken when the database cannot be opened.
bool Emulator::Start(std::string* error) {
    auto fail = [error](const std::string& text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    Impl& impl = *_impl;
    if (impl.started) {
        return fail("the emulator was already started");
    }
    if (impl.options.tenantId.empty() || impl.options.apiKey.empty()) {
        return fail("the emulator needs a tenant id and an API key to accept");
    }
    std::string storeError;
    if (!impl.store.Open(impl.options.dbPath, &storeError)) {
        return fail(storeError);
    }
    // Seeding reports trouble by throwing; callers of Start get it as an ordinary false with a
    // message.
    try {
        if (impl.options.seedProjects) {
            impl.store.SeedProjects(impl.options.tenantId);
        }
        if (impl.options.seedTraders > 0) {
            impl.store.SeedTraders(impl.options.seedTraders);
        }
    } catch (const std::exception& e) {
        return fail(std::string("cannot add the demo projects: ") + e.what());
    }

    httplib::Server& server = impl.server;
    const int threads = impl.options.threads > 0 ? impl.options.threads : 8;
    // httplib calls this later, on the serving thread, and deletes the pool itself. The count is
    // captured by value because the local is gone once Start returns.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_tcp_nodelay(true);
    // httplib's default is SO_REUSEPORT, which lets a second emulator bind the same port and
    // silently split the requests between two stores. Reusing the address after a restart is
    // all that is needed.
    server.set_socket_options([&impl](socket_t sock) {
        // Runs while httplib creates the socket, during the bind below, so listenSocket is set by
        // the time listen is called on it.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        impl.listenSocket = sock;
    });

    // Handled ends the request here and Unhandled passes it on to the routes. The order matters: a
    // request is recorded before a fault can touch it, and it is delayed before it can be failed,
    // so one that matches both kinds waits first and then gets the error.
    server.set_pre_routing_handler([&impl](const httplib::Request& request, httplib::Response& response) {
        // A browser's preflight for an allowed page: answered before any credential check
        // (it carries none); the post-routing handler adds the CORS headers.
        if (request.method == "OPTIONS" && request.has_header("Access-Control-Request-Method") &&
            AllowedOrigin(impl.options, request)) {
            response.status = 204;
            response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
            response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            response.set_header("Access-Control-Max-Age", "600");
            return httplib::Server::HandlerResponse::Handled;
        }
        // The target is the undecoded text: "/a%20b?x=1" splits into "/a%20b" and "x=1". Without a
        // "?", find gives npos and substr takes the whole target.
        const size_t query = request.target.find('?');
        const std::string rawPath = request.target.substr(0, query);
        if (impl.options.recordRequests) {
            RecordedRequest record;
            record.method = request.method;
            record.path = rawPath;
            // The npos case needs its own branch: npos + 1 wraps to 0, and the whole target would
            // be recorded as the query.
            record.query = query == std::string::npos ? "" : request.target.substr(query + 1);
            record.hasAuthorization = request.has_header("Authorization");
            record.authorization = request.get_header_value("Authorization");
            record.contentType = request.get_header_value("Content-Type");
            record.body = request.body;
            std::lock_guard lock(impl.testMutex);
            impl.recorded.push_back(std::move(record));
            while (impl.recorded.size() > kRecordedLimit) {
                impl.recorded.pop_front();
            }
        }
        double delay = 0;
        {
            // The lock covers only the choice of a fault. Sleeping under it would hold up the
            // other requests and the test hooks.
            const std::string path = StripApiPrefix(request.path);
            std::lock_guard lock(impl.testMutex);
            // Entries with a delay of 0 are lost answers and are left for the post-routing
            // handler. The break makes one request use up one fault, even when several match.
            for (InjectedAnswerFault& fault : impl.answerFaults) {
                if (fault.delaySeconds > 0 && fault.remaining > 0 && fault.method == request.method &&
                    (fault.path.empty() || fault.path == path)) {
                    --fault.remaining;
                    delay = fault.delaySeconds;
                    break;
                }
            }
        }
        if (delay > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(delay * 1000)));
        }
        {
            const std::string path = StripApiPrefix(request.path);
            std::lock_guard lock(impl.testMutex);
            // A match is answered before any route runs, so nothing is changed in the store.
            // Used-up entries stay in the list and are skipped because remaining is 0.
            for (InjectedFailure& failure : impl.failures) {
                if (failure.remaining > 0 && failure.method == request.method &&
                    (failure.path.empty() || failure.path == path)) {
                    --failure.remaining;
                    SendError(response, failure.status, "injected failure");
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
        }
        if (request.method == "POST" && !request.has_header("Content-Length") &&
            !request.has_header("Transfer-Encoding")) {
            for (const auto& [pattern, handler] : impl.postRoutes) {
                // The handler reads its path parameters from matches, which the const request
                // cannot take, so it gets a copy. The match must run on the copy's own path, since
                // its results point into that string.
                httplib::Request routed = request;
                if (std::regex_match(routed.path, routed.matches, pattern)) {
                    handler(routed, response);
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            // A route that refused a request has already written its JSON. Only httplib's own
            // refusals, such as an unknown path or an oversized body, arrive with an empty body
            // and get one here.
            if (response.body.empty()) {
                SendError(response, response.status, response.status == 404 ? "no such endpoint" : "request refused");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The client gets a fixed text; the exception's own message is not passed on.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        SendError(response, 500, "internal error");
    });
    server.set_post_routing_handler([&impl](const httplib::Request& request, httplib::Response& response) {
        {
            const std::string path = StripApiPrefix(request.path);
            std::lock_guard lock(impl.testMutex);
            // The route has already run, so its changes stand although the client sees a 504. That
            // lets a test check how a client copes when it repeats work that was in fact done.
            for (InjectedAnswerFault& fault : impl.answerFaults) {
                if (fault.delaySeconds == 0 && fault.remaining > 0 && fault.method == request.method &&
                    (fault.path.empty() || fault.path == path)) {
                    --fault.remaining;
                    SendError(response, 504, "injected lost answer");
                    break;
                }
            }
        }
        // Every answer carries the time, as public web servers do; the game reads it as network time.
        response.set_header("Date", HttpDate(std::chrono::system_clock::now()));
        response.set_header("Server", "orlo-emulator");
        if (AllowedOrigin(impl.options, request)) {
            response.set_header("Access-Control-Allow-Origin", request.get_header_value("Origin"));
            // Scripts on another origin cannot read Date unless it is exposed to them.
            response.set_header("Access-Control-Expose-Headers", "Date");
            // The answer differs by origin, so a cache must not hand one page's copy to another.
            response.set_header("Vary", "Origin");
        }
        // Relaxed order is enough, as no other data is published through this counter.
        impl.served.fetch_add(1, std::memory_order_relaxed);
        if (impl.options.log) {
            // Called from the worker threads, possibly several at once, so the callback must cope
            // with that. The path carries no query text.
            impl.options.log(ForLog(request.method) + " " + ForLog(request.path) + " " +
                             std::to_string(response.status));
        }
    });

    // Routes are added before the serving thread starts, so no request can look through the table
    // while it is being filled.
    AddServiceRoutes(impl);
    AddPublicRoutes(impl);
    AddConfigRoute(impl);
    AddCollectorRoute(impl);

    if (impl.options.port == 0) {
        // Returns the port the system chose, or a negative number on failure. It is kept in
        // impl.port because BaseUrl and the links built from it need the real number, not 0.
        impl.port = server.bind_to_any_port(impl.options.host);
        if (impl.port <= 0) {
            return fail("cannot bind to " + impl.options.host + " on any port");
        }
    } else {
        if (!server.bind_to_port(impl.options.host, impl.options.port)) {
            return fail("cannot bind to " + impl.options.host + ":" + std::to_string(impl.options.port) +
                        " (is another emulator running?)");
        }
        impl.port = impl.options.port;
    }
    // This httplib listens with a backlog of 5, so a burst of players connecting at once gets
    // connections dropped; listening again only enlarges the queue.
    if (impl.listenSocket >= 0) {
        listen(impl.listenSocket, kListenBacklog);
    }
    // Set before the wait below, because Stop returns at once when this is false and would leave
    // the thread unjoined if the server never came up.
    impl.started = true;
    impl.thread = std::thread([&server] { server.listen_after_bind(); });
    // Stop() only works once the accept loop runs, so wait for it here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server.is_running()) {
        Stop();
        return fail("the server did not start listening");
    }
    return true;
}

// Stopping twice is harmless. The store and the recorded requests stay, so a test can still read
// Audit() or Requests() afterwards. It must not be called from a route or the log callback: the
// join waits for the workers, and such a caller would wait for itself.
void Emulator::Stop() {
    Impl& impl = *_impl;
    if (!impl.started) {
        return;
    }
    impl.server.stop();
    if (impl.thread.joinable()) {
        impl.thread.join();
    }
    impl.started = false;
}

int Emulator::Port() const { return _impl->port; }

std::string Emulator::BaseUrl() const { return _impl->BaseUrl(); }

std::string Emulator::ApiUrl() const { return _impl->BaseUrl() + kApiPrefix; }

// Entries are used in the order they were added: one call with count 1 and status 503, then one
// with count 1 and status 500, fails two matching requests in that order.
void Emulator::FailNext(const std::string& method, const std::string& path, int count, int status) {
    std::lock_guard lock(_impl->testMutex);
    _impl->failures.push_back({method, path, count, status});
}

void Emulator::LoseNextAnswers(const std::string& method, const std::string& path, int count) {
    std::lock_guard lock(_impl->testMutex);
    // The 0 is what marks the entry as a lost answer and not a delay.
    _impl->answerFaults.push_back({method, path, count, 0});
}

void Emulator::DelayNextAnswers(const std::string& method, const std::string& path, int count, double seconds) {
    std::lock_guard lock(_impl->testMutex);
    // Zero or negative seconds become one millisecond, since a stored 0 would turn the delay into
    // a lost answer.
    _impl->answerFaults.push_back({method, path, count, seconds > 0 ? seconds : 0.001});
}

void Emulator::DamageNextPictures(int count) {
    std::lock_guard lock(_impl->pictureMutex);
    // Replaces the count left from an earlier call and does not add to it, so 0 cancels the
    // damage.
    _impl->damagedPictures = count;
}

std::vector<RecordedRequest> Emulator::Requests() const {
    std::lock_guard lock(_impl->testMutex);
    // A copy made under the lock, which later requests do not change.
    return {_impl->recorded.begin(), _impl->recorded.end()};
}

void Emulator::ClearRequests() {
    std::lock_guard lock(_impl->testMutex);
    _impl->recorded.clear();
}

Project Emulator::AddProject(const std::string& name, const std::string& description, std::int64_t totalSupply) {
    return _impl->store.AddProject(_impl->options.tenantId, name, description, totalSupply);
}

AuditReport Emulator::Audit() { return _impl->store.Audit(); }
std::vector<CollectedEvent> Emulator::AnalyticsEvents() { return _impl->store.AnalyticsEvents(); }


// Includes preflights, injected failures and other refusals, since it is counted as each answer
// leaves.
std::int64_t Emulator::RequestsServed() const { return _impl->served.load(); }

} // namespace orlo
