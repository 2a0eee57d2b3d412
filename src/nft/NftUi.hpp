#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handles.hpp"
#include "nft/Sprite.hpp"

namespace engine {
class Node;
}

namespace Vantor {

// Small node helpers of the NFT screens: every node may be missing (a scene without that part).
void SetText(engine::Node* node, const std::string& text);
std::string TextOf(const engine::Node* node);
void SetShown(engine::Node* node, bool shown);
bool IsShown(const engine::Node* node);
void SetSprite(engine::Node* node, const std::string& sprite);
// Shows a downloaded picture over the node's sprite, which stays as the picture without one;
// nullptr (or a picture that never decoded) goes back to the sprite.
void SetPicture(engine::Node* node, const SpritePtr& sprite);
// Fetches `url` through the image cache and shows it on the node when it has come, if the node
// still exists then. The node keeps its sprite until then, or for good when there is none.
void ShowPictureOf(engine::Component& owner, engine::Node* node, const std::string& url);
void OnClick(engine::Node* node, std::function<void()> fn);
// Half opacity and deaf, or fully opaque and active.
void SetButtonEnabled(engine::Node* node, bool enabled);

void PlayNftSound(const engine::Component& owner, int sound);
void StartMintLoadingSound(const engine::Component& owner);
void StopMintLoadingSound(const engine::Component& owner);

// The waiting text of the progress screens: the text, then with ".", "..", "..." appended, one
// change every 0.2 s, for a number of rounds of these four; then it keeps the last form.
class LoadingText {
public:
    static constexpr double kStepSeconds = 0.2;

    void Start(engine::Component& owner, engine::Node* label, std::string text, int rounds);
    void Stop();

private:
    engine::Component* _owner = nullptr;
    engine::CallHandle _call;
};

// One step mark of a progress screen: an icon with active and inactive pictures and a bar that
// is green or gray.
struct StepMark {
    engine::Node* icon = nullptr;
    engine::Node* bar = nullptr;
    void Set(bool active) const;
};

}  // namespace Vantor
