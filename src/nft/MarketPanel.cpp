/*
 * Shows the sell orders of the current project as selectable rows, filters them by level, passes
 * the selection to the cart and reads the player's balance. Show, on the first load, and ShowLevel
 * clear the rows and call RequestOrders; the answer arrives later in FillList, which builds one
 * row per order that passes the filters. Rows report each toggle back to the panel, which keeps
 * the count for the badge. Rows are held as node ids and resolved through Rows(), so destroyed
 * ones drop out.
 */
#include "nft/MarketPanel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Sounds.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/Cart.hpp"
#include "nft/DecimalFormat.hpp"
#include "nft/ETHtoUSD.hpp"
#include "nft/GamePanel.hpp"
#include "nft/ImagesCache.hpp"
#include "nft/NftUi.hpp"
#include "nft/screens/HomePanel.hpp"
#include "nft/screens/RewardsPanel.hpp"
#include "nft/UserManager.hpp"

namespace Vantor {

namespace {

// Without a price source the text is empty, and the labels then show the amount without its dollar
// value.
std::string UsdOf(const engine::Component& c, double eth) {
    auto* prices = c.Get<ETHtoUSD>();
    return prices ? prices->NiceFormatUSD(eth) : std::string();
}

}  // namespace

// Reads the digits straight after the first "LVL": "LVL12" gives 12, while "LVL 12" or a name
// without the mark gives -1. At most 9 digits are taken, so the number fits an int.
int MarketPanel::LevelOf(const Order& order) {
    const std::string& name = order.sell.data.properties.name;
    const auto at = name.find("LVL");
    if (at == std::string::npos) return -1;
    std::size_t i = at + 3;
    std::size_t end = i;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9' && end - i < 9) ++end;
    if (end == i) return -1;
    return std::atoi(name.substr(i, end - i).c_str());
}

float MarketPanel::PriceOf(const Order& order) {
    // Kept in single precision, but as the float nearest to the amount: reading the quantity
    // itself as a float first would give 0.0050000004 for 0.005 ETH.
    const double quantity = std::strtod(order.buy.data.quantity_with_fees.c_str(), nullptr);
    // A quantity of "5000000000000000" with 18 decimals gives 0.005. Text that is not a number
    // counts as 0.
    return static_cast<float>(quantity / std::pow(10.0, order.buy.data.decimals));
}

void MarketPanel::Awake() {
    OnClick(cartButton, [this] { OnClick_OpenCart(); });
    SetShown(selectionBadge, false);
}

void MarketPanel::Show() {
    SetShown(panel, true);
    selectedItems = 0;
    SetShown(selectionBadge, false);
    // The estimate is a first value for this label; OnBalance writes the balance over it once the
    // service answers.
    if (auto* board = Get<GamePanel>()) SetText(valueLabel, board->GetEstimatedBalance());
    auto* users = Get<UserManager>();
    // The flag is set before the answer arrives, so opening the panel again meanwhile does not
    // send a second request. While it stays set, later openings keep the rows they find.
    if (!marketLoaded) {
        marketLoaded = true;
        RemoveAllRows();
        SetShown(loading, true);
        RequestOrders();
        if (users && users->project) {
            SetSprite(projectIcon, "project_icon_" + std::to_string(users->project->project_no));
            ShowPictureOf(*this, projectIcon, users->project->project_icon_url);
        }
    }
    if (users && users->project) {
        SetText(totalSupplyLabel,
                "Total Supply: <color=#3CCC2F>" + std::to_string(users->project->total_supply) + "</color>");
        SetText(burnedSupplyLabel,
                "Burned Supply: <color=#3CCC2F>" + std::to_string(users->project->burned_count) + "</color>");
    }
    UpdateBalance();
}

void MarketPanel::Hide() { SetShown(panel, false); }

// Without a signed-in user the token is empty, and without a project id the client's default
// project is used.
void MarketPanel::RequestOrders() {
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client) return;
    const std::string token = users && users->userData ? users->userData->user_token : std::string();
    const std::string projectId = users && users->project && !users->project->project_id.empty()
                                      ? users->project->project_id
                                      : client->Settings().defaultProjectId;
    // The answer may come after the panel is gone; the weak pointer has then expired and the
    // answer is dropped before the panel is touched.
    std::weak_ptr<int> life = _life;
    client->GetListOfOrders(token, projectId, [this, life](const std::vector<Order>& orders) {
        if (!life.expired()) FillList(orders);
    });
}

