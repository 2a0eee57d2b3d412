/*
 * Turns sprite names and supplied pictures into bitmaps and keeps them in a cache keyed by name
 * and pixel size. Both Get overloads go through Lookup, which calls their maker only when the
 * cache lacks an entry: Paint runs the drawing that Find gives for a name, Scale resamples a
 * picture. NextFrame moves the frame counter that Lookup stamps on entries and drops those left
 * unused, so a bitmap reference from Get must not be kept across it.
 */
#include "render/ProceduralArt.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "render/ArtPalette.hpp"
#include "render/BoardArt.hpp"
#include "render/BoxArt.hpp"
#include "render/RewardArt.hpp"
#include "render/TrophyArt.hpp"
#include "render/MinigameArt.hpp"
#include "render/MinionArt.hpp"
#include "render/Painter.hpp"
#include "render/UiArt.hpp"

namespace render {

namespace {

// Lookup clamps both sides to this, which also keeps w * h far inside an int: 2048 * 2048 is
// 4194304.
constexpr int kMaxSide = 2048;
constexpr int kSettleRequests = 3;        // asks for one exact size before it is painted
// Compared with the product of the sides, so a strip of 512 x 128 counts as large too.
constexpr int kExactArea = 256 * 256;     // larger sprites are always painted exactly
constexpr std::uint64_t kKeepFrames = 400;  // ten seconds at 40 frames per second

// A nearby size to paint while a size is still changing: about 3 % steps.
int Quantise(int n) {
    // Small sizes stay as they are, since even a step of 2 would show on them.
    if (n <= 24) return n;
    // The step grows with the size and the result is the nearest multiple: 100 has step 3 and
    // gives 99, 1000 has step 31 and gives 992.
    int step = std::max(2, n / 32);
    return (n + step / 2) / step * step;
}

// Gives "cell@64x48" for a cell of 64 by 48. The same text indexes both the cache and the request
// counts, so each size of a sprite is counted and kept apart.
std::string Key(std::string_view sprite, int w, int h) {
    std::string key(sprite);
    key.push_back('@');
    key += std::to_string(w);
    key.push_back('x');
    key += std::to_string(h);
    return key;
}

using Drawing = std::function<void(Painter&)>;

// A family name with a number: "minion_12" gives 12 for "minion_", or -1.
int Numbered(std::string_view name, std::string_view prefix) {
    // The name must be longer than the prefix, so a bare "minion_" is refused, and at most six
    // digits may follow, so the sum below ends at 999999 and cannot overflow.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return -1;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        // One character that is no digit refuses the whole name. That is how "minion_dead_3" fails
        // for the prefix "minion_" and stays free for its own family.
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Every sprite name the scenes show, with its drawing. A scene that names a new sprite adds it here.
const std::map<std::string, Drawing, std::less<>>& Table() {
    // Built on the first call and shared from then on. The std::less<> comparison lets Find search
    // with a string_view without making a string first.
    static const std::map<std::string, Drawing, std::less<>> table = [] {
        std::map<std::string, Drawing, std::less<>> t;
        // The board.
        t["cell"] = [](Painter& p) { BoardArt::Cell(p, false); };
        t["cell_glow"] = [](Painter& p) { BoardArt::Cell(p, true); };
        // A function that takes only the painter is stored as it is; one that needs more arguments
        // is wrapped in a lambda that fixes them.
        t["selected"] = BoardArt::Selection;
        t["fusion"] = BoardArt::MergeFlash;
        t["crate"] = [](Painter& p) { BoardArt::Crate(p, false); };
        t["crate_shop"] = [](Painter& p) { BoardArt::Crate(p, true); };
        t["shadow"] = BoardArt::Shadow;
        t["burst"] = BoardArt::Burst;
        t["slider_back"] = BoardArt::SliderTrack;
        t["slider_orange"] = [](Painter& p) { BoardArt::SliderFill(p, false); };
        t["slider_green"] = [](Painter& p) { BoardArt::SliderFill(p, true); };
        t["rays"] = BoardArt::Rays;
        t["circle"] = BoardArt::SoftCircle;
        t["glow"] = BoardArt::Glow;
        // Screens and panels.
        t["game_background"] = [](Painter& p) { UiArt::Background(p, false); };
        t["splash_background"] = [](Painter& p) { UiArt::Background(p, true); };
        t["top_bar"] = UiArt::TopBar;
        t["counter_frame"] = UiArt::CounterFrame;
        t["panel_window"] = [](Painter& p) { UiArt::Panel(p, true); };
        t["panel_dark"] = [](Painter& p) { UiArt::Panel(p, true); };
        t["panel_light"] = [](Painter& p) { UiArt::Panel(p, false); };
        t["panel_backdrop"] = UiArt::Backdrop;
        t["upgrade_row"] = UiArt::Row;
        // Icons.
        t["icon_coin"] = UiArt::Coin;
        t["icon_gem"] = UiArt::Gem;
        t["icon_star"] = UiArt::StarIcon;
        t["icon_close"] = UiArt::Close;
        t["icon_check"] = UiArt::Check;
        t["icon_lock"] = UiArt::Lock;
        t["icon_ticket"] = UiArt::Ticket;
        t["notification"] = UiArt::Bell;
        t["finger"] = UiArt::Hand;
        t["plus_one"] = UiArt::Plus;
        for (const char* what : {"speed", "weapons", "gems", "double", "tier", "offline", "boost", "gold", "storms",
                                 "profit"}) {
            // Captured by value below, because the drawing outlives this loop. UpgradeIcon
            // receives the full name, prefix included.
            std::string name = std::string("icon_upgrade_") + what;
            t[name] = [name](Painter& p) { UiArt::UpgradeIcon(p, name); };
        }
        // Replaces the entry the loop above has just made for this name, so it has to stay after
        // that loop.
        t["icon_upgrade_gems"] = RewardArt::GemUpgradeIcon;  // the gem every other gem shows
        // Buttons. Round icon buttons first, then faces that carry a label.
        t["button_close"] = UiArt::Close;
        t["button_close_small"] = UiArt::Close;
        t["button_settings"] = UiArt::Gear;
        t["button"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Blue); };
        t["button_ok"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Green); };
        t["button_video"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Purple, ButtonMark::Video); };
        // Buy buttons: green when affordable, gray when not; dark while held.
        for (const auto& currencyMark : {std::pair{"coins", ButtonMark::Coin}, std::pair{"gems", ButtonMark::Gem}}) {
            const ButtonMark mark = currencyMark.second;  // a copy: lambdas cannot capture a binding
            const std::string base = std::string("btn_buy_") + currencyMark.first;
            t[base + "_green"] = [mark](Painter& p) { UiArt::Button(p, ButtonColour::Green, mark); };
            t[base + "_green_dark"] = [mark](Painter& p) { UiArt::Button(p, ButtonColour::Green, mark, true); };
            // The held face ends in "_gray_pressed" here but in "_green_dark" above; both pass the
            // same held flag.
            t[base + "_gray"] = [mark](Painter& p) { UiArt::Button(p, ButtonColour::Gray, mark); };
            t[base + "_gray_pressed"] = [mark](Painter& p) { UiArt::Button(p, ButtonColour::Gray, mark, true); };
        }
        // Switches of a group: the chosen one green and outlined, the others dim.
        for (const char* name :
             {"buy_x1", "buy_max", "tab_guns", "tab_stars", "tab_soon", "tab_Play", "tab_Market", "tab_filter", "tab_Settings"}) {
            // The two groups name their chosen state differently, told apart by the first letter:
            // "tab_guns_active" but "buy_max_pressed".
            const bool tab = name[0] == 't';
            t[std::string(name) + (tab ? "_active" : "_pressed")] = [](Painter& p) {
                UiArt::Button(p, ButtonColour::Green, ButtonMark::None, false, true);
            };
            t[name] = [](Painter& p) { UiArt::Button(p, ButtonColour::Dim); };
        }
        // Player level, prestige and rewarded videos.
        t["button_gray"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Gray); };
        t["button_green"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Green); };
        t["button_prestige"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Purple); };
        t["button_tickets"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Blue); };
        t["button_tickets_gray"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Gray); };
        t["button_video_gray"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Gray, ButtonMark::Video); };
        t["ad_video_backdrop"] = UiArt::OpaqueBackdrop;
        // Several names may share one drawing, as here with "slider_back". Each still gets its own
        // cache entries, because the key holds the name.
        t["level_slider_back"] = BoardArt::SliderTrack;
        t["level_slider_green"] = [](Painter& p) { BoardArt::SliderFill(p, true); };
        t["icon_star_glow"] = UiArt::StarIcon;
        t["arrow"] = UiArt::Arrow;
        t["arrow_scale"] = UiArt::ArrowScale;
        t["arrow_zone"] = UiArt::ArrowZone;
        // Each lambda owns a string copy of its name and hands it to GenericIcon, so one function
        // serves the whole list.
        for (const char* name : {"icon_guns", "icon_tank"})
            t[name] = [name = std::string(name)](Painter& p) { UiArt::GenericIcon(p, name); };
        // Tickets and bonus boxes.
        t["button_claim_ticket"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Green); };
        t["button_ticket_buy"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Blue); };
        t["button_ticket_buy_gray"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Gray); };
        t["button_claim_ticket_gray"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Gray); };
        t["button_tickets_green"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Green); };
        for (const char* name : {"icon_fast_forward", "icon_faster_boxes", "icon_magnet", "icon_weapon_box",
                                 "icon_x3_coins", "icon_x2_coins", "icon_speed", "bonus_box_coins", "bonus_box_magnet",
                                 "bonus_box_speed", "bonus_box_weapon_box", "bonus_box_free_weapon_box", "golden_weapon_box",
                                 "bonus_box_two_in_one", "bonus_box_disco_bomb", "icon_disco_bomb"})
            t[name] = [name = std::string(name)](Painter& p) { UiArt::GenericIcon(p, name); };
        // The NFT layer: coloured buttons, progress steps and bars, the project's icon.
        t["button_blue"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Blue); };
        t["button_orange"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Blue); };
        t["button_red"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Purple); };
        t["button_purple"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Purple); };
        t["step_active"] = [](Painter& p) { BoardArt::Badge(p, 3); };
        t["step_inactive"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Dim); };
        t["bar_green"] = [](Painter& p) { BoardArt::SliderFill(p, true); };
        t["bar_gray"] = BoardArt::SliderTrack;
        t["project_icon"] = BoardArt::Glow;
        t["cloud"] = BoardArt::Cloud;
        // Timed rewards and welcome back.
        t["crate_coins"] = [](Painter& p) { BoxArt::Box(p, BoxArt::Kind::CoinsChest); };
        t["crate_mystery"] = [](Painter& p) { BoxArt::Box(p, BoxArt::Kind::Mystery); };
        t["crate_gift"] = [](Painter& p) { BoxArt::Box(p, BoxArt::Kind::Gift); };
        t["button_gift"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Purple); };
        t["button_free_coins"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Green, ButtonMark::Coin); };
        t["button_x2_coins"] = [](Painter& p) { UiArt::Button(p, ButtonColour::Blue); };
        t["flying_item"] = UiArt::Coin;
        t["storm_backdrop"] = UiArt::Backdrop;
        t["icon_x2_coins_glow"] = RewardArt::X2CoinsGlow;
        for (const char* what : {"music", "sound", "notifications", "analytics"}) {
            const std::string name = std::string("switch_") + what;
            t[name + "_on"] = [name](Painter& p) { UiArt::Switch(p, name, true); };
            t[name + "_off"] = [name](Painter& p) { UiArt::Switch(p, name, false); };
        }
        // Minigames.
        for (int taps = 0; taps < 7; ++taps)
            t["pinata_" + std::to_string(taps)] = [taps](Painter& p) { MinigameArt::Pinata(p, taps); };
        t["pinata_head"] = MinigameArt::PinataHead;
        t["card_back"] = [](Painter& p) { MinigameArt::Card(p, 0); };
        t["card_coins"] = RewardArt::GemCard;  // the gems card: the top bar's gem
        t["card_speed"] = [](Painter& p) { MinigameArt::Card(p, 2); };
        t["confetti"] = MinigameArt::Confetti;
        t["tap_effect"] = BoardArt::Burst;
        t["knife"] = [](Painter& p) { MinigameArt::Knife(p, 0); };
        t["knife_half_1"] = [](Painter& p) { MinigameArt::Knife(p, 1); };
        t["knife_half_2"] = [](Painter& p) { MinigameArt::Knife(p, 2); };
        t["slice"] = MinigameArt::Slice;
        t["knives_box"] = [](Painter& p) { BoxArt::Box(p, BoxArt::Kind::Knives); };
        t["gift_box"] = [](Painter& p) { BoxArt::Box(p, BoxArt::Kind::PickABox); };
        t["pick_box"] = [](Painter& p) { BoardArt::Crate(p, false); };
        // Round boosters, locked cells and the cards event.
        for (const char* name : {"icon_x10_coins", "icon_double_drop", "icon_power_up", "icon_free_prestige"})
            t[name] = [name = std::string(name)](Painter& p) { UiArt::GenericIcon(p, name); };
        t["card_front"] = [](Painter& p) { MinigameArt::Card(p, 3); };
        t["card_box"] = [](Painter& p) { MinigameArt::Card(p, 0); };
        t["cell_locked"] = [](Painter& p) { UiArt::Panel(p, true); };
        for (const char* name : {"round_ring_magnet", "round_ring_speed", "round_ring_coins"})
            t[name] = [name = std::string(name)](Painter& p) {
                // Measured by the shorter side, so the ring stays a circle in an oblong sprite:
                // 100 x 60 gives a radius of 26.4 and a thickness of 5.4 pixels.
                const float s = std::min(p.W(), p.H());
                const float hue = name == "round_ring_magnet" ? 0.58f : name == "round_ring_speed" ? 0.33f : 0.12f;
                p.Ring({p.W() / 2, p.H() / 2}, s * 0.44f, s * 0.09f, Rgba::Hsv(hue, 0.75f, 0.95f));
            };
        // The order matters: the coin is painted over the glow already on the bitmap.
        t["coins_glow"] = [](Painter& p) {
            BoardArt::Glow(p);
            UiArt::Coin(p);
        };
        // The long-term panels: achievements, daily reward, collection and shop.
        t["cup_bronze"] = [](Painter& p) { TrophyArt::Cup(p, TrophyArt::Metal::Bronze); };
        t["cup_silver"] = [](Painter& p) { TrophyArt::Cup(p, TrophyArt::Metal::Silver); };
        t["cup_gold"] = [](Painter& p) { TrophyArt::Cup(p, TrophyArt::Metal::Gold); };
        t["icon_collection"] = TrophyArt::Book;
        t["icon_calendar"] = TrophyArt::Calendar;
        t["icon_cart"] = TrophyArt::Cart;
        t["icon_question"] = TrophyArt::Question;
        return t;
    }();
    return table;
}

