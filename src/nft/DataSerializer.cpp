/*
 * Stores UserData and Project records as files, sealing the two secrets on the way out and opening
 * them on the way in. Loading also fills two maps keyed by path: _sources holds the document a
 * file was read from, and _unopened holds secrets that would not open. Save draws on both, so a
 * record should be loaded before it is saved over, or the content this build cannot interpret is
 * not carried along. A file that does not decode goes through SetAside and counts as absent.
 */
#include "nft/DataSerializer.hpp"

#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "engine/Log.hpp"
#include "nft/SecretText.hpp"
#include "platform/Files.hpp"
#include "platform/Prefs.hpp"
#include "platform/nrbf/Project.hpp"
#include "platform/nrbf/UserData.hpp"

namespace Vantor {

namespace {

// A view without a copy, so the string must outlive the span. Text below has the same condition
// for its vector.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view Text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A field added to Project has to be added here and in FromFile, or it is lost on the way. The
// source document is not copied, since WriteRecord attaches it by path.
platform::nrbf::Project ToFile(const Project& p) {
    platform::nrbf::Project f;
    f.project_id = p.project_id;
    f.project_no = p.project_no;
    f.project_name = p.project_name;
    f.project_description = p.project_description;
    f.project_icon_url = p.project_icon_url;
    f.collection_address = p.collection_address;
    f.total_supply = p.total_supply;
    f.minted_count = p.minted_count;
    f.is_live = p.is_live;
    f.remaining_count = p.remaining_count;
    f.burned_count = p.burned_count;
    return f;
}

Project FromFile(const platform::nrbf::Project& f) {
    Project p;
    p.project_id = f.project_id;
    p.project_no = f.project_no;
    p.project_name = f.project_name;
    p.project_description = f.project_description;
    p.project_icon_url = f.project_icon_url;
    p.collection_address = f.collection_address;
    p.total_supply = f.total_supply;
    p.minted_count = f.minted_count;
    p.is_live = f.is_live;
    p.remaining_count = f.remaining_count;
    p.burned_count = f.burned_count;
    return p;
}

}  // namespace

DataSerializer::DataSerializer(platform::Files* files, platform::Prefs* prefs,
                               const platform::SecretBox* secrets, engine::Log& log)
    : _files(files), _prefs(prefs), _secrets(secrets), _log(log) {}

// "vantor_data" becomes "/SaveGame/vantor_data.bin". The result is also the key into _sources and,
// with "#" and the secret's name appended, into _unopened.
std::string DataSerializer::PathOf(std::string_view fileName) {
    return std::string(kFolder) + std::string(fileName) + ".bin";
}

bool DataSerializer::IsFileExists(std::string_view fileName) const {
    return _files && _files->Exists(PathOf(fileName));
}

std::optional<std::string> DataSerializer::ReadFile(std::string_view fileName) const {
    if (!_files) return std::nullopt;
    return _files->Read(PathOf(fileName));
}

// Uses _files unchecked: callers get here only with bytes from ReadFile, which returns none
// without a file store.
void DataSerializer::SetAside(std::string_view fileName, const std::string& bytes,
                              const std::string& why) {
    std::string path = PathOf(fileName);
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!_files->Exists(aside)) break;
    }
    // The original is deleted only after its copy has been written; if that fails, it stays in
    // place.
    if (_files->WriteAtomic(aside, bytes)) {
        _files->Delete(path);
        _log.Error("Vantor: " + path + " cannot be read (" + why + "); kept as " + aside);
    } else {
        _log.Error("Vantor: " + path + " cannot be read (" + why + ")");
    }
}

