#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/SingletonBehaviour.hpp"
#include "platform/nrbf/SaveData.hpp"

namespace engine {
class Log;
}
namespace platform {
class Files;
}

// The central saved game of the classic board: currencies, every minion and box with its cell,
// the highest level reached and the player level, kept in the preference store. Written every
// two minutes of real time, when the app goes to the background, when it quits and when the
// scene is left; read once when the game scene starts, from the preferences or, for players of the older version, from
// the legacy save file (which this version never writes).
class Save : public engine::SingletonBehaviour<Save> {
public:
    static constexpr double kSaveRefusedSeconds = 3.0;  // the board is still being placed then
    static constexpr double kAutosaveSeconds = 120.0;
    static constexpr std::string_view kLegacyFile = "/savedata.dat";
    static constexpr int kDamagedGold = 65000;  // a negative stored gold is an overflow
    // More entries than this cannot come from a board; the rest of such a count is damage.
    static constexpr int kMaxBoardEntries = 256;

    // False stops all saving (the developer reset sets it before it wipes the store).
    bool CanSave = true;
    // Whether a prestige is still emptying the board, or still forcing the coins to zero: a save
    // then writes the run as the prestige leaves it. The scene wires the prestiges' answers (they
    // live above this folder); unset, no prestige is under way.
    std::function<bool()> boardBeingCleared;
    std::function<bool()> coinsBeingZeroed;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // The scene is left (the NFT layer, the simple version): the next scene reads the store.
    void OnDestroy() override;

    // Writes the central record and flushes the store; false when refused (the first 3 s after
    // the scene loaded, or CanSave off) or when the store could not be written.
    bool SaveToPreferences();

    // Deletes the legacy save file if there is one.
    static void RemoveSave(platform::Files& files, engine::Log& log);

    // The legacy record this start loaded, if it did: fields of features that are not in this
    // scene yet stay here for them.
    const std::optional<platform::nrbf::SaveData>& LegacyRecord() const { return _legacy; }
    double AutosaveTimer() const { return _timer; }
    // True while a legacy file waits to be loaded but could not be: saves then leave
    // "PrefsSaveExist" unset, so the file is tried again at the next start instead of the
    // migration counting as done with nothing migrated.
    bool LegacyFilePending() const { return _legacyPending; }

private:
    void CheckIfLoadFromFileAvailable();
    void LoadFromPreferences();
    void LoadFromFile(platform::nrbf::SaveData record);
    void RefreshCoinsDisplay();

    double _timer = 0;  // real seconds since the last periodic save
    std::optional<platform::nrbf::SaveData> _legacy;
    bool _legacyPending = false;
};