void MarketPanel::FillList(const std::vector<Order>& orders) {
    ordersArray = orders;
    SetShown(loading, false);
    auto* users = Get<UserManager>();
    const std::string own = users && users->userData ? users->userData->address : std::string();
    for (std::size_t j = 0; j < orders.size(); ++j) {
        const Order& order = orders[j];
        // The player's own orders are not offered for purchase. With no known address nothing is
        // skipped, so orders with an empty user still show.
        if (!own.empty() && order.user == own) continue;
        const int level = LevelOf(order);
        // Filter 0 means all levels. An order whose name yields no level has -1, so it fails a
        // filter for a specific level.
        if (levelFilter != 0 && levelFilter != level) continue;
        if (!rowTemplate) continue;
        MarketItem& row = rowTemplate(*this);
        row.market = this;
        row.Set(order, static_cast<int>(j));
        _rows.push_back(row.GetNode()->Id());
        // Positions count from 0 in the whole answer, skipped orders included, so growth starts
        // with the tenth order. RemoveItems relies on the same position.
        if (j > 8 && listContent) listContent->sizeDelta.y += kRowGrowth;
    }
}

void MarketPanel::RemoveAllRows() {
    for (MarketItem* row : Rows()) GetScene().Destroy(*row->GetNode());
    _rows.clear();
    if (listContent) listContent->sizeDelta.y = kListHeight;
}

// Nodes already marked for destruction are left out, since they can still be found for a while
// after Destroy.
std::vector<MarketItem*> MarketPanel::Rows() const {
    std::vector<MarketItem*> rows;
    for (engine::NodeId id : _rows) {
        engine::Node* node = GetScene().FindNode(id);
        if (node && !node->IsBeingDestroyed())
            if (auto* row = node->GetComponent<MarketItem>()) rows.push_back(row);
    }
    return rows;
}

void MarketPanel::ShowAllLevels() { ShowLevel(0); }

// The filter must be set before the request, because FillList reads it when the answer arrives.
// The rows go first, and the selection count with them.
void MarketPanel::ShowLevel(int level) {
    levelFilter = level;
    SetShown(loading, true);
    RemoveAllRows();
    selectedItems = 0;
    RefreshBadge();
    RequestOrders();
}

void MarketPanel::RefreshBadge() {
    SetShown(selectionBadge, selectedItems > 0);
    SetText(selectionCount, std::to_string(selectedItems));
}

void MarketPanel::OnItemSelected() {
    ++selectedItems;
    RefreshBadge();
}

void MarketPanel::OnItemUnselect() {
    --selectedItems;
    RefreshBadge();
}

// The selection is gathered from the rows' own flags, not from the counter. An empty selection
// opens nothing.
void MarketPanel::OnClick_OpenCart() {
    std::vector<Order> chosen;
    for (MarketItem* row : Rows())
        if (row->IsSelected) chosen.push_back(row->order);
    if (chosen.empty() || !cart) return;
    cart->Show(chosen);
}

// Unselect does not report back to the panel, so the counter is reset here in one go.
void MarketPanel::CancelItemsSelection() {
    for (MarketItem* row : Rows()) row->Unselect();
    selectedItems = 0;
    RefreshBadge();
}

