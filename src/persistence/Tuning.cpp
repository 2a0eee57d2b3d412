/*
 * Reads a JSON document and answers typed lookups by dotted key. Load picks the file and hands its
 * text to FromText, which keeps the parsed document; Number, Int, Text and ListSize then search it
 * through Find. When a lookup fails, Report decides whether to log it and the caller's fallback is
 * returned. A document that could not be used leaves an empty object behind, so lookups need no
 * separate check for a failed load.
 */
#include "persistence/Tuning.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Log.hpp"

namespace {

std::string Shown(double value) {
    std::ostringstream out;
    // The stream's default of six digits would log 1234567 as 1.23457e+06; fifteen show it whole
    // and still print 0.1 as 0.1.
    out.precision(15);
    out << value;
    return out.str();
}

}  // namespace

Tuning Tuning::Load(const std::string& assetsDir, engine::Log& log) {
    if (assetsDir.empty()) {
        log.Warning("tuning: this host has no assets folder; every scene value is built in");
        // The bare file name as source, with nothing loaded, is the mark by which Report stays
        // quiet. The unreadable file below carries its full path instead, so its lookups are
        // logged one by one.
        return Tuning(log, kFileName);
    }
    const std::string path = assetsDir + "/" + kFileName;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log.Error("tuning: cannot read " + path + "; every scene value is built in");
        return Tuning(log, path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromText(text.str(), path, log);
}

Tuning Tuning::FromText(std::string_view json, std::string_view source, engine::Log& log) {
    Tuning tuning(log, std::string(source));
    // With exceptions off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Error("tuning: " + tuning._source +
                  " is not a JSON object; every scene value is built in");
        return tuning;
    }
    tuning._doc = std::move(doc);
    tuning._loaded = true;
    return tuning;
}

// Takes one name off the front of the key per round and steps into it:
// "upgrades.FasterBoxes.MaxLevel" needs three rounds. An empty key gives the whole document. The
// result points into _doc, so it must not outlive this Tuning.
const nlohmann::json* Tuning::Find(std::string_view key) const {
    const nlohmann::json* node = &_doc;
    while (!key.empty()) {
        const std::size_t dot = key.find('.');
        const std::string name(key.substr(0, dot));
        if (node->is_array()) {
            // A list's entries are addressed by their position ("prestige.Tanks.0.Xfactor").
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name.size() > 6)
                return nullptr;
            // Only one to six digits get this far, so stoul can neither throw nor overflow.
            const std::size_t index = std::stoul(name);
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            if (!node->is_object()) return nullptr;
            auto it = node->find(name);
            if (it == node->end()) return nullptr;
            node = &*it;
        }
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    }
    return node;
}

void Tuning::Report(std::string_view key, const std::string& problem,
                    const std::string& used) const {
    // A host without assets was already told once; only a real file's gaps are errors.
    if (!_loaded && _source == kFileName) return;
    _log->Error("tuning: " + std::string(key) + " " + problem + " in " + _source + "; using " +
                used);
}

double Tuning::Number(std::string_view key, double fallback, double min, double max) const {
    const nlohmann::json* value = Find(key);
    if (!value) {
        Report(key, "is missing", Shown(fallback));
        return fallback;
    }
    if (!value->is_number()) {
        Report(key, "is not a number", Shown(fallback));
        return fallback;
    }
    const double number = value->get<double>();
    // Both bounds are themselves allowed. NaN would slip through the two comparisons, hence the
    // separate isfinite test.
    if (!std::isfinite(number) || number < min || number > max) {
        Report(key, "is " + Shown(number) + ", outside " + Shown(min) + " to " + Shown(max),
               Shown(fallback));
        return fallback;
    }
    return number;
}

int Tuning::Int(std::string_view key, int fallback, int min, int max) const {
    const nlohmann::json* value = Find(key);
    // The JSON library stores 3.0 as floating point just like 2.5, so both are refused. A missing
    // or non-numeric value passes on to Number, which reports it; reporting it here too would log
    // it twice.
    if (value && value->is_number() && !value->is_number_integer()) {
        Report(key, "is not a whole number", Shown(fallback));
        return fallback;
    }
    // The bounds are ints and checked before the cast, so 5000000000 yields the fallback instead
    // of overflowing.
    return static_cast<int>(Number(key, fallback, min, max));
}

std::string Tuning::Text(std::string_view key, const std::string& fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) {
        Report(key, "is missing", "\"" + fallback + "\"");
        return fallback;
    }
    if (!value->is_string()) {
        Report(key, "is not a text", "\"" + fallback + "\"");
        return fallback;
    }
    return value->get<std::string>();
}

std::size_t Tuning::ListSize(std::string_view key, std::size_t fallback) const {
    const nlohmann::json* value = Find(key);
    if (!value) {
        Report(key, "is missing", "the built-in list");
        return fallback;
    }
    // An empty list falls back too, so 0 is returned only when it is the caller's own fallback.
    if (!value->is_array() || value->empty()) {
        Report(key, "is not a list of entries", "the built-in list");
        return fallback;
    }
    return value->size();
}
