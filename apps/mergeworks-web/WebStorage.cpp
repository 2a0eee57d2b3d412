/*
 * Stores byte strings in the browser's localStorage and builds the game's preferences and files on
 * top. The script functions convert between bytes and strings of char codes, and the storage
 * functions wrap them and free the buffers they return. WebPrefs keeps its whole table as one JSON
 * entry, read at construction and rewritten by Save, while WebFiles gives each file its own entry
 * and passes every name through Key first.
 */
#include "WebStorage.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Log.hpp"

namespace web {

// clang-format off
EM_JS(char*, mw_js_storage_get, (const char* key, int* length), {
    let text = null;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { text = null; }
    if (text === null) return 0;
    const bytes = _malloc(text.length + 1);
    for (let i = 0; i < text.length; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
    HEAP32[length >> 2] = text.length;
    return bytes;
});

// Bytes are kept as a string of char codes 0..255, one per byte.
EM_JS(char*, mw_js_storage_put, (const char* key, const char* bytes, int length), {
    let text = "";
    for (let at = 0; at < length; at += 8192)
        text += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + Math.min(length, at + 8192)));
    try {
        // setItem throws when the storage is full or blocked; the error's text then goes back as a
        // buffer the caller frees, and 0 means success.
        window.localStorage.setItem(UTF8ToString(key), text);
        return 0;
    } catch (e) {
        const message = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(message) + 1;
        const out = _malloc(size);
        stringToUTF8(message, out, size);
        return out;
    }
});

EM_JS(void, mw_js_storage_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});
// clang-format on

namespace storage {

// Nullopt covers both an absent entry and a storage that cannot be read. A stored empty string is
// different: it comes back as a buffer of length 0 and gives an empty value.
std::optional<std::string> Get(std::string_view key) {
    std::string k(key);
    int length = 0;
    char* bytes = mw_js_storage_get(k.c_str(), &length);
    if (!bytes) return std::nullopt;
    // Built from the explicit length, because the bytes may contain zeros.
    std::string out(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    return out;
}

bool Put(std::string_view key, std::string_view bytes, std::string* error) {
    std::string k(key);
    char* failure = mw_js_storage_put(k.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    if (!failure) return true;
    if (error) *error = failure;
    std::free(failure);
    return false;
}

void Remove(std::string_view key) {
    std::string k(key);
    mw_js_storage_remove(k.c_str());
}

}  // namespace storage

namespace {

// Stored form of one preference: {"i": 3}, {"f": 0.5} or {"s": "text"}.
nlohmann::json ToJson(const platform::PrefValue& value) {
    // The tag keeps the type across a reload: the int 3 is stored under "i" and the float 3 under
    // "f", so each returns as the alternative it was.
    if (const int* i = std::get_if<int>(&value)) return {{"i", *i}};
    if (const float* f = std::get_if<float>(&value)) return {{"f", *f}};
    return {{"s", std::get<std::string>(value)}};
}

}  // namespace

WebPrefs::WebPrefs(engine::Log& log, std::string key) : _log(log), _key(std::move(key)) { Load(); }

void WebPrefs::Load() {
    auto stored = storage::Get(_key);
    if (!stored) return;
    auto document = nlohmann::json::parse(*stored, nullptr, false);
    bool ok = document.is_object();
    // Filled aside and moved into Values() only after every entry has passed, so a damaged
    // document leaves no half-loaded preferences.
    Table table;
    if (ok) {
        for (const auto& [key, value] : document.items()) {
            // Each preference must be an object with exactly one member; one bad entry rejects the
            // whole document.
            if (!value.is_object() || value.size() != 1) {
                ok = false;
                break;
            }
            if (value.contains("i") && value["i"].is_number_integer())
                table[key] = value["i"].get<int>();
            else if (value.contains("f") && value["f"].is_number())
                table[key] = value["f"].get<float>();
            else if (value.contains("s") && value["s"].is_string())
                table[key] = value["s"].get<std::string>();
            else {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        // Kept for a person to look at; the next save writes a fresh entry.
        storage::Put(_key + ".damaged", *stored, nullptr);
        _log.Error("Preferences: the stored preferences cannot be read; starting from none (kept as " + _key +
                   ".damaged)");
        // LostSaveNotice hands these lines on. They stay empty when nothing was stored, so a first
        // visit gives no notice.
        _lostSave = {"Your saved game was damaged and could not be loaded.",
                     "It is kept in the browser's storage; a new game starts."};
        return;
    }
    Values() = std::move(table);
}

bool WebPrefs::Save() {
    MemoryPrefs::Save();
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : Values()) document[key] = ToJson(value);
    std::string error;
    // Invalid UTF-8 in a text is replaced in the stored form; with the default handler dump would
    // throw and nothing would be saved.
    if (!storage::Put(_key, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error)) {
        _log.Error("Preferences: cannot save (" + error + ")");
        _saveFailed = true;
        return false;
    }
    _saveFailed = false;
    return true;
}

WebFiles::WebFiles(engine::Log& log, std::string prefix) : _log(log), _prefix(std::move(prefix)) {}

// Turns a file name into its storage key: with the default prefix, "/saves/a" and "saves/a" both
// become "mergeworks/files/saves/a". An empty name, or one with a "." or ".." part, is refused.
std::optional<std::string> WebFiles::Key(std::string_view name) const {
    std::string path(name);
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    bool climbs = path.empty();
    // Walks the parts between slashes. For "a/../b" the parts are "a" at 0 and ".." at 2, which
    // stops the loop; "a..b" is one ordinary part and passes.
    for (std::size_t start = 0; start <= path.size() && !climbs;) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part == ".." || part == ".") climbs = true;
        start = end + 1;
    }
    if (climbs) {
        _log.Error("Files: refused the name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    return _prefix + "/" + path;
}

std::optional<std::string> WebFiles::Read(std::string_view name) const {
    auto key = Key(name);
    return key ? storage::Get(*key) : std::nullopt;
}

bool WebFiles::WriteAtomic(std::string_view name, std::string_view bytes) {
    auto key = Key(name);
    if (!key) return false;
    std::string error;
    if (!storage::Put(*key, bytes, &error)) {
        _log.Error("Files: cannot write " + std::string(name) + " (" + error + ")");
        return false;
    }
    return true;
}

// True means the name was accepted, whether or not an entry existed under it.
bool WebFiles::Delete(std::string_view name) {
    auto key = Key(name);
    if (!key) return false;
    storage::Remove(*key);
    return true;
}

// Fetches the whole entry just to test for it, so on a large file this costs as much as Read.
bool WebFiles::Exists(std::string_view name) const {
    auto key = Key(name);
    return key && storage::Get(*key).has_value();
}

}  // namespace web
