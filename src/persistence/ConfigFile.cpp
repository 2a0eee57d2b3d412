/*
 * Loads a configuration file and returns its text unchanged; the parsed document serves only as a
 * check and is dropped.
 */
#include "persistence/ConfigFile.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "persistence/parseJSON.hpp"

std::string ReadConfigFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ConfigFileError("cannot read the configuration file " + path);
    std::ostringstream text;
    text << file.rdbuf();
    // Checked ahead of the parser so that a NUL byte gets its own message.
    if (auto nul = NulByteProblem(text.str()))
        throw ConfigFileError("the configuration file " + path + " is not valid JSON: " + *nul);
    // The not-an-object error passes through the handler below, which catches only parse errors.
    try {
        nlohmann::json doc = nlohmann::json::parse(text.str());
        if (!doc.is_object())
            throw ConfigFileError("the configuration file " + path +
                                  " is not a JSON object (expected {\"DefaultValues\": {...}})");
    } catch (const nlohmann::json::parse_error& e) {
        throw ConfigFileError("the configuration file " + path + " is not valid JSON: " + e.what());
    }
    return text.str();
}
