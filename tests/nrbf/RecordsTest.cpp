/*
 * Checks the record types SaveData, UserData and Project by writing them to bytes and reading them
 * back. The typed fields are compared first, and where layout matters the tests look beneath them
 * at the generic document, for member order, declared types and shared objects. RecordBuilder
 * makes records with extra or absent members, which the typed classes would not write themselves.
 * Together the tests fix two rules: absent members read as defaults, and unknown ones survive when
 * a record that was read is written again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/nrbf/Lists.hpp"
#include "platform/nrbf/Project.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/RecordBuilder.hpp"
#include "platform/nrbf/SaveData.hpp"
#include "platform/nrbf/UserData.hpp"
#include "platform/nrbf/Writer.hpp"

namespace {

using namespace platform::nrbf;

// Gives every field that ExpectSame compares a value. One list is left empty on purpose, so the
// empty case goes through the round trip beside the filled ones.
SaveData SampleSave() {
    SaveData s;
    // The literal has more digits than a double can hold and is rounded to the nearest one.
    // ExpectSame compares with plain equality, so that double must come back unchanged.
    s.TotalCoins = 1.234567890123456789e20;
    s.CPS = 0.5;
    s.AllMinionsIndexes = {0, 1, 504};
    s.AllMinionsCellsIndexes = {15, 0, 7};
    s.CurrentLevel = 2;
    s.CurrentLevelProgress = 30;
    s.LastUnlockedMinionIndex = 504;
    s.HowManyWasBoughtLst = {3};
    s.MysteryBoxesCount = 2;
    s.AchievementsCurrLevelLst = {1, 2};
    s.AchievementsCurrPointsLst = {};
    s.AchievementsRewardAvailableLst = {false, true, true};
    return s;
}

// Uses EXPECT throughout, so one run reports every field that differs. A field added to SaveData
// goes unchecked until it gets a line here and a value in SampleSave.
void ExpectSame(const SaveData& a, const SaveData& b) {
    EXPECT_EQ(a.TotalCoins, b.TotalCoins);
    EXPECT_EQ(a.CPS, b.CPS);
    EXPECT_EQ(a.AllMinionsIndexes, b.AllMinionsIndexes);
    EXPECT_EQ(a.AllMinionsCellsIndexes, b.AllMinionsCellsIndexes);
    EXPECT_EQ(a.CurrentLevel, b.CurrentLevel);
    EXPECT_EQ(a.CurrentLevelProgress, b.CurrentLevelProgress);
    EXPECT_EQ(a.LastUnlockedMinionIndex, b.LastUnlockedMinionIndex);
    EXPECT_EQ(a.HowManyWasBoughtLst, b.HowManyWasBoughtLst);
    EXPECT_EQ(a.MysteryBoxesCount, b.MysteryBoxesCount);
    EXPECT_EQ(a.AchievementsCurrLevelLst, b.AchievementsCurrLevelLst);
    EXPECT_EQ(a.AchievementsCurrPointsLst, b.AchievementsCurrPointsLst);
    EXPECT_EQ(a.AchievementsRewardAvailableLst, b.AchievementsRewardAvailableLst);
}

TEST(NrbfRecords, SaveDataRoundTripsWithTheGameLibraryAndMemberOrder) {
    const SaveData save = SampleSave();
    auto bytes = save.Write();
    ASSERT_TRUE(bytes);
    auto back = SaveData::Read(*bytes);
    ASSERT_TRUE(back) << back.error().What();
    ExpectSame(*back, save);

    // The record read from bytes keeps its document in source, which lets the test look at names
    // and types that the typed fields do not show.
    const ClassObject* root = back->source->RootClass();
    EXPECT_EQ(root->libraryName, kGameLibrary);
    std::vector<std::string> names;
    for (const Member& m : root->members) names.push_back(m.name);
    // Comparing whole vectors fixes both the set of members and their order, so adding, dropping
    // or moving a member in the written record fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"TotalCoins", "CPS", "AllMinionsIndexes", "AllMinionsCellsIndexes",
                                               "CurrentLevel", "CurrentLevelProgress", "LastUnlockedMinionIndex",
                                               "HowManyWasBoughtLst", "MysteryBoxesCount", "AchievementsCurrLevelLst",
                                               "AchievementsCurrPointsLst", "AchievementsRewardAvailableLst"}));
    EXPECT_EQ(root->Find("AllMinionsIndexes")->type, ListBuilder::IntListType());
    EXPECT_EQ(root->Find("AchievementsRewardAvailableLst")->type, ListBuilder::BoolListType());
}

// A file from a game that knows more than this build: the extra members (one of them a list
// shared by two members) and the file's own library name survive a read-modify-write.
TEST(NrbfRecords, UnknownMembersSurviveAReadModifyWrite) {
    RecordBuilder builder(nullptr, "SaveData");
    builder.SetDouble("TotalCoins", 10);
    // The same Value goes into both members below, so they refer to one list object and not to two
    // equal lists.
    Value words = builder.Lists().Strings({"alpha", "\u00df"});
    builder.Set("FutureWords", ListBuilder::StringListType(), words);
    builder.Set("FutureWordsAgain", ListBuilder::StringListType(), words);
    builder.SetInt("CurrentLevel", 3);
    builder.Set("FutureFlag", MemberType::Of(PrimitiveType::Boolean), Primitive::Boolean(true));
    Document original = builder.Finish();
    original.RootClass()->libraryName = "Assembly-CSharp, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
    auto bytes = Writer::Write(original);
    ASSERT_TRUE(bytes);

    auto save = SaveData::Read(*bytes);
    ASSERT_TRUE(save) << save.error().What();
    EXPECT_EQ(save->TotalCoins, 10);
    EXPECT_EQ(save->CurrentLevel, 3);
    EXPECT_TRUE(save->AllMinionsIndexes.empty());  // missing members answer defaults
    // One changed member was in the file and the other was not, so the write has to replace a
    // value in place as well as add a new member.
    save->TotalCoins = 99;
    save->AllMinionsIndexes = {4};

    auto rewritten = save->Write();
    ASSERT_TRUE(rewritten);
    auto doc = Reader::Read(*rewritten);
    ASSERT_TRUE(doc);
    const ClassObject* root = doc->RootClass();
    EXPECT_EQ(root->libraryName, "Assembly-CSharp, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(root->GetDouble("TotalCoins"), 99);
    EXPECT_EQ(root->GetIntList("AllMinionsIndexes"), std::vector<std::int32_t>{4});
    EXPECT_EQ(root->GetStringList("FutureWords"), (std::vector<std::string>{"alpha", "\u00df"}));
    // Compares pointers, because two separate lists with equal words would pass the check on
    // contents although the sharing was lost.
    EXPECT_EQ(root->Get("FutureWords")->AsClass(), root->Get("FutureWordsAgain")->AsClass());
    EXPECT_TRUE(root->GetBool("FutureFlag"));
    // Members the file had keep their place; the ones it lacked follow.
    EXPECT_EQ(root->members[0].name, "TotalCoins");
    EXPECT_EQ(root->members[1].name, "FutureWords");
    EXPECT_EQ(root->members[3].name, "CurrentLevel");
    EXPECT_EQ(root->members[4].name, "FutureFlag");
    // The file had five members, two of which SaveData knows. The other ten of SaveData's twelve
    // are added, which makes 15.
    EXPECT_EQ(root->members.size(), 15u);
}

// Reading goes by the class name in the stream. A valid record of another class is refused with
// both names in the message, and bytes that are no stream at all come back as an error too.
TEST(NrbfRecords, ARecordOfAnotherClassIsAnError) {
    Project project;
    project.project_id = "p";
    auto bytes = project.Write();
    ASSERT_TRUE(bytes);
    auto save = SaveData::Read(*bytes);
    ASSERT_FALSE(save);
    EXPECT_NE(save.error().message.find("holds a Project, not a SaveData"), std::string::npos);
    EXPECT_FALSE(UserData::Read(*bytes));
    EXPECT_FALSE(SaveData::Read(std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(NrbfRecords, UserDataAndProjectRoundTrip) {
    UserData user;
    user.username = "";
    user.user_id = "id-\u00e9";
    user.user_token = "token";
    user.address = "0x1";
    // The last character lies outside the 16-bit range and takes four bytes in UTF-8, so a length
    // counted in characters would cut the string short.
    user.private_key = "key \U0001F511";
    // Set to false because a record without this member reads as true. The check below can pass
    // only if the member was really written.
    user.notification_on = false;
    user.last_minted_level = 1;
    user.highest_minted_level = 2;
    user.total_airdrop_count = 3;
    auto userBytes = user.Write();
    ASSERT_TRUE(userBytes);
    auto u = UserData::Read(*userBytes);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->user_id, user.user_id);
    EXPECT_EQ(u->private_key, user.private_key);
    EXPECT_FALSE(u->notification_on);
    EXPECT_EQ(u->total_airdrop_count, 3);

    Project project;
    project.project_id = "proj";
    project.project_no = 7;
    // A text of 300 bytes is past the 127 that fit in a one-byte length prefix, so the longer
    // prefix is used as well.
    project.project_description = std::string(300, 'd');
    project.is_live = true;
    project.burned_count = 9;
    auto projectBytes = project.Write();
    ASSERT_TRUE(projectBytes);
    auto p = Project::Read(*projectBytes);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->project_no, 7);
    EXPECT_EQ(p->project_description, project.project_description);
    EXPECT_TRUE(p->is_live);
    EXPECT_EQ(p->burned_count, 9);
}

// Only user_id is written. The absent switch has to read as true and not as the usual false of a
// missing Boolean, so that older or shorter records keep notifications on.
TEST(NrbfRecords, AUserDataWithoutTheSwitchHasNotificationsOn) {
    RecordBuilder builder(nullptr, "UserData");
    builder.SetString("user_id", "u");
    auto bytes = Writer::Write(builder.Finish());
    ASSERT_TRUE(bytes);
    auto user = UserData::Read(*bytes);
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->notification_on);
    EXPECT_EQ(user->user_id, "u");
    EXPECT_EQ(user->private_key, "");
}

}  // namespace
