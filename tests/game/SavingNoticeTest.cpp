#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaveFixture.hpp"
#include "engine/Node.hpp"

namespace {

// A store whose saves fail while `full` is set, as on a disk that filled up in play.
class FillingPrefs final : public platform::MemoryPrefs {
public:
    bool full = false;
    bool Save() override {
        MemoryPrefs::Save();
        _failed = full;
        return !full;
    }
    bool SavingFailed() const override { return _failed; }

private:
    bool _failed = false;
};

struct SavingNoticeTest : SaveFixture, ::testing::Test {
    // The text of an active node, or "" when there is none.
    std::string Shown(const std::string& path) const {
        engine::Node* node = scene->Find(path);
        return node && node->ActiveInHierarchy() && node->text ? node->text->text : "";
    }
};

TEST_F(SavingNoticeTest, SavesThatStartFailingInPlayAreShownUntilOneWorksAgain) {
    FillingPrefs filling;
    services.prefs = &filling;
    Boot();
    Seconds(3.5);
    EXPECT_EQ(scene->Find("Canvas/SavingOffNotice"), nullptr);
    filling.full = true;
    EXPECT_FALSE(Saver().SaveToPreferences());
    Frames(1);
    EXPECT_EQ(Shown("Canvas/SavingOffNotice"), "Saving has stopped: the save cannot be written (disk full?)");
    filling.full = false;
    EXPECT_TRUE(Saver().SaveToPreferences());
    Frames(1);
    EXPECT_EQ(Shown("Canvas/SavingOffNotice"), "");
    scene.reset();
}

// The older version's file that cannot be read is kept where it is and once as a copy beside
// it, and every start that cannot load it says so.
TEST_F(SavingNoticeTest, ADamagedLegacyFileIsCopiedAsideOnceAndThePlayerIsTold) {
    const std::string damaged = "not a record of the older version";
    ASSERT_TRUE(files->WriteAtomic("/savedata.dat", damaged));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Boot();
        Frames(2);
        EXPECT_EQ(Shown("Canvas/LostSaveNotice/Line0"), "The older version's saved game could not be loaded.");
        EXPECT_EQ(Shown("Canvas/LostSaveNotice/Line1"), "It stays in the data folder as savedata.dat.");
        EXPECT_EQ(files->Read("/savedata.dat"), damaged);
        EXPECT_EQ(files->Read("/savedata.dat.corrupt-1"), damaged);
        EXPECT_FALSE(files->Exists("/savedata.dat.corrupt-2"));
        scene->SendApplicationQuit();
        scene.reset();
    }
}

TEST_F(SavingNoticeTest, AGoodGameShowsNoNotice) {
    prefs.SetString("TotalCoins", "10");
    Boot();
    Seconds(3.5);
    EXPECT_EQ(scene->Find("Canvas/LostSaveNotice"), nullptr);
    EXPECT_EQ(scene->Find("Canvas/SavingOffNotice"), nullptr);
}

}  // namespace
