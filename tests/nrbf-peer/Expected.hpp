/*
 * Builds fixed sample records that the peer driver compares with what it reads and writes out for
 * the other side. Each function returns a new record by value, so a caller can change its copy
 * freely. A value changed here has to be changed in Peer.cs too.
 */
#pragma once

#include <climits>
#include <string>

#include "platform/nrbf/Project.hpp"
#include "platform/nrbf/SaveData.hpp"
#include "platform/nrbf/UserData.hpp"

// The records Peer.cs writes and expects; both sides must agree value for value.
namespace expected {

using platform::nrbf::Project;
using platform::nrbf::SaveData;
using platform::nrbf::UserData;

inline SaveData FullSave() {
    SaveData s;
    // The literal has more digits than a double can keep, so it stands for the nearest double. The
    // comparison is exact all the same.
    s.TotalCoins = 1.234567890123456789e20;
    s.CPS = 12345.678;
    s.AllMinionsIndexes = {0, 3, 3, 7, 12, 504};
    s.AllMinionsCellsIndexes = {0, 1, 2, 5, 9, 15};
    s.CurrentLevel = 4;
    s.CurrentLevelProgress = 17;
    s.LastUnlockedMinionIndex = 12;
    // The lists contain repeated, negative and extreme values, so a reader may neither sort, merge
    // nor clamp entries.
    s.HowManyWasBoughtLst = {1, 0, 2, INT_MAX, -1};
    s.MysteryBoxesCount = 1;
    s.AchievementsCurrLevelLst = {0, 1, 2};
    s.AchievementsCurrPointsLst = {10, 20, INT_MIN};
    s.AchievementsRewardAvailableLst = {true, false, true, true, false};
    return s;
}

inline SaveData EmptySave() { return SaveData{}; }

// Null lists come back empty.
inline SaveData NullListsSave() {
    // Starts from the full record, so only the three cleared lists differ from it.
    SaveData s = FullSave();
    s.AllMinionsIndexes.clear();
    s.HowManyWasBoughtLst.clear();
    s.AchievementsRewardAvailableLst.clear();
    return s;
}

// About 380 bytes in UTF-8, which is too long for a one-byte length prefix in the stream: seven
// bits per byte reach only 127.
inline std::string LongText() {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "Zeile " + std::to_string(i) + " \u2013 ";
    return s;
}

inline UserData User() {
    UserData u;
    u.username = "";
    u.user_id = "user-42";
    u.user_token = "t\u00f6k\u20acn-\u2713 \u6f22\u5b57";
    u.address = "0xAbC123";
    // The last character lies above U+FFFF: four bytes in UTF-8, but a surrogate pair in .NET's
    // strings.
    u.private_key = "\u043a\u043b\u044e\u0447-\U0001F511";
    u.notification_on = false;
    u.last_minted_level = 7;
    u.highest_minted_level = 9;
    u.total_airdrop_count = 123;
    return u;
}

inline Project Proj() {
    Project p;
    p.project_id = "proj-\u00e4\u00f6\u00fc";
    p.project_no = 3;
    p.project_name = "\u00dcn\u00efcode Coll \u2728";
    p.project_description = LongText();
    p.project_icon_url = "https://example.invalid/icon.png";
    p.collection_address = "0xdeadbeef";
    p.total_supply = 10000;
    p.minted_count = 1234;
    p.is_live = true;
    // Agrees with the supply less the minted count: 10000 - 1234 = 8766.
    p.remaining_count = 8766;
    p.burned_count = 55;
    return p;
}

}  // namespace expected
