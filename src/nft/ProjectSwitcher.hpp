#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

namespace Vantor {

class ProjectRow;

// The board's short list of the service's live projects (NFT collections), opened by a tap on
// the board's project icon. The current project carries the "current" mark; a tap on another
// one makes it current and reloads the board (and the market) for it.
class ProjectSwitcher final : public engine::SingletonBehaviour<ProjectSwitcher> {
public:
    std::string TypeName() const override { return "ProjectSwitcher"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* openButton = nullptr;  // the board's project icon
    engine::Node* closeButton = nullptr;
    engine::Node* loading = nullptr;
    engine::Node* emptyLabel = nullptr;
    std::function<ProjectRow&(ProjectSwitcher&)> rowTemplate;

    // Opens the list and asks the service for the projects; the rows come with the answer.
    void Open();
    void Close();
    bool IsOpen() const;
    bool IsLoading() const { return _loading; }

    // Makes `project` the current one and reloads the board for it; the current project again
    // changes nothing. Closes the list either way.
    void Choose(const Project& project);
    // Switches to the live project with this id, or at this position of the service's list, once
    // the list has come (at once when it is here). False when a list already here has no such
    // project.
    bool SwitchWhenListed(const std::string& projectId, int index);

    // The live projects of the last answer, in the service's order.
    const std::vector<Project>& Projects() const { return _projects; }
    std::vector<ProjectRow*> Rows() const;
    bool IsCurrent(const Project& project) const;

private:
    struct Pending {
        std::string projectId;
        int index = -1;
    };
    void OnProjects(const std::vector<Project>& answer);
    void ShowRows();
    void RemoveRows();
    const Project* Find(const Pending& wanted) const;

    std::shared_ptr<int> _life = std::make_shared<int>(0);
    std::vector<Project> _projects;
    std::vector<engine::NodeId> _rows;
    std::optional<Pending> _pending;
    bool _loading = false;
};

// One project of the list: its picture, name and supply, and the "current" mark.
class ProjectRow final : public engine::Component {
public:
    std::string TypeName() const override { return "ProjectRow"; }
    void Awake() override;

    engine::Node* picture = nullptr;
    engine::Node* nameLabel = nullptr;
    engine::Node* supplyLabel = nullptr;
    engine::Node* mark = nullptr;
    ProjectSwitcher* switcher = nullptr;
    Project project;

    void Set(const Project& p, bool current);
    bool Current() const;
};

}  // namespace Vantor
