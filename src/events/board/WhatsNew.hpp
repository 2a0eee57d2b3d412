#pragma once

#include <string>
#include <string_view>

#include "engine/SingletonBehaviour.hpp"

namespace engine {
class Node;
}

// What is new in this version, behind a button of the settings. Two seconds after the scene
// starts: a fresh player (fewer than 100 coins, no gold, no stars) has nothing to compare, so
// this version counts as seen and no button shows; a player of an earlier version gets the
// button (the panel never opens by itself over the game); once the panel was opened, the button
// stays ("AllowDisplayWhatsNewInSettings").
class WhatsNew : public engine::SingletonBehaviour<WhatsNew> {
public:
    static constexpr std::string_view kLastVersionKey = "WhatsNewLastVersion";
    static constexpr std::string_view kAllowInSettingsKey = "AllowDisplayWhatsNewInSettings";
    static constexpr double kCheckDelay = 2.0;

    std::string versionText;  // this version, as the panel's label shows it
    engine::Node* panel = nullptr;
    engine::Node* buttonInSettings = nullptr;

    void Start() override;
    void Open();
    void Close();

private:
    void Check();
};
