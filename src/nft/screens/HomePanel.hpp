#pragma once

#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"
#include "nft/Sprite.hpp"

namespace Vantor {

class HomePanel;

// One project (NFT collection) on the home panel: tapping another than the current one switches
// the board to it.
class ProjectItem final : public engine::Component {
public:
    std::string TypeName() const override { return "ProjectItem"; }
    void Awake() override;

    HomePanel* home = nullptr;
    engine::Node* icon = nullptr;
    engine::Node* title = nullptr;
    engine::Node* description = nullptr;
    engine::Node* supplyLabel = nullptr;
    engine::Node* burnedLabel = nullptr;
    engine::Node* currentMark = nullptr;
    engine::Node* freeMintsLabel = nullptr;

    void SetProject(const Project& p);
    void OnClick_SetProject();
    void SetProjectActive(bool active);
    void UpdateFreeItemsCount(int count);
    const Project& GetProject() const { return project; }
    bool Current() const;

private:
    Project project;
};

// The wallet's tokens of every collection, as the service lists them, and the projects to play.
// The project list is asked for once a run; the tokens at every opening unless a listing runs.
class HomePanel final : public engine::SingletonBehaviour<HomePanel> {
public:
    static constexpr double kMissingPictureRetry = 10;
    static constexpr double kLoadingTextPeriod = 0.25;
    static constexpr int kLoadingTextRounds = 10;

    std::string TypeName() const override { return "HomePanel"; }
    void Awake() override;
    void Update() override;

    engine::Node* panel = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* burnedText = nullptr;
    engine::Node* balanceText = nullptr;
    engine::Node* assetsContent = nullptr;
    engine::Node* projectsContent = nullptr;
    engine::Node* projectsLoadingText = nullptr;
    engine::Node* emptyText = nullptr;
    std::function<engine::Node&(HomePanel&, const AssetIMX&)> assetTemplate;
    std::function<ProjectItem&(HomePanel&)> projectTemplate;

    void Show();
    void Hide();
    bool IsOpen() const;
    void SwitchProject(int projectNo);
    void UpdateBalance();

    bool projectsLoaded = false;
    bool updatingAssets = false;
    int Listings() const { return _listings; }
    const std::vector<AssetIMX>& Assets() const { return _assets; }
    std::vector<ProjectItem*> Projects() const;
    std::vector<engine::Node*> AssetTiles() const;

private:
    void ListAssets();
    void OnAssets(const std::vector<AssetIMX>& answer);
    void OnProjects(const std::vector<Project>& answer);
    void CycleLoadingText(int step);

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    std::vector<AssetIMX> _assets;
    std::vector<engine::NodeId> _assetTiles;
    std::vector<engine::NodeId> _projectTiles;
    int _listings = 0;
    engine::CallHandle _loadingText;
    engine::CallHandle _relist;
};

}  // namespace Vantor
