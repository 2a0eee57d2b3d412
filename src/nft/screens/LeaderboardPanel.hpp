#pragma once

#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "nft/ServiceRecords.hpp"

namespace Vantor {

// The current project's best players as the service answers: one row each, in the order received.
class LeaderboardPanel final : public engine::SingletonBehaviour<LeaderboardPanel> {
public:
    std::string TypeName() const override { return "LeaderboardPanel"; }
    void Awake() override;

    engine::Node* panel = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Node* content = nullptr;
    engine::Node* loading = nullptr;
    // A row with its "Number", "Address" and "Level" labels.
    std::function<engine::Node&(LeaderboardPanel&)> rowTemplate;

    void Show();
    void Hide();
    bool IsOpen() const;
    const std::vector<Leader>& Leaders() const { return leaders; }
    std::vector<engine::Node*> Rows() const;

private:
    void OnLeaders(const std::vector<Leader>& answer);

    std::vector<Leader> leaders;
    std::vector<engine::NodeId> spawnedLeaders;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// The texts of one leaderboard row: its place from 1, the wallet and the best level.
void UpdateLeaderRow(engine::Node& row, const Leader& leader, int number);

}  // namespace Vantor
