#include "render/ProceduralArt.hpp"

#include <algorithm>
#include <cctype>

#include "render/BoardArt.hpp"
#include "render/MinionArt.hpp"
#include "render/Painter.hpp"
#include "render/UiArt.hpp"

namespace render {

namespace {

constexpr int kMaxSide = 2048;
constexpr int kSettleRequests = 3;        // asks for one exact size before it is painted
constexpr int kExactArea = 256 * 256;     // larger sprites are always painted exactly
constexpr std::uint64_t kKeepFrames = 400;  // ten seconds at 40 frames per second

// A nearby size to paint while a size is still changing: about 3 % steps.
int Quantise(int n) {
    if (n <= 24) return n;
    int step = std::max(2, n / 32);
    return (n + step / 2) / step * step;
}

std::string Key(std::string_view sprite, int w, int h) {
    std::string key(sprite);
    key.push_back('@');
    key += std::to_string(w);
    key.push_back('x');
    key += std::to_string(h);
    return key;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& s, std::string_view word) { return s.find(word) != std::string::npos; }

bool IsButton(const std::string& n) { return Has(n, "button") || Has(n, "btn") || n.rfind("buy_", 0) == 0; }

// The last run of digits in the name, if any.
int TrailingNumber(const std::string& s, int fallback) {
    std::size_t end = s.find_last_of("0123456789");
    if (end == std::string::npos) return fallback;
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
    if (end - start > 6) return fallback;
    return std::stoi(s.substr(start, end - start + 1));
}

}  // namespace

const Bitmap& ProceduralArt::Cached(const std::string& key, std::string_view sprite, int w, int h) {
    auto it = _cache.find(key);
    if (it == _cache.end()) it = _cache.emplace(key, Entry{Paint(sprite, w, h), _frame}).first;
    it->second.lastUsed = _frame;
    return it->second.bitmap;
}

const Bitmap& ProceduralArt::Get(std::string_view sprite, int w, int h) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    std::string exact = Key(sprite, w, h);
    if (auto it = _cache.find(exact); it != _cache.end()) {
        it->second.lastUsed = _frame;
        return it->second.bitmap;
    }
    int qw = Quantise(w), qh = Quantise(h);
    if (w * h >= kExactArea || (qw == w && qh == h) || ++_requests[exact] >= kSettleRequests) {
        _requests.erase(exact);
        return Cached(exact, sprite, w, h);
    }
    return Cached(Key(sprite, qw, qh), sprite, qw, qh);
}

void ProceduralArt::NextFrame() {
    ++_frame;
    if (_frame % 64 != 0) return;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (_frame - it->second.lastUsed > kKeepFrames)
            it = _cache.erase(it);
        else
            ++it;
    }
    // Sizes that were asked for once during an animation and never again.
    if (_requests.size() > 256) _requests.clear();
}

