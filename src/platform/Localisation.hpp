#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace platform {

// The texts of the current language: term -> text from "<folder>/<lang>.json", a flat JSON
// object of strings. A term without a text answers the term itself, so a missing table shows
// the game's own wording rather than nothing.
class Localisation {
public:
    // `folder` is the localisation folder, normally assets/localisation.
    Localisation(std::filesystem::path folder, engine::Log& log);

    // Loads the table of a language; a missing or malformed file is logged and leaves every
    // term on its fallback. Answers whether the table loaded.
    bool SetLanguage(std::string_view language);
    // The same from a document in memory (tests, embedded tables); `source` names it in the log.
    bool LoadTable(std::string_view language, std::string_view json, std::string_view source);

    const std::string& CurrentLanguage() const { return _language; }
    std::string Get(std::string_view term) const;
    bool Has(std::string_view term) const { return _texts.find(term) != _texts.end(); }

private:
    std::filesystem::path _folder;
    engine::Log& _log;
    std::string _language;
    std::map<std::string, std::string, std::less<>> _texts;
};

}  // namespace platform
