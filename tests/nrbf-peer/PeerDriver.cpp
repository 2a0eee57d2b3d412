// Our side of the save-file checks against .NET (see Peer.cs):
//   nrbf_peer_driver read DIR    reads DIR/peer_*.bin and checks every field, and that writing
//                                 them again gives .NET's bytes
//   nrbf_peer_driver write DIR   writes DIR/ours_*.bin for the peer to check
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Expected.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/Writer.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Shared by all checks. They count problems and mostly go on, so one run reports as many as it
// can, and main turns the total into the exit status.
int failures = 0;

void Fail(const std::string& file, const std::string& what) {
    std::cerr << file << ": " << what << "\n";
    ++failures;
}

// A file that cannot be opened gives an empty result, the same as an empty file, so ReadPeerFile
// reports both with one message.
Bytes Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // Stream buffer iterators copy every byte. Formatted reading would skip those that look like
    // white space.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

template <class T>
std::string Show(const T& v) {
    // The branches are chosen at compile time, so std::to_string is not instantiated for strings,
    // which it cannot take.
    if constexpr (std::is_same_v<T, std::string>) return "\"" + v + "\"";
    else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
    else if constexpr (std::is_same_v<T, double>) {
        char b[40];
        // Seventeen significant digits tell any two different doubles apart, so a reported pair
        // never looks equal. The longest such text has 24 characters and fits the buffer.
        std::snprintf(b, sizeof b, "%.17g", v);
        return b;
    } else return std::to_string(v);
}

template <class T>
void Same(const std::string& file, const char* field, const T& got, const T& want) {
    // Equality is exact for doubles too, because the format stores all their bits and no rounding
    // is allowed for. Both values must have the same type, or T cannot be deduced.
    if (!(got == want)) Fail(file, std::string(field) + " is " + Show(got) + ", expected " + Show(want));
}

template <class T>
void SameList(const std::string& file, const char* field, const std::vector<T>& got,
              const std::vector<T>& want) {
    if (got.size() != want.size()) {
        Fail(file, std::string(field) + " has " + std::to_string(got.size()) + " entries, expected " +
                       std::to_string(want.size()));
        // Stops here because the loop below indexes both lists by the size of one.
        return;
    }
    // Reports each differing entry, not just the first. The T(...) conversion makes a plain bool
    // of a vector<bool> element, so Show takes its bool branch.
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            Fail(file, std::string(field) + "[" + std::to_string(i) + "] is " + Show(T(got[i])) +
                           ", expected " + Show(T(want[i])));
}

// One of three overloads chosen by record type, which lets ReadPeerFile stay a single template. A
// field added to a record needs a line in its overload, or a wrong value goes unreported by name.
void Check(const std::string& file, const platform::nrbf::SaveData& got, const platform::nrbf::SaveData& want) {
    Same(file, "TotalCoins", got.TotalCoins, want.TotalCoins);
    Same(file, "CPS", got.CPS, want.CPS);
    SameList(file, "AllMinionsIndexes", got.AllMinionsIndexes, want.AllMinionsIndexes);
    SameList(file, "AllMinionsCellsIndexes", got.AllMinionsCellsIndexes, want.AllMinionsCellsIndexes);
    Same(file, "CurrentLevel", got.CurrentLevel, want.CurrentLevel);
    Same(file, "CurrentLevelProgress", got.CurrentLevelProgress, want.CurrentLevelProgress);
    Same(file, "LastUnlockedMinionIndex", got.LastUnlockedMinionIndex, want.LastUnlockedMinionIndex);
    SameList(file, "HowManyWasBoughtLst", got.HowManyWasBoughtLst, want.HowManyWasBoughtLst);
    Same(file, "MysteryBoxesCount", got.MysteryBoxesCount, want.MysteryBoxesCount);
    SameList(file, "AchievementsCurrLevelLst", got.AchievementsCurrLevelLst, want.AchievementsCurrLevelLst);
    SameList(file, "AchievementsCurrPointsLst", got.AchievementsCurrPointsLst, want.AchievementsCurrPointsLst);
    SameList(file, "AchievementsRewardAvailableLst", got.AchievementsRewardAvailableLst,
             want.AchievementsRewardAvailableLst);
}

