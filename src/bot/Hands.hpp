#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Geometry.hpp"

namespace engine {
class Scene;
}

namespace bot {

// What a player has: a screen to look at, one finger, the back key and time passing. Each input
// is followed by one frame, as on a phone. The host behind it decides how (the headless host
// runs the same commands a script does). Dump is the state the host reports, for the timeline.
class Hands {
public:
    static constexpr double kFrameSeconds = 1.0 / 40.0;

    virtual ~Hands() = default;
    virtual engine::Scene& Scene() = 0;
    virtual nlohmann::json Dump() = 0;

    void Down(engine::Vec2 at) { DoDown(at), ++_frames; }
    void Move(engine::Vec2 at) { DoMove(at), ++_frames; }
    void Up(engine::Vec2 at) { DoUp(at), ++_frames; }
    void Back() { DoBack(), ++_frames; }
    void Frames(int n) {
        if (n > 0) DoFrames(n), _frames += n;
    }
    void Tap(engine::Vec2 at) {
        Down(at);
        Up(at);
    }
    // A drag in a few steps, as a finger moves.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        Up(to);
    }
    // Seconds of play these hands have seen (frames of 1/40 s).
    double Seconds() const { return static_cast<double>(_frames) * kFrameSeconds; }

protected:
    virtual void DoDown(engine::Vec2 at) = 0;
    virtual void DoMove(engine::Vec2 at) = 0;
    virtual void DoUp(engine::Vec2 at) = 0;
    virtual void DoBack() = 0;
    virtual void DoFrames(int n) = 0;

private:
    std::int64_t _frames = 0;
};

}  // namespace bot
