#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace engine {
class Node;
}

namespace scenes {

// What the player must know about their saved game, at the foot of the main screen, over the
// panels. Nothing is built while all is well.
// - "Canvas/SavingOffNotice" while nothing is being kept: a store that cannot be written
//   ("Saving is off: ..."), or saves that fail in play, a full disk ("Saving has stopped: ..."),
//   gone again once a save works. Touches pass through it.
// - "Canvas/LostSaveNotice", one short line per child "Line<i>", when a saved game could not be
//   loaded at the start: a damaged store or journal put aside, the older version's save file
//   that could not be read. It stays until the player taps it (its last line says so); it
//   catches that tap.
class SavingNotice final : public engine::Component {
public:
    void Update() override;

    // The texts on screen now (tests and the dump read the nodes themselves).
    const std::string& SavingText() const { return _savingText; }
    const std::vector<std::string>& LostSaveLines() const { return _lostLines; }

private:
    std::string CurrentSavingText() const;
    std::vector<std::string> CurrentLostLines() const;
    void Layout();

    bool _lostLinesRead = false;
    std::string _savingText;
    std::vector<std::string> _lostLines;
    engine::Node* _savingNode = nullptr;
    engine::Node* _lostNode = nullptr;
};

}  // namespace scenes
