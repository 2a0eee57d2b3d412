/*
 * Turns a configuration document into value texts for a fixed set of keys. The constructor lays
 * down one entry per known key, and ProcessJson then overwrites those entries and replaces the
 * cohort list, looking up known keys in the document instead of walking the document's own names.
 * ConfigDocumentProblem changes nothing and is stricter, so a document it rejects may still be
 * partly usable to ProcessJson. Both look for a NUL byte before they parse.
 */
#include "persistence/parseJSON.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"
#include "persistence/ConfigKeys.hpp"

namespace {

// A value is kept as its text, whatever JSON type it came as.
std::optional<std::string> ValueText(const nlohmann::json& value) {
    // Taken through get, because dump would keep the JSON quotes around the text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return std::string(value.get<bool>() ? "true" : "false");
    if (value.is_number()) return value.dump();
    // Null, arrays and objects have no value text; the callers decide what that means.
    return std::nullopt;
}

// A weight is a number or a text in percent. A text with one comma and no point was written with
// a decimal comma ("33,3" is 33.3); other commas separate digit groups ("1,000").
float Weight(const nlohmann::json& value) {
    if (value.is_number()) return value.get<float>();
    if (!value.is_string()) return 0;
    const std::string written = value.get<std::string>();
    const auto commas = std::count(written.begin(), written.end(), ',');
    const bool decimalComma = commas == 1 && written.find('.') == std::string::npos;
    std::string text;
    for (char c : written) {
        if (c != ',')
            text += c;
        else if (decimalComma)
            text += '.';
    }
    // A text that ConfigFloat finds no number in weighs 0, the same as a missing weight.
    return static_cast<float>(ConfigFloat(text).value_or(0));
}

}  // namespace

// Entries are added only here, which fixes their order and lets SetParamether do no more than
// overwrite.
parseJSON::parseJSON() {
    for (const ConfigKey& key : ConfigKeys()) Paramethers.emplace_back(key.name, key.defaultValue);
}

std::string parseJSON::GetValue(std::string_view key) const {
    for (const auto& [name, value] : Paramethers)
        if (name == key) return value;
    return {};
}

// Tells a key whose value is an empty text from an unknown key; GetValue answers "" for both.
bool parseJSON::HasValue(std::string_view key) const {
    for (const auto& entry : Paramethers)
        if (entry.first == key) return true;
    return false;
}

void parseJSON::SetParamether(std::string_view key, std::string value) {
    for (auto& entry : Paramethers)
        if (entry.first == key) entry.second = std::move(value);
}

// The position counts from 0, so a NUL right after "{}" is reported at byte 2.
std::optional<std::string> NulByteProblem(std::string_view document) {
    const std::size_t at = document.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    return "a NUL byte at byte " + std::to_string(at);
}

bool ProcessJson(parseJSON& record, std::string_view document, engine::Log& log, std::string* debug) {
    if (auto nul = NulByteProblem(document)) {
        log.Error("config: the document is not JSON (" + *nul + "); the configuration keeps its values");
        return false;
    }
    // With exceptions off, a syntax error comes back as a discarded value instead of being thrown,
    // so it has to be tested before doc is used.
    nlohmann::json doc = nlohmann::json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Error("config: the document is not a JSON object; the configuration keeps its values");
        return false;
    }
    // A key is taken from "DefaultValues" when the document names it there; a key that occurs
    // only inside a longer one ("level_up" in "interstitials_level_up") keeps its value.
    if (auto defaults = doc.find("DefaultValues"); defaults != doc.end() && defaults->is_object()) {
        for (const ConfigKey& key : ConfigKeys()) {
            // A key with this flag keeps its built-in default even when the document names it, and
            // nothing is logged.
            if (key.Has(kBuiltInOnly)) continue;
            auto value = defaults->find(key.name);
            // A key the document leaves out keeps what the record holds now, which may come from
            // an earlier document and not from the defaults.
            if (value == defaults->end()) continue;
            if (auto text = ValueText(*value))
                record.SetParamether(key.name, *text);
            else
                log.Warning(std::string("config: DefaultValues.") + key.name +
                            " is neither a text, a number nor a boolean; it keeps " +
                            record.GetValue(key.name));
        }
    } else if (doc.contains("DefaultValues")) {
        // Only the defaults are skipped here: the cohorts below are still read and the function
        // still answers true.
        log.Error("config: DefaultValues is not an object; the configuration keeps its values");
    }
    // A missing or empty ABTests leaves the cohorts of an earlier document in place.
    if (auto tests = doc.find("ABTests"); tests != doc.end() && tests->is_array() && !tests->empty()) {
        std::vector<ABTest> list;
        for (const nlohmann::json& element : *tests) {
            if (!element.is_object()) {
                log.Warning("config: an entry of ABTests is not an object; it is left out");
                continue;
            }
            // A missing id stays "" and a missing weight stays 0; the cohort is kept either way.
            ABTest test;
            if (auto id = element.find("id"); id != element.end())
                test.id = ValueText(*id).value_or("");
            if (auto weight = element.find("CohortWeight"); weight != element.end())
                test.CohortWeight = Weight(*weight);
            if (auto values = element.find("values"); values != element.end() && values->is_object()) {
                for (const ConfigKey& key : ConfigKeys()) {
                    // Cohorts are barred from more keys than DefaultValues is: those flagged
                    // kNoCohort as well as the built-in ones.
                    if (key.Has(kBuiltInOnly) || key.Has(kNoCohort)) continue;
                    auto value = values->find(key.name);
                    if (value == values->end()) continue;
                    // A null, array or object value is dropped without a warning, so the cohort
                    // simply does not set that key.
                    if (auto text = ValueText(*value)) test.Paramethers.emplace_back(key.name, *text);
                }
            }
            list.push_back(std::move(test));
        }
        // The list is built aside and put in whole, so cohorts of two documents never mix. If
        // every entry was left out, the record now holds an empty list.
        record.aBTests = std::move(list);
    }
    // Reached only after a usable document; on the early returns debug keeps its old text. Each
    // value starts with a line break, the first one too.
    if (debug) {
        debug->clear();
        for (const auto& [name, value] : record.Paramethers) *debug += "\n" + name + ": " + value;
    }
    return true;
}

// Answers with the first problem found, so later ones show only once that one is gone.
std::optional<std::string> ConfigDocumentProblem(std::string_view document) {
    if (auto nul = NulByteProblem(document)) return "the document is not valid JSON: " + *nul;
    nlohmann::json doc = nlohmann::json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "the document is not valid JSON";
    if (!doc.is_object()) return "the document is not a JSON object";
    auto defaults = doc.find("DefaultValues");
    if (defaults == doc.end()) return "the document has no \"DefaultValues\"";
    if (!defaults->is_object()) return "\"DefaultValues\" is not an object";
    // ABTests may be absent or empty, but DefaultValues above is required.
    if (auto tests = doc.find("ABTests"); tests != doc.end()) {
        if (!tests->is_array()) return "\"ABTests\" is not a list";
        for (const nlohmann::json& test : *tests) {
            if (!test.is_object()) return "an entry of \"ABTests\" is not an object";
            auto id = test.find("id");
            if (id == test.end() || !(id->is_string() || id->is_number())) return "a cohort of \"ABTests\" has no \"id\"";
            // The id is written by dump, so a text id appears in quotes and a number without them.
            if (auto values = test.find("values"); values != test.end() && !values->is_object())
                return "the \"values\" of cohort " + id->dump() + " are not an object";
        }
    }
    return std::nullopt;
}