bool DataSerializer::Save(const UserData& data, std::string_view fileName) {
    if (!_files) return false;
    std::string path = PathOf(fileName);
    // Sealing changes the fields, so it works on a copy and the caller keeps the clear values.
    UserData stored = data;
    // Each secret goes out sealed; one that could not be opened at load goes back as it was.
    auto seal = [&](std::string& field, const char* what) {
        std::string key = path + "#" + what;
        auto kept = _unopened.find(key);
        // An empty field with a kept entry means the secret never opened, so its sealed text goes
        // back as it was read. A non-empty field is a new value and replaces the kept one for
        // good.
        if (field.empty() && kept != _unopened.end()) {
            field = kept->second;
            return;
        }
        if (kept != _unopened.end()) _unopened.erase(kept);
        auto sealed = SealSecret(_secrets, field, std::string("the ") + what + " of " + path, _log);
        // When sealing yields nothing, the field is written empty rather than in the clear.
        field = sealed ? *sealed : std::string();
    };
    seal(stored.user_token, "user token");
    seal(stored.private_key, "private key");
    return WriteRecord(path, stored);
}

bool DataSerializer::Save(const Project& project, std::string_view fileName) {
    if (!_files) return false;
    std::string path = PathOf(fileName);
    platform::nrbf::Project file = ToFile(project);
    return WriteRecord(path, file);
}

// Writes a record over the document it was read from, so members this build does not know stay.
template <typename Record>
bool DataSerializer::WriteRecord(const std::string& path, Record& record) {
    if (auto source = _sources.find(path); source != _sources.end()) record.source = source->second;
    auto bytes = record.Write();
    // A failed encoding returns before the write, leaving the existing file untouched.
    if (!bytes) {
        _log.Error("Vantor: " + path + " could not be encoded: " + bytes.error().What());
        return false;
    }
    return _files->WriteAtomic(path, Text(*bytes));
}

std::optional<UserData> DataSerializer::LoadUserData(std::string_view fileName) {
    auto bytes = ReadFile(fileName);
    if (!bytes) return std::nullopt;
    std::string path = PathOf(fileName);
    auto file = platform::nrbf::UserData::Read(Bytes(*bytes));
    if (!file) {
        SetAside(fileName, *bytes, file.error().What());
        return std::nullopt;
    }
    // Has to come before the move below, which empties the record.
    _sources[path] = file->source;
    std::optional<UserData> data = std::move(*file);
    auto open = [&](std::string& field, const char* what) {
        std::string key = path + "#" + what;
        // Forgets the outcome of an earlier load. Otherwise a secret that opens now and is later
        // cleared on purpose would return in its old sealed form at the next save.
        _unopened.erase(key);
        auto clear = OpenSecret(_secrets, field, std::string("the ") + what + " of " + path, _log);
        if (clear) {
            field = *clear;
        } else {
            // Callers see an empty secret instead of sealed text they might take for a real token
            // or key.
            _unopened[key] = field;
            field.clear();
        }
    };
    open(data->user_token, "user token");
    open(data->private_key, "private key");
    return data;
}

std::optional<Project> DataSerializer::LoadProject(std::string_view fileName) {
    auto bytes = ReadFile(fileName);
    if (!bytes) return std::nullopt;
    auto file = platform::nrbf::Project::Read(Bytes(*bytes));
    if (!file) {
        SetAside(fileName, *bytes, file.error().What());
        return std::nullopt;
    }
    _sources[PathOf(fileName)] = file->source;
    return FromFile(*file);
}

void DataSerializer::Reset() {
    if (_prefs) {
        _prefs->DeleteAll();
        _prefs->Save();
    }
    // Without this, a save after the reset would bring back old sealed secrets and members from
    // the deleted files.
    _unopened.clear();
    _sources.clear();
    if (!_files) return;
    // The records this store writes, then whatever else lies in its folder on disk.
    std::vector<std::string> names = {PathOf("vantor_data"), PathOf("vantor_project")};
    std::error_code ec;
    // The leading slash is cut off because appending an absolute path would replace the data path
    // instead of extending it. A data path of "/data" gives "/data/SaveGame/".
    std::filesystem::path folder =
        std::filesystem::path(_files->DataPath()) / std::string(kFolder.substr(1));
    // The error code overloads do not throw, so a folder that does not exist just ends the loop.
    // Names are gathered first and deleted afterwards, which keeps the listing undisturbed by the
    // deletions.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec))
            names.push_back(std::string(kFolder) + it->path().filename().string());
    }
    for (const auto& name : names) _files->Delete(name);
}

}  // namespace Vantor
