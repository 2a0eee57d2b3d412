#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.hpp"
#include "platform/MemoryPrefs.hpp"

namespace engine {
class Log;
}

namespace web {

// The browser's storage for one origin (localStorage): each entry is replaced whole by one
// setItem, which the browser commits as one write, so a tab closed during a save leaves
// either the previous entry or the new one. Values are byte strings.
namespace storage {
std::optional<std::string> Get(std::string_view key);
bool Put(std::string_view key, std::string_view bytes, std::string* error);
void Remove(std::string_view key);
}  // namespace storage

// The preferences as one stored entry: a save writes every key in one piece, a load reads the
// last whole save. An entry that cannot be read is reported and set aside under another key
// (never overwritten unseen), and the game starts from no preferences.
class WebPrefs final : public platform::MemoryPrefs {
public:
    explicit WebPrefs(engine::Log& log, std::string key = "mergeworks/prefs");
    bool Save() override;
    // A save the browser refused (its storage is full) holds until a save succeeds again.
    bool SavingFailed() const override { return _saveFailed; }
    std::vector<std::string> LostSaveNotice() const override { return _lostSave; }

private:
    void Load();

    engine::Log& _log;
    std::string _key;
    bool _saveFailed = false;
    std::vector<std::string> _lostSave;
};

// The data folder as entries named "<prefix><name>", each file written whole.
class WebFiles final : public platform::Files {
public:
    explicit WebFiles(engine::Log& log, std::string prefix = "mergeworks/files");

    std::string DataPath() const override { return "/" + _prefix; }
    std::optional<std::string> Read(std::string_view name) const override;
    bool WriteAtomic(std::string_view name, std::string_view bytes) override;
    bool Delete(std::string_view name) override;
    bool Exists(std::string_view name) const override;

private:
    std::optional<std::string> Key(std::string_view name) const;  // nullopt (logged) when refused

    engine::Log& _log;
    std::string _prefix;
};

}  // namespace web
