/*
 * Fills the wallet panel from the token list of the wallet's address, the project list and the
 * balance the market holds. Show starts the two list requests; the answers reach OnAssets and
 * OnProjects, which build tiles through the templates and keep node ids rather than pointers. The
 * updatingAssets flag keeps Show from starting a second listing, while projectsLoaded limits the
 * project request to the first opening. A tap on a ProjectItem goes back up to
 * HomePanel::SwitchProject, which moves the mark, saves the user's choice and changes the board.
 */
#include "nft/screens/HomePanel.hpp"

#include "core/Sounds.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/GamePanel.hpp"
#include "nft/ImagesCache.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/UserManager.hpp"

namespace Vantor {

namespace {

// The balance line of the home and rewards panels: ETH with up to ten decimals, and its dollar
// estimate when above 0.
std::string BalanceText(const engine::Component& owner, double balance) {
    std::string text = "Balance: " + FormatSingle(static_cast<float>(balance), 10) + " ETH";
    if (balance > 0)
        if (auto* prices = owner.Get<ETHtoUSD>()) {
            const std::string usd = prices->NiceFormatUSD(balance);
            if (!usd.empty()) text += " " + usd;
        }
    return text;
}

}  // namespace

void ProjectItem::Awake() {
    OnClick(GetNode(), [this] { OnClick_SetProject(); });
}

void ProjectItem::SetProject(const Project& p) {
    project = p;
    // A sprite named by the project number goes in before the picture at the address is asked for:
    // project 3 gets project_icon_3.
    SetSprite(icon, "project_icon_" + std::to_string(p.project_no));
    ShowPictureOf(*this, icon, p.project_icon_url);
    SetText(title, p.project_name);
    SetText(description, p.project_description);
    SetText(supplyLabel, "Total Supply: " + std::to_string(p.total_supply));
    // Burned is derived as total minus remaining: 1000 in total with 940 remaining shows 60.
    SetText(burnedLabel, "Burned Supply: " + std::to_string(p.total_supply - p.remaining_count));
}

void ProjectItem::OnClick_SetProject() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    auto* users = Get<UserManager>();
    // Without a user manager or a chosen project nothing counts as current, so the tap goes
    // through to the switch.
    const bool current = users && users->project && users->project->project_no == project.project_no;
    if (current || !home) return;  // the current project: nothing changes
    home->SwitchProject(project.project_no);
}

void ProjectItem::SetProjectActive(bool active) { SetShown(currentMark, active); }

bool ProjectItem::Current() const { return IsShown(currentMark); }

void ProjectItem::UpdateFreeItemsCount(int count) { SetText(freeMintsLabel, "Free mints: " + std::to_string(count)); }

void HomePanel::Awake() {
    OnClick(closeButton, [this] { Hide(); });
}

bool HomePanel::IsOpen() const { return IsShown(panel); }

void HomePanel::Update() {
    // A token tile's loading circle goes once its picture has come.
    for (engine::Node* tile : AssetTiles()) {
        // The names must match the tile that assetTemplate builds, where "Loading" is a child of
        // "Picture". A tile lacking either one is passed over.
        engine::Node* picture = tile->Child("Picture");
        engine::Node* loading = picture ? picture->Child("Loading") : nullptr;
        if (loading && loading->ActiveSelf() && picture->image && picture->image->picture) loading->SetActive(false);
    }
}

// May be called while the panel is open. Free mints are rewritten for the project tiles that exist
// by then; tiles that come later get theirs in OnProjects.
void HomePanel::Show() {
    SetShown(panel, true);
    auto* users = Get<UserManager>();
    SetText(burnedText, "Burned Total: " + std::to_string(users && users->project ? users->project->burned_count : 0));
    UpdateBalance();
    if (!updatingAssets) ListAssets();
    if (!projectsLoaded) {
        // Set before the request, so a second opening while the answer is on its way does not ask
        // again and double the tiles.
        projectsLoaded = true;
        CycleLoadingText(0);
        if (auto* client = Get<BLOCKCHAIN>()) {
            // _life dies with the panel. The weak pointer lets a late answer see that and leave
            // the destroyed panel alone.
            std::weak_ptr<int> life = _life;
            client->GetListOfProjects([this, life](const std::vector<Project>& answer) {
                if (!life.expired()) OnProjects(answer);
            });
        }
    }
    const int freeMints = Get<GamePanel>() ? Get<GamePanel>()->FreeItemsLeft() : 0;
    for (ProjectItem* item : Projects()) item->UpdateFreeItemsCount(freeMints);
}

void HomePanel::Hide() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(panel, false);
}

void HomePanel::UpdateBalance() {
    auto* market = Get<MarketPanel>();
    if (!market) return;
    if (market->BalanceUpdated) SetText(balanceText, BalanceText(*this, market->Balance));
    else market->UpdateBalance();  // the answer comes back here through the market
}

