#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/SingletonBehaviour.hpp"
#include "persistence/parseJSON.hpp"
#include "platform/Http.hpp"

// The configuration pipeline, run once when a game scene starts (`Init`): the document comes
// from the host's file (--config) or is downloaded from the configured address through the
// platform's web client; the last good download is cached in "/save.txt" and used when a later
// download fails for a player who already has a cohort. The record is applied, a cohort that
// left the document is turned off, and the player's cohort is assigned or applied again.
//
// Without an address or a web client (a test scene), nothing is downloaded and the features keep
// their own values; only the sticky simple-version switch is honoured.
class Config : public engine::SingletonBehaviour<Config> {
public:
    static constexpr const char* kCacheFile = "/save.txt";

    parseJSON record;
    bool documentApplied = false;  // a document (downloaded, cached or the host's file) was applied
    // Where the applied values came from: "server", "cache", "file", "built-in" or "" before
    // the pipeline has finished.
    std::string source;
    bool running = false;

    void Start() override;
    void OnDestroy() override;

    engine::Routine Init();
    // Parses a document into the record; false (logged) when it is malformed or of the wrong shape.
    bool Processjson(std::string_view document);
    void SaveConfigToFile(const std::string& document);
    // Processes the cached document when there is one; false when there is none or it is unusable.
    bool LoadConfigFromFile();

    // Reads a document into the record and applies it; false when it is malformed.
    bool ApplyDocument(std::string_view document);

private:
    struct Download {
        bool done = false;
        platform::HttpResponse answer;
    };
    void Debug(const std::string& text);
    void ApplyStickyOnly();
    void ApplyAndAssign();

    std::shared_ptr<Download> _download;
    platform::HttpRequestId _request = 0;
};
