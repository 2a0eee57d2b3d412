#pragma once

#include <string>

#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "platform/MemoryPrefs.hpp"
#include "platform/RecordingAudio.hpp"
#include "platform/Services.hpp"

// A game scene's outside world in memory: preferences, a recording audio backend and the log.
// The scene starts empty; a test adds the components it needs (or builds a whole screen) and
// steps frames by hand. Frames default to 1/40 s, the game's frame cap.
struct GameFixture {
    static constexpr double kFrame = 1.0 / 40.0;

    engine::Log log;
    platform::MemoryPrefs prefs;
    platform::RecordingAudio audio;
    platform::Services services;
    engine::Scene scene;

    explicit GameFixture(std::uint64_t seed = 7)
        : services(MakeServices(log, prefs, audio)), scene("test", 1, services, seed) {}

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            scene.Tick(dt);
            audio.Advance(dt);
        }
    }
    void Seconds(double seconds, double dt = kFrame) {
        Frames(static_cast<int>(seconds / dt + 0.5), dt);
    }

    // The text of the node at `path`, or "<missing>" when there is no such text node.
    std::string TextAt(const std::string& path) const {
        engine::Node* node = scene.Find(path);
        return node && node->text ? node->text->text : "<missing>";
    }

private:
    static platform::Services MakeServices(engine::Log& log, platform::Prefs& prefs,
                                           platform::Audio& audio) {
        platform::Services s;
        s.log = &log;
        s.prefs = &prefs;
        s.audio = &audio;
        return s;
    }
};
