#pragma once

// The size of the minion level table, named once: level indices 0 to kLastMinionIndex can be
// on the board. The last one shows as "max" and merges no further.
inline constexpr int kMinionLevels = 505;
inline constexpr int kLastMinionIndex = kMinionLevels - 1;
