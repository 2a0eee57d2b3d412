#pragma once

#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

namespace Ads {

// One watch button: its image (with its animator, if the node has one), the button, an
// optional glow, and the two looks.
struct VideoButton {
    engine::Node* Image = nullptr;
    engine::Node* Button = nullptr;
    engine::Node* Shine = nullptr;
    std::string ColorfulSprite;
    std::string GraySprite;
    engine::Node* UnavailableNote = nullptr;  // says why the button is grey: no video is ready
};

// Lights up or greys out every registered watch button by whether a video is available.
class VideoButtonsState : public engine::SingletonBehaviour<VideoButtonsState> {
public:
    static constexpr double kFirstCheckDelay = 1.0;

    std::vector<VideoButton> Buttons;

    void Start() override;
    void Register(VideoButton button) { Buttons.push_back(std::move(button)); }

    void CheckVideoAvailability();
    void SetAvailable();
    void OnVideoWatched();

private:
    void SetLook(VideoButton& button, bool available, bool onlyWithSprite, bool noteWhenGray = true);
};

}  // namespace Ads
