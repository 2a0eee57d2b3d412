/*
 * Keeps the constant table of configuration keys and the readers that turn a value's text into a
 * boolean, a whole number or a decimal. The table is built on first use and never changes
 * afterwards, so pointers to its rows stay valid; the apply order is a second list of such
 * pointers, sorted by place, and the lookup by name hands them out too. The readers keep no state
 * and answer a text they cannot read with nullopt or false, leaving range checks to the caller.
 */
#include "persistence/ConfigKeys.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

using K = ConfigKind;

// The result is a view into the caller's characters and lives no longer than they do. The casts
// are needed because std::isspace is undefined for a negative char, which a non-ASCII byte can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Equal sizes are what make b[i] valid below, since the loop only checks against a.size().
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// In the record's order (the order documents are read and values listed); `applyAt` is the
// place of the key when a record is applied, from the interstitials to the cohort share.
const std::vector<ConfigKey>& ConfigKeys() {
    // Row position and applyAt are independent: weapons_delivery_weapons_count stands after the
    // three pinata frequencies (9 to 11) but has place 8, so it is applied before them. The places
    // run from 1 to 54 without gaps or repeats; pinata_more_visible_rv_button and
    // simple_version_enabled have 0 and stay out of the pass. Every default here parses as its
    // row's kind, and a new one must too.
    static const std::vector<ConfigKey> keys{
        {"interstitials_level_up", "true", K::Bool, 1, kListed},
        {"interstitials_upgrade", "true", K::Bool, 2, kListed},
        {"interstitials_new_weapon_discovery", "true", K::Bool, 3, kListed},
        {"banner_enabled", "true", K::Bool, 4, kListed},
        {"interstitials_frequency", "300", K::Int, 5, kListed},
        {"interstitials_first_time_delay", "120", K::Int, 6, kListed},
        {"interstitials_first_level_up", "3", K::Int, 7, kListed},
        {"bonus_frequency_pinata_first", "180", K::Int, 9, 0},
        {"bonus_frequency_pinata_second", "240", K::Int, 10, 0},
        {"bonus_frequency_pinata_third", "300", K::Int, 11, 0},
        {"weapons_delivery_weapons_count", "18", K::Int, 8, 0},
        {"instant_bonus_magnet", "true", K::Bool, 16, kListed},
        {"instant_bonus_fast_spawn", "true", K::Bool, 14, kListed},
        {"instant_bonus_coins", "true", K::Bool, 15, kListed},
        {"x2timeboost_bonus", "false", K::Bool, 17, kListed | kBuiltInOnly},
        {"level_up", "true", K::Bool, 18, kListed},
        {"BoosterBoxTimeMin", "100", K::Int, 12, kListed},
        {"BoosterBoxTimeMax", "120", K::Int, 13, kListed},
        {"not_enough_money_upgrade_for_rv", "false", K::Bool, 19, 0},
        {"not_enough_money_upgrade_for_rv_frequency", "60", K::Int, 20, 0},
        {"x2_boost_length", "120", K::Int, 21, 0},
        {"fast_forward_tickets_cost", "5", K::Int, 22, 0},
        {"weapon_box_tickets_cost", "1", K::Int, 23, 0},
        {"magnet_tickets_cost", "1", K::Int, 24, 0},
        {"faster_weapon_drop_tickets_cost", "1", K::Int, 25, 0},
        {"pinata_more_visible_rv_button", "true", K::Bool, 0, 0},
        {"extend_bonus_for_rv", "true", K::Bool, 26, 0},
        {"extend_bonus_frequency", "60", K::Int, 27, 0},
        {"extend_bonus_seconds_left_to_display_offer", "30", K::Int, 28, 0},
        {"instant_bonus_boogiebomb", "true", K::Bool, 29, 0},
        {"boogiebomb_multiplyspeed_factor", "2", K::Float, 30, kPositive},
        {"boogiebomb_multiplyprofit_factor", "2", K::Float, 31, kPositive},
        {"boogiebomb_frequency", "45", K::Float, 32, 0},
        {"boogiebomb_duration", "15", K::Float, 33, 0},
        {"weapons_delivery_first_spawn_time", "30", K::Float, 34, 0},
        {"weapons_delivery_frequency", "60", K::Float, 35, 0},
        {"super_upgrade_frequency", "3", K::Int, 36, 0},
        {"super_upgrade_chance", "50", K::Int, 37, 0},
        {"super_upgrade_power", "10", K::Int, 38, 0},
        {"golden_weapons_box", "true", K::Bool, 39, 0},
        {"golden_weapons_box_frequency", "3", K::Int, 40, 0},
        {"simple_version_enabled", "true", K::Bool, 0, 0},
        {"round_boosters_frequency", "40", K::Int, 41, 0},
        {"round_booster_duration", "45", K::Int, 42, 0},
        {"speed_round_booster_enable", "true", K::Bool, 43, 0},
        {"coins_round_booster_enable", "true", K::Bool, 44, 0},
        {"magnet_round_booster_enable", "true", K::Bool, 45, 0},
        {"speed_upgrade_cost_factor", "2", K::Float, 46, kPositive},
        {"weapons_upgrade_cost_factor", "3.6", K::Float, 47, kPositive},
        {"profit_upgrade_cost_factor", "3", K::Float, 48, kPositive},
        {"flying_item_enabled", "false", K::Bool, 49, 0},
        {"flying_item_frequency", "40", K::Float, 50, 0},
        {"flying_item_speed", "0.5", K::Float, 51, 0},
        {"xp_to_level_up_factor", "4.5", K::Float, 52, kPositive | kBlankIsDefault},
        {"upgrades_prestige_enabled", "false", K::Bool, 53, 0},
        {"ab_test_new_users", "100", K::Int, 54, kNoCohort},
    };
    return keys;
}

