#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class PrefType { Int = 0, Float = 1, String = 2 };

// A stored value: exactly one of int, float or string.
using PrefValue = std::variant<int, float, std::string>;

PrefType TypeOf(const PrefValue& value);
const char* PrefTypeName(PrefType type);

struct PrefEntry {
    std::string key;
    PrefValue value;
};

// The preference store: int, float and string values by key. A key holds one type at a time:
// setting another type replaces the value, and reading with the wrong type answers the default.
// Changes live in memory until Save().
class Prefs {
public:
    virtual ~Prefs() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes the changes since the last save; false (with a logged error) when that failed, in
    // which case the changes stay pending for the next save.
    virtual bool Save() = 0;

    // False when Save() cannot write anything (a data folder the game may not write, a store
    // that could not be opened): the game runs on what was read and tells the player that
    // saving is off.
    virtual bool IsPersistent() const { return true; }

    // True after a save failed (a full disk, a folder gone read-only), until one succeeds: the
    // game tells the player that saving has stopped.
    virtual bool SavingFailed() const { return false; }

    // What the player must be told about a saved game lost when the store opened (a damaged
    // store put aside, a damaged journal), in short lines for the screen; empty when nothing was.
    virtual std::vector<std::string> LostSaveNotice() const { return {}; }

    // Folds the journal into the store's own file, so that the file alone holds the game (a
    // copy of it is a backup). Hosts call it after the save on pause and on quit.
    virtual void Checkpoint() {}

    // Every key with its value, in key order (the headless dump prints them).
    virtual std::vector<PrefEntry> Entries() const = 0;
};

}  // namespace platform
