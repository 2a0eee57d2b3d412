#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handles.hpp"
#include "engine/Node.hpp"

namespace engine {

class Component;
class Scene;
class TweenRunner;

enum class LoopType { Restart, Yoyo };

// A tween or sequence of the scene's runner. Ids carry a generation: a handle kept after its
// tween completed or was killed is refused (IsActive() is false and every call does nothing).
// Setters return the handle, so calls chain:
//   scene.Tweens().Scale(node, {1.2f, 1.2f}, 0.3).SetEase(Ease::OutBack).OnComplete(fn);
// A handle must not outlive its scene.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;   // neither completed nor killed
    bool IsPlaying() const;  // active and not paused
    double Duration() const;  // all loops without the delay; infinite loops answer infinity
    double Elapsed() const;   // time played so far, without the delay

    TweenHandle SetEase(Ease ease) const;  // tweens default to OutQuad, sequences to Linear
    TweenHandle SetDelay(double seconds) const;
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;  // -1: forever
    TweenHandle SetUpdate(bool realtime) const;  // true: real time, deaf to the time scale
    TweenHandle SetRelative(bool relative = true) const;  // the end value is an offset
    TweenHandle SetOwner(OwnerId owner) const;  // dies with that component
    TweenHandle SetOwner(const Component& owner) const;
    TweenHandle SetTarget(NodeId node) const;  // dies with that node
    // A motion that only decorates (a glow spinning forever): it holds while the scene asks
    // for reduced motion.
    TweenHandle SetDecorative(bool decorative = true) const;
    TweenHandle OnComplete(std::function<void()> fn) const;  // runs once, at the natural end
    TweenHandle OnUpdate(std::function<void()> fn) const;    // after every step

    // Sequences only; a sequence is fixed once it has started playing. A tween placed in a
    // sequence plays on the sequence's clock; its delay moves its place in the timeline.
    TweenHandle Append(TweenHandle tween) const;
    TweenHandle Join(TweenHandle tween) const;  // at the place of the last one added
    TweenHandle Insert(double atSeconds, TweenHandle tween) const;
    TweenHandle AppendInterval(double seconds) const;
    TweenHandle AppendCallback(std::function<void()> fn) const;
    TweenHandle InsertCallback(double atSeconds, std::function<void()> fn) const;

    // Stops the tween; with complete, first jumps to the end (the remaining callbacks of a
    // sequence and OnComplete run).
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenRunner;
    TweenHandle(TweenRunner* runner, std::uint32_t index, std::uint32_t generation)
        : _runner(runner), _index(index), _generation(generation) {}
    TweenRunner* _runner = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// Tweens of the scene, stepped once per frame after the delayed calls and routines. A tween made
// during a frame first moves in the next one. Start values are read when a tween starts (after
// its delay); end values are met exactly. A tween whose node is gone dies without completing.
class TweenRunner {
public:
    explicit TweenRunner(Scene& scene);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void Step(double gameDelta, double realDelta);
    void KillTarget(NodeId target, bool complete = false);
    void KillOwner(OwnerId owner);
    void KillAll();
    bool IsTweening(NodeId target) const;
    std::size_t ActiveCount() const;

    // Positions: world (canvas), local (the pivot in the parent's space) and anchored.
    TweenHandle Move(Node& node, Vec2 to, double duration);
    TweenHandle MoveX(Node& node, float to, double duration);
    TweenHandle MoveY(Node& node, float to, double duration);
    TweenHandle LocalMove(Node& node, Vec2 to, double duration);
    TweenHandle LocalMoveX(Node& node, float to, double duration);
    TweenHandle LocalMoveY(Node& node, float to, double duration);
    TweenHandle AnchoredMove(Node& node, Vec2 to, double duration);
    TweenHandle AnchoredMoveX(Node& node, float to, double duration);
    TweenHandle AnchoredMoveY(Node& node, float to, double duration);
    TweenHandle Scale(Node& node, Vec2 to, double duration);
    TweenHandle Scale(Node& node, float to, double duration);
    TweenHandle Rotate(Node& node, float degrees, double duration);  // no wrapping at 360
    TweenHandle Fade(Node& node, float alpha, double duration);      // the image, else the text
    TweenHandle FadeText(Node& node, float alpha, double duration);
    TweenHandle Fill(Node& node, float amount, double duration);

    // Punches swing out by the punch and back, vibrato swings per second, each swing back
    // reaching elasticity (0..1) of the way past the start; they end on the start value.
    TweenHandle PunchPosition(Node& node, Vec2 punch, double duration, int vibrato = 10,
                              float elasticity = 1);  // anchored position
    TweenHandle PunchScale(Node& node, Vec2 punch, double duration, int vibrato = 10,
                           float elasticity = 1);
    TweenHandle PunchRotation(Node& node, float degrees, double duration, int vibrato = 10,
                              float elasticity = 1);
    // Shakes jump to random offsets up to strength (vibrato jumps per second; randomness in
    // degrees, 0..180, how far each direction strays from the opposite of the last), fading
    // out unless told otherwise, and end on the start value. Offsets come from the scene's
    // cosmetic random stream.
    TweenHandle ShakePosition(Node& node, double duration, Vec2 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);  // anchored position
    TweenHandle ShakePosition(Node& node, double duration, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
    TweenHandle ShakeScale(Node& node, double duration, Vec2 strength, int vibrato = 10,
                           float randomness = 90, bool fadeOut = true);
    TweenHandle ShakeRotation(Node& node, double duration, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // A number through a setter (counters); To reads the start through the getter.
    TweenHandle To(std::function<double()> getter, std::function<void(double)> setter, double to,
                   double duration);
    TweenHandle Value(double from, double to, double duration, std::function<void(double)> setter);

    TweenHandle Sequence();
    TweenHandle DelayedCall(double seconds, std::function<void()> fn);

    struct Tween;  // detail of TweenRunner.cpp

private:
    friend class TweenHandle;
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<Tween> tween;
    };
    struct OrderEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Tween* Get(const TweenHandle& h) const;
    Tween* Get(std::uint32_t index, std::uint32_t generation) const;
    TweenHandle Create(std::unique_ptr<Tween> tween);
    TweenHandle NewProperty(Node& node, int prop, int axis, Vec2 to, double duration);
    TweenHandle NewPath(Node& node, int prop, std::vector<Vec2> offsets, double duration);
    std::vector<Vec2> ShakeOffsets(double duration, Vec2 strength, int vibrato, float randomness,
                                   bool fadeOut);
    void Place(const TweenHandle& sequence, double at, bool join, bool append, TweenHandle child,
               std::function<void()> callback);

    void Advance(Tween& t, double dt);
    bool Startup(Tween& t);
    void Goto(Tween& t, double elapsed);
    void RenderTweener(Tween& t);
    void AdvanceSequence(Tween& s, double elapsed);
    void RenderPass(Tween& s, std::int64_t loop, double local);
    void Rewind(Tween& s);
    void Seek(Tween& s, double elapsed);
    void GotoChild(Tween& child, double elapsed);
    void Finish(Tween& t);
    void Die(Tween& t);
    void KillTween(Tween& t, bool complete);
    void Sweep();
    Node* Alive(NodeId id) const;

    Scene& _scene;
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<OrderEntry> _order;  // top-level tweens in creation order
    bool _anyDead = false;
    int _busy = 0;  // inside a step or a kill: freeing waits, a callback may be running
};

}  // namespace engine
