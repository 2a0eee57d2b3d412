/*
 * Holds the table of configuration keys, each with a text value, a kind and a flag for values that
 * must be above zero, together with the parsers for such texts. The Reader in ConfigHandler.cpp
 * looks a key up with FindConfigKey and uses the flag to refuse zero. ConfigInt and ConfigFloat
 * return a number only when the whole text is one; a sign or a limit of the feature's own is left
 * to the caller.
 */
#include "persistence/ConfigKeys.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

using K = ConfigKind;

// The result is a view into the caller's text and lives no longer than that text; a text of spaces
// alone becomes empty. The casts are needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Ignores case but not spaces: "TRUE" equals "true", while "true " already fails on its length.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const std::vector<ConfigKey>& ConfigKeys() {
    // Built on the first call and not changed afterwards, so the pointers that FindConfigKey
    // returns stay valid. The last field is true for the cost, boost and experience factors, where
    // zero is refused; delays, prices and frequencies may be zero.
    static const std::vector<ConfigKey> keys{
        {"interstitials_level_up", "true", K::Bool, false},
        {"interstitials_upgrade", "true", K::Bool, false},
        {"interstitials_new_weapon_discovery", "true", K::Bool, false},
        {"banner_enabled", "true", K::Bool, false},
        {"interstitials_frequency", "300", K::Int, false},
        {"interstitials_first_time_delay", "120", K::Int, false},
        {"interstitials_first_level_up", "3", K::Int, false},
        {"bonus_frequency_pinata_first", "180", K::Int, false},
        {"bonus_frequency_pinata_second", "240", K::Int, false},
        {"bonus_frequency_pinata_third", "300", K::Int, false},
        {"weapons_delivery_weapons_count", "18", K::Int, false},
        {"instant_bonus_magnet", "true", K::Bool, false},
        {"instant_bonus_fast_spawn", "true", K::Bool, false},
        {"instant_bonus_coins", "true", K::Bool, false},
        {"x2timeboost_bonus", "false", K::Bool, false},
        {"level_up", "true", K::Bool, false},
        {"BoosterBoxTimeMin", "100", K::Int, false},
        {"BoosterBoxTimeMax", "120", K::Int, false},
        {"not_enough_money_upgrade_for_rv", "false", K::Bool, false},
        {"not_enough_money_upgrade_for_rv_frequency", "60", K::Int, false},
        {"x2_boost_length", "120", K::Int, false},
        {"fast_forward_tickets_cost", "5", K::Int, false},
        {"weapon_box_tickets_cost", "1", K::Int, false},
        {"magnet_tickets_cost", "1", K::Int, false},
        {"faster_weapon_drop_tickets_cost", "1", K::Int, false},
        {"pinata_more_visible_rv_button", "true", K::Bool, false},
        {"extend_bonus_for_rv", "true", K::Bool, false},
        {"extend_bonus_frequency", "60", K::Int, false},
        {"extend_bonus_seconds_left_to_display_offer", "30", K::Int, false},
        {"instant_bonus_boogiebomb", "true", K::Bool, false},
        {"boogiebomb_multiplyspeed_factor", "2", K::Float, true},
        {"boogiebomb_multiplyprofit_factor", "2", K::Float, true},
        {"boogiebomb_frequency", "45", K::Float, false},
        {"boogiebomb_duration", "15", K::Float, false},
        {"weapons_delivery_first_spawn_time", "30", K::Float, false},
        {"weapons_delivery_frequency", "60", K::Float, false},
        {"super_upgrade_frequency", "3", K::Int, false},
        {"super_upgrade_chance", "50", K::Int, false},
        {"super_upgrade_power", "10", K::Int, false},
        {"golden_weapons_box", "true", K::Bool, false},
        {"golden_weapons_box_frequency", "3", K::Int, false},
        {"simple_version_enabled", "true", K::Bool, false},
        {"round_boosters_frequency", "40", K::Int, false},
        {"round_booster_duration", "45", K::Int, false},
        {"speed_round_booster_enable", "true", K::Bool, false},
        {"coins_round_booster_enable", "true", K::Bool, false},
        {"magnet_round_booster_enable", "true", K::Bool, false},
        {"speed_upgrade_cost_factor", "2", K::Float, true},
        {"weapons_upgrade_cost_factor", "3.6", K::Float, true},
        {"profit_upgrade_cost_factor", "3", K::Float, true},
        {"flying_item_enabled", "false", K::Bool, false},
        {"flying_item_frequency", "40", K::Float, false},
        {"flying_item_speed", "0.5", K::Float, false},
        {"xp_to_level_up_factor", "4.5", K::Float, true},
        {"upgrades_prestige_enabled", "false", K::Bool, false},
        {"ab_test_new_users", "100", K::Int, false},
    };
    return keys;
}

// Names are compared exactly, case included, and an unknown name gives null, which callers have to
// test.
const ConfigKey* FindConfigKey(std::string_view name) {
    for (const ConfigKey& key : ConfigKeys())
        if (name == key.name) return &key;
    return nullptr;
}

// A text that is neither word, such as "1" or "", is false here and in ConfigFalse too, so callers
// can tell "off" from "not a switch".
bool ConfigTrue(std::string_view text) { return EqualsNoCase(text, "true"); }
bool ConfigFalse(std::string_view text) { return EqualsNoCase(text, "false"); }

std::optional<int> ConfigInt(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is taken off first and "+5" reads as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses an empty text, a number too large for int such as "99999999999", and leftovers:
    // "12.5" stops at the point, before the end of the text.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ConfigFloat(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    std::istringstream in{std::string(text)};
    // The classic locale fixes the point as the decimal sign, so "3.6" reads the same whatever
    // locale the program has set.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // Extraction fails both on a text without a number and on one beyond the range of double, such
    // as "1e999".
    if (in.fail() || !std::isfinite(value)) return std::nullopt;
    in >> std::ws;
    // For "3.6" the extraction itself has already reached the end, and skipping spaces leaves that
    // mark set, so the test passes.
    if (!in.eof()) return std::nullopt;  // "3,6" or "12 s": not a number as a whole
    return value;
}
