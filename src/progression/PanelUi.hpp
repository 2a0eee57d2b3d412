/*
 * Brings the shared ui helpers into this namespace and adds a visibility test and two image
 * setters, one for a bar's fill and one for a picture's opacity.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"
#include "ui/NodeHelpers.hpp"

// Null-safe helpers for the long-term panels' labels, pictures and stored keys.
namespace progression {

using ui::SetText;
using ui::SetSprite;
using ui::Show;
using ui::Trigger;
using ui::PrefsOf;
using ui::ReadDate;
using ui::WriteDate;

inline bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }
// A node without an image is left alone, so callers need no check.
inline void SetFill(engine::Node* node, float amount) {
    if (node && node->image) node->image->fillAmount = amount;
}
inline void SetAlpha(engine::Node* node, float alpha) {
    if (node && node->image) node->image->color.a = alpha;
}

}  // namespace progression
