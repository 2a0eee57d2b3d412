/*
 * Lists the live projects and changes the player's current one. Open asks the service for a fresh
 * list, OnProjects filters it into _projects and builds rows, and a tapped row calls Choose, which
 * updates the account, the board and the market. SwitchWhenListed takes the same path without a
 * tap: it leaves its wish in _pending, and OnProjects carries it out when the list arrives. Rows
 * are kept as node ids, not pointers, so a row destroyed elsewhere simply drops out.
 */
#include "nft/ProjectSwitcher.hpp"

#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "core/Sounds.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/CheckOnlinePanel.hpp"
#include "nft/GamePanel.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/UserManager.hpp"

namespace Vantor {

void ProjectSwitcher::Awake() {
    OnClick(openButton, [this] { Open(); });
    OnClick(closeButton, [this] { Close(); });
    SetShown(panel, false);
}

bool ProjectSwitcher::IsOpen() const { return IsShown(panel); }

std::vector<ProjectRow*> ProjectSwitcher::Rows() const {
    std::vector<ProjectRow*> rows;
    for (engine::NodeId id : _rows) {
        engine::Node* node = GetScene().FindNode(id);
        if (node && !node->IsBeingDestroyed())
            if (auto* row = node->GetComponent<ProjectRow>()) rows.push_back(row);
    }
    return rows;
}

bool ProjectSwitcher::IsCurrent(const Project& project) const {
    auto* users = Get<UserManager>();
    return users && users->project && users->project->project_no == project.project_no;
}

void ProjectSwitcher::Open() {
    if (!IsOnline(*this)) return;
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(panel, true);
    SetShown(emptyLabel, false);
    // Rows only from a fresh answer: a project chosen from it brings its counters as they are now.
    RemoveRows();
    auto* client = Get<BLOCKCHAIN>();
    // While a request is running, no second one is sent; its answer fills the panel that is open
    // by then.
    if (!client || _loading) return;
    _loading = true;
    SetShown(loading, true);
    std::weak_ptr<int> life = _life;
    client->GetListOfProjects([this, life](const std::vector<Project>& answer) {
        if (!life.expired()) OnProjects(answer);
    });
}

void ProjectSwitcher::Close() {
    SetShown(panel, false);
    // A failed request leaves no answer (the error panel tells): the next opening asks again.
    _loading = false;
    SetShown(loading, false);
}

void ProjectSwitcher::OnProjects(const std::vector<Project>& answer) {
    _loading = false;
    SetShown(loading, false);
    _projects.clear();
    for (const Project& p : answer)
        if (p.is_live) _projects.push_back(p);
    // The panel may have been closed while the request ran. The list is still stored then, but
    // rows are not built for a hidden panel.
    if (IsOpen()) ShowRows();
    if (!_pending) return;
    // Copied and cleared before the switch, so a wish is tried against one answer only, whether it
    // succeeds or ends in the log.
    const Pending wanted = *_pending;
    _pending.reset();
    if (const Project* p = Find(wanted))
        Choose(*p);
    else
        GetScene().GetLog().Error("ProjectSwitcher: the service lists no live project " +
                                  (wanted.projectId.empty() ? "at position " + std::to_string(wanted.index)
                                                            : "\"" + wanted.projectId + "\""));
}

void ProjectSwitcher::ShowRows() {
    RemoveRows();
    SetShown(emptyLabel, !_loading && _projects.empty());
    if (!rowTemplate) return;
    for (const Project& p : _projects) {
        ProjectRow& row = rowTemplate(*this);
        row.switcher = this;
        row.Set(p, IsCurrent(p));
        _rows.push_back(row.GetNode()->Id());
    }
}

void ProjectSwitcher::RemoveRows() {
    // Rows resolves the ids, so it has to run before they are cleared. It leaves out nodes already
    // being destroyed, which keeps them from being destroyed twice.
    for (ProjectRow* row : Rows()) GetScene().Destroy(*row->GetNode());
    _rows.clear();
}

void ProjectSwitcher::Choose(const Project& project) {
    // Hides the panel but leaves the rows alive. That matters because project may refer to the
    // tapped row's own copy.
    Close();
    if (IsCurrent(project)) return;
    auto* users = Get<UserManager>();
    if (!users) return;
    GetScene().GetLog().Info("ProjectSwitcher: the current project is now " + project.project_id);
    // The counters and the icon follow through the account store; the board then reloads.
    users->UpdateProject(project);
    if (auto* board = Get<GamePanel>()) board->SwitchProject(project);
    // The market lists the orders of the current project: the next opening asks for the new ones.
    if (auto* market = Get<MarketPanel>()) market->marketLoaded = false;
}

// A project id takes precedence, and the index counts only when the id is empty. It counts live
// projects, as _projects holds no others: with A live, B not live and C live, index 1 finds C. The
// pointer leads into _projects and is valid until the next answer refills it.
const Project* ProjectSwitcher::Find(const Pending& wanted) const {
    if (!wanted.projectId.empty()) {
        for (const Project& p : _projects)
            if (p.project_id == wanted.projectId) return &p;
        return nullptr;
    }
    if (wanted.index < 0 || static_cast<std::size_t>(wanted.index) >= _projects.size()) return nullptr;
    return &_projects[static_cast<std::size_t>(wanted.index)];
}

// True means that the wish was accepted, not that the switch has happened. With no list yet, an
// unknown project is noticed only in OnProjects, which logs an error. False leaves an earlier wish
// in place.
bool ProjectSwitcher::SwitchWhenListed(const std::string& projectId, int index) {
    const Pending wanted{projectId, index};
    // A list already here tells at once whether there is such a project; the switch itself
    // waits for a fresh list.
    if (!_projects.empty() && !Find(wanted)) return false;
    _pending = wanted;
    Open();
    return true;
}

void ProjectRow::Awake() {
    OnClick(GetNode(), [this] {
        if (switcher) switcher->Choose(project);
    });
}

void ProjectRow::Set(const Project& p, bool current) {
    project = p;
    SetText(nameLabel, p.project_name);
    SetText(supplyLabel, "Supply Left: " + std::to_string(p.total_supply - p.minted_count));
    SetShown(mark, current);
    // Must come before ShowPictureOf, which remembers this sprite and drops the download if the
    // node shows another one when it arrives. Project number 3 gives "project_icon_3".
    SetSprite(picture, "project_icon_" + std::to_string(p.project_no));
    ShowPictureOf(*this, picture, p.project_icon_url);
}

// Tells what the last Set was given, read back from the mark node; a row without a mark node
// answers false.
bool ProjectRow::Current() const { return IsShown(mark); }

}  // namespace Vantor
