/*
 * Runs one cell of the board: it holds an item as a child node, takes dropped minions and moves,
 * merges or swaps them. What the cell holds is recorded three times, in the node's children, in
 * IsEmpty with the count of items on the way, and in the number badge, and the methods must keep
 * these in step. A transfer puts the node under its new cell, then calls SetCell, then refreshes
 * the labels. Delayed and repeating checks remove doubled minions and repair a cell whose records
 * disagree.
 */
#include "core/Cell.hpp"

#include <string>

#include "core/CellNumberColor.hpp"
#include "core/CoinsProduce.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/Minion.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Scene.hpp"
#include "ui/Utilities.hpp"

void Cell::Start() {
    InvokeRepeating(kSelfRepairSeconds, kSelfRepairSeconds, [this] { FixEmptyCell(); });
}

// Gives nullptr for an empty cell and also for one caught with two items, so emptiness has to be
// asked of HoldsAnyItem instead.
CellItem* Cell::Item() const {
    CellItem* found = nullptr;
    for (const auto& child : GetNode()->Children()) {
        if (child->IsBeingDestroyed()) continue;
        if (auto* item = child->GetComponent<CellItem>()) {
            if (found) return nullptr;
            found = item;
        }
    }
    return found;
}

engine::Node* Cell::ItemNode() const {
    auto* item = dynamic_cast<engine::Component*>(Item());
    return item ? item->GetNode() : nullptr;
}

bool Cell::HoldsAnyItem() const {
    for (const auto& child : GetNode()->Children())
        if (!child->IsBeingDestroyed() && child->GetComponent<CellItem>()) return true;
    return false;
}

std::vector<Minion*> Cell::Minions() const {
    std::vector<Minion*> list;
    for (const auto& child : GetNode()->Children()) {
        if (child->IsBeingDestroyed()) continue;
        if (auto* m = child->GetComponent<Minion>()) list.push_back(m);
    }
    return list;
}

// Asks the node tree and the items on the way, not the IsEmpty flag. Since the tutorial answer is
// true even for an occupied cell, OnDrop checks HoldsAnyItem first.
bool Cell::IsReallyEmpty() const {
    // During the tutorial the board is scripted: every cell counts as really empty.
    if (static_cast<int>(hooks::TutorialCurrentStep(GetScene())) <= static_cast<int>(TutorialStep::UseYourCoins))
        return true;
    return !HoldsAnyItem() && !ItemOnTheWay();
}

// Reserves the cell for an item still travelling. It is a count, so several may be under way; pair
// each call with one ItemArrived, which leaves IsEmpty as it is.
void Cell::ExpectItem() {
    IsEmpty = false;
    ++_itemsOnTheWay;
}

void Cell::ItemArrived() {
    if (_itemsOnTheWay > 0) --_itemsOnTheWay;
}

bool Cell::IsBadgeShown() const {
    return NumberText && NumberText->Parent() && NumberText->Parent()->ActiveSelf();
}

// level is an index from 0: 4 shows "5", and the last one shows "max". It is kept in MinionIndex,
// from which FixEmptyCell can respawn a lost minion. The production text repeats the stored value,
// so after a change of minion DisplayStaticCoinsProduce has to follow.
void Cell::DisplayNumber(int level) {
    if (NumberText && NumberText->Parent()) NumberText->Parent()->SetActive(true);
    if (NumberText && NumberText->text)
        NumberText->text->text = level + 1 == MinionsManager::kLevelCount ? "max" : std::to_string(level + 1);
    MinionIndex = level;
    if (NumberImage && NumberImage->image) {
        if (auto* colors = Get<CellNumberColor>()) NumberImage->image->sprite = colors->GetSprite(level);
    }
    if (StaticCoinsProduceText && StaticCoinsProduceText->text)
        StaticCoinsProduceText->text->text = Utilities::NiceCurrencyFormat(produceCoinsValue, 2);
}

void Cell::HideNumber(Cell& cell) {
    if (cell.NumberText && cell.NumberText->Parent()) cell.NumberText->Parent()->SetActive(false);
    // The production shown under a minion leaves with it (a badge shown again brings it back).
    if (cell.StaticCoinsProduceText && cell.StaticCoinsProduceText->text) cell.StaticCoinsProduceText->text->text.clear();
}

void Cell::DisplaySelected() {
    if (SelectedGO) SelectedGO->SetActive(true);
    for (Minion* m : Minions()) m->PlayRotateAnimation();
}