// The drawing of a declared name, or nothing.
Drawing Find(std::string_view name) {
    // Numbered families are tried before the table and need no entry there. Any number of up to
    // six digits counts as declared, even one beyond the last level.
    if (int level = Numbered(name, "minion_"); level >= 0) return [level](Painter& p) { MinionArt::Paint(p, level); };
    // The living minion is painted first and DeadMinion then works on the same bitmap, so a dead
    // minion follows the design of its level.
    if (int level = Numbered(name, "minion_dead_"); level >= 0)
        return [level](Painter& p) {
            MinionArt::Paint(p, level);
            MinigameArt::DeadMinion(p);
        };
    if (int colour = Numbered(name, "badge_"); colour >= 0) return [colour](Painter& p) { BoardArt::Badge(p, colour); };
    // Draws the same badges as "badge_" does for the same number. Plain "project_icon" has no
    // number and is found in the table.
    if (int project = Numbered(name, "project_icon_"); project >= 0)
        return [project](Painter& p) { BoardArt::Badge(p, project); };
    const auto& table = Table();
    if (auto it = table.find(name); it != table.end()) return it->second;
    // An empty function converts to false, which is how Declared and Paint recognise an unknown
    // name.
    return {};
}

}  // namespace

// Serves `name` at w x h from the cache; `make(w, h)` builds an entry the cache lacks. A size that
// keeps changing is served from its quantised neighbour until it has been asked for often enough.
template <class Make>
const Bitmap& ProceduralArt::Lookup(std::string_view name, int w, int h, const Make& make) {
    // A zero or negative side becomes 1. The key is made after the clamp, so all such requests
    // share one entry.
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    std::string key = Key(name, w, h);
    auto it = _cache.find(key);
    if (it == _cache.end()) {
        const int qw = Quantise(w), qh = Quantise(h);
        // The exact size is painted at once if it is large or is its own quantised size; otherwise
        // its requests are counted, and only then, since || stops at the first true test. A sprite
        // asked for at 100 x 100 is served at 99 x 99 twice and painted at 100 x 100 on the third
        // request. From then on the search above finds it directly.
        if (w * h >= kExactArea || (qw == w && qh == h) || ++_requests[key] >= kSettleRequests) {
            // The count has done its work once the exact entry is made. Should that entry be
            // dropped later, counting starts again from zero.
            _requests.erase(key);
        } else {
            // From here key, w and h all describe the neighbour, so that the entry made below is
            // stored under the size it really has. The neighbour may well exist already, hence the
            // second search. The caller gets a bitmap a little off the size it asked for and has
            // to stretch it.
            key = Key(name, qw, qh);
            w = qw;
            h = qh;
            it = _cache.find(key);
        }
        if (it == _cache.end()) it = _cache.emplace(std::move(key), make(w, h)).first;
    }
    // Done for hits and new entries alike; this stamp is what keeps an entry in use from being
    // dropped by NextFrame.
    it->second.lastUsed = _frame;
    return it->second.bitmap;
}