// The texts include an empty one and several outside ASCII. They are compared as UTF-8 bytes, so a
// different normal form of the same character counts as an error.
void Check(const std::string& file, const platform::nrbf::UserData& got, const platform::nrbf::UserData& want) {
    Same(file, "username", got.username, want.username);
    Same(file, "user_id", got.user_id, want.user_id);
    Same(file, "user_token", got.user_token, want.user_token);
    Same(file, "address", got.address, want.address);
    Same(file, "private_key", got.private_key, want.private_key);
    Same(file, "notification_on", got.notification_on, want.notification_on);
    Same(file, "last_minted_level", got.last_minted_level, want.last_minted_level);
    Same(file, "highest_minted_level", got.highest_minted_level, want.highest_minted_level);
    Same(file, "total_airdrop_count", got.total_airdrop_count, want.total_airdrop_count);
}

// Follows the same pattern for the project: got comes from the peer's file and want from
// Expected.hpp, and a message names the field with both values.
void Check(const std::string& file, const platform::nrbf::Project& got, const platform::nrbf::Project& want) {
    Same(file, "project_id", got.project_id, want.project_id);
    Same(file, "project_no", got.project_no, want.project_no);
    Same(file, "project_name", got.project_name, want.project_name);
    Same(file, "project_description", got.project_description, want.project_description);
    Same(file, "project_icon_url", got.project_icon_url, want.project_icon_url);
    Same(file, "collection_address", got.collection_address, want.collection_address);
    Same(file, "total_supply", got.total_supply, want.total_supply);
    Same(file, "minted_count", got.minted_count, want.minted_count);
    Same(file, "is_live", got.is_live, want.is_live);
    Same(file, "remaining_count", got.remaining_count, want.remaining_count);
    Same(file, "burned_count", got.burned_count, want.burned_count);
}

// Reads one peer file as record R and checks it. Writing the document read must give .NET's
// bytes again; when `canonical`, so must writing the typed record afresh (lists that .NET built
// from a collection look exactly like ours).
template <class R>
void ReadPeerFile(const std::filesystem::path& dir, const std::string& file, const R& want, bool canonical) {
    const Bytes bytes = Load(dir / file);
    // Returning Fail's void result reports the problem and leaves in one statement. Later steps
    // need the bytes, so there is no point in going on.
    if (bytes.empty()) return Fail(file, "missing or empty");
    auto doc = platform::nrbf::Reader::Read(bytes);
    if (!doc) return Fail(file, "unreadable: " + doc.error().What());
    // This path goes through the generic document, so it tests the reader and writer without the
    // typed record.
    auto again = platform::nrbf::Writer::Write(*doc);
    if (!again) return Fail(file, "cannot be written again: " + again.error().What());
    // Does not return: the field checks below are still useful, and may show which value went
    // wrong.
    if (*again != bytes) Fail(file, "writing the document read does not give .NET's bytes");

    // Decodes the same bytes a second time, now as the typed record.
    auto record = R::Read(bytes);
    if (!record) return Fail(file, "not a record: " + record.error().What());
    Check(file, *record, want);
    if (canonical) {
        // Starts from the expected values, not from the record just read, so a reading error
        // cannot hide or cause a difference in what the writer produces.
        R fresh = want;
        auto written = fresh.Write();
        if (!written) return Fail(file, "our writer failed: " + written.error().What());
        if (*written != bytes) Fail(file, "our writer's bytes differ from .NET's for the same record");
    }
}

