#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/PointerEvents.hpp"
#include "nft/ServiceRecords.hpp"
#include "nft/Sprite.hpp"

namespace Vantor {

class Cell;
class Grid;

// A token on the NFT board. It is dragged with one finger, follows the finger with a critically
// damped smoothing, and on release rests in the cell it was dropped in or goes back to its own.
class Item final : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    static constexpr double kScaleSeconds = 0.1;
    static constexpr float kDragScale = 1.1f;
    static constexpr engine::Vec2 kRestPosition{0, 25};

    std::string TypeName() const override { return "Vantor.Item"; }
    void Update() override;
    void OnDestroy() override;

    bool canDrag = true;
    float dampingSpeed = 0.01f;
    Grid* grid = nullptr;
    engine::Node* picture = nullptr;  // the node whose picture fades on sale (the item itself if none)
    engine::Node* onSaleBadge = nullptr;
    engine::Node* newBadge = nullptr;
    engine::Node* levelText = nullptr;

    void SetCell(Cell* cell) { _cell = cell; }
    Cell* GetCell() const;
    void SetAsset(const Asset& asset);
    // The token's downloaded picture over its level's minion; nullptr: the minion alone.
    void SetPicture(const SpritePtr& sprite);
    const Asset& GetAsset() const { return asset; }
    Asset& GetAsset() { return asset; }
    int Level() const { return asset.metadata.level; }
    bool OnSale() const { return asset.market_status == "active"; }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    bool IsDragging() const { return _dragging; }

    void ListToMarket();
    void CancelOrder();
    void ShowNewBadge();
    void SetRaycast(bool on);
    // Back in a cell as its first child at the resting place.
    void RestIn(Cell& cell);

    Asset asset;

private:
    Cell* _cell = nullptr;
    engine::Vec2 _startPosition{};
    engine::NodeId _startParent = 0;
    engine::Vec2 _target{};
    engine::Vec2 _velocity{};
    bool _dragging = false;
};

// Unity's critically damped spring toward a target: smooth time, no speed limit, never past it.
engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                        float deltaTime);

}  // namespace Vantor
