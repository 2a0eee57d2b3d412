#pragma once

#include <string_view>

#include "core/CellItem.hpp"
#include "engine/Component.hpp"
#include "engine/Geometry.hpp"
#include "engine/PointerEvents.hpp"
#include "engine/TweenRunner.hpp"

class Cell;

// A minion (a weapon, to the player) in a board cell: it produces coins every 2 s and is dragged
// with one finger onto other cells. Animations are driven by trigger names.
class Minion : public engine::Component,
               public CellItem,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler {
public:
    static constexpr engine::Vec2 kHomePosition{0, 20};
    static constexpr double kCancelResetDelay = 0.5;
    static constexpr double kShowImageDelay = 0.3;
    static constexpr int kDragRaise = 20;  // drawing places a dragged minion's cell climbs

    bool CanDrag = true;
    int Index = 0;
    bool DraggingByMagnet = false;

    std::string_view ItemKind() const override { return "minion"; }
    int ItemLevel() const override { return Index; }

    void OnDestroy() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // The tutorial's scripted drag: no touch checks, no sound, no highlights.
    void StartDragFromTutorial();
    void EndDragFromTutorial();

    void SetLevel(int index);  // level and picture, nothing else
    void LevelUp();
    void ProduceCoins();
    void SetCell(Cell* cell) { _cell = cell; }
    Cell* GetCell() const { return _cell; }
    double GetProduceCoinsValue() const { return _produceCoins; }
    // The same without the double-production boost's x2: what the welcome back pays from, since
    // it pays the boost that ran while the game was away as a bonus of its own.
    double GetProduceCoinsWithoutDoubleProduction() const { return _produceCoinsWithoutDouble; }
    bool IsDragging() const { return _isDragging; }

    void PlayRotateAnimation();
    void StopRotateAnimation();
    void PlayBounceAnimation();
    void PlayRotateBounceAnimation();

private:
    void BeginDrag(bool fromTutorial);
    void EndDrag(bool fromTutorial);
    void SetRaycast(bool on);

    engine::Vec2 _startPosition{};
    Cell* _startParent = nullptr;
    Cell* _cell = nullptr;
    bool _isDragging = false;
    double _produceCoins = 0;
    double _produceCoinsWithoutDouble = 0;
    bool _isRotateAnimationPlaying = false;
};
