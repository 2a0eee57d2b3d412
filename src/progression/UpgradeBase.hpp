#pragma once

#include <string>

#include "engine/Component.hpp"
#include "progression/Currency.hpp"

namespace Upgrades {

class UpgradeUIItem;

// One permanent upgrade of the panel: its level and its geometric price. The three virtual
// operations do nothing here; every concrete upgrade gives them its stored key and its effect.
class UpgradeBase : public engine::Component {
public:
    std::string Name;
    std::string Description;
    std::string Icon;  // sprite name
    UpgradeUIItem* UIItem = nullptr;
    double BasePrice = 1;
    int MaxLevel = 1;  // one more than the highest level that can be bought
    double PriceMultiplier = 2;
    ::Upgrades::Currency Currency = ::Upgrades::Currency::Coins;
    int CurrentLevel = 0;  // levels bought; players see CurrentLevel + 1

    // Levels are read before any Start, so that every feature finds them at scene start.
    void Awake() override { LoadLevel(); }

    virtual void LoadLevel() {}
    virtual void OnUpgradeBought() {}
    virtual void ResetUpgrade() {}
};

// The common form of the three operations: the level is an int under the upgrade's own key,
// written at every change.
class StoredUpgrade : public UpgradeBase {
public:
    explicit StoredUpgrade(std::string key) : _key(std::move(key)) {}
    const std::string& Key() const { return _key; }

    void LoadLevel() override;
    void OnUpgradeBought() override;
    void ResetUpgrade() override;

protected:
    void StoreLevel();
    int ReadInt(const std::string& key) const;
    void WriteInt(const std::string& key, int value);
    void RefreshRow();  // the upgrade's own row, when it has one

private:
    std::string _key;
};

}  // namespace Upgrades
