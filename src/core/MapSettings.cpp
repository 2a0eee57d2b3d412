/*
 * Chooses phone or tablet in Awake, because the layout steps that follow read deviceType and
 * current. Start then writes layout level 0 into the board's grid and moves the screen elements
 * around it. After kSimpleVersionDelay a second pass centres the grid if the simple version is on,
 * and on a tablet brings back the cell that Awake took out of play. That pass reuses the grid and
 * column count the first one set up.
 */
#include "core/MapSettings.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "engine/Scene.hpp"
#include "platform/Display.hpp"
#include "platform/Services.hpp"

namespace {

// Changes only the height and keeps x; a null node is skipped, since a scene may lack any of these
// elements.
void SetY(engine::Node* node, float y, bool scaleOne) {
    if (!node) return;
    node->anchoredPosition.y = y;
    if (scaleOne) node->localScale = {1, 1};
}

}  // namespace

void MapSettings::Awake() { DecideDevice(); }

void MapSettings::DecideDevice() {
    // The limit itself still counts as a phone: only a diagonal above 6.5 inches makes a tablet.
    deviceType = DeviceDiagonalSizeInInches() > kTabletInches ? DeviceType::Tablet : DeviceType::Phone;
    current = IsTabletLike(deviceType) ? &Tablet : &Phone;
    if (!IsTabletLike(deviceType)) return;
    auto* map = Get<Map>();
    if (!map) return;
    // Hiding the node is not enough: the free-cell search goes by the cell's own state, so the
    // cell must also stop being marked empty.
    if (Cell* spare = map->CellAt(kSpareTabletCell)) {
        spare->IsEmpty = false;  // out of play
        spare->GetNode()->SetActive(false);
    }
    if (map->grid) {
        map->grid->anchoredPosition = {0, -10};
        map->grid->sizeDelta.y -= 12;  // the board's top edge comes down by 12
    }
    if (levelUpFinger) levelUpFinger->anchoredPosition.y -= 30;
}

float MapSettings::DeviceDiagonalSizeInInches() const {
    const platform::Display* display = GetScene().Services().display;
    if (!display || display->dpi <= 0) return 0;  // no screen: a phone
    // Pixels over dpi give inches: 1200 x 1920 at 240 dpi is 5 x 8 inches, a diagonal of about
    // 9.4, so a tablet.
    float w = static_cast<float>(display->widthPixels) / display->dpi;
    float h = static_cast<float>(display->heightPixels) / display->dpi;
    return std::sqrt(w * w + h * h);
}

void MapSettings::Start() {
    ApplyMapSettings(0);
    Invoke(kSimpleVersionDelay, [this] { CheckSimpleVersionSettings(); });
}

void MapSettings::ApplyMapSettings(int level) {
    auto* map = Get<Map>();
    if (!map || !map->grid) return;
    engine::Node& board = *map->grid;
    // HasLevel checks all five parallel lists, so the indexing below stays in range; a level
    // without a full entry is logged and leaves the grid as it was.
    if (!current->HasLevel(level)) {
        GetScene().GetLog().Error("MapSettings: no layout for level " + std::to_string(level));
        return;
    }
    auto i = static_cast<std::size_t>(level);
    // An existing grid layout is reused, so applying the settings again overwrites the values
    // instead of adding a second layout.
    engine::GridLayout& grid = board.grid ? *board.grid : board.AddGridLayout();
    grid.enabled = true;
    grid.cellSize = current->CellSize[i];
    grid.paddingLeft = static_cast<float>(current->PaddingLeft[i]);
    grid.paddingTop = static_cast<float>(current->PaddingTop[i]);
    grid.spacing = current->Spacing[i];
    grid.columnCount = current->ConstraightCount[i];

    bool tablet = IsTabletLike(deviceType);
    // A tablet keeps the position DecideDevice gave the board, and the simple version keeps the
    // one it already has.
    if (!tablet && !hooks::SimpleVersionEnabled(GetScene())) board.anchoredPosition = {0, 5};
    if (tablet) {
        SetY(upperTopBar, -15, false);
        SetY(middleTopBar, -128.8f, false);
        SetY(levelUpFinger, -48, false);
        SetY(eventsColumn, -156, false);
        for (engine::Node* panel : upgradeDetailPanels) SetY(panel, 35, true);
        for (engine::Node* button : upgradeButtons) SetY(button, -11.3f, true);
    } else {
        SetY(eventsColumn, -176, false);
    }
}

void MapSettings::CheckSimpleVersionSettings() {
    auto* map = Get<Map>();
    if (!map || !map->grid) return;
    engine::Node& board = *map->grid;
    // Ends the hiding begun by CheckSimpleVersionSettingsWithDelay, whether or not the simple
    // version turns out to be on.
    board.SetActive(true);
    if (hooks::SimpleVersionEnabled(GetScene()) && board.grid) {
        engine::GridLayout& grid = *board.grid;
        // The cells keep the size and the gaps of the device: the board's squares are drawn edge to
        // edge, so smaller cells with negative gaps would touch and the weapons would spill over
        // them. The grid sits in the middle of the board.
        grid.cellSize = current->CellSize[0];
        grid.spacing = current->Spacing[0];
        // At least one column, since the row count divides by it.
        const int columns = std::max(1, grid.columnCount);
        // Rounds up so a part-filled last row counts: with 4 columns, 16 cells give 4 rows and 17
        // give 5.
        const int rows = (static_cast<int>(map->Cells.size()) + columns - 1) / columns;
        const auto span = [](int n, float cell, float gap) { return static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap; };
        // Half of the space left over goes in front of the cells: 4 cells of 100 with gaps of 10
        // span 430, so a board 500 wide gets a padding of 35. A grid larger than the board gets 0,
        // never a negative padding.
        grid.paddingLeft = std::max(0.f, (board.sizeDelta.x - span(columns, grid.cellSize.x, grid.spacing.x)) / 2);
        grid.paddingTop = std::max(0.f, (board.sizeDelta.y - span(rows, grid.cellSize.y, grid.spacing.y)) / 2);
        if (IsTabletLike(deviceType)) {
            if (Cell* spare = map->CellAt(kSpareTabletCell)) {
                // Back in play, empty unless the save already put a weapon there (it loads into
                // the hidden cell a moment before): an occupied cell marked empty takes a second one.
                spare->IsEmpty = !spare->HoldsAnyItem() && !spare->ItemOnTheWay();
                spare->GetNode()->SetActive(true);
            }
            for (engine::Node* lock : lockOverlays)
                if (lock) lock->localScale = {0.8f, 0.8f};
            // The overlays start at cell 12, so entry 3 belongs to cell 15, the spare cell just
            // put back.
            if (lockOverlays.size() > 3 && lockOverlays[3]) lockOverlays[3]->SetActive(false);
        } else if (debugText && debugText->text) {
            float aspect = GetScene().Root().sizeDelta.x / GetScene().Root().sizeDelta.y;
            debugText->text->text = "aspect: " + std::to_string(aspect);
        }
    }
    board.SetActive(true);
}

// The board stays hidden until the delayed check has set the grid, so the change of layout is not
// seen.
void MapSettings::CheckSimpleVersionSettingsWithDelay() {
    auto* map = Get<Map>();
    if (map && map->grid) map->grid->SetActive(false);
    Invoke(kSimpleVersionShowDelay, [this] { CheckSimpleVersionSettings(); });
}
