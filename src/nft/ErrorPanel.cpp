/*
 * Keeps the panel's shown state and last text in fields beside its scene node, so Show and Hide
 * record the change even when the component has no node.
 */
#include "nft/ErrorPanel.hpp"

#include "engine/Node.hpp"

namespace Vantor {

void ErrorPanel::Awake() {
    if (engine::Node* node = GetNode()) {
        _shown = node->ActiveSelf();
        if (engine::Node* ok = node->Find("OK"); ok && ok->button) {
            ok->button->AddListener([this] { OnClick_OK(); });
        }
    }
}

engine::Node* ErrorPanel::DescriptionNode() const {
    engine::Node* node = GetNode();
    return node ? node->Child("Description") : nullptr;
}

void ErrorPanel::Show(const std::string& text) {
    _shown = true;
    _description = text;
    ++_timesShown;
    if (engine::Node* node = GetNode()) node->SetActive(true);
    if (engine::Node* description = DescriptionNode()) {
        // A child without a text component gets one on first use; later calls reuse it.
        if (!description->text) description->AddText();
        description->text->text = text;
    }
}

void ErrorPanel::Hide() {
    _shown = false;
    if (engine::Node* node = GetNode()) node->SetActive(false);
}

}  // namespace Vantor
