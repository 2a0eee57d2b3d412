/*
 * Turns a JSON text into checked download settings. Load reads the whole file from the assets
 * folder and hands it to Parse, which tests one key after another and stops at the first bad one.
 * Only the address is required; the other two keep the struct's defaults when absent. Failure is
 * an empty result plus a reason, which Load prefixes with the file path.
 */
#include "persistence/ConfigSettings.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

std::optional<ConfigSettings> ConfigSettings::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ConfigSettings> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // With exceptions off, malformed JSON comes back as a discarded value, which the next line has
    // to test for.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    ConfigSettings settings;
    auto url = doc.find("url");
    if (url == doc.end() || !url->is_string() || url->get<std::string>().empty())
        return fail("\"url\" must be a non-empty text");
    settings.url = url->get<std::string>();
    if (settings.url.rfind("https://", 0) != 0 && settings.url.rfind("http://", 0) != 0)
        return fail("\"url\" must start with https:// or http://");
    if (auto t = doc.find("timeoutSeconds"); t != doc.end()) {
        // The type test comes first because get<double>() throws on a text.
        if (!t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() <= 0 || t->get<double>() > 300)
            return fail("\"timeoutSeconds\" must be a number above 0 and at most 300");
        settings.timeoutSeconds = t->get<double>();
    }
    if (auto m = doc.find("maxBytes"); m != doc.end()) {
        // Negative numbers and fractions are not unsigned, so -1 and 1.5 are both refused here;
        // 64u << 20 is 67108864.
        if (!m->is_number_unsigned() || m->get<std::uint64_t>() == 0 || m->get<std::uint64_t>() > (64u << 20))
            return fail("\"maxBytes\" must be a whole number from 1 to 67108864");
        settings.maxBytes = static_cast<std::size_t>(m->get<std::uint64_t>());
    }
    return settings;
}

std::optional<ConfigSettings> ConfigSettings::Load(const std::string& assetsDir, std::string* error) {
    const std::string path = assetsDir + "/" + kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    auto settings = Parse(text.str(), &why);
    if (!settings && error) *error = path + ": " + why;
    return settings;
}
