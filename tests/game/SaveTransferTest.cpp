/*
 * Turns a played game into a save text, brings it into another store, and checks that everything
 * arrives except what belongs to the device. Stores are compared through printed lists of their
 * entries, and texts that must be refused are checked for the right fault and an unchanged store.
 * The later tests need no scene: they decode a sample of an earlier format, try the limit on
 * unpacked size, and run the two zlib implementations against each other. Samples are read below
 * MW_SOURCE_DIR, or below the working directory when it is not set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SaveFixture.hpp"
#include "persistence/transfer/Checksum.hpp"
#include "persistence/transfer/Compression.hpp"
#include "persistence/transfer/SaveText.hpp"
#include "persistence/transfer/SaveTransfer.hpp"
#include "persistence/transfer/SmallZlib.hpp"
#include "persistence/transfer/Base64.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/SecretBox.hpp"
#include "platform/StoredDouble.hpp"

namespace {

using transfer::TextFault;

// Applies the game's own rule for what stays behind, so the tests compare just the part of a store
// that a text may carry. The order of Entries() is kept.
std::vector<platform::PrefEntry> Movable(const platform::Prefs& prefs) {
    std::vector<platform::PrefEntry> out;
    for (auto& entry : prefs.Entries())
        if (!SaveTransfer::StaysOnDevice(entry)) out.push_back(std::move(entry));
    return out;
}

// One line per entry with key, value and type. Two lists are equal only if the order agrees too,
// and a number that came back as a string counts as a difference.
std::string Describe(const std::vector<platform::PrefEntry>& entries) {
    std::ostringstream out;
    for (const auto& entry : entries) {
        out << entry.key << "=";
        // The value holds one of several types, and the generic lambda prints whichever it is.
        std::visit([&out](const auto& v) { out << v; }, entry.value);
        out << " (" << platform::PrefTypeName(platform::TypeOf(entry.value)) << ")\n";
    }
    return out.str();
}

// A file that cannot be opened gives an empty string and no error, so a caller has to check for
// that itself.
std::string SampleText(const char* name) {
    const char* root = std::getenv("MW_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tests/game/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SaveTransferTest : SaveFixture, ::testing::Test {
    // A game played a little: a board, currencies, a player level, the features' own keys, and
    // the NFT account of this device beside them.
    void PlayAWhile() {
        Boot();
        Seconds(3.5);
        Minions().SpawnMinionExecute(CellAt(0), 4, 0.f);
        Minions().SpawnMinionExecute(CellAt(3), 7, 0.f);
        Minions().SpawnMinionExecute(CellAt(9), 2, 0.f);
        Minions().LastUnlockedMinion = 7;
        Wallet().AddCoins(123456789.5);
        Wallet().AddGems(42);
        // Lets the placed minions earn, so the exported coins are a played amount and not just the
        // sum added above.
        Seconds(10);
        prefs.SetFloat("SomeFeatureVolume", 0.35f);
        // The literal is split because \xff followed by B would be read as one longer hex escape.
        // The length of 4 is given because the value contains a zero byte, where a plain C string
        // would end.
        prefs.SetString("Odd\xff" "Bytes", std::string("a\0b\xfe", 4));
        // This value is plain text, while SomeSealedThing below has an ordinary name and a sealed
        // value. Keeping both on the device takes a look at the key and at the value.
        prefs.SetString("VantorUserId", "user-1");
        prefs.SetString("VantorUserToken", std::string(platform::SecretBox::kPrefix) + "c2VhbGVk");
        prefs.SetString("SomeSealedThing", std::string(platform::SecretBox::kPrefix) + "abc");
        ASSERT_TRUE(Saver().SaveToPreferences());
    }
};

TEST_F(SaveTransferTest, ARoundTripKeepsEveryStoredKeyOfTheClassicGameAndNoneOfTheNftAccount) {
    PlayAWhile();
    SaveTransfer& transfer = *scene->Get<SaveTransfer>();
    const std::string text = transfer.Export();
    const auto before = Movable(prefs);
    // Guards the comparison below against passing on two nearly empty lists.
    ASSERT_GT(before.size(), 20u) << Describe(before);

    // Finds the name only if it stands in the text unpacked; the loop over the decoded entries
    // covers the packed body.
    EXPECT_EQ(text.find("user-1"), std::string::npos);
    auto decoded = transfer::DecodeSaveText(text);
    ASSERT_TRUE(std::holds_alternative<transfer::SaveContents>(decoded));
    for (const auto& entry : std::get<transfer::SaveContents>(decoded).entries) {
        EXPECT_FALSE(entry.key.starts_with("Vantor")) << entry.key;
        EXPECT_NE(entry.key, "SomeSealedThing");
    }

    // Another device with an NFT account of its own and a game of its own.
    platform::MemoryPrefs other;
    other.SetString("VantorUserId", "someone-else");
    other.SetString("TotalCoins", "5");
    // This key is not in the text. The lists can match below only if Replace() removes it, so the
    // import replaces the old game and does not merge with it.
    other.SetInt("OnlyOnTheOtherDevice", 1);
    ASSERT_TRUE(SaveTransfer::Replace(other, std::get<transfer::SaveContents>(decoded)));
    EXPECT_EQ(Describe(Movable(other)), Describe(before));
    EXPECT_EQ(other.GetString("VantorUserId"), "someone-else");  // its wallet is not touched

    // The game starts on the imported store as it starts again on its own: same coins, same board.
    scene.reset();
    // A copy, because the scene started next works on prefs itself.
    const platform::MemoryPrefs own = prefs;
    Boot();
    Frames(3);
    // The yardstick is a start from the original store, run for the same three frames and with the
    // same default seed as the start from the imported one.
    const double coinsAtHome = Wallet().TotalCoins;
    scene.reset();
    // The services point at this object, so assigning to it swaps the content under the same
    // address. It is done while no scene exists.
    prefs = other;
    Boot();
    Frames(3);
    EXPECT_DOUBLE_EQ(Wallet().TotalCoins, coinsAtHome);
    // The tolerance leaves room for what the minions pay during the three frames, against a total
    // above 123 million.
    EXPECT_NEAR(Wallet().TotalCoins, platform::StoredDouble::Parse(own.GetString("TotalCoins")).value(), 1e5);
    EXPECT_EQ(Minions().LastUnlockedMinion, 7);
    EXPECT_EQ(Content(0), "minion 4");
    EXPECT_EQ(Content(3), "minion 7");
    EXPECT_EQ(Content(9), "minion 2");
}

TEST_F(SaveTransferTest, TheTextSurvivesLineBreaksAndShowsWhatItHolds) {
    PlayAWhile();
    SaveTransfer& transfer = *scene->Get<SaveTransfer>();
    std::string text = transfer.Export();
    // The step of 61 is odd, so the positions alternate between even and odd: 60 gets space, line
    // feed and tab, 121 gets a carriage return and line feed, and so on. Both kinds of break are
    // covered.
    for (std::size_t at = 60; at < text.size(); at += 61) text.insert(at, at % 2 ? "\r\n" : " \n\t");
    auto look = transfer.Look(text);
    ASSERT_TRUE(std::holds_alternative<SaveTransfer::Preview>(look));
    const auto& preview = std::get<SaveTransfer::Preview>(look);
    // No frame runs between export and preview, so the two amounts differ by rounding at most.
    EXPECT_NEAR(preview.coins, Wallet().TotalCoins, 1);
    EXPECT_EQ(preview.lastLevel, 8);  // level index 7, as players count
}

TEST_F(SaveTransferTest, ADamagedCutForeignOrNewerTextIsRefusedAndNothingChanges) {
    PlayAWhile();
    SaveTransfer& transfer = *scene->Get<SaveTransfer>();
    const std::string good = transfer.Export();

    std::string flipped = good;
    char& letter = flipped[flipped.size() / 2 + 7];
    // Picks a letter that surely differs from the one there, even if that is already an 'A'.
    letter = letter == 'A' ? 'B' : 'A';
    std::string flippedHeader = good;
    // A 7 alone would look like a newer format. The checksum also covers the header, so the answer
    // has to be Damaged and not Newer.
    flippedHeader[transfer::kSaveTextPrefix.size()] = '7';  // the format digit: 1 -> 7
    const std::string newerBody = "AAAA";
    // The parts are the prefix, the format, the body length, the checksum as eight hex digits, and
    // the body. The checksum is taken over "2:4:" and the body, so this text is intact and only
    // its format is too high.
    const std::string newer = std::string(transfer::kSaveTextPrefix) + "2:4:" + [&] {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", transfer::Crc32("2:4:" + newerBody));
        return std::string(hex);
    }() + ":" + newerBody;
    // A well-formed envelope around a body that is no packed save.
    const std::string junkBody = "aGVsbG8gd29ybGQ=";
    // Length and checksum are right, so the refusal has to come from unpacking the body.
    const std::string junk = std::string(transfer::kSaveTextPrefix) + "1:16:" + [&] {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", transfer::Crc32("1:16:" + junkBody));
        return std::string(hex);
    }() + ":" + junkBody;

    const struct {
        const char* what;
        std::string text;
        TextFault fault;
    } cases[] = {
        {"a flipped character", flipped, TextFault::Damaged},
        {"a flipped format digit", flippedHeader, TextFault::Damaged},
        {"cut in half", good.substr(0, good.size() / 2), TextFault::CutOff},
        {"cut inside the header", good.substr(0, transfer::kSaveTextPrefix.size() + 3), TextFault::CutOff},
        {"a letter too many", good + "A", TextFault::Damaged},
        {"the second half alone", good.substr(good.size() / 2), TextFault::NotASave},
        {"another game's text", "SAVEGAME:eyJjb2lucyI6MTAwfQ==", TextFault::NotASave},
        {"an empty clipboard", "  \n", TextFault::NotASave},
        {"a newer version", newer, TextFault::Newer},
        {"a checked body that is no save", junk, TextFault::Damaged},
    };
    // The whole store is remembered, with the keys that stay on the device. One snapshot serves
    // all rows, since none of them may change anything.
    const std::string storedBefore = Describe(prefs.Entries());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto refusal = transfer.Import(c.text);
        // Ends the test at once if a text was accepted, because refusal is dereferenced next.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->fault, c.fault) << refusal->message;
        EXPECT_FALSE(refusal->message.empty());
        EXPECT_FALSE(transfer.ImportUnderWay());
        EXPECT_EQ(Describe(prefs.Entries()), storedBefore);
    }
}

TEST(SaveTextFormats, EveryEarlierFormatKeepsImporting) {
    // One sample per format, made by the game that wrote it; a new format adds its own row.
    const struct {
        const char* file;
        // Compared as the stored text, so even a change in the last digit is noticed.
        const char* coins;
        int firstWeapon;
        int gems;
        std::int64_t exportedAt;
    } samples[] = {
        {"save-text-format-1.txt", "1235829127.47837", 11, 77, 1798761606},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        const std::string text = SampleText(sample.file);
        // An empty text means the sample was not found, which would otherwise look like a decoding
        // fault.
        ASSERT_FALSE(text.empty());
        auto decoded = transfer::DecodeSaveText(text);
        ASSERT_TRUE(std::holds_alternative<transfer::SaveContents>(decoded))
            << std::get<transfer::TextError>(decoded).message;
        platform::MemoryPrefs store;
        // The store starts empty, so each value checked below comes from the sample.
        ASSERT_TRUE(SaveTransfer::Replace(store, std::get<transfer::SaveContents>(decoded)));
        EXPECT_EQ(store.GetString("TotalCoins"), sample.coins);
        EXPECT_EQ(store.GetInt("AllMinionsIndexes0"), sample.firstWeapon);
        EXPECT_EQ(store.GetInt("TotalGems"), sample.gems);
        EXPECT_EQ(store.GetInt("PrefsSaveExist"), 1);
        EXPECT_EQ(std::get<transfer::SaveContents>(decoded).exportedAt, sample.exportedAt);
    }
}

TEST(SaveTextFormats, ATextThatUnpacksPastTheLimitIsRefused) {
    // One byte over the limit. A single repeated letter packs very small, so the size of the
    // packed text gives no warning; the limit has to apply to what comes out.
    const std::string huge(transfer::kMaxUnpackedBytes + 1, 'x');
    EXPECT_FALSE(transfer::Decompress(transfer::Compress(huge)).has_value());
    const std::string fine(1000, 'x');
    EXPECT_EQ(transfer::Decompress(transfer::Compress(fine)), fine);
    std::string cut = transfer::Compress(fine);
    // Losing only the last byte is enough: a shortened stream is refused, not returned as far as
    // it goes.
    cut.pop_back();
    EXPECT_FALSE(transfer::Decompress(cut).has_value());
}

}  // namespace

namespace {

// The browser build reads and writes save texts with its own small zlib: it must read what the
// desktop's zlib writes, and the desktop what it writes.
TEST(SmallZlib, ReadsWhatZlibWritesAndZlibReadsWhatItWrites) {
    std::string varied;
    // The pattern shifts every 300 bytes: i = 300 gives 236 ^ 1 = 237. With 70000 bytes it is
    // longer than deflate's 32 KiB window and than the 65535 bytes one stored block can hold.
    for (int i = 0; i < 70000; ++i) varied += static_cast<char>((i * 7919) % 251 ^ (i / 300));
    const std::string inputs[] = {"", "a", std::string(100000, 'z'), varied,
                                  transfer::EncodeSaveText({1798761606, {{"TotalCoins", std::string("12")}}})};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        // The small reader takes its limit as an argument, while Decompress() brings its own.
        EXPECT_EQ(transfer::SmallInflate(transfer::Compress(input), transfer::kMaxUnpackedBytes), input);
        EXPECT_EQ(transfer::Decompress(transfer::SmallStore(input)), input);
    }
    // A sample text of the desktop game reads the same through either reader.
    std::string sample = SampleText("save-text-format-1.txt");
    // Line feeds are taken out first, because the body goes straight to the Base64 decoder here
    // and not through DecodeSaveText().
    sample.erase(std::remove(sample.begin(), sample.end(), '\n'), sample.end());
    // The Base64 alphabet has no colon, so the last one ends the header.
    const std::size_t body = sample.rfind(':') + 1;
    const auto packed = transfer::Base64Decode(sample.substr(body));
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(transfer::SmallInflate(*packed, transfer::kMaxUnpackedBytes), transfer::Decompress(*packed));

    // Damage, a cut and a stream that unpacks past the limit are refused, never read past.
    std::string stream = transfer::Compress(varied);
    std::string flipped = stream;
    flipped[stream.size() / 2] ^= 0x10;
    EXPECT_FALSE(transfer::SmallInflate(flipped, transfer::kMaxUnpackedBytes).has_value());
    // Begins with an empty stream and stays below the full length, so each piece really is
    // incomplete.
    for (std::size_t cut = 0; cut < stream.size(); cut += 97)
        EXPECT_FALSE(transfer::SmallInflate(stream.substr(0, cut), transfer::kMaxUnpackedBytes).has_value()) << cut;
    // The limit is one byte below the 5000 that come out.
    EXPECT_FALSE(transfer::SmallInflate(transfer::Compress(std::string(5000, 'q')), 4999).has_value());
}

}  // namespace