// The lambda runs only when a bitmap has to be painted, so a cached sprite costs no search for its
// drawing and no check for a warning.
const Bitmap& ProceduralArt::Get(std::string_view sprite, int w, int h) {
    return Lookup(sprite, w, h, [this, sprite](int pw, int ph) {
        // emplace reports true only for a name not yet in the set, so an unknown sprite is logged
        // once, however many sizes of it are painted. Without a log the set is left alone.
        if (_log && !Declared(sprite) && _unknown.emplace(sprite).second)
            _log->Warning("Art: no picture is declared for the sprite \"" + std::string(sprite) +
                          "\"; drawing a placeholder");
        // Has to be alive while Paint runs, so that the drawing picks its colours under the
        // current palette setting.
        ArtPalette::Scope palette(_colourBlind);
        return Entry{Paint(sprite, pw, ph), _frame};
    });
}

// A picture is known by its address and not by its pixels, so new pixels need a new Picture object
// to show up. The entry holds a share of the picture, and thus no other one can take over the
// address while the entry exists.
const Bitmap& ProceduralArt::Get(const std::shared_ptr<const engine::Picture>& picture, int w, int h) {
    // A name no sprite can have: the picture's address (kept alive by its entry) and the size.
    const std::string name = "\x01picture:" + std::to_string(reinterpret_cast<std::uintptr_t>(picture.get()));
    return Lookup(name, w, h, [this, &picture](int pw, int ph) { return Entry{Scale(*picture, pw, ph), _frame, picture}; });
}

