#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}
class ScrollView;

namespace MinionsCollection {

class DetailsView;

// One cell of the collection's list: a level's picture, number and base production.
class Item : public engine::Component {
public:
    engine::Node* Number = nullptr;
    engine::Node* Weapon = nullptr;
    engine::Node* CoinsProduce = nullptr;
    int index = 0;  // the minion level
    double baseProduction = 0;
    bool unlocked = false;

    void Setup(int number);
    // Opens the details of an unlocked item; false for a locked one.
    bool OnClick_DetailsView();
    int GetIndex() const { return index; }
    double GetBaseProduction() const { return baseProduction; }
};

// Scrolls the collection's list so that a level's row comes into sight, over a second.
class AutoScroll : public engine::Component {
public:
    static constexpr double kSeconds = 1.0;
    static constexpr int kColumns = 3;
    float rowHeight = 175;
    ScrollView* normalRT = nullptr;
    int levelCount = 0;

    void Update() override;
    void To(int index);
    // Where To(index) moves the list: rows of three, the first two rows kept at the top.
    float OffsetFor(int index) const;

private:
    float _from = 0, _to = 0;
    double _elapsed = kSeconds;
};

// The collection: every minion level reached (the highest ever, which a prestige keeps), with a
// details view that pages through them.
class ItemsCollection : public engine::SingletonBehaviour<ItemsCollection> {
public:
    static constexpr const char* kTypeKey = "ItemsCollection";
    static constexpr const char* kHighestKey = "HighestMinionLevelEvenReached";
    static constexpr int kListType = 2;
    static constexpr double kStartDelay = 1.0;

    engine::Node* collectedText = nullptr;
    engine::Node* itemsCollectionPanel = nullptr;
    engine::Node* normalPanel = nullptr;
    engine::Node* openButton = nullptr;
    std::vector<Item*> normalItems;  // made as they are first filled in, in level order
    bool itemsCollectionType = true;
    int lastSpawnedItemIndex = 0;  // the next item not yet filled in
    int levelCount = 0;            // N: the number of minion levels
    AutoScroll* autoScroll = nullptr;
    // Makes the list cell of a level (the scene's item template).
    std::function<Item&(ItemsCollection&, int level)> itemTemplate;

    void Start() override;
    void Update() override;

    void OnClick_CollectionPanel();
    void OnClick_OpenCategory(int categoryIndex);
    void OnClick_Close();
    // The item of a level that has been filled in; nullptr (logged) past the end of the list.
    Item* GetItem(int index);
    // R: the higher of the highest level ever reached and the last unlocked one.
    int Reach() const;
    int Collected() const { return lastSpawnedItemIndex; }
    bool IsShown() const;
    bool ButtonShown() const { return _buttonShown; }

private:
    bool _buttonShown = false;
};

// The details of one level, with next and previous bounded by the highest level reached and 0.
class DetailsView : public engine::Component {
public:
    engine::Node* panel = nullptr;
    engine::Node* numberText = nullptr;
    engine::Node* weaponNameText = nullptr;
    engine::Node* weaponImage = nullptr;
    engine::Node* baseProductionText = nullptr;
    engine::Node* currentProductionText = nullptr;
    engine::Node* smallRaysAnimator = nullptr;
    engine::Node* mediumRaysAnimator = nullptr;
    engine::Node* bigRaysAnimator = nullptr;
    engine::Node* buttonNext = nullptr;
    engine::Node* buttonPrevious = nullptr;
    Item* item = nullptr;
    int lastMinionEvenReached = 0;

    void OpenView(Item& shown);
    void OnClick_Next();
    void OnClick_Previous();
    void OnClick_Close();
    bool IsShown() const;
    double CurrentProduction(double base) const;
};

// The category panel around the list: the marker that announces a new minion, and the
// counter of levels unlocked.
class MinionsCollection : public engine::SingletonBehaviour<MinionsCollection> {
public:
    static constexpr double kMarkerDelay = 2.0;
    static constexpr int kMarkerAboveLevel = 3;
    static constexpr int kCategories = 5;

    engine::Node* unlockedText = nullptr;
    engine::Node* exclamation = nullptr;
    std::vector<engine::Node*> categoryButtons;  // normal, bronze, silver, gold, diamond
    std::string activeSprite = "tab_filter_active", inactiveSprite = "tab_filter";

    void Awake() override;
    void OnMinionDiscovered();
    void OnClick_SelectCategory(int category);
    void OnOpenPanel();
    void UpdateCategorySelectorUI(int category);
};

}  // namespace MinionsCollection
