/*
 * Loads a language's term-to-text table and answers lookups from it. SetLanguage checks the name,
 * reads the whole file and hands its text to LoadTable, which parses it and fills the map that Get
 * searches. Both loaders empty that map before anything can fail, so after a failed switch terms
 * answer themselves instead of showing texts of the previous language.
 */
#include "platform/Localisation.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.hpp"

namespace platform {
namespace {

// Language names become file names: letters, digits, '-' and '_' only.
bool IsLanguageName(std::string_view language) {
    if (language.empty() || language.size() > 32) return false;
    for (char c : language) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

Localisation::Localisation(std::filesystem::path folder, engine::Log& log)
    : _folder(std::move(folder)), _log(log) {}

bool Localisation::SetLanguage(std::string_view language) {
    _texts.clear();
    _language = std::string(language);
    // Checked before the path is built: with no dot or slash allowed, a name such as "../x" cannot
    // lead out of the folder.
    if (!IsLanguageName(language)) {
        _log.Error("Localisation: \"" + _language + "\" is not a language name; showing the terms");
        return false;
    }
    const std::filesystem::path path = _folder / (_language + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _log.Error("Localisation: cannot read " + path.string() + "; showing the terms");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadTable(language, text, path.string());
}

bool Localisation::LoadTable(std::string_view language, std::string_view json, std::string_view source) {
    _texts.clear();
    _language = std::string(language);
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        _log.Error("Localisation: " + std::string(source) +
                   " is not a JSON object of texts; showing the terms");
        return false;
    }
    for (const auto& [term, text] : document.items()) {
        if (!text.is_string()) {
            _log.Warning("Localisation: the text of \"" + term + "\" in " + std::string(source) +
                         " is not a string; showing the term");
            // One bad entry costs only its own text: the rest still loads and the answer stays
            // true.
            continue;
        }
        _texts.emplace(term, text.get<std::string>());
    }
    return true;
}

std::string Localisation::Get(std::string_view term) const {
    const auto it = _texts.find(term);
    return it != _texts.end() ? it->second : std::string(term);
}

}  // namespace platform
