/*
 * Exports the stored preferences as a save text, previews such a text and imports it. Export has
 * the running game write its state first, then collects and encodes the entries. Look and Import
 * decode in the same way and remember the last refusal, but Look leaves the preferences alone,
 * while Import hands the replacement to a scene load. Entries that belong to the device are
 * filtered by StaysOnDevice on every path.
 */
#include "persistence/transfer/SaveTransfer.hpp"

#include <cmath>

#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "persistence/Save.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/SecretBox.hpp"
#include "platform/Services.hpp"
#include "platform/StoredDouble.hpp"

namespace {

constexpr int kGameSceneIndex = 1;

}  // namespace

// Either sign is enough: the key's prefix, or a text value that is sealed, whatever its key.
bool SaveTransfer::StaysOnDevice(const platform::PrefEntry& entry) {
    if (entry.key.starts_with("Vantor")) return true;  // the NFT account: id, token, address
    const std::string* text = std::get_if<std::string>(&entry.value);
    return text && platform::SecretBox::IsSealed(*text);
}

transfer::SaveContents SaveTransfer::Collect(const platform::Prefs& prefs, std::int64_t exportedAt) {
    transfer::SaveContents contents;
    contents.exportedAt = exportedAt;
    for (auto& entry : prefs.Entries())
        if (!StaysOnDevice(entry)) contents.entries.push_back(std::move(entry));
    return contents;
}

// The old entries go first, so a key missing from the imported save does not survive from the
// previous game. Entries that stay on the device are neither deleted nor overwritten.
bool SaveTransfer::Replace(platform::Prefs& prefs, const transfer::SaveContents& contents) {
    for (const auto& entry : prefs.Entries())
        if (!StaysOnDevice(entry)) prefs.DeleteKey(entry.key);
    for (const auto& entry : contents.entries) {
        if (StaysOnDevice(entry)) continue;  // a text made by hand cannot plant an account here
        if (const int* i = std::get_if<int>(&entry.value)) prefs.SetInt(entry.key, *i);
        else if (const float* f = std::get_if<float>(&entry.value)) prefs.SetFloat(entry.key, *f);
        else prefs.SetString(entry.key, std::get<std::string>(entry.value));
    }
    // The checkpoint is taken only once the new values have been saved.
    if (!prefs.Save()) return false;
    prefs.Checkpoint();
    return true;
}

SaveTransfer::Preview SaveTransfer::PreviewOf(const transfer::SaveContents& contents) {
    Preview preview;
    preview.exportedAt = contents.exportedAt;
    for (const auto& entry : contents.entries) {
        // The same filter as in Replace, so the count shown matches what an import would write.
        if (StaysOnDevice(entry)) continue;
        ++preview.keys;
        if (entry.key == "TotalCoins") {
            // The coins are expected as text. Another type, an unreadable number or an infinite
            // one leaves the preview's own default.
            if (const auto* text = std::get_if<std::string>(&entry.value)) {
                auto coins = platform::StoredDouble::Parse(*text);
                if (coins && std::isfinite(*coins)) preview.coins = *coins;
            }
        } else if (entry.key == "LastUnlockedMinion") {
            // The stored level counts from 0 and the preview from 1: a stored 4 is shown as 5.
            if (const int* level = std::get_if<int>(&entry.value)) preview.lastLevel = *level + 1;
        }
    }
    return preview;
}

std::string SaveTransfer::Export() {
    engine::Scene& scene = GetScene();
    // Must come before Collect, which sees only what has reached the preferences.
    if (auto* save = scene.Get<Save>()) save->SaveToPreferences();
    platform::Prefs* prefs = scene.Services().prefs;
    if (!prefs) return {};
    const platform::Clock* clock = scene.Services().clock;
    // Without a clock the text carries 0 as its export time.
    const auto now = clock ? static_cast<std::int64_t>(std::floor(clock->UtcNow().ToUnixSeconds())) : 0;
    _lastExport = transfer::EncodeSaveText(Collect(*prefs, now));
    scene.GetLog().Info("Save exported: " + std::to_string(_lastExport.size()) + " characters.");
    return _lastExport;
}

std::variant<SaveTransfer::Preview, transfer::TextError> SaveTransfer::Look(std::string_view text) {
    auto decoded = transfer::DecodeSaveText(text);
    if (auto* error = std::get_if<transfer::TextError>(&decoded)) {
        _lastRefusal = *error;
        return *error;
    }
    _lastRefusal.reset();
    return PreviewOf(std::get<transfer::SaveContents>(decoded));
}

std::optional<transfer::TextError> SaveTransfer::Import(std::string_view text) {
    engine::Scene& scene = GetScene();
    auto decoded = transfer::DecodeSaveText(text);
    if (auto* error = std::get_if<transfer::TextError>(&decoded)) {
        _lastRefusal = *error;
        scene.GetLog().Info(std::string("Save import refused (") + transfer::TextFaultName(error->fault) +
                            "): " + error->message);
        return *error;
    }
    _lastRefusal.reset();
    platform::Prefs* prefs = scene.Services().prefs;
    engine::Game* game = scene.GetGame();
    // The text has been accepted by now, but a second call after an import has begun starts
    // nothing.
    if (!prefs || !game || _importing) return std::nullopt;
    _importing = true;
    scene.GetLog().Info("Save import: the game starts again on the imported save.");
    // The contents are moved into the callback because decoded ends with this function. prefs is
    // held as a plain pointer, so the service must still exist when the callback runs.
    game->LoadScene(kGameSceneIndex, [prefs, contents = std::get<transfer::SaveContents>(std::move(decoded))] {
        Replace(*prefs, contents);
    });
    return std::nullopt;
}