// Takes the rows of the given orders off the list, matched by order id. Ids whose row no longer
// exists are dropped from the list as well.
void MarketPanel::RemoveItems(const std::vector<Order>& orders) {
    std::vector<engine::NodeId> kept;
    for (engine::NodeId id : _rows) {
        engine::Node* node = GetScene().FindNode(id);
        auto* row = node ? node->GetComponent<MarketItem>() : nullptr;
        if (!row) continue;
        const bool bought = std::any_of(orders.begin(), orders.end(),
                                        [row](const Order& o) { return o.order_id == row->order.order_id; });
        if (bought) {
            // The same test as in FillList, so a row takes back just the height it added.
            if (row->position > 8 && listContent) listContent->sizeDelta.y -= kRowGrowth;
            GetScene().Destroy(*node);
        } else {
            kept.push_back(id);
        }
    }
    _rows = kept;
}

// Nothing is asked, or counted as a request, until the player's address is known.
void MarketPanel::UpdateBalance() {
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client || !users || !users->userData || users->userData->address.empty()) return;
    ++_balanceRequests;
    std::weak_ptr<int> life = _life;
    client->GetBalanceListOfPlayer(users->userData->address, [this, life](const std::vector<Vantor::Balance>& list) {
        if (!life.expired()) OnBalance(list);
    });
}

void MarketPanel::OnBalance(const std::vector<Vantor::Balance>& balances) {
    // An empty answer leaves the last balance and its label as they were.
    if (balances.empty()) return;
    BalanceUpdated = true;
    // Just the first entry is used: "2500000000000000000" becomes 2.5. A balance of 0 is shown
    // without a dollar value.
    Balance = static_cast<float>(std::strtod(balances.front().balance.c_str(), nullptr) / 1e18);
    const std::string usd = Balance > 0 ? UsdOf(*this, Balance) : std::string();
    SetText(valueLabel, "Your Balance: " + FormatSingle(Balance, 10) + " " + usd);
    // The panels that asked the market for the balance show it now.
    if (auto* home = Get<HomePanel>(); home && home->IsOpen()) home->UpdateBalance();
    if (auto* rewards = Get<RewardsPanel>(); rewards && rewards->IsOpen()) rewards->UpdateBalance();
}

void MarketItem::Awake() {
    OnClick(GetNode(), [this] { Toggle(); });
}

void MarketItem::Set(const Order& o, int answerPosition) {
    order = o;
    position = answerPosition;
    SetText(nameLabel, o.sell.data.properties.name);
    SetText(projectLabel, o.sell.data.properties.collection.name);
    const float price = MarketPanel::PriceOf(o);
    SetText(priceLabel, FormatSingle(price, 10) + " " + UsdOf(*this, price));
    const int level = MarketPanel::LevelOf(o);
    // Sprite numbers start at 0 and levels at 1, so level 3 uses minion_2. An unknown level, -1,
    // falls back to minion_0.
    SetSprite(picture, "minion_" + std::to_string(level > 0 ? level - 1 : 0));
    ShowPictureOf(*this, picture, o.sell.data.properties.image_url);
    SetShown(mark, false);
}

// The flag flips before the panel is told, as the panel's count follows the new state. A row
// without a market still toggles its own mark.
void MarketItem::Toggle() {
    IsSelected = !IsSelected;
    SetShown(mark, IsSelected);
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    if (!market) return;
    if (IsSelected)
        market->OnItemSelected();
    else
        market->OnItemUnselect();
}

void MarketItem::Unselect() {
    IsSelected = false;
    SetShown(mark, false);
}

void LevelFilterButton::Awake() {
    // The qualifier is needed: inside this class the plain name finds the member OnClick, which
    // hides the free function that registers the handler.
    Vantor::OnClick(GetNode(), [this] { OnClick(); });
}

void LevelFilterButton::SetSelected(bool selected) {
    _selected = selected;
    SetSprite(GetNode(), selected ? "tab_filter_active" : "tab_filter");
}

void LevelFilterButton::OnClick() {
    if (!market) return;
    // Each filter button is updated, this one included, so the previous choice loses its highlight
    // and one button stays active.
    for (LevelFilterButton* other : market->filters) other->SetSelected(other == this);
    if (isAllLevels)
        market->ShowAllLevels();
    else
        market->ShowLevel(levelFilter);
}

}  // namespace Vantor
