#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/SingletonBehaviour.hpp"
#include "nft/DataSerializer.hpp"
#include "nft/ServiceRecords.hpp"
#include "nft/UserData.hpp"

namespace Vantor {

// What the account store tells the NFT board and the sign-in flow. The board and the onboarding
// screens set these when they are built; an unset hook does nothing.
struct UserManagerHooks {
    std::function<void(int)> UpdateTotalSupply;
    std::function<void(int)> UpdateMintedCount;
    std::function<void(int)> UpdateBurnedCount;
    std::function<void(const Project&)> UpdateProjectIcon;
    std::function<void()> RemoveAllItems;       // GamePanel
    std::function<void()> ResetAirdropCounter;  // GamePanel
    std::function<void()> OpenSignIn;           // AuthPanel.Init, then the loading panel
};

// The single owner of the NFT account and the current project: loaded when the scene starts,
// written when the app is paused and when it quits.
class UserManager final : public engine::SingletonBehaviour<UserManager> {
public:
    static constexpr const char* kUserFile = "vantor_data";
    static constexpr const char* kProjectFile = "vantor_project";

    UserManager() = default;
    std::string TypeName() const override { return "UserManager"; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    std::optional<UserData> userData;
    std::optional<Project> project;

    // Developer fields of the scene, used only by SetupTestUser.
    std::string testUserToken;
    std::string testUserAddress;
    std::string testUserId;
    std::string testPrivateKey;

    bool IsSaveExists() const;
    void AddUser(const User& user);
    void UpdateProject(const Project& p);
    void UpdateMintedCount(int n);
    void UpdateBurnedCount(int n);
    void ResetData();
    void ClearData();
    void SetupTestUser();

    // Writes the player record (if any) and the current project (if any).
    void Save();

    UserManagerHooks& Hooks() { return _hooks; }
    DataSerializer& Serializer() const;

private:
    void Load();

    UserManagerHooks _hooks;
    mutable std::unique_ptr<DataSerializer> _serializer;
};

}  // namespace Vantor
