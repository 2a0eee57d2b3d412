// The entry points the page's script calls (see page/page.js).

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "WebHost.hpp"

namespace {

std::unique_ptr<web::WebHost> host;
std::string answer;  // the last text handed to the page; valid until the next call

const char* Answer(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

// `options`: the page's parameters as JSON ({"configUrl": ..., "serviceUrl": ..., "simulateAds": true,
// "online": true}); members left out keep their defaults.
EMSCRIPTEN_KEEPALIVE int mw_start(int width, int height, double seed, int tablet, int skipTutorial, const char* options) {
    try {
        web::WebOptions o;
        o.seed = static_cast<std::uint64_t>(seed);
        o.device = tablet ? "tablet" : "phone";
        o.skipTutorial = skipTutorial != 0;
        const nlohmann::json given = nlohmann::json::parse(options && *options ? options : "{}");
        if (!given.is_object()) throw std::runtime_error("the page's options are not a JSON object");
        o.configUrl = given.value("configUrl", o.configUrl);
        o.serviceUrl = given.value("serviceUrl", o.serviceUrl);
        o.analyticsUrl = given.value("analyticsUrl", o.analyticsUrl);
        o.simulateAds = given.value("simulateAds", o.simulateAds);
        o.online = given.value("online", o.online);
        host = std::make_unique<web::WebHost>(width, height, std::move(o));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeworks: %s\n", e.what());
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE void mw_resize(int width, int height) {
    if (host) host->Resize(width, height);
}

// One frame; answers the number of changed rectangles, whose x, y, w, h follow at mw_damage().
EMSCRIPTEN_KEEPALIVE int mw_frame(double seconds) {
    if (!host) return 0;
    return static_cast<int>(host->Frame(seconds).size() / 4);
}

EMSCRIPTEN_KEEPALIVE void mw_invalidate() {
    if (host) host->Invalidate();
}

EMSCRIPTEN_KEEPALIVE const int* mw_damage() {
    static const int none[4] = {0, 0, 0, 0};
    return host && !host->Damage().empty() ? host->Damage().data() : none;
}

EMSCRIPTEN_KEEPALIVE const void* mw_pixels() { return host ? host->Pixels().pixels.data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int mw_width() { return host ? host->Pixels().width : 0; }
EMSCRIPTEN_KEEPALIVE int mw_height() { return host ? host->Pixels().height : 0; }

EMSCRIPTEN_KEEPALIVE void mw_pointer(int id, int kind, float x, float y) {
    if (host) host->Pointer(id, kind, x, y);
}

EMSCRIPTEN_KEEPALIVE void mw_key(int back) {
    if (host) host->Key(back != 0);
}

EMSCRIPTEN_KEEPALIVE void mw_pause(int paused) {
    if (host) host->Pause(paused != 0);
}

EMSCRIPTEN_KEEPALIVE void mw_quit() {
    if (host) host->Quit();
}

EMSCRIPTEN_KEEPALIVE void mw_mix(float* out, int frames, int rate) {
    if (host) host->Mix(out, frames, rate);
}

EMSCRIPTEN_KEEPALIVE void mw_online(int online) {
    if (host) host->Online(online != 0);
}

EMSCRIPTEN_KEEPALIVE const char* mw_state() {
    if (!host) return Answer("{}");
    return Answer(host->State().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A node by path: what a player sees of it and its centre in canvas pixels, as JSON ("null" when
// the scene has no such node).
EMSCRIPTEN_KEEPALIVE const char* mw_node(const char* path) {
    if (!host) return Answer("null");
    return Answer(host->Node(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A developer action as JSON ({"action":"spawn","level":0,"cell":3}); answers "" or the error.
EMSCRIPTEN_KEEPALIVE const char* mw_dev(const char* json) {
    if (!host) return Answer("no game is running");
    try {
        host->Dev(nlohmann::json::parse(json));
        return Answer("");
    } catch (const std::exception& e) {
        return Answer(e.what());
    }
}

}  // extern "C"

int main() { return 0; }
