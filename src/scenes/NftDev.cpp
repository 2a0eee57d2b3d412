/*
 * Looks into a running NFT scene and drives it for scripts and developer tools. DumpNft walks the
 * components it finds through scene.Get and writes their state to JSON, while the Dev functions
 * act on the same scene. Nothing is kept here between calls, so a dump shows the scene as it
 * stands at that moment. An action checks its arguments and the scene before it calls into a
 * component, and refuses by throwing DevError with the reason as text.
 */
#include "scenes/NftDev.hpp"

#include "engine/Scene.hpp"
#include "nft/BottomNavigator.hpp"
#include "nft/Cart.hpp"
#include "nft/Cell.hpp"
#include "nft/CheckOnlinePanel.hpp"
#include "nft/GamePanel.hpp"
#include "nft/Grid.hpp"
#include "nft/Item.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NftUi.hpp"
#include "nft/ProgressScreens.hpp"
#include "nft/ProjectSwitcher.hpp"
#include "nft/SendToMarket.hpp"
#include "nft/UserManager.hpp"
#include "platform/Reachability.hpp"
#include "platform/Services.hpp"
#include "scenes/DevTools.hpp"
#include "scenes/SceneCatalog.hpp"
#include "ui/ScrollView.hpp"

namespace scenes {

namespace {

using Json = nlohmann::json;

// The fields that market rows and cart rows share; DumpNft adds the node path and what is
// particular to each list. Level and price go through MarketPanel's static readers, so a row needs
// no panel instance.
Json OrderRow(const Vantor::Order& order) {
    return Json{{"order_id", order.order_id},
                {"name", order.sell.data.properties.name},
                {"level", Vantor::MarketPanel::LevelOf(order)},
                {"price", Vantor::MarketPanel::PriceOf(order)}};
}

// The downloaded picture a node shows (its URL), or null while it shows its own sprite.
Json PictureOf(const engine::Node* node) {
    // A missing node, a node without an image and an image without a downloaded picture all give
    // null, so callers may pass optional pointers unchecked.
    if (!node || !node->image || !node->image->picture) return nullptr;
    return node->image->picture->source;
}

// Returns a reference so that actions can use the board without a null check of their own. Actions
// that need no result call it too, just for the refusal.
Vantor::GamePanel& RequireBoard(engine::Scene& scene) {
    auto* board = scene.Get<Vantor::GamePanel>();
    if (!board) throw DevError("this scene has no NFT board: enter the NFT layer first (dev action nft_enter)");
    return *board;
}

}  // namespace

// The board decides whether the layer is there; the other components are optional. "cells" is an
// array even without a grid, "projectSwitcher" is null while closed, but "market", "cart" and
// "mergeBot" are left out when their component is absent, so a reader must test for those keys.
Json DumpNft(engine::Scene& scene) {
    auto* board = scene.Get<Vantor::GamePanel>();
    if (!board) return nullptr;
    Json out;
    auto* users = scene.Get<Vantor::UserManager>();
    // A user record alone is not an account: its address must be filled as well. DevSwitchProject
    // applies the same test.
    const bool signedIn = users && users->userData && !users->userData->address.empty();
    out["signedIn"] = signedIn;
    out["address"] = signedIn ? Json(users->userData->address) : Json();
    out["project"] = users && users->project ? Json(users->project->project_name) : Json();
    out["projectId"] = users && users->project ? Json(users->project->project_id) : Json();
    auto* nav = scene.Get<Vantor::BottomNavigator>();
    out["tab"] = nav ? Json(nav->Tab()) : Json();
    out["freeItemsLeft"] = board->FreeItemsLeft();
    out["airdropLabel"] = Vantor::TextOf(board->airdropLabel);
    out["airdropTimer"] = Vantor::TextOf(board->timerLabel);
    out["counters"] = Json{{"totalSupply", Vantor::TextOf(board->totalSupplyLabel)},
                           {"supplyLeft", Vantor::TextOf(board->supplyLeftLabel)},
                           {"totalBurned", Vantor::TextOf(board->burnedLabel)}};
    out["estimatedValue"] = board->GetEstimatedBalance();
    out["loadedAssets"] = board->loadedAssets.size();
    out["progressStep"] = board->progress ? board->progress->Step() : 0;
    out["newLevelOpen"] = board->newLevel && board->newLevel->IsOpen();
    out["newLevelPicture"] = board->newLevel ? PictureOf(board->newLevel->picture) : Json();
    out["projectIcon"] = PictureOf(board->projectIcon);
    Json cells = Json::array();
    if (board->grid) {
        for (const Vantor::Cell* cell : board->grid->cells) {
            // "IsEmpty" is the cell's own flag, while the token fields below follow Occupant(), so
            // the dump shows both sides separately. The label is null while the cell shows no
            // level.
            Json c{{"path", cell->GetNode()->Path()}, {"IsEmpty", cell->IsEmpty}, {"label", cell->LevelShown() ? Json(cell->LevelText()) : Json()}};
            if (const Vantor::Item* item = cell->Occupant()) {
                c["token_id"] = Vantor::GamePanel::CutTokenId(item->asset.token_id);
                c["level"] = item->Level();
                c["onSale"] = item->OnSale();
                // An item without a separate picture node is read from its own node.
                c["picture"] = PictureOf(item->picture ? item->picture : item->GetNode());
            } else {
                c["token_id"] = nullptr;
                c["picture"] = nullptr;
            }
            cells.push_back(std::move(c));
        }
    }
    out["cells"] = std::move(cells);
    if (auto* market = scene.Get<Vantor::MarketPanel>()) {
        Json rows = Json::array();
        const ScrollView* scroll = market->listContent ? market->listContent->GetComponent<ScrollView>() : nullptr;
        for (const Vantor::MarketItem* row : market->Rows()) {
            Json r = OrderRow(row->order);
            r["path"] = row->GetNode()->Path();
            r["selected"] = row->IsSelected;
            // Without a scroll view nothing is clipped, so the row counts as visible.
            r["visible"] = !scroll || scroll->Shows(*row->GetNode());
            r["picture"] = PictureOf(row->picture);
            rows.push_back(std::move(r));
        }
        out["market"] = Json{{"rows", std::move(rows)},
                             {"scroll", scroll ? scroll->Offset() : 0.f},
                             {"maxScroll", scroll ? scroll->MaxOffset() : 0.f},
                             {"projectIcon", PictureOf(market->projectIcon)},
                             {"levelFilter", market->levelFilter},
                             {"selectedItems", market->selectedItems},
                             {"Balance", market->Balance},
                             {"BalanceUpdated", market->BalanceUpdated}};
    }
    if (auto* cart = scene.Get<Vantor::Cart>()) {
        Json rows = Json::array();
        for (const Vantor::BuyItem* row : cart->Rows()) {
            Json r = OrderRow(row->order);
            r["path"] = row->GetNode()->Path();
            rows.push_back(std::move(r));
        }
        const ScrollView* scroll = cart->listContent ? cart->listContent->GetComponent<ScrollView>() : nullptr;
        out["cart"] = Json{{"open", cart->IsOpen()},
                           {"rows", std::move(rows)},
                           {"scroll", scroll ? scroll->Offset() : 0.f},
                           {"bulkBuy", Vantor::TextOf(cart->bulkBuyLabel)},
                           {"totalPrice", cart->totalPrice}};
    }
    // A closed switcher is dumped like an absent one, so its rows appear just while the player
    // could tap them.
    if (auto* switcher = scene.Get<Vantor::ProjectSwitcher>(); switcher && switcher->IsOpen()) {
        Json rows = Json::array();
        for (const Vantor::ProjectRow* row : switcher->Rows())
            rows.push_back(Json{{"path", row->GetNode()->Path()},
                                {"project_id", row->project.project_id},
                                {"name", Vantor::TextOf(row->nameLabel)},
                                {"supply", Vantor::TextOf(row->supplyLabel)},
                                {"current", row->Current()},
                                {"picture", PictureOf(row->picture)}});
        out["projectSwitcher"] = Json{{"loading", switcher->IsLoading()}, {"rows", std::move(rows)}};
    } else {
        out["projectSwitcher"] = nullptr;
    }
    if (auto* bot = scene.Get<Vantor::MergeBot>()) out["mergeBot"] = bot->Running();
    const platform::Reachability* reach = scene.Services().reachability;
    // A host without a reachability service counts as online. DevSwitchProject follows the same
    // rule.
    out["reachable"] = !reach || reach->IsReachable();
    return out;
}

// Does nothing when the scene is already the NFT one; loading it again would replace the board in
// use.
void DevEnterNft(engine::Scene& scene) {
    if (scene.BuildIndex() == kNftScene) return;
    scene.LoadScene(kNftScene);
}

// "on" may be left out, which means start: {} and {"on": true} start the bot, {"on": false} stops
// it, and {"on": 1} is refused because a number is not a boolean.
void DevMergeBot(engine::Scene& scene, const Json& args) {
    RequireBoard(scene);
    auto* bot = scene.Get<Vantor::MergeBot>();
    if (!bot) throw DevError("this scene has no merge bot");
    auto on = args.find("on");
    if (on != args.end() && !on->is_boolean()) throw DevError("needs a true or false \"on\"");
    if (on == args.end() || on->get<bool>())
        bot->OnClick_Start();
    else
        bot->Stop();
}

void DevReachability(engine::Scene& scene, const Json& args) {
    auto online = args.find("online");
    if (online == args.end() || !online->is_boolean()) throw DevError("needs a true or false \"online\"");
    // The cast gives null both for a host without the service and for one whose service is of
    // another kind, so one refusal covers the two. A failed cast leaves the network state
    // untouched.
    auto* reach = dynamic_cast<platform::SwitchableReachability*>(scene.Services().reachability);
    if (!reach) throw DevError("this host's network reachability cannot be switched");
    reach->Set(online->get<bool>());
}

void DevResetAirdrops(engine::Scene& scene) { RequireBoard(scene).DevResetTimer(); }

void DevSwitchProject(engine::Scene& scene, const Json& args) {
    RequireBoard(scene);
    auto* switcher = scene.Get<Vantor::ProjectSwitcher>();
    if (!switcher) throw DevError("this scene has no project switcher");
    auto* users = scene.Get<Vantor::UserManager>();
    if (!users || !users->userData || users->userData->address.empty())
        throw DevError("there is no NFT account yet: sign in first");
    const bool byId = args.contains("project_id");
    // Exactly one of the two keys must be present. With both the test is true == true, with
    // neither false == false, and either way it throws; {"index": 2} gives false == true and
    // passes.
    if (byId == args.contains("index"))
        throw DevError("needs a \"project_id\" or an \"index\" in the service's project list (one of them)");
    // The selector that was not given keeps its start value: an id goes on with index -1, a
    // position with an empty id.
    std::string projectId;
    int index = -1;
    if (byId) {
        // The const operator[] of the JSON library must not be used with an absent key; byId has
        // already proved that this one exists.
        const Json& id = args["project_id"];
        if (!id.is_string() || id.get<std::string>().empty()) throw DevError("needs a non-empty \"project_id\" text");
        projectId = id.get<std::string>();
    } else {
        index = RequireInt(args, "index", 0);
    }
    // Asked before the switch so that the error names the network and not an unlisted project.
    const platform::Reachability* reach = scene.Services().reachability;
    if (reach && !reach->IsReachable()) throw DevError("the device is offline: the project list cannot be read");
    if (!switcher->SwitchWhenListed(projectId, index))
        throw DevError("the service lists no live project " +
                       (byId ? "\"" + projectId + "\"" : "at position " + std::to_string(index)));
}

// The path is checked step by step, from the argument to the node, its visibility and its button,
// so the error tells which condition failed. Visibility counts the parents too: a button on a
// hidden screen is refused.
void DevPress(engine::Scene& scene, const Json& args) {
    auto node = args.find("node");
    if (node == args.end() || !node->is_string()) throw DevError("needs the \"node\" path of a button");
    engine::Node* n = scene.Find(node->get<std::string>());
    if (!n) throw DevError("no node \"" + node->get<std::string>() + "\"");
    if (!n->ActiveInHierarchy()) throw DevError("node \"" + node->get<std::string>() + "\" is not shown");
    if (!n->button || !n->button->interactable)
        throw DevError("node \"" + node->get<std::string>() + "\" is not a working button");
    // Runs over a copy, because a listener may change the button's listeners or take down the node
    // that holds them, which would break a loop over the original.
    const auto listeners = n->button->onClick;
    for (const auto& listener : listeners)
        if (listener) listener();
}

// The cell is chosen by its position in grid->cells, the order in which DumpNft lists the cells.
// With four cells, 3 is the last index accepted. A board without a grid gives the same refusal as
// an index past the end.
void DevSell(engine::Scene& scene, const Json& args) {
    Vantor::GamePanel& board = RequireBoard(scene);
    const int index = RequireInt(args, "cell", 0);
    if (!board.grid || index >= static_cast<int>(board.grid->cells.size()))
        throw DevError("the board has no cell " + std::to_string(index));
    Vantor::Item* item = board.grid->cells[static_cast<std::size_t>(index)]->Occupant();
    if (!item) throw DevError("board cell " + std::to_string(index) + " holds no item");
    auto* market = scene.Get<Vantor::MarketCell>();
    // Tested before Hold, so an item already waiting on the market cell is not pushed aside.
    if (!market || !market->IsEmpty) throw DevError("the market cell is taken");
    market->Hold(*item);
}

}  // namespace scenes
