#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/SingletonBehaviour.hpp"
#include "persistence/transfer/SaveText.hpp"

namespace platform {
class Prefs;
}

// Save export and import (the settings panel's two buttons): the whole saved game of this
// device as one text, and such a text, once the player has seen what it holds and agreed, as
// the saved game in place of this one. The NFT account stays on its device: its stored keys,
// its sealed secrets and its data files never go into the text, and an import neither carries
// nor removes them (the other device's NFT layer signs in anew).
class SaveTransfer : public engine::SingletonBehaviour<SaveTransfer> {
public:
    // What an import would bring, for the player to confirm.
    struct Preview {
        double coins = 0;
        int lastLevel = 1;            // the highest weapon reached, as players count (from 1)
        std::int64_t exportedAt = 0;  // Unix seconds
        std::size_t keys = 0;
    };

    // Whether a stored value stays on this device: the NFT account's keys and anything sealed.
    static bool StaysOnDevice(const platform::PrefEntry& entry);
    // The stored values a text of this store holds, in key order.
    static transfer::SaveContents Collect(const platform::Prefs& prefs, std::int64_t exportedAt);
    // Replaces every stored value that leaves the device with `contents`' and writes the store;
    // false when the store could not be written (the values stay set for the next save).
    static bool Replace(platform::Prefs& prefs, const transfer::SaveContents& contents);
    static Preview PreviewOf(const transfer::SaveContents& contents);

    // Saves the game first, so the text holds the board as it is now.
    std::string Export();
    // What the text would bring, or why it is refused (kept as the last refusal).
    std::variant<Preview, transfer::TextError> Look(std::string_view text);
    // Checks the text and, when it is a save, leaves the game scene: once the scene has gone
    // (and written its close-out), the store takes the text's values and the game scene starts
    // afresh on them. A refused text changes nothing.
    std::optional<transfer::TextError> Import(std::string_view text);
    bool ImportUnderWay() const { return _importing; }

    // The last export's and the last refusal's texts, for the panels and the dump.
    const std::string& LastExport() const { return _lastExport; }
    const std::optional<transfer::TextError>& LastRefusal() const { return _lastRefusal; }

private:
    std::string _lastExport;
    std::optional<transfer::TextError> _lastRefusal;
    bool _importing = false;
};
