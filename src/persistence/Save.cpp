/*
 * Stores the running game in the preferences and brings it back at the start, from the older
 * version's save file or from the preferences. Start picks the source, and only after loading does
 * it set CanSave, which every save checks, so a half-loaded game cannot overwrite the stored one.
 * Saves then run on a timer and on pause, quit and destruction, all through SaveToPreferences.
 * Lists are stored as a count plus numbered keys, and loading checks each entry by itself, so one
 * damaged entry does not cost the others. When the old file cannot be loaded, _legacyPending keeps
 * it in line for the next start.
 */
#include "persistence/Save.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/SaveFileLoads.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/LegacySaveFile.hpp"
#include "persistence/SavedBoard.hpp"
#include "persistence/SavedValueBounds.hpp"
#include "platform/Files.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "platform/StoredDouble.hpp"

namespace {

// Coins are kept as text, because they are a double; the other currencies below are stored as
// ints.
constexpr const char* kTotalCoins = "TotalCoins";
constexpr const char* kTotalGems = "TotalGems";
constexpr const char* kTotalGold = "TotalGold";
constexpr const char* kTotalStars = "TotalStars";
constexpr const char* kAllMinionsCount = "AllMinionsCount";
// A prefix: the entry's number is appended, so entry 0 is "AllMinionsIndexes0" with its cell in
// "AllMinionsCellsIndexes0". The BoardItems lists work the same way.
constexpr const char* kAllMinionsIndexes = "AllMinionsIndexes";
constexpr const char* kAllMinionsCellsIndexes = "AllMinionsCellsIndexes";
constexpr const char* kLastUnlockedMinion = "LastUnlockedMinion";
// Set to 1 once the preferences replace the old save file; from then on the file is no longer
// loaded.
constexpr const char* kPrefsSaveExist = "PrefsSaveExist";
constexpr const char* kCurrLevelPoints = "CurrLevelPoints";
// The player's level, stored along with CurrLevelPoints. It is not the "CurrentLevel" below, which
// goes to the board level together with "CurrentProgress".
constexpr const char* kCurrLevel = "CurrLevel";
constexpr const char* kCurrentLevel = "CurrentLevel";
constexpr const char* kCurrentProgress = "CurrentProgress";
constexpr const char* kBoardItemsCount = "BoardItemsCount";
constexpr const char* kBoardItemsKinds = "BoardItemsKinds";
constexpr const char* kBoardItemsCellsIndexes = "BoardItemsCellsIndexes";

// The stored gems are 32-bit: out-of-range totals saturate instead of wrapping into nonsense.
int GemsToStore(double gems) {
    // NaN has to go first: it compares false with both limits and would reach the cast, which is
    // undefined for it.
    if (std::isnan(gems)) return 0;
    // 3e9 gems are stored as 2147483647, and infinity ends here too.
    if (gems >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (gems <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(gems);  // truncates toward zero
}

// Reads the saved record back, logging every value that is not what this game wrote: a damaged
// value is left at its default and the rest of the record still loads.
class RecordReader {
public:
    RecordReader(platform::Prefs& prefs, engine::Log& log) : _prefs(prefs), _log(log) {}

    bool Has(const std::string& key) const { return _prefs.HasKey(key); }

    // An absent key is a plain 0 without a log entry, since an older record may simply lack it.
    int Int(const std::string& key) const {
        if (!_prefs.HasKey(key)) return 0;
        // Asking twice with different defaults exposes a key of another type: a stored 0 answers 0
        // both times, while a key that only echoes the default answers 0 and then 1.
        int value = _prefs.GetInt(key, 0);
        // A key holding another type answers the default whatever it is.
        if (value == 0 && _prefs.GetInt(key, 1) == 1) {
            Damaged(key, "is not a whole number");
            return 0;
        }
        return value;
    }

    std::string Text(const std::string& key) const { return _prefs.GetString(key); }

    // The same trick for texts: a stored empty text answers "" even when the default is "-", and a
    // key of another type answers "-".
    bool IsText(const std::string& key) const {
        return !_prefs.GetString(key).empty() || _prefs.GetString(key, "-") != "-";
    }

    // nullopt means the value was logged as damaged, and the caller then leaves its own value
    // alone.
    std::optional<double> Double(const std::string& key) const {
        std::string text = _prefs.GetString(key);
        if (!IsText(key)) {
            Damaged(key, "is not a text");
            return std::nullopt;
        }
        auto value = platform::StoredDouble::Parse(text);
        if (!value) Damaged(key, "is not a number (\"" + text + "\")");
        return value;
    }

    // Only logs; keeping the default is up to the caller.
    void Damaged(const std::string& key, const std::string& what) const {
        _log.Error("Saved game: \"" + key + "\" " + what + "; it is left at its default.");
    }

private:
    // Both are references, so a reader must not outlive the preferences and the log it was made
    // with.
    platform::Prefs& _prefs;
    engine::Log& _log;
};

// The boxes kept as themselves; an absent count is a save from before they were kept.
std::vector<SavedBoard::ItemEntry> ReadItems(const RecordReader& record) {
    std::vector<SavedBoard::ItemEntry> items;
    int count = record.Int(kBoardItemsCount);
    // A damaged count must not drive the loop: -3 becomes 0, and a huge one is cut to
    // kMaxBoardEntries, so the entries up to there still get their chance.
    if (count < 0 || count > Save::kMaxBoardEntries) {
        record.Damaged(kBoardItemsCount, "is out of range (" + std::to_string(count) + ")");
        count = count < 0 ? 0 : Save::kMaxBoardEntries;
    }
    for (int i = 0; i < count; ++i) {
        const std::string kindKey = kBoardItemsKinds + std::to_string(i);
        const std::string cellKey = kBoardItemsCellsIndexes + std::to_string(i);
        // The kind must be a text, because it names the box; a skipped box does not stop the ones
        // after it.
        if (!record.Has(kindKey) || !record.Has(cellKey) || !record.IsText(kindKey)) {
            record.Damaged(kindKey, "or its cell is missing; the box is skipped");
            continue;
        }
        items.push_back({record.Text(kindKey), record.Int(cellKey)});
    }
    return items;
}

}  // namespace

void Save::Start() { CheckIfLoadFromFileAvailable(); }

void Save::Update() {
    // Unscaled time, so the autosave keeps its pace when the game's time scale is slowed or zero.
    _timer += GetTime().unscaledDeltaTime;
    if (_timer > kAutosaveSeconds) {
        SaveToPreferences();
        // Reset even when the save was refused; the next try comes a full interval later.
        _timer = 0;
    }
}

void Save::OnApplicationPause(bool paused) {
    // Only on going into the pause; coming back changes nothing worth storing.
    if (paused) SaveToPreferences();
}

void Save::OnApplicationQuit() { SaveToPreferences(); }

void Save::OnDestroy() { SaveToPreferences(); }

bool Save::SaveToPreferences() {
    // Refuses in the first moments after a level load and until CheckIfLoadFromFileAvailable has
    // finished, so that a scene closed early does not store its starting values over the player's
    // game.
    if (GetTime().timeSinceLevelLoad <= kSaveRefusedSeconds || !CanSave) return false;
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (!prefs) return false;
    engine::Scene& scene = GetScene();

    if (auto* gm = Get<GameManager>()) {
        prefs->SetString(kTotalCoins, platform::StoredDouble::ToText(gm->TotalCoins));
        // The game counts gems as a double, so a fraction is lost here: 12.7 is stored as 12.
        prefs->SetInt(kTotalGems, GemsToStore(gm->TotalGems));
        if (gm->TotalGold >= 0) prefs->SetInt(kTotalGold, gm->TotalGold);  // 0 too: spent gold stays spent
        prefs->SetInt(kTotalStars, gm->TotalStars);
    }

    // Without a board in the scene the stored board is left as it is.
    if (auto last = SavedBoard::LastUnlockedMinion(scene); last && SavedBoard::Present(scene)) {
        // A prestige pays at once and empties the board a second later: in between, the board
        // is stored as the prestige leaves it, so no save holds the weapons with their price.
        std::vector<SavedBoard::Entry> entries;
        // boardBeingCleared may be unset, so it is tested before it is called. While it answers
        // true the weapons are left out, but the boxes below are still stored.
        if (!(boardBeingCleared && boardBeingCleared())) entries = SavedBoard::Minions(scene);
        // Boxes share the numbered level and cell list with the weapons, so the count below covers
        // both.
        for (const auto& box : SavedBoard::Boxes(scene)) entries.push_back(box);
        // Numbered keys of an earlier, larger board are not removed. After a save of 5 entries and
        // then one of 3, the keys 3 and 4 remain, but loading stops at the count.
        prefs->SetInt(kAllMinionsCount, static_cast<int>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            prefs->SetInt(kAllMinionsIndexes + std::to_string(i), entries[i].level);
            prefs->SetInt(kAllMinionsCellsIndexes + std::to_string(i), entries[i].cell);
        }
        prefs->SetInt(kLastUnlockedMinion, *last);

        // These boxes are stored by the name of their kind instead of a level, in a list with its
        // own count.
        const std::vector<SavedBoard::ItemEntry> items = SavedBoard::Items(scene);
        prefs->SetInt(kBoardItemsCount, static_cast<int>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            prefs->SetString(kBoardItemsKinds + std::to_string(i), items[i].kind);
            prefs->SetInt(kBoardItemsCellsIndexes + std::to_string(i), items[i].cell);
        }
    }
    // Coins that a prestige is still forcing to zero are stored as the zero they become.
    if (Get<GameManager>() && coinsBeingZeroed && coinsBeingZeroed())
        prefs->SetString(kTotalCoins, platform::StoredDouble::ToText(0));

    // While the old file is still waiting the flag stays unset, so the next start tries the file
    // again. The rest of the record is stored all the same, and loading falls back to it if the
    // file fails once more.
    if (!_legacyPending) prefs->SetInt(kPrefsSaveExist, 1);
    // Without a player level in the scene, the stored points and level are left as they are.
    if (auto level = hooks::PlayerLevel(scene)) {
        prefs->SetString(kCurrLevelPoints, platform::StoredDouble::ToText(level->points));
        prefs->SetInt(kCurrLevel, level->level);
    }
    // A save that stays in memory is lost to a crash or a killed app: write it through.
    return prefs->Save();
}

void Save::RemoveSave(platform::Files& files, engine::Log& log) {
    if (!files.Exists(kLegacyFile)) return;
    // Logs only when the deletion succeeded. The preferences are not touched.
    if (files.Delete(kLegacyFile)) log.Info("saves removed from file");
}

void Save::CheckIfLoadFromFileAvailable() {
    const platform::Services& services = GetScene().Services();
    engine::Log& log = GetScene().GetLog();
    const bool fileExists = services.files && LegacySaveFile::Exists(*services.files);
    const bool prefsSaveExist = services.prefs && services.prefs->GetInt(kPrefsSaveExist) == 1;

    // The file counts only as long as the preferences have never taken over. Once loaded, the next
    // successful pass through SaveToPreferences sets the flag, and later starts use the
    // preferences even though the file still exists.
    if (fileExists && !prefsSaveExist) {
        log.Info("user have saves in file, but no have player prefs saves yet");
        if (auto record = LegacySaveFile::Read(*services.files, log)) {
            LoadFromFile(std::move(*record));
        } else {
            // Set before any save can run, as CanSave is still false at this point.
            _legacyPending = true;
            LoadFromPreferences();
        }
    } else {
        if (fileExists) log.Info("user have saves in file and have player prefs saves");
        LoadFromPreferences();
    }

    // Has to stay after both ways of loading; set earlier, it would let a save store a game that
    // is only partly restored.
    CanSave = true;
    // The display is refreshed twice, after one and after two seconds, each time with the coins
    // held at that moment.
    Invoke(1.0, [this] { RefreshCoinsDisplay(); });
    Invoke(2.0, [this] { RefreshCoinsDisplay(); });
}

void Save::LoadFromPreferences() {
    platform::Prefs* prefs = GetScene().Services().prefs;
    if (!prefs) return;
    engine::Scene& scene = GetScene();
    RecordReader record(*prefs, scene.GetLog());

    // No coins saved (or an empty text): a new game, nothing else is read.
    // Coins stored under another type are damaged, but the rest of the record is still the
    // player's and loads.
    if (!prefs->HasKey(kTotalCoins)) return;
    // An empty text ends the loading, but a key of another type does not: it goes on, and Double
    // logs it below.
    if (record.IsText(kTotalCoins) && prefs->GetString(kTotalCoins).empty()) return;

    if (auto* gm = Get<GameManager>()) {
        engine::Log& log = scene.GetLog();
        if (auto coins = record.Double(kTotalCoins))
            gm->TotalCoins = SavedValueBounds::Currency(*coins, "\"TotalCoins\"", log);
        // The gems are added to what GameManager already holds, while coins, gold and stars
        // replace it.
        gm->TotalGems += SavedValueBounds::NotNegative(record.Int(kTotalGems), "\"TotalGems\"", log);
        gm->TotalGold = record.Int(kTotalGold);
        // A missing gold key reads as 0 and stays 0; only a negative amount is replaced by
        // kDamagedGold.
        if (gm->TotalGold < 0) gm->TotalGold = kDamagedGold;
        gm->TotalStars = SavedValueBounds::NotNegative(record.Int(kTotalStars), "\"TotalStars\"", log);
    }

    hooks::SetBoardLevel(scene, record.Int(kCurrentLevel), record.Int(kCurrentProgress));
    SavedBoard::SetLastUnlockedMinion(scene, SavedValueBounds::LevelIndex(record.Int(kLastUnlockedMinion),
                                                                          "\"LastUnlockedMinion\"", scene.GetLog()));

    int count = record.Int(kAllMinionsCount);
    if (count < 0 || count > kMaxBoardEntries) {
        record.Damaged(kAllMinionsCount, "is out of range (" + std::to_string(count) + ")");
        count = count < 0 ? 0 : kMaxBoardEntries;
    }
    std::vector<SavedBoard::Entry> entries;
    for (int i = 0; i < count; ++i) {
        const std::string levelKey = kAllMinionsIndexes + std::to_string(i);
        const std::string cellKey = kAllMinionsCellsIndexes + std::to_string(i);
        if (!record.Has(levelKey) || !record.Has(cellKey)) {
            record.Damaged(levelKey, "or its cell is missing; the entry is skipped");
            continue;
        }
        SavedBoard::Entry entry{record.Int(levelKey), record.Int(cellKey)};
        // IsPlaceable judges the entry against this scene, so a level or cell it does not accept
        // is dropped before Place sees it.
        if (!SavedBoard::IsPlaceable(scene, entry)) {
            record.Damaged(levelKey, "names level " + std::to_string(entry.level) + " in cell " +
                                         std::to_string(entry.cell) + "; the entry is skipped");
            continue;
        }
        entries.push_back(entry);
    }
    SavedBoard::Place(scene, entries);
    // The boxes come after the weapons are placed, and the accepted entries go along with them.
    SavedBoard::PlaceItems(scene, ReadItems(record), entries);

    if (record.Has(kCurrLevelPoints)) {
        // Points and level are set in one call, so damaged points leave the player level untouched
        // as well.
        if (auto points = record.Double(kCurrLevelPoints))
            hooks::SetPlayerLevel(scene, *points, record.Int(kCurrLevel));
    }
}

void Save::LoadFromFile(platform::nrbf::SaveData data) {
    engine::Scene& scene = GetScene();
    engine::Log& log = scene.GetLog();
    if (auto* gm = Get<GameManager>()) gm->TotalCoins = data.TotalCoins;
    hooks::SetBoardLevel(scene, data.CurrentLevel, data.CurrentLevelProgress);

    SavedBoard::SetLastUnlockedMinion(scene, data.LastUnlockedMinionIndex);
    // The shop runs five behind the highest weapon: index 5 unlocks up to item 0 and index 7 up to
    // item 2, while 4 or less would give a negative item and unlocks nothing.
    if (data.LastUnlockedMinionIndex > 4)
        hooks::UnlockShopItemsUpTo(scene, data.LastUnlockedMinionIndex - 5);

    // Runs the registered loads once the levels and shop unlocks are set, but before the board is
    // filled. Only the file path does this, not the preferences.
    SaveFileLoads::Of(scene).Run(scene);

    const std::size_t levels = data.AllMinionsIndexes.size();
    const std::size_t cells = data.AllMinionsCellsIndexes.size();
    if (levels != cells)
        log.Error("The save file lists " + std::to_string(levels) + " board levels for " +
                  std::to_string(cells) + " cells; only the pairs are placed.");
    std::vector<SavedBoard::Entry> entries;
    // Level and cell belong together by position, so the surplus of the longer list has no
    // partner: 6 levels with 4 cells give 4 pairs.
    for (std::size_t i = 0; i < std::min(levels, cells); ++i) {
        SavedBoard::Entry entry{data.AllMinionsIndexes[i], data.AllMinionsCellsIndexes[i]};
        if (SavedBoard::IsPlaceable(scene, entry))
            entries.push_back(entry);
        else
            log.Error("The save file names level " + std::to_string(entry.level) + " in cell " +
                      std::to_string(entry.cell) + "; the entry is skipped.");
    }
    SavedBoard::Place(scene, entries);

    hooks::RestoreShopPurchases(scene, data.HowManyWasBoughtLst);
    hooks::RestoreAchievements(scene, data.AchievementsCurrLevelLst,
                               data.AchievementsCurrPointsLst,
                               data.AchievementsRewardAvailableLst);
    // Must come last, since the move empties the lists that the calls above read.
    _legacy = std::move(data);
}

// Manager and display are looked up at the time of the call, and nothing happens if either is gone
// by then.
void Save::RefreshCoinsDisplay() {
    auto* gm = Get<GameManager>();
    auto* ui = Get<UIManager>();
    if (gm && ui) ui->DisplayTotalCoins(gm->TotalCoins);
}