void Cell::HideSelected() {
    if (SelectedGO) SelectedGO->SetActive(false);
    for (Minion* m : Minions()) m->StopRotateAnimation();
}

void Cell::DisplayCoinsProduce(double value) {
    produceCoinsValue = value;
    std::string s = Utilities::NiceCurrencyFormat(value, 2);
    if (coinsProduce) coinsProduce->DisplayProduceCoins(s);
    if (StaticCoinsProduceText && StaticCoinsProduceText->text) StaticCoinsProduceText->text->text = s;
}

void Cell::DisplayStaticCoinsProduce() {
    auto minions = Minions();
    if (minions.empty()) {
        GetScene().GetLog().Info("NULL!");
        return;
    }
    // The value comes from the first minion among the children, so the minion must already be
    // under this cell when this is called.
    produceCoinsValue = minions.front()->GetProduceCoinsValue();
    if (StaticCoinsProduceText && StaticCoinsProduceText->text)
        StaticCoinsProduceText->text->text = Utilities::NiceCurrencyFormat(produceCoinsValue, 2);
}

void Cell::DisplayStaticCoinsProduceWithDelay() {
    Invoke(0.5, [this] { DisplayStaticCoinsProduce(); });
}

void Cell::SetSiblIndex() { GetNode()->SetSiblingIndex(CellIndex); }

void Cell::TakeItem(engine::Node& item) {
    item.SetParent(*GetNode(), false);
    item.anchoredPosition = kItemPosition;
    PutInDrawingPlace(item);
}

void Cell::PutInDrawingPlace(engine::Node& item) const {
    // Does nothing once the item has left for another cell, which matters for the delayed call in
    // OnDropFromMergeTicket.
    if (item.Parent() == GetNode()) item.SetSiblingIndex(itemSlot);
}

void Cell::PlayFusion() {
    if (!FusionGO) return;
    FusionGO->SetActive(true);
    FusionGO->SetTrigger("Start");
    // The timer keeps the id, not the pointer, because the node may be gone when it fires.
    engine::NodeId fusion = FusionGO->Id();
    Invoke(kFusionSeconds, [this, fusion] {
        if (engine::Node* n = GetScene().FindNode(fusion)) n->SetActive(false);
    });
}

void Cell::OnDrop(engine::PointerEventData&) {
    auto* map = Get<Map>();
    if (!map || !map->itemBeingDragged) return;
    Minion& dragged = *map->itemBeingDragged;
    hooks::PlaySound(GetScene(), Sounds::PutMinionIntoCell);

    if (!HoldsAnyItem()) {
        // Both must agree: the flag is false for a reserved or locked cell even though no item
        // lies in it.
        if (IsEmpty && IsReallyEmpty()) Move(dragged);
        return;  // a reserved or locked cell: the minion goes home
    }
    auto* target = dynamic_cast<Minion*>(Item());
    if (!target) return;  // a box (or a cell caught holding two items)

    // Equal levels merge, except at the last level, which has nothing above it. A minion dropped
    // on itself is not mergeable either; it falls through to Swap, which seats it again.
    bool mergeable = target != &dragged && target->Index == dragged.Index &&
                     dragged.Index < MinionsManager::kLevelCount - 1;
    if (mergeable) {
        if (hooks::MagnetMergeRunning(GetScene()) && (dragged.DraggingByMagnet || target->DraggingByMagnet)) {
            GetScene().GetLog().Info(dragged.DraggingByMagnet ? "m1.DraggingByMagnet" : "m2.DraggingByMagnet");
            return;
        }
        Merge(dragged, *target);
        return;
    }
    // Unlike the merge above, a swap is refused for a minion the magnet holds whether or not the
    // magnet is reported as running.
    if (dragged.DraggingByMagnet || target->DraggingByMagnet) return;
    Swap(dragged, *target);
}

void Cell::Move(Minion& dragged) {
    if (Cell* old = dragged.GetCell()) {
        old->IsEmpty = true;
        old->HideNumber();
    }
    TakeItem(*dragged.GetNode());
    // Set after the old cell was freed, so the flag ends up right even if both are the same cell.
    IsEmpty = false;
    dragged.SetCell(this);
    DisplayNumber(dragged.Index);
    DisplayStaticCoinsProduce();
    Invoke(kDuplicateCheckDelay, [this] { RemoveDoubleMinionInCell(); });
}

