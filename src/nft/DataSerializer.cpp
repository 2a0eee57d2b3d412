#include "nft/DataSerializer.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Log.hpp"
#include "nft/RecordCodec.hpp"
#include "nft/SecretText.hpp"
#include "platform/Files.hpp"
#include "platform/Prefs.hpp"

namespace Vantor {

DataSerializer::DataSerializer(platform::Files* files, platform::Prefs* prefs,
                               const platform::SecretBox* secrets, engine::Log& log)
    : _files(files), _prefs(prefs), _secrets(secrets), _log(log) {}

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

void DataSerializer::SetAside(std::string_view fileName, const std::string& bytes,
                              const std::string& why) {
    std::string path = PathOf(fileName);
    std::string aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path + ".damaged-" + std::to_string(n);
        if (!_files->Exists(aside)) break;
    }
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
    UserData stored = data;
    // Each secret goes out sealed; one that could not be opened at load goes back as it was.
    auto seal = [&](std::string& field, const char* what) {
        std::string key = path + "#" + what;
        auto kept = _unopened.find(key);
        if (field.empty() && kept != _unopened.end()) {
            field = kept->second;
            return;
        }
        if (kept != _unopened.end()) _unopened.erase(kept);
        auto sealed = SealSecret(_secrets, field, std::string("the ") + what + " of " + path, _log);
        field = sealed ? *sealed : std::string();
    };
    seal(stored.user_token, "user token");
    seal(stored.private_key, "private key");
    return _files->WriteAtomic(path, EncodeUserDataFile(stored));
}

bool DataSerializer::Save(const Project& project, std::string_view fileName) {
    if (!_files) return false;
    return _files->WriteAtomic(PathOf(fileName), EncodeProjectFile(project));
}

std::optional<UserData> DataSerializer::LoadUserData(std::string_view fileName) {
    auto bytes = ReadFile(fileName);
    if (!bytes) return std::nullopt;
    std::string error;
    auto data = DecodeUserDataFile(*bytes, &error);
    if (!data) {
        SetAside(fileName, *bytes, error);
        return std::nullopt;
    }
    std::string path = PathOf(fileName);
    auto open = [&](std::string& field, const char* what) {
        std::string key = path + "#" + what;
        _unopened.erase(key);
        auto clear = OpenSecret(_secrets, field, std::string("the ") + what + " of " + path, _log);
        if (clear) {
            field = *clear;
        } else {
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
    std::string error;
    auto project = DecodeProjectFile(*bytes, &error);
    if (!project) {
        SetAside(fileName, *bytes, error);
        return std::nullopt;
    }
    return project;
}

void DataSerializer::Reset() {
    if (_prefs) {
        _prefs->DeleteAll();
        _prefs->Save();
    }
    if (!_files) return;
    _unopened.clear();
    // The records this store writes, then whatever else lies in its folder on disk.
    std::vector<std::string> names = {PathOf("vantor_data"), PathOf("vantor_project")};
    std::error_code ec;
    std::filesystem::path folder =
        std::filesystem::path(_files->DataPath()) / std::string(kFolder.substr(1));
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(std::string(kFolder) + it->path().filename().string());
    }
    for (const auto& name : names) _files->Delete(name);
}

}  // namespace Vantor