// One call writes the text for its step and books the next. At step 40, ten rounds of four and 10
// s after step 0, the text is emptied and nothing more is booked. OnProjects passes 40 itself to
// stop early; dropping the pending call first keeps a booked step from undoing that.
void HomePanel::CycleLoadingText(int step) {
    if (_loadingText) CancelInvoke(_loadingText);
    _loadingText = {};
    // "Loading projects" with no to three dots, every 0.25 s, for ten rounds at most.
    if (step >= kLoadingTextRounds * 4 || projectsContent == nullptr) {
        SetText(projectsLoadingText, "");
        return;
    }
    // The remainder is the number of dots: step 6 gives two, step 8 none.
    SetText(projectsLoadingText, "Loading projects" + std::string(static_cast<std::size_t>(step % 4), '.'));
    _loadingText = Invoke(kLoadingTextPeriod, [this, step] { CycleLoadingText(step + 1); });
}

void HomePanel::ListAssets() {
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client || !users || !users->userData || users->userData->address.empty()) return;
    if (_relist) CancelInvoke(_relist);
    _relist = {};
    // Raised before the request because OnAssets lowers it; the other order would leave it raised
    // if the answer came within the call.
    updatingAssets = true;
    ++_listings;
    for (engine::NodeId id : _assetTiles)
        if (engine::Node* n = GetScene().FindNode(id)) GetScene().Destroy(*n);
    _assetTiles.clear();
    std::weak_ptr<int> life = _life;
    client->GetListOfAssetsFromImx(users->userData->address, [this, life](const std::vector<AssetIMX>& answer) {
        if (!life.expired()) OnAssets(answer);
    });
}

void HomePanel::OnAssets(const std::vector<AssetIMX>& answer) {
    _assets = answer;
    for (const AssetIMX& asset : answer) {
        if (!assetTemplate) break;
        _assetTiles.push_back(assetTemplate(*this, asset).Id());
    }
    SetShown(emptyText, answer.empty());
    updatingAssets = false;
    // A picture that could not come yet is asked for again with the whole listing, every 10 s
    // while the panel shows (the cache keeps what came, and a failed address stays without one).
    auto* cache = Get<ImagesCache>();
    // Looks an address up in the cache. It dereferences cache, so the null check in the condition
    // below has to come before the call.
    auto known = [cache](const std::string& url) {
        for (const ImagesCache::Item& item : cache->items())
            if (item.url == url) return true;
        return false;
    };
    bool missing = false;
    for (const AssetIMX& asset : answer)
        if (cache && !asset.image_url.empty() && !known(asset.image_url)) missing = true;
    if (missing)
        _relist = Invoke(kMissingPictureRetry, [this] {
            // The handle is emptied because its call has fired. A closed panel ends the retries
            // here; the next Show asks for the tokens itself.
            _relist = {};
            if (IsOpen() && !updatingAssets) ListAssets();
        });
}

void HomePanel::OnProjects(const std::vector<Project>& answer) {
    CycleLoadingText(kLoadingTextRounds * 4);
    auto* users = Get<UserManager>();
    const int current = users && users->project ? users->project->project_no : -1;
    const int freeMints = Get<GamePanel>() ? Get<GamePanel>()->FreeItemsLeft() : 0;
    for (const Project& p : answer) {
        if (!projectTemplate) break;
        ProjectItem& item = projectTemplate(*this);
        item.home = this;
        item.SetProject(p);
        item.SetProjectActive(p.project_no == current);
        item.UpdateFreeItemsCount(freeMints);
        _projectTiles.push_back(item.GetNode()->Id());
    }
}

// Goes from ids to nodes at each call, so a tile whose node is gone is skipped instead of leaving
// a dangling pointer.
std::vector<ProjectItem*> HomePanel::Projects() const {
    std::vector<ProjectItem*> out;
    for (engine::NodeId id : _projectTiles)
        if (engine::Node* n = GetScene().FindNode(id))
            if (auto* item = n->GetComponent<ProjectItem>()) out.push_back(item);
    return out;
}

// Unlike Projects, this also leaves out nodes that are still found by id but are already being
// destroyed.
std::vector<engine::Node*> HomePanel::AssetTiles() const {
    std::vector<engine::Node*> out;
    for (engine::NodeId id : _assetTiles)
        if (engine::Node* n = GetScene().FindNode(id); n && !n->IsBeingDestroyed()) out.push_back(n);
    return out;
}

void HomePanel::SwitchProject(int projectNo) {
    auto* users = Get<UserManager>();
    for (ProjectItem* item : Projects()) {
        const bool chosen = item->GetProject().project_no == projectNo;
        item->SetProjectActive(chosen);
        if (!chosen || !users) continue;
        GetScene().GetLog().Info("HomePanel: the current project is now " + item->GetProject().project_id);
        // The user record changes before the burned total below is read, so that line shows the
        // new project's count.
        users->UpdateProject(item->GetProject());
        users->Save();
        if (auto* board = Get<GamePanel>()) board->SwitchProject(item->GetProject());
        // The market keeps the previous project's orders until a filter is pressed.
    }
    SetText(burnedText, "Burned Total: " + std::to_string(users && users->project ? users->project->burned_count : 0));
}

}  // namespace Vantor
