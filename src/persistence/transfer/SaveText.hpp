#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Prefs.hpp"

// The saved game as one text a player copies out of one game and pastes into another:
//
//   MERGEWORKS-SAVE:<format>:<length>:<checksum>:<body>
//
// `body` is the base64 of the zlib-packed stored values, `length` the number of its letters and
// `checksum` the CRC-32 (eight hex digits) of "<format>:<length>:<body>". The envelope is the same
// in every format, so that any version of the game tells a cut-off text (fewer letters than its
// length says), a damaged one (the checksum fails) and one from a newer game (a format above its
// own) apart before it reads the body. White space anywhere (a mail's line breaks) is ignored.
namespace transfer {

inline constexpr std::string_view kSaveTextPrefix = "MERGEWORKS-SAVE:";
// The format this build writes. Every earlier format keeps being read (tests/game/data has a
// sample of each); a new one is a new number, never a change to an old one.
inline constexpr int kSaveTextFormat = 1;

struct SaveContents {
    std::int64_t exportedAt = 0;  // when the text was made, Unix seconds of the wall clock
    std::vector<platform::PrefEntry> entries;
};

enum class TextFault { NotASave, CutOff, Damaged, Newer };

struct TextError {
    TextFault fault;
    std::string message;  // one sentence for the player, saying what to do
};

std::string EncodeSaveText(const SaveContents& contents);
std::variant<SaveContents, TextError> DecodeSaveText(std::string_view text);

const char* TextFaultName(TextFault fault);

}  // namespace transfer
