/*
 * Switches tabs by hiding what the other tabs show, lighting the chosen button, showing its
 * content and noting the tab's name. Leaving saves the user's data and loads another scene, either
 * from the back button or from a back key that no open screen claims. Separately, a merge loop
 * burns two matching items or mints a new one, and the service's answer schedules its next round.
 * Both look their panels up at the moment of use and check the result.
 */
#include "nft/BottomNavigator.hpp"

#include <memory>

#include "analytics/GameAnalytics.hpp"
#include "core/Sounds.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/Cell.hpp"
#include "nft/GamePanel.hpp"
#include "nft/Item.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/UserManager.hpp"

namespace Vantor {

void BottomNavigator::Awake() {
    OnClick(playButton, [this] { OnClick_PlayGame(); });
    OnClick(marketButton, [this] { OnClick_Market(); });
    OnClick(settingsButton, [this] { OnClick_Settings(); });
    OnClick(backButton, [this] { OnClick_Back(); });
}

// Repaints the three buttons rather than just the changed one, so an earlier highlight can't
// survive. Sprite names come from the node's own name: a node named "x" gets "tab_x_active" when
// selected and "tab_x" otherwise, so renaming a button node changes the sprite it asks for.
void BottomNavigator::Select(engine::Node* selected) {
    for (engine::Node* button : {playButton, marketButton, settingsButton}) {
        if (!button) continue;
        const bool on = button == selected;
        SetSprite(button, "tab_" + button->Name() + (on ? "_active" : ""));
        if (engine::Node* label = button->Child("Text"); label && label->text)
            label->text->color = on ? engine::Color{1, 1, 1, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1};
    }
}

void BottomNavigator::OnClick_PlayGame() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    if (auto* market = Get<MarketPanel>()) market->Hide();
    SetShown(settingsPanel, false);
    Select(playButton);
    if (auto* board = Get<GamePanel>()) board->Show();
    _tab = "play";
    GameAnalytics::SendWalletEvent(GetScene(), "game_action", "open");
}

void BottomNavigator::OnClick_Market() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    if (auto* board = Get<GamePanel>()) board->Hide();
    SetShown(settingsPanel, false);
    Select(marketButton);
    if (auto* market = Get<MarketPanel>()) market->Show();
    _tab = "market";
    GameAnalytics::SendWalletEvent(GetScene(), "market_action", "open");
}

void BottomNavigator::OnClick_Settings() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    if (auto* board = Get<GamePanel>()) board->Hide();
    if (auto* market = Get<MarketPanel>()) market->Hide();
    Select(settingsButton);
    SetShown(settingsPanel, true);
    _tab = "settings";
    GameAnalytics::SendWalletEvent(GetScene(), "settings_action", "open");
}

void BottomNavigator::Update() {
    if (GetScene().Events().BackPressed()) OnBackKey();
}

void BottomNavigator::OnBackKey() {
    // The first visible screen decides and the search ends there, which is why the list must be
    // ordered topmost first.
    for (const BackStep& step : backSteps) {
        if (!step.screen || !step.screen->ActiveInHierarchy()) continue;
        if (!step.close || (step.busy && step.busy())) {
            GetScene().GetLog().Info("BottomNavigator: the back key waits for " + step.screen->Name());
            return;
        }
        step.close();
        return;
    }
    OnClick_Back();
}

void BottomNavigator::OnClick_Back() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    GameAnalytics::SendWalletEvent(GetScene(), "wallet", "close");
    // Save before asking for the other scene, while this scene's UserManager can still be looked
    // up.
    if (auto* users = Get<UserManager>()) users->Save();
    GetScene().LoadScene(backScene);
}

void MergeBot::OnClick_Start() {
    if (_running) return;
    _running = true;
    Step();
}

// A request already sent is not recalled: its answer is still applied to the board, and the step
// it schedules then returns at once because _running is false. If the bot is started again before
// that answer, _busy blocks the new step and the answer's own step carries the loop on.
void MergeBot::Stop() {
    _running = false;
    CancelInvoke();
}

void MergeBot::Step() {
    if (!_running || _busy) return;
    auto* board = Get<GamePanel>();
    auto* client = Get<BLOCKCHAIN>();
    if (!board || !client) return;
    ++_rounds;
    const std::vector<Item*> items = board->SpawnedItems();
    Item* first = nullptr;
    Item* second = nullptr;
    // Takes the first pair in list order whose levels match, leaving out items on sale or
    // inactive. Levels 1, 2, 3, 2 give the second and fourth items; the outer loop then stops
    // because second is set.
    for (std::size_t i = 0; i < items.size() && !second; ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (items[i]->Level() == items[j]->Level() && !items[i]->OnSale() && !items[j]->OnSale() &&
                items[i]->GetNode()->ActiveSelf() && items[j]->GetNode()->ActiveSelf()) {
                first = items[i];
                second = items[j];
                break;
            }
    std::weak_ptr<int> life = _life;
    _busy = true;
    if (first && second) {
        if (board->progress) board->progress->ShowApproveAnimation();
        // The two cells are marked empty and lose their labels before the request goes out, while
        // the items themselves stay until the answer.
        for (Item* item : {first, second})
            if (Cell* cell = item->GetCell()) {
                cell->IsEmpty = true;
                cell->HideLevel();
            }
        // Ids are kept instead of pointers because an item may be gone by the time the answer
        // comes; a node no longer found is skipped.
        const engine::NodeId a = first->GetNode()->Id();
        const engine::NodeId b = second->GetNode()->Id();
        client->BurnNFTs(board->PlayerToken(), client->Settings().defaultProjectId, first->asset.token_id,
                         second->asset.token_id, [this, life, a, b](const BurnResponse& answer) {
                             if (life.expired()) return;
                             _busy = false;
                             auto* panel = Get<GamePanel>();
                             for (engine::NodeId id : {a, b})
                                 if (engine::Node* n = GetScene().FindNode(id))
                                     if (auto* item = n->GetComponent<Item>(); item && panel) panel->DestroyItem(*item);
                             if (panel) {
                                 panel->ClearSpawnCell();
                                 panel->OnBurn(answer);
                             }
                             // The pause counts from the answer, so rounds never overlap: an
                             // answer after 3 s puts the next step 5 s after the request.
                             Invoke(kPause, [this] { Step(); });
                         });
    } else {
        client->MintNFT(board->PlayerToken(), client->Settings().defaultProjectId, [this, life](const Asset& asset) {
            if (life.expired()) return;
            _busy = false;
            if (auto* panel = Get<GamePanel>()) {
                panel->ClearSpawnCell();
                panel->OnMint(asset);
            }
            Invoke(kPause, [this] { Step(); });
        });
    }
}

}  // namespace Vantor
