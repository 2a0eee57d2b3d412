/*
 * Converts the save record between its struct, a document graph and stream bytes. Reading runs the
 * bytes through Reader, takes the document's root if it has the expected class and copies its
 * members out by name. Writing fills a RecordBuilder from the struct and hands the finished
 * document to Writer. The member names tie the two directions together: a name changed in just one
 * of them would no longer carry its value through a save and a load.
 */
#include "platform/nrbf/SaveData.hpp"

#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/RecordBuilder.hpp"
#include "platform/nrbf/Writer.hpp"

namespace platform::nrbf {

Result<SaveData> SaveData::FromGraph(std::shared_ptr<const Document> document) {
    // The pointer is dereferenced at once, so a document must be passed; c below refers into it.
    auto root = RecordRoot(*document, ClassName);
    if (!root) return root.error();
    const ClassObject& c = **root;
    SaveData s;
    s.TotalCoins = c.GetDouble("TotalCoins");
    s.CPS = c.GetDouble("CPS");
    s.AllMinionsIndexes = c.GetIntList("AllMinionsIndexes");
    s.AllMinionsCellsIndexes = c.GetIntList("AllMinionsCellsIndexes");
    s.CurrentLevel = c.GetInt("CurrentLevel");
    s.CurrentLevelProgress = c.GetInt("CurrentLevelProgress");
    s.LastUnlockedMinionIndex = c.GetInt("LastUnlockedMinionIndex");
    s.HowManyWasBoughtLst = c.GetIntList("HowManyWasBoughtLst");
    s.MysteryBoxesCount = c.GetInt("MysteryBoxesCount");
    s.AchievementsCurrLevelLst = c.GetIntList("AchievementsCurrLevelLst");
    s.AchievementsCurrPointsLst = c.GetIntList("AchievementsCurrPointsLst");
    s.AchievementsRewardAvailableLst = c.GetBoolList("AchievementsRewardAvailableLst");
    // Holding on to the document lets ToGraph offer it to RecordBuilder later.
    s.source = std::move(document);
    return s;
}

Document SaveData::ToGraph() const {
    // A record that was not read from a stream has no source, so the builder then gets a null
    // pointer.
    RecordBuilder b(source.get(), ClassName);
    ListBuilder& lists = b.Lists();
    b.SetDouble("TotalCoins", TotalCoins);
    b.SetDouble("CPS", CPS);
    b.Set("AllMinionsIndexes", ListBuilder::IntListType(), lists.Ints(AllMinionsIndexes));
    b.Set("AllMinionsCellsIndexes", ListBuilder::IntListType(), lists.Ints(AllMinionsCellsIndexes));
    b.SetInt("CurrentLevel", CurrentLevel);
    b.SetInt("CurrentLevelProgress", CurrentLevelProgress);
    b.SetInt("LastUnlockedMinionIndex", LastUnlockedMinionIndex);
    b.Set("HowManyWasBoughtLst", ListBuilder::IntListType(), lists.Ints(HowManyWasBoughtLst));
    b.SetInt("MysteryBoxesCount", MysteryBoxesCount);
    b.Set("AchievementsCurrLevelLst", ListBuilder::IntListType(), lists.Ints(AchievementsCurrLevelLst));
    b.Set("AchievementsCurrPointsLst", ListBuilder::IntListType(), lists.Ints(AchievementsCurrPointsLst));
    // Among members, Writer compares only primitive ones with their declared type, so the list
    // type named here must be kept in step with the list built beside it.
    b.Set("AchievementsRewardAvailableLst", ListBuilder::BoolListType(),
          lists.Bools(AchievementsRewardAvailableLst));
    return b.Finish();
}

Result<SaveData> SaveData::Read(std::span<const std::uint8_t> bytes) {
    auto doc = Reader::Read(bytes);
    if (!doc) return doc.error();
    return FromGraph(std::make_shared<const Document>(std::move(*doc)));
}

Result<std::vector<std::uint8_t>> SaveData::Write() const { return Writer::Write(ToGraph()); }

}  // namespace platform::nrbf
