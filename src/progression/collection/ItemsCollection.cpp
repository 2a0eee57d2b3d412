/*
 * Builds the list of minion levels the player has reached and a details view that pages through
 * them. Opening the panel leads to OnClick_OpenCategory, which makes only the cells still missing
 * up to Reach() and hands that level to AutoScroll, whose Update then moves the list frame by
 * frame. A click on a cell reaches DetailsView through the collection's node, and paging fetches
 * the neighbouring cells through GetItem. Levels are zero-based in the code and shown to the
 * player plus one. normalItems and lastSpawnedItemIndex grow together, so a cell's position in the
 * vector is its level.
 */
#include "progression/collection/ItemsCollection.hpp"

#include <algorithm>

#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/MinionNames.hpp"
#include "core/MinionsManager.hpp"
#include "core/ProductionFactors.hpp"
#include "feature/PanelParts.hpp"
#include "progression/PanelUi.hpp"
#include "ui/ScrollView.hpp"
#include "ui/Utilities.hpp"

namespace MinionsCollection {

using namespace progression;

namespace {

std::string MinionSprite(int level) { return "minion_" + std::to_string(level); }

int LastUnlocked(const engine::Scene& scene) {
    auto* minions = scene.Get<MinionsManager>();
    return minions ? minions->LastUnlockedMinion : 0;
}

}  // namespace

void Item::Setup(int number) {
    index = number;
    unlocked = true;
    SetText(Number, std::to_string(number + 1));
    SetSprite(Weapon, MinionSprite(number));
    auto* gm = Get<GameManager>();
    // Kept unformatted, because the details view computes the current production from it. Without
    // a GameManager it is 0.
    baseProduction = gm ? gm->Math().GetCoinsAmountMinionProduce(number) : 0;
    SetText(CoinsProduce, Utilities::NiceCurrencyFormat(baseProduction));
}

bool Item::OnClick_DetailsView() {
    if (!unlocked) return false;
    // The details view is looked up on the collection's own node, so both components have to sit
    // there; otherwise the click returns false.
    auto* details = Get<ItemsCollection>() ? Get<ItemsCollection>()->GetNode()->GetComponent<DetailsView>() : nullptr;
    if (!details) return false;
    details->OpenView(*this);
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    return true;
}

// Counts rows in a until their end passes index, then takes two rows off. With rowHeight 175 and
// 50 levels, index 7 steps off to 6 and 9, so a is 3 and the offset 525 - 350 = 175. Index 4 stops
// at a = 2, which gives 0.
float AutoScroll::OffsetFor(int index) const {
    int a = 1;
    int off = 3;
    for (;;) {
        off += kColumns;
        if (off >= levelCount) break;
        a += 1;
        if (off >= index) break;
    }
    return std::max(0.f, rowHeight * static_cast<float>(a) - 2 * rowHeight);
}

// Starts from the present offset, so a call during a running scroll continues without a jump.
// Resetting _elapsed is what sets Update going. While levelCount is still 0, no index passes the
// check.
void AutoScroll::To(int index) {
    if (!normalRT || index >= levelCount) return;
    _from = normalRT->Offset();
    _to = std::min(OffsetFor(index), normalRT->MaxOffset());
    _elapsed = 0;
}

void AutoScroll::Update() {
    if (!normalRT || _elapsed >= kSeconds) return;
    // Capping at kSeconds makes t end at exactly 1, so the last step lands on _to and the next
    // Update returns early.
    _elapsed = std::min(kSeconds, _elapsed + GetScene().GetTime().deltaTime);
    const auto t = static_cast<float>(_elapsed / kSeconds);
    normalRT->ScrollTo(_from + (_to - _from) * t);
}

void ItemsCollection::Start() {
    if (levelCount == 0) levelCount = MinionsManager::kLevelCount;
    Invoke(kStartDelay, [this] {
        platform::Prefs* prefs = PrefsOf(GetScene());
        if (prefs && !prefs->HasKey(kTypeKey)) prefs->SetInt(kTypeKey, kListType);
        // The list is also the choice when there are no prefs; only a stored value other than
        // kListType sends the opening through the category panel.
        itemsCollectionType = !prefs || prefs->GetInt(kTypeKey) == kListType;
        Show(normalPanel, true);
    });
}

void ItemsCollection::Update() {
    // The button waits for the end of the tutorial, which shows the board's other buttons too.
    if (_buttonShown || hooks::TutorialCurrentStep(GetScene()) != TutorialStep::Finished) return;
    _buttonShown = true;
    Show(openButton, true);
}

int ItemsCollection::Reach() const {
    platform::Prefs* prefs = PrefsOf(GetScene());
    const int highest = prefs ? prefs->GetInt(kHighestKey) : 0;
    // A stored highest of 12 with 4 unlocked now gives 12. The inner max keeps the upper bound
    // from falling below the lower one when levelCount is 0, which std::clamp does not allow.
    return std::clamp(std::max(highest, LastUnlocked(GetScene())), 0, std::max(0, levelCount - 1));
}

void ItemsCollection::OnClick_CollectionPanel() {
    Show(itemsCollectionPanel, true);
    if (itemsCollectionPanel) itemsCollectionPanel->SetAsLastSibling();
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    // The count is the list's: the highest ever reached, also past the one a prestige stored.
    SetText(collectedText, std::to_string(Reach() + 1) + "/" + std::to_string(levelCount));
    auto* categories = Get<MinionsCollection>();
    if (categories) categories->OnOpenPanel();  // the new-minion marker has been seen
    if (!itemsCollectionType) {
        // This comes back to OnClick_OpenCategory through MinionsCollection, so the list is filled
        // on this path too.
        if (categories) categories->OnClick_SelectCategory(0);
        return;
    }
    if (LastUnlocked(GetScene()) < levelCount) OnClick_OpenCategory(0);
}

void ItemsCollection::OnClick_OpenCategory(int categoryIndex) {
    Show(normalPanel, false);
    // Only category 0 has a list; for the others the panel stays hidden.
    if (categoryIndex != 0 || !itemTemplate) return;
    Show(normalPanel, true);
    const int reach = Reach();
    const int last = levelCount < reach ? levelCount - 1 : reach;
    // Each item is filled in once, the next one not yet filled first.
    for (int level = lastSpawnedItemIndex; level <= last; ++level) {
        Item& item = itemTemplate(*this, level);
        item.Setup(level);
        normalItems.push_back(&item);
        // Moved on after each cell: a first opening at reach 4 makes levels 0 to 4 and leaves 5
        // here, and a later one at reach 6 adds only 5 and 6.
        lastSpawnedItemIndex = level + 1;
    }
    if (autoScroll) autoScroll->To(reach);
}

void ItemsCollection::OnClick_Close() {
    Show(itemsCollectionPanel, false);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
}

Item* ItemsCollection::GetItem(int index) {
    if (index < 0 || index >= levelCount) {
        GetScene().GetLog().Error("ItemsCollection::GetItem:: wrong index " + std::to_string(index));
        return nullptr;
    }
    // A level reached since the last filling gets its cell here, which also shows the list and
    // scrolls it. A level above Reach() still has none afterwards, and the caller gets nullptr
    // without a log entry.
    if (static_cast<std::size_t>(index) >= normalItems.size()) OnClick_OpenCategory(0);
    if (static_cast<std::size_t>(index) >= normalItems.size()) return nullptr;
    return normalItems[static_cast<std::size_t>(index)];
}

bool ItemsCollection::IsShown() const { return Shown(itemsCollectionPanel); }

// Each unit of TotalGold adds one percent of the base before the two factors multiply the sum. A
// base of 200 with 30 gold gives 260, and factors of 2 and 1 make that 520.
double DetailsView::CurrentProduction(double base) const {
    engine::Scene& scene = GetScene();
    auto* gm = Get<GameManager>();
    const int gold = gm ? gm->TotalGold : 0;
    const ProductionFactors& factors = ProductionFactors::Of(scene);
    return factors.Factor(scene, "stars") * (base + base / 100 * gold) * factors.Factor(scene, "double production");
}

void DetailsView::OpenView(Item& shown) {
    // The paging limit is worked out only when the view opens from hidden, and stays fixed while
    // the player pages. The test therefore has to come before the panel is shown below.
    if (!IsShown()) {
        platform::Prefs* prefs = PrefsOf(GetScene());
        const int stored = prefs ? prefs->GetInt(ItemsCollection::kHighestKey) : 0;
        const int last = LastUnlocked(GetScene());
        lastMinionEvenReached = std::max(stored == 0 ? last : stored, last);
    }
    item = &shown;
    const int level = shown.GetIndex();
    Show(panel, true);
    if (panel) panel->SetAsLastSibling();
    Trigger(panel, "Open");
    SetText(numberText, std::to_string(level + 1));
    SetSprite(weaponImage, MinionSprite(level));
    SetText(weaponNameText, feature::parts::Term(GetScene(), MinionNames::Term(level)));
    Trigger(smallRaysAnimator, "Forward");
    Trigger(bigRaysAnimator, "Forward");
    Trigger(mediumRaysAnimator, "Medium");
    SetText(baseProductionText, Utilities::NiceCurrencyFormat(shown.GetBaseProduction()));
    SetText(currentProductionText, Utilities::NiceCurrencyFormat(CurrentProduction(shown.GetBaseProduction())));
    // At the limit itself there is no next: with a limit of 12, level 11 still shows the button
    // and level 12 does not.
    Show(buttonNext, level < lastMinionEvenReached);
    Show(buttonPrevious, level > 0);
}

void DetailsView::OnClick_Next() {
    // Repeats the button's limit, and covers a call after closing, when item is null.
    if (!item || item->GetIndex() >= lastMinionEvenReached) return;
    if (auto* collection = Get<ItemsCollection>())
        if (Item* next = collection->GetItem(item->GetIndex() + 1)) OpenView(*next);
}

void DetailsView::OnClick_Previous() {
    if (!item || item->GetIndex() <= 0) return;
    if (auto* collection = Get<ItemsCollection>())
        if (Item* previous = collection->GetItem(item->GetIndex() - 1)) OpenView(*previous);
}

void DetailsView::OnClick_Close() {
    Show(panel, false);
    item = nullptr;
}

bool DetailsView::IsShown() const { return Shown(panel); }

void MinionsCollection::Awake() {
    Discoveries::Of(GetScene()).Join(*this, 500, [this](int level) {
        // Level 3 raises no marker, level 4 is the first that does.
        if (level > kMarkerAboveLevel) OnMinionDiscovered();
    });
}

void MinionsCollection::OnMinionDiscovered() {
    Invoke(kMarkerDelay, [this] { Show(exclamation, true); });
}

void MinionsCollection::OnClick_SelectCategory(int category) {
    hooks::PlaySound(GetScene(), Sounds::ButtonClick);
    auto* collection = Get<ItemsCollection>();
    if (collection) collection->OnClick_OpenCategory(category);
    UpdateCategorySelectorUI(category);
    // Refreshes the counter and clears the marker, also when the category was picked without
    // opening the panel anew.
    OnOpenPanel();
}

void MinionsCollection::OnOpenPanel() {
    Show(exclamation, false);
    auto* collection = Get<ItemsCollection>();
    const int count = collection ? collection->levelCount : MinionsManager::kLevelCount;
    // Counts up to the level unlocked now, not the highest ever. With 4 unlocked, 12 stored and 50
    // levels this reads 5/50, while the collection's own text reads 13/50.
    SetText(unlockedText, std::to_string(LastUnlocked(GetScene()) + 1) + "/" + std::to_string(count));
}

// Exactly the button at the given position gets the active sprite; a category outside the vector
// leaves them all inactive.
void MinionsCollection::UpdateCategorySelectorUI(int category) {
    for (std::size_t i = 0; i < categoryButtons.size(); ++i)
        SetSprite(categoryButtons[i], static_cast<int>(i) == category ? activeSprite : inactiveSprite);
}

}  // namespace MinionsCollection
