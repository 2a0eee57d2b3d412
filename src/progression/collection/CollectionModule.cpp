/*
 * Builds the collection screen in code: a scrolling grid of items by level, a details window and
 * the main-screen button that opens the grid. Build puts ItemsCollection, DetailsView,
 * MinionsCollection and AutoScroll on one holder node and hands them the nodes they work with;
 * items are made through itemTemplate, and a tap on one calls its OnClick_DetailsView.
 * RequireDetails and Dump look for the details on the collection's own node, so these two
 * components must stay on the same holder. The developer actions call the same click handlers as
 * the buttons.
 */
#include "progression/collection/CollectionModule.hpp"

#include <string>

#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/SimpleVersion.hpp"
#include "persistence/Tuning.hpp"
#include "progression/collection/ItemsCollection.hpp"
#include "ui/ScrollView.hpp"

namespace MinionsCollection {

using namespace feature::parts;
using feature::DevAction;
using feature::DevError;

namespace {

// kCell is the pitch of the grid: an item of 165 plus a gap of 10. Three columns take 3 * 165 + 2
// * 10 = 515 of the 525 width, and a height of 800 holds four full rows (700) and part of a fifth.
constexpr float kCell = 175, kListWidth = 3 * kCell, kListTop = 390, kListWindow = 800;

// The level goes only into the node's name here; the picture starts as minion_0 and the texts
// empty, whatever the level. The click handler holds a reference to the item, so the item must
// live as long as its button.
Item& MakeItem(engine::Scene& scene, engine::Node& list, int level) {
    engine::Node& node = list.AddChild("Item" + std::to_string(level));
    node.sizeDelta = {kCell - 10, kCell - 10};
    node.AddImage("panel_dark");
    auto& item = scene.Add<Item>(&node);
    node.AddButton().AddListener([&item] { item.OnClick_DetailsView(); });
    item.Weapon = &Picture(node, "Weapon", "minion_0", {110, 110}, {0, 12});
    item.Number = &Label(node, "Number", "", 22, {60, 28}, {-52, 62});
    item.CoinsProduce = &Label(node, "Produce", "", 20, {150, 26}, {0, -62});
    return item;
}

// The buttons capture details by reference, so it has to live as long as this panel. Labels for
// the number, name and productions start empty and are reached later through the stored pointers.
void BuildDetails(engine::Scene& scene, DetailsView& details) {
    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "CollectionDetails", {620, 820}, window);
    panel.AddAnimator();
    details.panel = &panel;
    // The layers share the centre (0, 150) and shrink from 520 to 380 to 240, with the weapon of
    // 230 added last. Creation order is sibling order, so the weapon has to follow the rays to be
    // drawn in front of them.
    details.bigRaysAnimator = &Picture(*window, "BigRays", "rays", {520, 520}, {0, 150});
    details.bigRaysAnimator->AddAnimator();
    details.mediumRaysAnimator = &Picture(*window, "MediumRays", "glow", {380, 380}, {0, 150});
    details.mediumRaysAnimator->AddAnimator();
    details.smallRaysAnimator = &Picture(*window, "SmallRays", "circle", {240, 240}, {0, 150});
    details.smallRaysAnimator->AddAnimator();
    details.weaponImage = &Picture(*window, "Weapon", "minion_0", {230, 230}, {0, 150});
    details.numberText = &Label(*window, "Number", "", 40, {120, 50}, {-230, 350});
    details.weaponNameText = &Label(*window, "Name", "", 34, {560, 46}, {0, -20});
    Label(*window, "BaseLabel", Term(scene, "BASE PRODUCTION"), 24, {300, 32}, {-120, -90});
    details.baseProductionText = &Label(*window, "BaseProduction", "", 28, {220, 36}, {170, -90});
    Label(*window, "CurrentLabel", Term(scene, "CURRENT PRODUCTION"), 24, {300, 32}, {-120, -140});
    details.currentProductionText = &Label(*window, "CurrentProduction", "", 28, {220, 36}, {170, -140});
    details.buttonPrevious = &Button(*window, "PreviousButton", "button_blue", {110, 80}, {-220, -250},
                                     [&details] { details.OnClick_Previous(); }, "<", 40);
    details.buttonNext = &Button(*window, "NextButton", "button_blue", {110, 80}, {220, -250},
                                 [&details] { details.OnClick_Next(); }, ">", 40);
    Button(*window, "CloseButton", "button_close", {200, 80}, {0, -330}, [&details] { details.OnClick_Close(); });
}

void Build(engine::Scene& scene, engine::Node& managers, const Tuning&) {
    engine::Node& holder = managers.AddChild("Collection");
    holder.sizeDelta = {0, 0};
    auto& collection = scene.Add<ItemsCollection>(&holder);
    auto& details = scene.Add<DetailsView>(&holder);
    auto& categories = scene.Add<MinionsCollection>(&holder);
    auto& scroll = scene.Add<AutoScroll>(&holder);
    collection.levelCount = MinionsManager::kLevelCount;
    collection.autoScroll = &scroll;
    scroll.levelCount = collection.levelCount;
    // Must equal the grid's pitch set below, 165 + 10, or row positions worked out from it would
    // drift further with each row. Level 7, for example, lies in row 7 / 3 = 2, which starts 350
    // below the top.
    scroll.rowHeight = kCell;

    engine::Node& open = Button(scene.Root(), "CollectionButton", "button_green", {72, 72}, {-320, -420},
                                [&collection] { collection.OnClick_CollectionPanel(); });
    Picture(open, "Icon", "icon_collection", {54, 54}, {0, 0});
    categories.exclamation = &Picture(open, "Exclamation", "notification", {30, 30}, {28, 28});
    categories.exclamation->SetActive(false);
    collection.openButton = &open;
    // The button starts hidden. The lookup of SimpleVersion below happens once, so that component
    // must already be in the scene when Build runs to receive the pointer.
    open.SetActive(false);
    // The simple version's screen shows it with its own buttons.
    if (auto* simple = scene.Get<SimpleVersion>()) simple->collectionButton = &open;

    engine::Node* window = nullptr;
    engine::Node& panel = Panel(scene, "CollectionPanel", {620, 1100}, window);
    collection.itemsCollectionPanel = &panel;
    Label(*window, "Title", Term(scene, "COLLECTION"), 48, {400, 66}, {0, 490});
    collection.collectedText = &Label(*window, "Collected", "", 30, {300, 40}, {0, 435});
    categories.unlockedText = &Label(*window, "Unlocked", "", 20, {300, 26}, {220, 435});
    categories.unlockedText->SetActive(false);

    engine::Node& list = window->AddChild("List");
    list.anchoredPosition = {0, kListTop};
    // With the pivot at the top centre, the list hangs from y 390 down to -410 and ends above the
    // close button, whose top edge is at -450.
    list.pivot = {0.5f, 1};
    list.sizeDelta = {kListWidth, kListWindow};
    auto& layout = list.AddGridLayout();
    layout.cellSize = {kCell - 10, kCell - 10};
    layout.spacing = {10, 10};
    layout.columnCount = 3;
    auto& view = scene.Add<ScrollView>(&list);
    view.windowHeight = kListWindow;
    scroll.normalRT = &view;
    collection.normalPanel = &list;
    // The collection argument goes unused because scene and list are captured; they are captured
    // by reference, so both must outlive the stored function.
    collection.itemTemplate = [&scene, &list](ItemsCollection&, int level) -> Item& { return MakeItem(scene, list, level); };
    Button(*window, "CloseButton", "button_close", {220, 80}, {0, -490}, [&collection] { collection.OnClick_Close(); });

    BuildDetails(scene, details);
}

ItemsCollection& RequireCollection(engine::Scene& s) {
    return feature::Require<ItemsCollection>(s, "the collection (ItemsCollection)");
}
// Goes through RequireCollection first, so a missing collection is reported as such. A view that
// exists but is closed is refused as well, so the next, previous and close actions work only on an
// open one.
DetailsView& RequireDetails(engine::Scene& s) {
    auto* collection = &RequireCollection(s);
    auto* details = collection->GetNode()->GetComponent<DetailsView>();
    if (!details || !details->IsShown()) throw DevError("the collection's details view is not open (collection_item first)");
    return *details;
}

void AddDevActions(std::vector<DevAction>& actions) {
    actions.push_back({"open_collection", "opens the collection as its button does",
                       [](engine::Scene& s, const nlohmann::json&) { RequireCollection(s).OnClick_CollectionPanel(); }});
    actions.push_back({"close_collection", "closes the collection",
                       [](engine::Scene& s, const nlohmann::json&) { RequireCollection(s).OnClick_Close(); }});
    actions.push_back({"collection_item", "level: taps that level's item in the open collection (opens its details)",
                       [](engine::Scene& s, const nlohmann::json& a) {
                           ItemsCollection& collection = RequireCollection(s);
                           if (!collection.IsShown()) throw DevError("the collection is not open (open_collection first)");
                           const int level = feature::RequireInt(a, "level", 0, collection.levelCount - 1);
                           // Listed levels run from 0 to Collected() - 1: with 5 collected, level
                           // 4 passes and level 5 is refused. The check comes before GetItem,
                           // whose result is used without a null test.
                           if (level >= collection.Collected())
                               throw DevError("level " + std::to_string(level) + " is not in the collection yet (" +
                                              std::to_string(collection.Collected()) + " levels listed)");
                           collection.GetItem(level)->OnClick_DetailsView();
                       }});
    actions.push_back({"collection_next", "taps the details view's next button (refused while it is hidden)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           DetailsView& details = RequireDetails(s);
                           // A hidden button marks the end in that direction, so the action
                           // refuses a step that a tap could not make. BuildDetails has set the
                           // pointer, which is why it is not tested for null.
                           if (!details.buttonNext->ActiveSelf()) throw DevError("the details view shows the highest level reached");
                           details.OnClick_Next();
                       }});
    actions.push_back({"collection_previous", "taps the details view's previous button (refused while it is hidden)",
                       [](engine::Scene& s, const nlohmann::json&) {
                           DetailsView& details = RequireDetails(s);
                           if (!details.buttonPrevious->ActiveSelf()) throw DevError("the details view shows level 0");
                           details.OnClick_Previous();
                       }});
    actions.push_back({"collection_close_details", "closes the collection's details view",
                       [](engine::Scene& s, const nlohmann::json&) { RequireDetails(s).OnClick_Close(); }});
}