// The probe has every primitive kind; we only check values we can state and the bytes again.
void ReadProbe(const std::filesystem::path& dir) {
    const std::string file = "peer_probe.bin";
    const Bytes bytes = Load(dir / file);
    auto doc = platform::nrbf::Reader::Read(bytes);
    if (!doc) return Fail(file, "unreadable: " + doc.error().What());
    auto again = platform::nrbf::Writer::Write(*doc);
    if (!again || *again != bytes) Fail(file, "writing the document read does not give .NET's bytes");
    // Points into the document, which must therefore stay alive until the last check below.
    const platform::nrbf::ClassObject* p = doc->RootClass();
    if (!p) return Fail(file, "root is not a class");
    Same(file, "I32", p->GetInt("I32"), -123456);
    // The braces give the literal the exact type that GetInt64 is compared as. The value needs
    // more than 32 bits, so a cut to int would show.
    Same(file, "I64", p->GetInt64("I64"), std::int64_t{-9000000000000});
    Same(file, "D", p->GetDouble("D"), -2.25);
    Same(file, "Name", p->GetString("Name"), std::string("Zo\u00eb"));
    Same(file, "Same", p->GetString("Same"), std::string("Zo\u00eb"));
    const platform::nrbf::Value* next = p->Get("Next");
    // Compares addresses, not contents: the reference in the file forms a cycle, and it must lead
    // to the very same object instead of a copy.
    if (!next || next->AsClass() != p) Fail(file, "Next does not lead back to the root");
    const platform::nrbf::Value* home = p->Get("Home");
    // The tests run from left to right, so a missing member or one that is not a class is reported
    // before Index is asked for.
    if (!home || !home->AsClass() || home->AsClass()->GetInt("Index") != 3)
        Fail(file, "Home.Index is not 3");
}

template <class R>
void WriteOurFile(const std::filesystem::path& dir, const std::string& file, const R& record) {
    // Nothing is created on disk when encoding fails, because the file is opened only afterwards.
    auto bytes = record.Write();
    if (!bytes) return Fail(file, "our writer failed: " + bytes.error().What());
    // Truncation matters when the folder is used again: a longer file from an earlier run would
    // otherwise leave its tail behind the new bytes.
    std::ofstream out(dir / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // One test covers both steps, since a failed open leaves the stream in a failed state and the
    // write then does nothing.
    if (!out) Fail(file, "cannot be written to " + (dir / file).string());
}

}  // namespace

int main(int argc, char** argv) {
    // Any other argument count gives an empty mode, which the next check refuses. This is also
    // what makes reading argv[2] further down valid.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "read" && mode != "write") {
        std::cerr << "usage: nrbf_peer_driver read|write DIR\n";
        // Wrong usage exits with 2, so a calling script can tell it from failed checks, which exit
        // with 1.
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    if (mode == "read") {
        ReadPeerFile(dir, "peer_savedata.bin", expected::FullSave(), true);
        ReadPeerFile(dir, "peer_savedata_empty.bin", expected::EmptySave(), true);
        // Same values as the full save, but its bytes are not expected to match a record written
        // afresh, hence false. The round trip through the document must still be exact.
        ReadPeerFile(dir, "peer_savedata_grown.bin", expected::FullSave(), false);
        // Null lists read as empty ones, so the typed record no longer knows they were null and
        // cannot reproduce these bytes.
        ReadPeerFile(dir, "peer_savedata_nulls.bin", expected::NullListsSave(), false);
        ReadPeerFile(dir, "peer_userdata.bin", expected::User(), true);
        ReadPeerFile(dir, "peer_project.bin", expected::Proj(), true);
        ReadProbe(dir);
    } else {
        // An output stream does not create folders, so this has to come before the first file. An
        // existing folder is fine.
        std::filesystem::create_directories(dir);
        // Only records our writer can produce are written. The grown and null-list forms exist on
        // the peer's side alone.
        WriteOurFile(dir, "ours_savedata.bin", expected::FullSave());
        WriteOurFile(dir, "ours_savedata_empty.bin", expected::EmptySave());
        WriteOurFile(dir, "ours_userdata.bin", expected::User());
        WriteOurFile(dir, "ours_project.bin", expected::Proj());
    }
    // Reached in both modes, after every file has been tried, so the count covers the whole run.
    if (failures) {
        std::cerr << failures << " problems\n";
        return 1;
    }
    std::cout << (mode == "read" ? "read every .NET file as expected\n" : "wrote our files\n");
    return 0;
}