const std::vector<const ConfigKey*>& ConfigApplyOrder() {
    // The lambda runs once, on the first call. Its pointers aim into the static table, which never
    // grows after construction, so they do not dangle.
    static const std::vector<const ConfigKey*> order = [] {
        std::vector<const ConfigKey*> keys;
        for (const ConfigKey& key : ConfigKeys())
            if (key.applyAt > 0) keys.push_back(&key);
        // Stable, so rows that shared a place would keep their table order.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const ConfigKey* a, const ConfigKey* b) { return a->applyAt < b->applyAt; });
        return keys;
    }();
    return order;
}

const ConfigKey* FindConfigKey(std::string_view name) {
    // A linear search over exact, case-sensitive names: "Level_Up" does not find "level_up". The
    // comparison is by characters, not by pointer.
    for (const ConfigKey& key : ConfigKeys())
        if (name == key.name) return &key;
    return nullptr;
}

// Spaces are not trimmed here, unlike in the number readers, so " true" is neither true nor false.
bool ConfigTrue(std::string_view text) { return EqualsNoCase(text, "true"); }
// Not the negation of ConfigTrue: "yes" fails both, which lets a caller tell an unknown text from
// a clear "false".
bool ConfigFalse(std::string_view text) { return EqualsNoCase(text, "false"); }

std::optional<int> ConfigInt(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a minus sign but no plus sign, so "+5" has to become "5" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, hence the check of end: "12.5" yields
    // 12 with end at the point and is refused. "3000000000" does not fit an int and sets error
    // instead.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ConfigFloat(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::istringstream in{std::string(text)};
    // Without this the stream takes the program's global locale, where a comma may be the decimal
    // separator.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // Catches a text that does not start with a number as well as one too large for a double, such
    // as "1e999".
    if (in.fail() || !std::isfinite(value)) return std::nullopt;
    in >> std::ws;
    if (!in.eof()) return std::nullopt;  // "3,6" or "12 s": not a number as a whole
    return value;
}