void Dump(engine::Scene& scene, nlohmann::json& out) {
    auto* collection = scene.Get<ItemsCollection>();
    if (!collection) return;
    nlohmann::json rows = nlohmann::json::array();
    for (const Item* item : collection->normalItems)
        rows.push_back({{"level", item->GetIndex()}, {"baseProduction", item->GetBaseProduction()}});
    auto* details = collection->GetNode()->GetComponent<DetailsView>();
    auto* categories = scene.Get<MinionsCollection>();
    // Stays JSON null unless the view is open and has an item; the item is tested because the
    // level and production are read from it.
    nlohmann::json shown;
    if (details && details->IsShown() && details->item)
        shown = {{"level", details->item->GetIndex()},
                 {"currentProduction", details->CurrentProduction(details->item->GetBaseProduction())},
                 {"next", details->buttonNext && details->buttonNext->ActiveSelf()},
                 {"previous", details->buttonPrevious && details->buttonPrevious->ActiveSelf()}};
    out["collection"] = {{"buttonShown", collection->ButtonShown()},
                         {"open", collection->IsShown()},
                         {"reach", collection->Reach()},
                         {"collected", collection->Collected()},
                         {"levels", collection->levelCount},
                         {"marker", categories && categories->exclamation && categories->exclamation->ActiveSelf()},
                         {"rows", std::move(rows)},
                         {"details", std::move(shown)}};
}

}  // namespace

// Stays outside the unnamed namespace, which keeps Build, AddDevActions and Dump local to this
// source, so another module can use the same three names without a clash.
feature::Module CollectionModule() { return {"collection", Build, AddDevActions, Dump}; }

}  // namespace MinionsCollection