void Cell::Merge(Minion& dragged, Minion& target) {
    Cell* old = dragged.GetCell();
    // Reported before the target is destroyed, while its data can still be read.
    if (auto* minions = Get<MinionsManager>()) minions->OnMinionMerged(&target);
    if (old) old->IsEmpty = true;
    GetScene().Destroy(*target.GetNode());

    TakeItem(*dragged.GetNode());
    // The cell is set before the level-up so that both payouts show on the merge cell.
    dragged.SetCell(this);
    dragged.LevelUp();
    dragged.ProduceCoins();
    PlayFusion();

    PutInDrawingPlace(*dragged.GetNode());
    DisplayStaticCoinsProduce();
    // If the minion came from this same cell, the badge has to stay.
    if (old && old != this) old->HideNumber();
    Invoke(kDuplicateCheckDelay, [this] { RemoveDoubleMinionInCell(); });
}

void Cell::Swap(Minion& dragged, Minion& target) {
    // Read before SetCell changes it. Without an old cell there is nowhere to put the target, so
    // nothing is swapped. Both cells stay occupied, which is why IsEmpty is not touched.
    Cell* old = dragged.GetCell();
    if (!old) return;
    old->TakeItem(*target.GetNode());
    target.SetCell(old);
    TakeItem(*dragged.GetNode());
    dragged.SetCell(this);
    old->DisplayNumber(target.Index);
    old->DisplayStaticCoinsProduce();
    DisplayStaticCoinsProduce();
}

void Cell::OnDropFromMergeTicket(Minion* first, Minion* second) {
    constexpr int count = MinionsManager::kLevelCount;
    if ((first && first->Index >= count) || (second && second->Index >= count)) return;
    if (!first) {
        GetScene().GetLog().Info("MinionsPair[0] IS NULL!!!");
        return;
    }
    if (auto* minions = Get<MinionsManager>()) minions->OnMinionMerged(first);
    if (Cell* old = first->GetCell()) {
        old->IsEmpty = true;
        old->HideNumber();
    }
    // The node is seated by hand instead of through TakeItem, because its drawing slot is set
    // later, by the delayed call below.
    engine::Node& node = *first->GetNode();
    node.SetParent(*GetNode(), false);
    node.anchoredPosition = kItemPosition;
    first->SetCell(this);
    first->LevelUp();
    PlayFusion();
    engine::NodeId id = node.Id();
    Invoke(kDuplicateCheckDelay, [this, id] {
        if (engine::Node* n = GetScene().FindNode(id); n && !n->IsBeingDestroyed()) PutInDrawingPlace(*n);
    });

    first->CanDrag = true;
    // Both arguments may be the same minion; destroying it then would remove the one just levelled
    // up.
    if (second && second != first) GetScene().Destroy(*second->GetNode());
    RemoveDoubleMinionInCell();
    first->DraggingByMagnet = false;
}

void Cell::RemoveDoubleMinionInCell() {
    auto minions = Minions();
    if (minions.size() < 2) return;
    while (minions.size() > 1) {
        // The lower level goes, and on a tie the earlier child. For indices 3, 5, 4 the first pass
        // removes 3, the second removes 4, and 5 stays.
        std::size_t loser = minions[1]->Index < minions[0]->Index ? 1 : 0;
        GetScene().Destroy(*minions[loser]->GetNode());
        minions.erase(minions.begin() + static_cast<std::ptrdiff_t>(loser));
    }
    // The badge follows the minion that stayed (the removed one may have been the last shown).
    Minion* kept = minions.front();
    kept->SetCell(this);
    if (!kept->IsDragging()) DisplayNumber(kept->Index);
}

void Cell::FixEmptyCell() {
    if (IsEmpty || !GetNode()->ActiveInHierarchy()) return;  // an out-of-play cell is left alone
    if (ItemOnTheWay()) return;                               // taken by a minion about to land
    auto* map = Get<Map>();
    // A minion being dragged still owns its cell though it may be away from it; without this check
    // the cell could be freed or given a second minion.
    if (map && map->itemBeingDragged && map->itemBeingDragged->GetCell() == this) return;

    // Two mismatches are repaired. With no badge and no item, the cell is just marked free. With a
    // badge but no minion, the minion was lost and is spawned again at the level the badge last
    // showed.
    if (!IsBadgeShown()) {
        if (!HoldsAnyItem()) IsEmpty = true;
    } else if (Minions().empty()) {
        GetScene().GetLog().Info("FIX EMPTY CELL BUG. CELL #" + std::to_string(CellIndex));
        IsEmpty = true;
        if (auto* minions = Get<MinionsManager>()) minions->SpawnMinionExecute(*this, MinionIndex, 0.f);
    }
    RemoveDoubleMinionInCell();
}
