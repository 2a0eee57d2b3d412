#pragma once

#include <map>

#include "platform/Prefs.hpp"

namespace platform {

// Preferences held in memory: the test backend, and the working copy of SqlitePrefs.
class MemoryPrefs : public Prefs {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetInt(std::string_view key, int value) override { Put(key, value); }
    void SetFloat(std::string_view key, float value) override { Put(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        Put(key, std::string(value));
    }
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { _values.clear(); }
    // Nothing to write; counts the calls so tests can see when the game saves.
    bool Save() override {
        ++_saveCount;
        return true;
    }
    std::vector<PrefEntry> Entries() const override;

    int SaveCount() const { return _saveCount; }

protected:
    using Table = std::map<std::string, PrefValue, std::less<>>;
    const Table& Values() const { return _values; }
    Table& Values() { return _values; }

private:
    void Put(std::string_view key, PrefValue value);

    Table _values;
    int _saveCount = 0;
};

}  // namespace platform