// Each target pixel is the average of the block of source pixels it covers. When enlarging, the
// block is a single pixel, which is simply repeated.
Bitmap ProceduralArt::Scale(const engine::Picture& picture, int w, int h) {
    Bitmap out(std::max(1, w), std::max(1, h));
    const int sw = picture.width, sh = picture.height;
    // A picture with no size or too few bytes for it leaves the bitmap unfilled; the loops below
    // read the source without further checks. The cast comes first so that the product is not
    // computed in int.
    if (sw <= 0 || sh <= 0 || picture.rgba.size() < static_cast<std::size_t>(sw) * sh * 4) return out;
    const std::uint8_t* src = picture.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // Neighbouring rows share their borders, so shrinking uses each source row exactly once:
        // from 3 rows to 2, the first target row takes row 0 and the second takes rows 1 and 2.
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / out.height);
        // Enlarging can give an empty range, as from 2 rows to 4, where the first would run from 0
        // to 0. At least one row is taken, which also keeps n below from being zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / out.height));
        std::uint32_t* row = out.Row(y);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * sw / out.width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / out.width));
            // Premultiplied sums, so a transparent pixel's colour does not bleed into its neighbours.
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = src + (static_cast<std::size_t>(sy) * sw + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    r += static_cast<std::uint64_t>(p[0]) * p[3];
                    g += static_cast<std::uint64_t>(p[1]) * p[3];
                    b += static_cast<std::uint64_t>(p[2]) * p[3];
                    a += p[3];
                }
            }
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            // The colour sums carry a factor of 255 from the alpha, so they are divided by n *
            // 255, and half of that is added to round. One opaque red and one transparent pixel
            // give (65025 + 255) / 510 = 128 for red and (255 + 1) / 2 = 128 for alpha:
            // half-covered, still pure red.
            const std::uint64_t round = n * 255 / 2;
            row[x] = PackPixel(static_cast<std::uint32_t>((r + round) / (n * 255)),
                               static_cast<std::uint32_t>((g + round) / (n * 255)),
                               static_cast<std::uint32_t>((b + round) / (n * 255)),
                               static_cast<std::uint32_t>((a + n / 2) / n));
        }
    }
    // Comes after the last pixel is written, as the flag depends on the finished picture.
    out.UpdateOpaque();
    return out;
}

