#pragma once

#include <string>

#include "core/CellItem.hpp"
#include "engine/Component.hpp"

namespace Vantor {

// The wallet button on the classic board: it holds its cell for the rest of the run and opens
// the NFT layer. A card with a counter tells how many tokens the classic game gave since the
// layer was last opened; a finger hints at it the first time.
class OpenOrloButton final : public engine::Component, public CellItem {
public:
    std::string TypeName() const override { return "OpenOrloButton"; }
    std::string_view ItemKind() const override { return "wallet"; }
    int ItemLevel() const override { return -1; }

    engine::Node* card = nullptr;
    engine::Node* finger = nullptr;
    engine::Node* cardsCountText = nullptr;
    int cardsCount = 0;
    int nftScene = 0;  // the scene the button opens

    void OnClick_Open();
    void ShowCard();
    void HideCard();
    void ShowFinger();
    void HideFinger();
    void AddCard();
    bool CardShown() const;
    bool FingerShown() const;

private:
    void ShowCount();
};

}  // namespace Vantor
