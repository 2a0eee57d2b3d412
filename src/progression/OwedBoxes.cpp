#include "progression/OwedBoxes.hpp"

#include <charconv>

#include "core/CratesManager.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "engine/Time.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

void OwedBoxes::Start() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    _loaded = true;
    if (!prefs || key.empty() || !prefs->HasKey(key)) return;
    const std::string text = prefs->GetString(key);
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        int level = -1;
        const auto [ptr, ec] = std::from_chars(text.data() + at, text.data() + end, level);
        if (ec == std::errc() && ptr == text.data() + end && level >= 0 && level < MinionsManager::kLevelCount)
            _owed.push_back(level);
        else if (end > at)
            GetScene().GetLog().Error("OwedBoxes: \"" + key + "\" holds \"" + text.substr(at, end - at) +
                                      "\", which is no minion level; that box is dropped from the list");
        at = end + 1;
    }
}

void OwedBoxes::Update() {
    if (_owed.empty()) return;
    // The saved board's last cells fill a second after the start: they are not free before.
    if (GetScene().GetTime().timeSinceLevelLoad < kBoardSettleSeconds) return;
    // One a frame: each box takes its cell, and the next frame looks again.
    if (!DropNow(_owed.front())) return;
    _owed.erase(_owed.begin());
    Store();
}

void OwedBoxes::Give(int level) {
    if (_loaded && _owed.empty() && GetScene().GetTime().timeSinceLevelLoad >= kBoardSettleSeconds && DropNow(level))
        return;
    _owed.push_back(level);
    Store();
}

bool OwedBoxes::DropNow(int level) {
    auto* map = Get<Map>();
    auto* crates = Get<CratesManager>();
    if (!map || !crates || !map->IsFreeCellAvailable()) return false;
    // During the tutorial a box goes to a fixed cell, which may be taken: then it waits.
    const int before = map->GetFreeCellsCount();
    crates->SpawnCrate(level, false);
    return map->GetFreeCellsCount() < before;
}

void OwedBoxes::Store() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (!prefs || key.empty()) return;
    if (_owed.empty()) {
        prefs->DeleteKey(key);
        return;
    }
    std::string text;
    for (int level : _owed) text += (text.empty() ? "" : ",") + std::to_string(level);
    prefs->SetString(key, text);
}
