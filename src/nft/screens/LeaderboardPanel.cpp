/*
 * Shows the leader list the service returns. Show raises the loading picture and asks for the
 * list; OnLeaders takes the answer, removes the rows of the previous one and builds new rows
 * through rowTemplate, keeping their ids for the next round.
 */
#include "nft/screens/LeaderboardPanel.hpp"

#include "core/Sounds.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/NftUi.hpp"

namespace Vantor {

// The child names must match the row that rowTemplate builds.
void UpdateLeaderRow(engine::Node& row, const Leader& leader, int number) {
    SetText(row.Child("Number"), std::to_string(number) + ".");
    SetText(row.Child("Address"), "address: " + leader.user);
    SetText(row.Child("Level"), "MAX LEVEL: " + std::to_string(leader.max_level));
}

void LeaderboardPanel::Awake() {
    OnClick(closeButton, [this] { Hide(); });
}

bool LeaderboardPanel::IsOpen() const { return IsShown(panel); }

void LeaderboardPanel::Show() {
    SetShown(panel, true);
    SetShown(loading, true);
    auto* client = Get<BLOCKCHAIN>();
    if (!client) return;
    // An answer that comes after the panel is destroyed finds _life expired and is dropped.
    std::weak_ptr<int> life = _life;
    client->GetLeaderboard([this, life](const std::vector<Leader>& answer) {
        if (!life.expired()) OnLeaders(answer);
    });
}

void LeaderboardPanel::Hide() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(panel, false);
}

void LeaderboardPanel::OnLeaders(const std::vector<Leader>& answer) {
    SetShown(loading, false);
    // Rows of the former answer stay until the new one arrives, then go here together.
    for (engine::NodeId id : spawnedLeaders)
        if (engine::Node* n = GetScene().FindNode(id)) GetScene().Destroy(*n);
    spawnedLeaders.clear();
    leaders = answer;
    if (!rowTemplate) return;
    int number = 1;
    for (const Leader& leader : leaders) {
        engine::Node& row = rowTemplate(*this);
        UpdateLeaderRow(row, leader, number++);
        spawnedLeaders.push_back(row.Id());
    }
}

std::vector<engine::Node*> LeaderboardPanel::Rows() const {
    std::vector<engine::Node*> out;
    for (engine::NodeId id : spawnedLeaders)
        if (engine::Node* n = GetScene().FindNode(id); n && !n->IsBeingDestroyed()) out.push_back(n);
    return out;
}

}  // namespace Vantor
