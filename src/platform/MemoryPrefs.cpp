/*
 * Keeps preferences in one ordered map from key to an int, float or string. The typed getters
 * share Lookup and the setters share Put, while the map's own order gives Entries its key order.
 */
#include "platform/MemoryPrefs.hpp"

namespace platform {
namespace {

// Nothing is converted between types: with int 3 stored, GetFloat answers its default, not 3.0.
template <typename T, typename Table, typename Default>
T Lookup(const Table& values, std::string_view key, Default&& defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) return T(defaultValue);
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return T(defaultValue);
}

}  // namespace

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) const {
    return Lookup<int>(_values, key, defaultValue);
}

float MemoryPrefs::GetFloat(std::string_view key, float defaultValue) const {
    return Lookup<float>(_values, key, defaultValue);
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    return Lookup<std::string>(_values, key, defaultValue);
}

bool MemoryPrefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void MemoryPrefs::DeleteKey(std::string_view key) {
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

std::vector<PrefEntry> MemoryPrefs::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values) out.push_back({key, value});
    return out;
}

void MemoryPrefs::Put(std::string_view key, PrefValue value) {
    // Searching with the view first means a key string is built only for a new key. Assigning the
    // variant replaces the old type together with the value.
    if (const auto it = _values.find(key); it != _values.end())
        it->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

}  // namespace platform
