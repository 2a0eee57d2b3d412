#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The shared "you got it" panel after a rewarded video: an icon and a text; a tap closes it
// once kCloseDelay has passed, and then the caller's callback runs. A reward announced while the
// panel shows another waits its turn: it opens when that one is closed.
class VideoWatchedEffect : public engine::SingletonBehaviour<VideoWatchedEffect> {
public:
    static constexpr double kCloseDelay = 0.5;

    engine::Node* panel = nullptr;
    engine::Node* icon = nullptr;
    engine::Node* text = nullptr;
    bool canClose = false;

    void Show(const std::string& iconSprite, const std::string& message, std::function<void()> onClosed);
    void OnClick_Close();
    bool IsShowing() const;

private:
    struct Waiting {
        std::string icon, message;
        std::function<void()> onClosed;
    };
    std::function<void()> _onClosed;
    std::deque<Waiting> _waiting;
};
