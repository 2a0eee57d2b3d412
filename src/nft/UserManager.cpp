/*
 * Holds the player record and the current project in memory and moves them between the stored
 * files, the preferences and the hooks of the screens. Awake loads them, Start hands the project
 * to the icon hook, and pause and quit save them. AddUser and UpdateProject change memory only, so
 * their data is not written until Save runs.
 */
#include "nft/UserManager.hpp"

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/SecretText.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Vantor {

// Built on the first call and reused after that. The member is mutable so that const callers such
// as IsSaveExists can trigger it.
DataSerializer& UserManager::Serializer() const {
    if (!_serializer) {
        auto& services = GetScene().Services();
        _serializer = std::make_unique<DataSerializer>(services.files, services.prefs,
                                                       services.secrets, GetScene().GetLog());
    }
    return *_serializer;
}

void UserManager::Awake() {
    Load();
}

void UserManager::Load() {
    engine::Log& log = GetScene().GetLog();
    DataSerializer& store = Serializer();
    // A missing file leaves the optional untouched, which is how the preference fallback below
    // knows that no record was loaded.
    if (store.IsFileExists(kUserFile)) userData = store.LoadUserData(kUserFile);
    if (store.IsFileExists(kProjectFile)) project = store.LoadProject(kProjectFile);
    if (project) log.Info("project_id: " + project->project_id);

    platform::Prefs* prefs = GetScene().Services().prefs;
    if (!userData && prefs && prefs->HasKey("VantorUserId")) {
        // The classic game's wallet hook made the account before the NFT layer was opened.
        UserData rebuilt;
        rebuilt.user_id = prefs->GetString("VantorUserId");
        // A token that cannot be opened leaves user_token empty, but the rest of the record is
        // still rebuilt.
        if (auto token =
                OpenSecret(GetScene().Services().secrets, prefs->GetString("VantorUserToken"),
                           "the user token of the preference \"VantorUserToken\"", log)) {
            rebuilt.user_token = *token;
        }
        rebuilt.address = prefs->GetString("VantorUserAddress");
        userData = rebuilt;
    }
}

void UserManager::Start() {
    // After every scene object has started: the board shows the project's icon.
    Invoke(0, [this] {
        // The project and the hook are tested when the delayed call runs, not when it is queued,
        // so a hook set in between is still used.
        if (project && _hooks.UpdateProjectIcon) _hooks.UpdateProjectIcon(*project);
    });
}

void UserManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void UserManager::OnApplicationQuit() {
    Save();
}

void UserManager::Save() {
    DataSerializer& store = Serializer();
    if (userData) store.Save(*userData, kUserFile);
    if (project) store.Save(*project, kProjectFile);
}

bool UserManager::IsSaveExists() const {
    return Serializer().IsFileExists(kUserFile);
}

// Replaces the whole record, so nothing of a previous account remains in it.
void UserManager::AddUser(const User& user) {
    UserData data;
    data.username = user.username;
    data.user_id = user.user_id;
    data.user_token = user.user_token;
    data.address = user.address;
    data.private_key = user.privatekey;
    userData = data;
}

void UserManager::UpdateProject(const Project& p) {
    // Stored before the hooks run, so a counter that writes back through UpdateMintedCount changes
    // the new project and not the old one.
    project = p;
    // The hooks may change the project again (the counters write back): pass copies.
    Project current = p;
    if (_hooks.UpdateTotalSupply) _hooks.UpdateTotalSupply(current.total_supply);
    if (_hooks.UpdateMintedCount) _hooks.UpdateMintedCount(current.minted_count);
    if (_hooks.UpdateBurnedCount) _hooks.UpdateBurnedCount(current.burned_count);
    if (_hooks.UpdateProjectIcon) _hooks.UpdateProjectIcon(current);
}

// Does nothing without a project. It does not call the hook of the same name, so a write-back from
// that hook cannot loop.
void UserManager::UpdateMintedCount(int n) {
    if (project) project->minted_count = n;
}

void UserManager::UpdateBurnedCount(int n) {
    if (project) project->burned_count = n;
}

void UserManager::ResetData() {
    userData = UserData{};
    project = Project{};
    // Memory and storage are both cleared before the hooks run, so the screens they open start
    // from the emptied state.
    ClearData();
    if (_hooks.OpenSignIn) _hooks.OpenSignIn();
    if (_hooks.RemoveAllItems) _hooks.RemoveAllItems();
    if (_hooks.ResetAirdropCounter) _hooks.ResetAirdropCounter();
}

void UserManager::ClearData() {
    Serializer().Reset();
    if (platform::Prefs* prefs = GetScene().Services().prefs) {
        // Load can rebuild an account from the VantorUser preferences, so deleting the files alone
        // would let the old player come back.
        prefs->DeleteAll();
        prefs->Save();
    }
}

void UserManager::SetupTestUser() {
    // An existing record is kept, so fields not set below, such as the username, survive.
    if (!userData) userData = UserData{};
    userData->user_token = testUserToken;
    userData->address = testUserAddress;
    userData->user_id = testUserId;
    userData->private_key = testPrivateKey;
    Save();
}

}  // namespace Vantor
