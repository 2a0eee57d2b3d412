/*
 * Sends HTTP requests with the browser's fetch and hands the answers back on the game's frame.
 * Send files the callback under a new id and starts the fetch; the page's script later calls
 * mw_http_answer, which copies the result out of the heap and queues it through Answered on the
 * current instance. Poll then runs the callbacks. An id is live for as long as it is in
 * _callbacks: Answered and Poll drop an answer whose id has gone.
 */
#include "WebHttp.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace web {

namespace {

constexpr double kDefaultTimeoutSeconds = 30;
WebHttp* current = nullptr;

}  // namespace

// clang-format off
EM_JS(void, mw_js_fetch, (double id, const char* method, const char* url, const char* headers, const char* body,
                          int bodyLength, double timeoutMs), {
    const requests = Module.mwRequests || (Module.mwRequests = new Map());
    const controller = new AbortController();
    requests.set(id, controller);
    const init = { method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)),
                   signal: controller.signal, cache: "no-store" };
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    const deliver = (ok, status, headerList, bytes, error) => {
        if (!requests.has(id)) return;  // cancelled
        requests.delete(id);
        const text = (s) => { const n = lengthBytesUTF8(s) + 1; const p = _malloc(n); stringToUTF8(s, p, n); return p; };
        const h = text(JSON.stringify(headerList));
        const e = text(error);
        const b = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, b);
        _mw_http_answer(id, ok ? 1 : 0, status, h, b, bytes.length, e);
    };
    const timer = timeoutMs > 0 ? setTimeout(() => controller.abort(), timeoutMs) : 0;
    fetch(UTF8ToString(url), init)
        .then((response) => response.arrayBuffer().then((buffer) => {
            clearTimeout(timer);
            const list = [];
            response.headers.forEach((value, name) => list.push([name, value]));
            deliver(true, response.status, list, new Uint8Array(buffer), "");
        }))
        .catch((error) => {
            clearTimeout(timer);
            const why = controller.signal.aborted ? "timed out" : String(error && error.message ? error.message : error);
            deliver(false, 0, [], new Uint8Array(0), why);
        });
});

// The id leaves the table before the abort, so when the aborted fetch rejects, deliver finds no
// entry and reports nothing. A timeout aborts without that removal and so is delivered, as the
// failure "timed out".
EM_JS(void, mw_js_fetch_abort, (double id), {
    const requests = Module.mwRequests;
    if (!requests || !requests.has(id)) return;
    const controller = requests.get(id);
    requests.delete(id);
    controller.abort();
});
// clang-format on

WebHttp::WebHttp() { current = this; }

WebHttp::~WebHttp() {
    for (const auto& [id, callback] : _callbacks) mw_js_fetch_abort(static_cast<double>(id));
    // A newer instance may already have registered itself and must go on receiving the answers.
    if (current == this) current = nullptr;
}

WebHttp* WebHttp::Current() { return current; }

platform::HttpRequestId WebHttp::Send(platform::HttpRequest request, platform::HttpCallback callback) {
    platform::HttpRequestId id = _next++;
    // Filed before the fetch starts, since Answered discards an answer whose id has no callback.
    _callbacks[id] = std::move(callback);
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    // Negative: no time limit (0 below tells the page to set no timer).
    double timeout = request.timeoutSeconds > 0   ? request.timeoutSeconds
                     : request.timeoutSeconds < 0 ? 0
                                                  : kDefaultTimeoutSeconds;
    // The page copies the strings and the body during this call, so the request may be gone by the
    // time the browser answers. The limit is passed in milliseconds: 2.5 becomes 2500, 0 becomes
    // 30000, -1 becomes 0.
    mw_js_fetch(static_cast<double>(id), request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
                request.body.data(), static_cast<int>(request.body.size()), timeout * 1000);
    return id;
}

bool WebHttp::Cancel(platform::HttpRequestId id) {
    auto it = _callbacks.find(id);
    if (it == _callbacks.end()) return false;
    _callbacks.erase(it);
    mw_js_fetch_abort(static_cast<double>(id));
    // The answer may have arrived already and be waiting for Poll.
    std::erase_if(_answers, [id](const auto& answer) { return answer.first == id; });
    return true;
}

void WebHttp::Answered(platform::HttpRequestId id, platform::HttpResponse response) {
    if (_callbacks.count(id)) _answers.emplace_back(id, std::move(response));
}

void WebHttp::Poll() {
    // Only the answers already queued: a callback that sends again is answered on a later frame.
    auto ready = std::move(_answers);
    _answers.clear();
    for (auto& [id, response] : ready) {
        auto it = _callbacks.find(id);
        if (it == _callbacks.end()) continue;  // cancelled by an earlier callback
        platform::HttpCallback callback = std::move(it->second);
        // Removed before the call, so the callback can Send or Cancel without disturbing the
        // iterator in use here.
        _callbacks.erase(it);
        callback(response);
    }
}

}  // namespace web

// Owns the three buffers the script allocated: their contents are copied first, then they are
// freed even when no instance is there to take the answer.
extern "C" EMSCRIPTEN_KEEPALIVE void mw_http_answer(double id, int ok, int status, char* headers, char* body,
                                                     int bodyLength, char* error) {
    platform::HttpResponse response;
    // A 404 still has ok 1, with status 404; a network failure or a timeout has ok 0, status 0 and
    // a text in error.
    response.transportOk = ok != 0;
    response.status = status;
    response.error = error;
    response.body.assign(body, static_cast<std::size_t>(bodyLength));
    auto list = nlohmann::json::parse(headers, nullptr, false);
    if (list.is_array())
        for (const auto& pair : list)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                response.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    std::free(headers);
    std::free(body);
    std::free(error);
    if (web::WebHttp* http = web::WebHttp::Current()) http->Answered(static_cast<platform::HttpRequestId>(id), std::move(response));
}
