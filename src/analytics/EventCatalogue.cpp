/*
 * Holds the table of known analytics events and looks names up in it. Build makes the list,
 * Catalogue keeps it for the rest of the run, and FindInCatalogue scans it on each lookup.
 * TrackEvent takes the wire shape from the entry it finds, so changing a row's Shape changes how
 * that event goes out; it does not check the keys.
 */
#include "analytics/EventCatalogue.hpp"

namespace GameAnalytics {

namespace {

// These match the parameters TrackAdEvent sends, so a change there has to be made here too.
constexpr std::string_view kAdKeys[] = {"ad_type", "placement", "result", "connection"};

std::vector<CatalogueEntry> Build() {
    using S = Shape;
    const std::vector<std::string_view> ad(std::begin(kAdKeys), std::end(kAdKeys));
    // Rows ending in true are prefixes; the others match a whole name. The names are views of
    // string literals, which live as long as the program; a view of a temporary string would
    // dangle here.
    std::vector<CatalogueEntry> list = {
        // minions
        {"skin_unlock", S::Dictionary, {"skin_type", "skin_name", "skin_rarity", "unlock_type"}},
        {"last_unlocked_minion", S::StringParam, {"index"}},
        {"level_achieved", S::Plain, {}},
        // player level
        {"level_up", S::Dictionary, {"level"}},
        {"player_level_up", S::Value, {}},
        {"rewardedVideo_shown_player_level_up", S::Value, {}},
        // upgrades, prestige
        {"super_upgrade_shown", S::Plain, {}},
        {"not_enough_coins_upgrade_for_rv", S::Plain, {}},
        {"rewarded_shown_prestige", S::Plain, {}},
        // bonus and special boxes
        {"coinsbox_shown", S::Plain, {}},
        {"magnetbox_shown", S::Plain, {}},
        {"speedboostbox_shown", S::Plain, {}},
        {"weaponbox_shown", S::Plain, {}},
        {"boogiebomb_shown", S::Plain, {}},
        {"rewarded_shown_golden_weapon_box", S::Plain, {}},
        // tickets, timed rewards, welcome back
        {"rewarded_shown_1_ticket", S::Plain, {}},
        {"video_extend_faster_boxes_bonus", S::Plain, {}},
        {"video_extend_magnet_bonus", S::Plain, {}},
        {"video_extend_x2_boost_bonus", S::Plain, {}},
        {"rewarded_shown_boost", S::Plain, {}},
        {"rewarded_shown_flying_item", S::Plain, {}},
        {"rewarded_shown_offline", S::Plain, {}},
        // round boosters and locked cells
        {"show_round_booster_", S::Plain, {}, true},
        {"round_booster_video_watched_", S::Plain, {}, true},
        {"rewarded_shown_cell", S::Plain, {}},
        // minigames
        {"rewarded_shown_pinata", S::Plain, {}},
        {"Fightround_icon_drop", S::Plain, {}},
        {"Fightround_played", S::Plain, {}},
        {"Fightround_won", S::Plain, {}},
        {"Fightround_loose", S::Plain, {}},
        {"cardEvents_drop_box", S::Plain, {}},
        {"card_event", S::Dictionary, {"count"}},
        {"cardEvents_open_panel", S::StringParam, {"count"}},
        {"cardEvents_tap_on_card_", S::Plain, {}, true},
        {"cardEvents_auto_merge", S::Plain, {}},
        {"cardEvents_card_x2", S::Plain, {}},
        {"cardEvents_card_x10", S::Plain, {}},
        {"cardEvents_double_drop_chance", S::Plain, {}},
        {"cardEvents_power_up", S::Plain, {}},
        {"cardEvents_free_prestige", S::Plain, {}},
        // videos and interstitials
        {"rewarded_shown", S::Plain, {}},
        {"video_ads_available", S::Dictionary, ad},
        {"video_ads_started", S::Dictionary, ad},
        {"video_ads_watch", S::Dictionary, ad},
        {"ad_shown_interstitial", S::Plain, {}},
        {"ab_video_counter_popup", S::Plain, {}},
        {"ab_video_counter_reached_limit", S::Plain, {}},
        // tutorial
        {"tutorial", S::Dictionary, {"step_name"}},
        // the NFT layer: one of "wallet", "settings_action", "market_action", "game_action", "order"
        {"wallet", S::Dictionary, {}},
    };
    return list;
}

}  // namespace

const std::vector<CatalogueEntry>& Catalogue() {
    // Built on the first call, and the language guarantees a single initialisation even with
    // several threads. The list is const afterwards, so the pointers FindInCatalogue returns stay
    // valid.
    static const std::vector<CatalogueEntry> catalogue = Build();
    return catalogue;
}

// An exact match returns at once, while a prefix match is only remembered, since an exact row may
// still follow. That makes the result independent of row order as long as names are unique.
const CatalogueEntry* FindInCatalogue(std::string_view name) {
    const CatalogueEntry* best = nullptr;
    for (const CatalogueEntry& entry : Catalogue()) {
        if (!entry.prefix) {
            if (entry.name == name) return &entry;
        } else if (name.size() > entry.name.size() && name.substr(0, entry.name.size()) == entry.name &&
                   (!best || entry.name.size() > best->name.size())) {
            // The name must be longer than the prefix: "show_round_booster_2" finds the
            // "show_round_booster_" row, but the bare prefix finds nothing.
            best = &entry;
        }
    }
    return best;
}

}  // namespace GameAnalytics
