/*
 * Frees the enclosing cell before destroying the box's own node, because the cell is found by
 * searching up from that node.
 */
#include "core/RemoveBoxAndMakeCellEmptyOnClick.hpp"

#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "engine/Scene.hpp"

void RemoveBoxAndMakeCellEmptyOnClick::OnClick() {
    GetScene().GetLog().Info("RemoveBoxAndMakeCellEmptyOnClick");
    if (Cell* cell = GetNode()->GetComponentInParent<Cell>()) cell->IsEmpty = true;
    if (auto* clicker = Get<Clicker>()) clicker->StartTimer();
    GetScene().Destroy(*GetNode());
}
