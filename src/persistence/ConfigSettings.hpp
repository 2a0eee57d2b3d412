#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the configuration document is downloaded from, read from assets/remote-config-settings.json:
// {"url": "https://...", "timeoutSeconds": 10, "maxBytes": 262144}. An answer that takes longer
// than the time-out or is larger than maxBytes counts as a failed download.
struct ConfigSettings {
    static constexpr const char* kFileName = "remote-config-settings.json";
    std::string url;
    double timeoutSeconds = 10;
    std::size_t maxBytes = 256 * 1024;

    // Errors name the key and what is wrong with it.
    static std::optional<ConfigSettings> Parse(std::string_view text, std::string* error);
    // The file in an assets folder; nullopt (with the reason) when it is missing or damaged.
    static std::optional<ConfigSettings> Load(const std::string& assetsDir, std::string* error);
};