// Call it once per frame, before the frame's first Get. Clearing the request counts at the end
// loses no bitmaps; sizes still being counted merely wait a little longer for their exact version.
void ProceduralArt::NextFrame() {
    ++_frame;
    // The whole cache is searched only on every 64th frame, so entries outlive the limit somewhat:
    // one last used in frame 1 is still there after frame 384 and goes in frame 448.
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

// Uses the same search as Paint, so a name is declared exactly when Paint has a drawing other than
// the placeholder for it.
bool ProceduralArt::Declared(std::string_view sprite) { return static_cast<bool>(Find(sprite)); }

// Paints afresh on each call and knows nothing of the cache; keeping the result is up to Lookup.
// An unknown name still gives a usable bitmap.
Bitmap ProceduralArt::Paint(std::string_view sprite, int w, int h) {
    Bitmap bitmap(std::max(1, w), std::max(1, h));
    Painter p(bitmap);
    if (Drawing draw = Find(sprite))
        draw(p);
    else
        UiArt::Placeholder(p);
    // Has to follow the drawing, which changes the pixels the flag is worked out from.
    bitmap.UpdateOpaque();
    return bitmap;
}

// The numbered families have no table entries, so a few members stand for them here, such as the
// first and last minion; the table's names follow. The list is therefore a sample of the names
// that can be drawn and no test for a valid one, which is what Declared is for.
const std::vector<std::string>& ProceduralArt::KnownSprites() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"minion_0", "minion_" + std::to_string(kLastMinionIndex), "minion_dead_0", "badge_0",
                                     "badge_11"};
        for (const auto& entry : Table()) all.push_back(entry.first);
        return all;
    }();
    return names;
}

}  // namespace render
