/*
 * Runs HTTP requests side by side over one libcurl multi handle, without blocking the caller.
 * Send() sets up a transfer and hands it to the multi handle; nothing moves until Poll() drives
 * the sockets, turns finished transfers into responses and runs their callbacks. An answer passes
 * from _transfers to _ready to _delivering, and Cancel() searches them in that order. No lock
 * guards these containers, so calls on one object must not overlap, and Poll() has to be called
 * repeatedly for any request to complete.
 */
#include "platform/http/CurlHttp.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

// Everything libcurl points at while a request runs. The easy handle keeps raw pointers to this
// object, its error buffer and its header list, so it must stay at one heap address until the
// handle is cleaned up.
struct CurlHttp::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCallback callback;
    HttpResponse response;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The handle goes first: libcurl doesn't copy the header list, so it may be freed only once
    // the handle no longer uses it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// libcurl's global set-up is shared by the whole process, so it runs once however many objects are
// created.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond: 0.0297 s gives 29.7 + 0.5 = 30.2, cut to 30. Zero stays 0,
// which as a total time-out means no limit.
long Millis(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

// May run many times for one answer. The size is tested before appending, so the body never grows
// past maxBytes; an answer of exactly maxBytes still passes.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlHttp::Transfer*>(user);
    std::size_t n = size * count;
    if (transfer.response.body.size() + n > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    transfer.response.body.append(data, n);
    return n;
}

std::string Trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Gets one header line at a time, not null-terminated. The split is at the first colon, so
// "X-Time: 10:20" becomes "X-Time" and "10:20". The blank line that ends the headers has no colon
// and is skipped, but n is still returned, as any other count would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlHttp::Transfer*>(user);
    std::size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new status line: the headers of a redirect or a 100-continue are not the answer's.
        transfer.response.headers.clear();
        return n;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        transfer.response.headers.emplace_back(Trim(line.substr(0, colon)),
                                               Trim(line.substr(colon + 1)));
    }
    return n;
}

}  // namespace

CurlHttp::CurlHttp(CurlHttpOptions options) : _options(std::move(options)) {
    GlobalInit();
    _multi = curl_multi_init();
}

// Easy handles leave the multi handle before either is cleaned up, the order libcurl asks for.
// Requests still pending are dropped without their callbacks being run.
CurlHttp::~CurlHttp() {
    for (auto& [id, transfer] : _transfers) curl_multi_remove_handle(Multi(_multi), transfer->easy);
    _transfers.clear();
    if (_multi) curl_multi_cleanup(Multi(_multi));
}

// Always returns an id, even when the request can't start: that failure too reaches the callback
// through Poll(), never from inside this call.
HttpRequestId CurlHttp::Send(HttpRequest request, HttpCallback callback) {
    HttpRequestId id = _nextId++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->callback = std::move(callback);
    transfer->maxBytes = _options.maxResponseBytes;
    transfer->easy = curl_easy_init();
    if (!_multi || !transfer->easy) {
        Fail(id, "could not start a web request", std::move(transfer->callback));
        return id;
    }
    CURL* easy = transfer->easy;
    double connect = request.connectTimeoutSeconds > 0 ? request.connectTimeoutSeconds
                                                       : _options.connectTimeoutSeconds;
    // Negative: no limit on the whole transfer (0 for curl); the connect time-out still holds.
    double total = request.timeoutSeconds > 0   ? request.timeoutSeconds
                   : request.timeoutSeconds < 0 ? 0
                                                : _options.timeoutSeconds;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Keeps libcurl from using signals for time-outs, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same protocols, so an answer can't lead on to a "file:" address,
    // for example.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, _options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(connect));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(total));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, _options.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    const std::string& method = request.method;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        // A POST with an empty body still sets its size of 0; otherwise libcurl would try to read
        // a body from its default input.
        if (method == "POST" || !request.body.empty()) {
            // The size must be set before the copy: COPYPOSTFIELDS then takes that many bytes,
            // zero bytes included, instead of stopping at the first one. The copy lets the request
            // go away when Send() returns.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
    }

    for (const auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // No "100-continue" round trip before a body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
        Fail(id, "could not queue a web request", std::move(transfer->callback));
        return id;
    }
    _transfers.emplace(id, std::move(transfer));
    return id;
}

void CurlHttp::Fail(HttpRequestId id, std::string error, HttpCallback callback) {
    HttpResponse response;
    response.error = std::move(error);
    _ready.push_back({id, std::move(response), std::move(callback)});
}

// True means the callback will not run. A request whose callback is already running has left the
// queues, so cancelling it from there gives false.
bool CurlHttp::Cancel(HttpRequestId id) {
    auto it = _transfers.find(id);
    if (it != _transfers.end()) {
        curl_multi_remove_handle(Multi(_multi), it->second->easy);
        _transfers.erase(it);
        return true;
    }
    for (auto* queue : {&_ready, &_delivering}) {
        auto ready =
            std::find_if(queue->begin(), queue->end(), [&](const Ready& r) { return r.id == id; });
        if (ready != queue->end()) {
            queue->erase(ready);
            return true;
        }
    }
    return false;
}

void CurlHttp::Finish(Transfer& transfer, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    HttpResponse& response = transfer.response;
    // Success here means only that an HTTP answer arrived; a 404 also lands in this branch, with
    // its status set.
    if (code == CURLE_OK) {
        response.transportOk = true;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.transportOk = false;
        response.body.clear();
        // Tested first, because libcurl itself would report only the write error that OnBody
        // provoked.
        if (transfer.tooLarge) {
            response.error = "answer larger than " + std::to_string(transfer.maxBytes) + " bytes";
        } else if (transfer.errorBuffer[0] != '\0') {
            response.error = transfer.errorBuffer;
        } else {
            response.error = curl_easy_strerror(code);
        }
    }
}

void CurlHttp::Poll() {
    if (_multi && !_transfers.empty()) {
        int running = 0;
        curl_multi_perform(Multi(_multi), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
            auto* transfer = static_cast<Transfer*>(priv);
            // Must come before the handle is removed, since libcurl's message is no longer valid
            // after that.
            Finish(*transfer, message->data.result);
            curl_multi_remove_handle(Multi(_multi), transfer->easy);
            auto it = _transfers.find(transfer->id);
            // The response and callback are moved out before the erase below destroys the
            // transfer.
            _ready.push_back(
                {transfer->id, std::move(transfer->response), std::move(transfer->callback)});
            _transfers.erase(it);
        }
    }
    // Callbacks may send or cancel; only what was finished before this point is delivered now.
    _delivering.swap(_ready);
    while (!_delivering.empty()) {
        // Taken off the queue before the call, so a callback that cancels another request can
        // change _delivering without touching the entry in use.
        Ready ready = std::move(_delivering.front());
        _delivering.pop_front();
        if (ready.callback) ready.callback(ready.response);
    }
}

}  // namespace platform
