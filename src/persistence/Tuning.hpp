#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Log;
}

// The scene values of assets/tuning.json (prices, maximum levels, texts), read once when a scene
// is built. Keys are paths of object names joined by dots ("upgrades.FasterBoxes.MaxLevel").
// A missing, mistyped or out-of-range value is logged as an error naming its key, and the
// caller's safe value is used instead: a bad file never stops the game.
class Tuning {
public:
    static constexpr const char* kFileName = "tuning.json";

    // <assetsDir>/tuning.json; a folder of "" means the host has no assets (built-in values).
    static Tuning Load(const std::string& assetsDir, engine::Log& log);
    // A document in memory; `source` names it in the log.
    static Tuning FromText(std::string_view json, std::string_view source, engine::Log& log);

    double Number(std::string_view key, double fallback, double min, double max) const;
    int Int(std::string_view key, int fallback, int min, int max) const;
    std::string Text(std::string_view key, const std::string& fallback) const;
    // The number of entries of a non-empty list (entries are addressed as "key.0", "key.1", ...),
    // or `fallback` when there is none.
    std::size_t ListSize(std::string_view key, std::size_t fallback) const;

    bool Loaded() const { return _loaded; }
    const std::string& Source() const { return _source; }

private:
    Tuning(engine::Log& log, std::string source) : _log(&log), _source(std::move(source)) {}
    const nlohmann::json* Find(std::string_view key) const;
    void Report(std::string_view key, const std::string& problem, const std::string& used) const;

    engine::Log* _log;
    std::string _source;
    nlohmann::json _doc = nlohmann::json::object();
    bool _loaded = false;
};
