#pragma once

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// The quit panel of the back key: the back key opens it while it is closed; its quit button
// saves the game first and ends it only when the save was written. When the store cannot be
// written (a full disk, a folder gone read-only) it says so and asks again before it quits
// without saving; in the first seconds, while the board is still being placed, the store
// already holds the last save and the game ends on it.
class QuitBackButton : public engine::SingletonBehaviour<QuitBackButton> {
public:
    engine::Node* panel = nullptr;
    engine::Node* message = nullptr;
    engine::Node* quitCaption = nullptr;

    void Update() override;
    void OnClick_Quit();
    void OnClick_Stay();

    bool Open() const;
    bool AskingToQuitUnsaved() const { return _unsaved; }

private:
    void Show();
    bool _unsaved = false;
};