Bitmap ProceduralArt::Paint(std::string_view sprite, int w, int h) {
    Bitmap bitmap(std::max(1, w), std::max(1, h));
    Painter p(bitmap);
    const std::string n = Lower(sprite);
    auto number = [&n](int fallback) { return TrailingNumber(n, fallback); };

    if (Has(n, "shadow")) BoardArt::Shadow(p);
    else if (Has(n, "fusion") || Has(n, "flash")) BoardArt::MergeFlash(p);
    else if (Has(n, "ray")) BoardArt::Rays(p);
    else if (Has(n, "burst") || Has(n, "effect") || Has(n, "sparkle")) BoardArt::Burst(p);
    else if (Has(n, "select") || Has(n, "highlight")) BoardArt::Selection(p);
    else if (Has(n, "cell") && (Has(n, "number") || Has(n, "badge") || Has(n, "color"))) BoardArt::Badge(p, number(0));
    else if (Has(n, "badge") || Has(n, "number")) BoardArt::Badge(p, number(0));
    else if (Has(n, "cell")) BoardArt::Cell(p, Has(n, "glow"));
    else if (Has(n, "minion") || Has(n, "weapon")) MinionArt::Paint(p, number(0));
    else if (Has(n, "slider") || Has(n, "progress")) {
        if (Has(n, "back") || Has(n, "bg") || Has(n, "frame") || Has(n, "track"))
            BoardArt::SliderTrack(p);
        else
            BoardArt::SliderFill(p, Has(n, "green"));
    }
    else if ((Has(n, "crate") || Has(n, "box")) && !Has(n, "check")) BoardArt::Crate(p, Has(n, "shop") || Has(n, "gold"));
    else if (Has(n, "backdrop") || Has(n, "dim") || Has(n, "overlay") || Has(n, "blocker")) UiArt::Backdrop(p);
    else if (Has(n, "switch") || Has(n, "toggle")) UiArt::Switch(p, n, !Has(n, "_off"));
    else if (n.rfind("tab_", 0) == 0) UiArt::Button(p, Has(n, "active") ? "button_green" : "button_gray");
    else if (IsButton(n) && !Has(n, "close") && !Has(n, "setting") && !Has(n, "gear") && !Has(n, "check") &&
             !Has(n, "plus"))
        UiArt::Button(p, n);
    else if (Has(n, "icon_upgrade")) UiArt::UpgradeIcon(p, n);
    else if (Has(n, "coin")) UiArt::Coin(p);
    else if (Has(n, "gem") || Has(n, "diamond")) UiArt::Gem(p);
    else if (Has(n, "star")) UiArt::StarIcon(p);
    else if (Has(n, "close")) UiArt::Close(p);
    else if (Has(n, "setting") || Has(n, "gear")) UiArt::Gear(p);
    else if (Has(n, "lock")) UiArt::Lock(p);
    else if (Has(n, "ticket")) UiArt::Ticket(p);
    else if (Has(n, "hand") || Has(n, "finger")) UiArt::Hand(p);
    else if (Has(n, "check")) UiArt::Check(p);
    else if (Has(n, "plus")) UiArt::Plus(p);
    else if (Has(n, "notification") || Has(n, "bell")) UiArt::Bell(p);
    else if (Has(n, "background") || Has(n, "_bg")) UiArt::Background(p, Has(n, "splash"));
    else if (Has(n, "top_bar") || Has(n, "topbar")) UiArt::TopBar(p);
    else if (Has(n, "frame") || Has(n, "counter")) UiArt::CounterFrame(p);
    else if (Has(n, "row")) UiArt::Row(p);
    else if (Has(n, "panel") || Has(n, "popup") || Has(n, "window") || Has(n, "screen"))
        UiArt::Panel(p, !(Has(n, "light") || Has(n, "cream") || Has(n, "paper")));
    else if (Has(n, "circle")) BoardArt::SoftCircle(p);
    else if (Has(n, "glow")) BoardArt::Glow(p);
    else if (Has(n, "icon")) UiArt::GenericIcon(p, n);
    else UiArt::Tile(p, n);

    bitmap.UpdateOpaque();
    return bitmap;
}

const std::vector<std::string>& ProceduralArt::KnownSprites() {
    static const std::vector<std::string> names{
        "minion_0", "cell", "cell_glow", "badge_0", "crate", "crate_shop", "slider_back", "slider_orange",
        "slider_green", "button", "button_green", "btn_buy_coins_gray", "switch_music_on", "switch_sound_off",
        "panel", "panel_light", "panel_backdrop", "upgrade_row", "icon_upgrade_speed", "icon_upgrade_offline",
        "notification", "counter_frame", "top_bar",
        "game_background", "splash_background", "icon_coin", "icon_gem", "icon_star", "icon_close",
        "icon_settings", "icon_lock", "icon_ticket", "icon_hand", "icon_check", "icon_plus", "selected",
        "fusion", "shadow", "rays", "glow", "circle", "burst"};
    return names;
}

}  // namespace render
