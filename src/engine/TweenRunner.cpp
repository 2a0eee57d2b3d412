/*
 * Plays values over time: node positions, scales, rotations, alphas and fills, numbers passed to a
 * setter, and sequences of tweens and callbacks. The factory methods put a Tween in a slot and
 * return a handle of slot index and generation. Step advances the tweens outside sequences in
 * creation order: Advance waits out the delay, Startup reads the start value, and Goto shows the
 * new time, which a sequence passes on to its children. Finished and killed tweens are only marked
 * dead; Sweep frees them once no pass is running, because callbacks may make or kill tweens in the
 * middle of one.
 */
#include "engine/TweenRunner.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Component.hpp"
#include "engine/Scene.hpp"

namespace engine {

namespace {

// Frame times are sums of float-ish doubles: 12 frames of 0.025 s must finish a 0.3 s tween.
constexpr double kEpsilon = 1e-9;
// The full length of an endless tween, so the elapsed time never reaches it and the tween never
// finishes by itself.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// These enums are local to this file, so the runner's methods take them as int and cast them back
// in NewProperty and NewPath.
enum class Prop { None, WorldPos, LocalPos, AnchorPos, Scale, Rotation, ImageAlpha, TextAlpha, Fill };
enum class Axis { Both, X, Y };
// Lerp goes from a start to an end, Path visits offsets around the start and comes home, Number
// drives a setter, and Sequence places other tweens on a timeline.
enum class Motion { Lerp, Path, Number, Sequence };

// Single numbers such as rotation, alpha and fill travel in x, with y at 0. A node without the
// image or text reads as 0.
Vec2 Read(const Node& n, Prop prop) {
    switch (prop) {
        case Prop::WorldPos: return n.WorldPosition();
        case Prop::LocalPos: return n.LocalPositionInParent();
        case Prop::AnchorPos: return n.anchoredPosition;
        case Prop::Scale: return n.localScale;
        case Prop::Rotation: return {n.rotation, 0};
        case Prop::ImageAlpha: return {n.image ? n.image->color.a : 0, 0};
        case Prop::TextAlpha: return {n.text ? n.text->color.a : 0, 0};
        case Prop::Fill: return {n.image ? n.image->fillAmount : 0, 0};
        case Prop::None: break;
    }
    return {};
}

// The axis a tween does not drive keeps the node's current value, so an X tween and a Y tween can
// run on one node together without undoing each other.
Vec2 OnAxis(Vec2 current, Vec2 v, Axis axis) {
    if (axis == Axis::X) return {v.x, current.y};
    if (axis == Axis::Y) return {current.x, v.y};
    return v;
}

// If the node has no image or text for the property, nothing is written; the tween still runs its
// length and completes.
void Write(Node& n, Prop prop, Axis axis, Vec2 v) {
    switch (prop) {
        case Prop::WorldPos: n.SetWorldPosition(OnAxis(n.WorldPosition(), v, axis)); break;
        case Prop::LocalPos: n.SetLocalPositionInParent(OnAxis(n.LocalPositionInParent(), v, axis)); break;
        case Prop::AnchorPos: n.anchoredPosition = OnAxis(n.anchoredPosition, v, axis); break;
        case Prop::Scale: n.localScale = OnAxis(n.localScale, v, axis); break;
        case Prop::Rotation: n.rotation = v.x; break;
        case Prop::ImageAlpha:
            if (n.image) n.image->color.a = v.x;
            break;
        case Prop::TextAlpha:
            if (n.text) n.text->color.a = v.x;
            break;
        case Prop::Fill:
            if (n.image) n.image->fillAmount = v.x;
            break;
        case Prop::None: break;
    }
}

Vec2 Lerp(Vec2 a, Vec2 b, double e) {
    // The ends are returned as they are, so nothing lands a rounding error away from them.
    if (e == 0) return a;
    if (e == 1) return b;
    auto f = static_cast<float>(e);
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// Segment lengths of punches and shakes: the first swings are short, the last long, as the
// usual tweening libraries do; they sum to the whole duration.
std::vector<double> SegmentEnds(std::size_t count) {
    std::vector<double> ends(count);
    // Segment i gets a share of i + 1 out of the sum. With 4 segments the sum is 10, and the ends
    // are 0.1, 0.3, 0.6 and 1.
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(i + 1);
    double at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        at += static_cast<double>(i + 1) / sum;
        ends[i] = at;
    }
    // Set outright, because the added fractions may miss 1 by a rounding error. This needs a count
    // of at least 1; Iterations gives 2 or more.
    ends.back() = 1;
    return ends;
}

// Vibrato is swings per second, cut to a whole number: 10 over 0.55 s gives 5. The minimum of 2
// leaves room for one swing out and the return home.
std::size_t Iterations(int vibrato, double duration) {
    auto n = static_cast<long long>(static_cast<double>(vibrato) * duration);
    return static_cast<std::size_t>(std::max<long long>(n, 2));
}

Vec2 ClampLength(Vec2 v, float max) {
    float len = v.Length();
    // The zero test keeps a negative max from leading to a division by zero.
    if (len <= max || len == 0) return v;
    return v * (max / len);
}

}  // namespace

// The state of one tween of whichever motion; each motion uses only its own group of fields. The
// runner owns it through a slot, and a sequence refers to its children by index and generation, so
// a child that was killed is simply not found.
struct TweenRunner::Tween {
    struct Item {
        double position = 0;
        // The child is looked up again at each use rather than held by pointer, since it can be
        // killed on its own while the sequence goes on.
        std::uint32_t index = 0, generation = 0;  // a child tween, or none for a callback
        std::function<void()> callback;
        bool reached = false;  // the child has been played at least once
        bool done = false;     // finished for the current pass: callback run, child at its end
    };

    Motion motion = Motion::Lerp;
    Prop prop = Prop::None;
    Axis axis = Axis::Both;
    NodeId target = 0;
    OwnerId owner = kNoOwner;
    Ease ease = Ease::OutQuad;
    double duration = 0;
    double delay = 0, delayElapsed = 0;
    // Time played since the delay ended, across all loops, not within the current one.
    double elapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realtime = false, relative = false, paused = false, decorative = false;
    // Startup sets started, and from then on the loops, the relative flag and a sequence's items
    // are fixed. A nested tween is moved only by its sequence. A dead one stays in memory until
    // Sweep.
    bool delayDone = false, started = false, completed = false, dead = false, nested = false;
    // Step skips a tween during the frame it was made in, so its first advance comes with the next
    // frame's delta.
    std::int64_t bornFrame = 0;

    Vec2 from{}, to{};                 // Lerp, Path (from only)
    std::vector<Vec2> offsets;         // Path: offset from the start at the end of each segment
    std::vector<double> ends;          // Path: segment ends as fractions of the duration
    double fromNumber = 0, toNumber = 0;
    bool hasFrom = false;
    std::function<double()> getter;
    std::function<void(double)> setter;

    std::vector<Item> items;  // Sequence
    // Start of the child placed last, its delay included; Join puts the next child there.
    double lastInsert = 0;
    // The pass a sequence is in, counted from 0. It is kept apart from the elapsed time because
    // every pass must be played to its end before the next begins.
    std::int64_t loop = 0;

    std::function<void()> onComplete, onUpdate;

    // Delay is not part of this. A 0.5 s tween with 3 loops gives 1.5.
    double Full() const { return loops < 0 ? kInfinity : duration * loops; }
};


// A child that has reached its end is still active, because it lives until its sequence dies.
bool TweenHandle::IsActive() const {
    auto* t = _runner ? _runner->Get(*this) : nullptr;
    return t != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto* t = _runner ? _runner->Get(*this) : nullptr;
    return t && !t->paused;
}

double TweenHandle::Duration() const {
    auto* t = _runner ? _runner->Get(*this) : nullptr;
    return t ? t->Full() : 0;
}

double TweenHandle::Elapsed() const {
    auto* t = _runner ? _runner->Get(*this) : nullptr;
    return t ? t->elapsed : 0;
}

// Runs the body with t as the live tween, or does nothing when the handle is empty or its tween is
// gone, and returns the handle for chaining either way. Commas in a body must sit inside
// parentheses, or the preprocessor splits it into several arguments.
#define MW_TWEEN_SETTER(body)                                     \
    if (auto* t = _runner ? _runner->Get(*this) : nullptr) { body; } \
    return *this

TweenHandle TweenHandle::SetEase(Ease ease) const { MW_TWEEN_SETTER(t->ease = ease); }
// Step reads this flag, and the paused and decorative ones, only for tweens outside a sequence; a
// child follows the clock of its sequence.
TweenHandle TweenHandle::SetUpdate(bool realtime) const { MW_TWEEN_SETTER(t->realtime = realtime); }
// Ignored after the start, because Startup has by then added the start value to the end value.
TweenHandle TweenHandle::SetRelative(bool relative) const { MW_TWEEN_SETTER(if (!t->started) t->relative = relative); }
TweenHandle TweenHandle::SetOwner(OwnerId owner) const { MW_TWEEN_SETTER(t->owner = owner); }
TweenHandle TweenHandle::SetOwner(const Component& owner) const { return SetOwner(owner.Id()); }
// Gives a number tween or a sequence a node to depend on: it dies with the node, and KillTarget
// finds it.
TweenHandle TweenHandle::SetTarget(NodeId node) const { MW_TWEEN_SETTER(t->target = node); }
TweenHandle TweenHandle::SetDecorative(bool decorative) const { MW_TWEEN_SETTER(t->decorative = decorative); }
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const { MW_TWEEN_SETTER(t->onComplete = std::move(fn)); }
TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const { MW_TWEEN_SETTER(t->onUpdate = std::move(fn)); }

TweenHandle TweenHandle::SetDelay(double seconds) const {
    // Inside a sequence the delay was turned into a place in the timeline; it is fixed now.
    MW_TWEEN_SETTER(if (!t->nested && !t->delayDone) t->delay = std::max(0.0, seconds));
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    // A child's length was counted into its sequence when it was placed, so its loops can no
    // longer change. Zero loops become 1, and any negative number becomes -1, which means endless.
    MW_TWEEN_SETTER(if (!t->nested && !t->started) {
        t->loops = loops < 0 ? -1 : std::max(1, loops);
        t->loopType = type;
    });
}

void TweenHandle::Pause() const {
    if (auto* t = _runner ? _runner->Get(*this) : nullptr) t->paused = true;
}

void TweenHandle::Play() const {
    if (auto* t = _runner ? _runner->Get(*this) : nullptr) t->paused = false;
}

#undef MW_TWEEN_SETTER

// The child starts where the sequence ends at this moment, so the order of the Append calls is the
// order of play.
TweenHandle TweenHandle::Append(TweenHandle tween) const {
    if (_runner) _runner->Place(*this, 0, false, true, tween, nullptr);
    return *this;
}

// The child starts together with the child placed last, not at the end of the sequence.
TweenHandle TweenHandle::Join(TweenHandle tween) const {
    if (_runner) _runner->Place(*this, 0, true, false, tween, nullptr);
    return *this;
}

TweenHandle TweenHandle::Insert(double atSeconds, TweenHandle tween) const {
    if (_runner) _runner->Place(*this, atSeconds, false, false, tween, nullptr);
    return *this;
}

TweenHandle TweenHandle::AppendInterval(double seconds) const {
    auto* t = _runner ? _runner->Get(*this) : nullptr;
    // Only the duration grows; there is no item for a pause. The next Append starts after it, and
    // a pause at the end still delays completion and the next loop.
    if (t && t->motion == Motion::Sequence && !t->started && !t->nested)
        t->duration += std::max(0.0, seconds);
    else if (t)
        _runner->_scene.GetLog().Error("AppendInterval needs a sequence that has not started.");
    return *this;
}

TweenHandle TweenHandle::AppendCallback(std::function<void()> fn) const {
    if (_runner) _runner->Place(*this, 0, false, true, {}, std::move(fn));
    return *this;
}

TweenHandle TweenHandle::InsertCallback(double atSeconds, std::function<void()> fn) const {
    if (_runner) _runner->Place(*this, atSeconds, false, false, {}, std::move(fn));
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    if (auto* t = _runner ? _runner->Get(*this) : nullptr) {
        // Completing can run callbacks that kill further tweens, this one included. The raised
        // count keeps Sweep from freeing the tween while KillTween still uses it.
        ++_runner->_busy;
        _runner->KillTween(*t, complete);
        --_runner->_busy;
        // Does nothing when the kill came from a callback inside a running pass; the outermost
        // call sweeps instead.
        _runner->Sweep();
    }
}


TweenRunner::TweenRunner(Scene& scene) : _scene(scene) {}

// Defined here because Tween is a complete type only in this file, and the slots' owning pointers
// need that to delete it.
TweenRunner::~TweenRunner() = default;

TweenRunner::Tween* TweenRunner::Get(std::uint32_t index, std::uint32_t generation) const {
    if (index >= _slots.size()) return nullptr;
    const Slot& s = _slots[index];
    // The generation rises each time a slot is freed, so an old handle does not reach the tween
    // that took over its slot. A dead tween counts as gone even before it is swept.
    if (s.generation != generation || !s.tween || s.tween->dead) return nullptr;
    return s.tween.get();
}

TweenRunner::Tween* TweenRunner::Get(const TweenHandle& h) const {
    return h._runner == this ? Get(h._index, h._generation) : nullptr;
}

TweenHandle TweenRunner::Create(std::unique_ptr<Tween> tween) {
    tween->bornFrame = _scene.GetTime().frameCount;
    std::uint32_t index;
    if (!_free.empty()) {
        // A freed slot is reused with its raised generation, so entries for its former tween in
        // the order list no longer match.
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    slot.tween = std::move(tween);
    _order.push_back({index, slot.generation});
    return TweenHandle(this, index, slot.generation);
}

TweenHandle TweenRunner::NewProperty(Node& node, int prop, int axis, Vec2 to, double duration) {
    auto t = std::make_unique<Tween>();
    t->motion = Motion::Lerp;
    t->prop = static_cast<Prop>(prop);
    t->axis = static_cast<Axis>(axis);
    t->target = node.Id();
    t->to = to;
    t->duration = std::max(0.0, duration);
    return Create(std::move(t));
}

TweenHandle TweenRunner::NewPath(Node& node, int prop, std::vector<Vec2> offsets, double duration) {
    auto t = std::make_unique<Tween>();
    t->motion = Motion::Path;
    t->prop = static_cast<Prop>(prop);
    t->target = node.Id();
    // The count must be taken before the offsets are moved away on the next line.
    t->ends = SegmentEnds(offsets.size());
    t->offsets = std::move(offsets);
    t->duration = std::max(0.0, duration);
    return Create(std::move(t));
}

#define MW_PROP(p) static_cast<int>(Prop::p)
#define MW_AXIS(a) static_cast<int>(Axis::a)

TweenHandle TweenRunner::Move(Node& n, Vec2 to, double d) { return NewProperty(n, MW_PROP(WorldPos), MW_AXIS(Both), to, d); }
// The 0 for the other axis is a filler: Startup replaces it with the node's own value.
TweenHandle TweenRunner::MoveX(Node& n, float to, double d) { return NewProperty(n, MW_PROP(WorldPos), MW_AXIS(X), {to, 0}, d); }
TweenHandle TweenRunner::MoveY(Node& n, float to, double d) { return NewProperty(n, MW_PROP(WorldPos), MW_AXIS(Y), {0, to}, d); }
TweenHandle TweenRunner::LocalMove(Node& n, Vec2 to, double d) { return NewProperty(n, MW_PROP(LocalPos), MW_AXIS(Both), to, d); }
TweenHandle TweenRunner::LocalMoveX(Node& n, float to, double d) { return NewProperty(n, MW_PROP(LocalPos), MW_AXIS(X), {to, 0}, d); }
TweenHandle TweenRunner::LocalMoveY(Node& n, float to, double d) { return NewProperty(n, MW_PROP(LocalPos), MW_AXIS(Y), {0, to}, d); }
TweenHandle TweenRunner::AnchoredMove(Node& n, Vec2 to, double d) { return NewProperty(n, MW_PROP(AnchorPos), MW_AXIS(Both), to, d); }
TweenHandle TweenRunner::AnchoredMoveX(Node& n, float to, double d) { return NewProperty(n, MW_PROP(AnchorPos), MW_AXIS(X), {to, 0}, d); }
TweenHandle TweenRunner::AnchoredMoveY(Node& n, float to, double d) { return NewProperty(n, MW_PROP(AnchorPos), MW_AXIS(Y), {0, to}, d); }
TweenHandle TweenRunner::Scale(Node& n, Vec2 to, double d) { return NewProperty(n, MW_PROP(Scale), MW_AXIS(Both), to, d); }
TweenHandle TweenRunner::Scale(Node& n, float to, double d) { return NewProperty(n, MW_PROP(Scale), MW_AXIS(Both), {to, to}, d); }
TweenHandle TweenRunner::Rotate(Node& n, float deg, double d) { return NewProperty(n, MW_PROP(Rotation), MW_AXIS(Both), {deg, 0}, d); }
TweenHandle TweenRunner::FadeText(Node& n, float a, double d) { return NewProperty(n, MW_PROP(TextAlpha), MW_AXIS(Both), {a, 0}, d); }
TweenHandle TweenRunner::Fill(Node& n, float f, double d) { return NewProperty(n, MW_PROP(Fill), MW_AXIS(Both), {f, 0}, d); }

TweenHandle TweenRunner::Fade(Node& n, float a, double d) {
    // The image goes first when a node has both. With neither, the image property is chosen and
    // nothing is drawn.
    int prop = n.image || !n.text ? MW_PROP(ImageAlpha) : MW_PROP(TextAlpha);
    return NewProperty(n, prop, MW_AXIS(Both), {a, 0}, d);
}

namespace {

// Out by the punch, back past the start by elasticity, out again, each swing smaller, then home.
std::vector<Vec2> PunchOffsets(Vec2 punch, double duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    std::size_t count = Iterations(vibrato, duration);
    float strength = punch.Length();
    // The strength falls by an equal share per swing. A punch of 100 with 5 swings and elasticity
    // 0.5 gives offsets of 100, -40, 60, -20 and 0, since the swings back use 80 and 40 times the
    // elasticity.
    float decay = strength / static_cast<float>(count);
    std::vector<Vec2> offsets(count);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (i == 0)
            offsets[i] = punch;
        else if (i % 2 != 0)
            offsets[i] = ClampLength(punch, strength * elasticity) * -1.f;
        else
            offsets[i] = ClampLength(punch, strength);
        strength -= decay;
    }
    // The path ends at offset zero, so the node returns to where it was when the tween started.
    offsets.back() = {0, 0};
    return offsets;
}

}  // namespace

TweenHandle TweenRunner::PunchPosition(Node& n, Vec2 punch, double d, int vibrato, float elasticity) {
    return NewPath(n, MW_PROP(AnchorPos), PunchOffsets(punch, d, vibrato, elasticity), d);
}

TweenHandle TweenRunner::PunchScale(Node& n, Vec2 punch, double d, int vibrato, float elasticity) {
    return NewPath(n, MW_PROP(Scale), PunchOffsets(punch, d, vibrato, elasticity), d);
}

TweenHandle TweenRunner::PunchRotation(Node& n, float degrees, double d, int vibrato, float elasticity) {
    return NewPath(n, MW_PROP(Rotation), PunchOffsets({degrees, 0}, d, vibrato, elasticity), d);
}

std::vector<Vec2> TweenRunner::ShakeOffsets(double duration, Vec2 strength, int vibrato,
                                            float randomness, bool fadeOut) {
    // The cosmetic stream is used so that a shake does not shift the random numbers the game rules
    // draw.
    Random& random = _scene.CosmeticRandom();
    randomness = std::clamp(randomness, 0.f, 180.f);
    std::size_t count = Iterations(vibrato, duration);
    float magnitude = 1;  // fraction of the strength left
    float decay = 1.f / static_cast<float>(count);
    float angle = random.Range(0.f, 360.f);
    std::vector<Vec2> offsets(count);
    if (_scene.reducedMotion) return offsets;  // the shake keeps its length and stays still
    if (_scene.reducedMotion) return offsets;  // the shake keeps its length and stays still
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // Each jump heads roughly opposite the previous one, so the shake stays centred.
        if (i > 0) angle = angle - 180 + random.Range(-randomness, randomness);
        double rad = static_cast<double>(angle) * std::numbers::pi / 180.0;
        offsets[i] = {strength.x * magnitude * static_cast<float>(std::cos(rad)),
                      strength.y * magnitude * static_cast<float>(std::sin(rad))};
        // With 5 segments the jumps use 1, 0.8, 0.6 and 0.4 of the strength, and the last segment
        // goes home.
        if (fadeOut) magnitude -= decay;
    }
    offsets.back() = {0, 0};
    return offsets;
}

TweenHandle TweenRunner::ShakePosition(Node& n, double d, Vec2 strength, int vibrato, float randomness,
                                       bool fadeOut) {
    return NewPath(n, MW_PROP(AnchorPos), ShakeOffsets(d, strength, vibrato, randomness, fadeOut), d);
}

TweenHandle TweenRunner::ShakePosition(Node& n, double d, float strength, int vibrato, float randomness,
                                       bool fadeOut) {
    return ShakePosition(n, d, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle TweenRunner::ShakeScale(Node& n, double d, Vec2 strength, int vibrato, float randomness,
                                    bool fadeOut) {
    return NewPath(n, MW_PROP(Scale), ShakeOffsets(d, strength, vibrato, randomness, fadeOut), d);
}

TweenHandle TweenRunner::ShakeRotation(Node& n, double d, float strength, int vibrato, float randomness,
                                       bool fadeOut) {
    // Rotation uses only x, so each swing is the strength times the cosine of the drawn angle.
    return NewPath(n, MW_PROP(Rotation), ShakeOffsets(d, {strength, 0}, vibrato, randomness, fadeOut), d);
}

#undef MW_PROP
#undef MW_AXIS

// The getter is called when the tween starts, after any delay, not here. Without a getter the
// start value is 0.
TweenHandle TweenRunner::To(std::function<double()> getter, std::function<void(double)> setter,
                            double to, double duration) {
    auto t = std::make_unique<Tween>();
    t->motion = Motion::Number;
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->toNumber = to;
    t->duration = std::max(0.0, duration);
    return Create(std::move(t));
}

// Unlike To, the start value is fixed now and nothing is read when playing begins.
TweenHandle TweenRunner::Value(double from, double to, double duration,
                               std::function<void(double)> setter) {
    auto t = std::make_unique<Tween>();
    t->motion = Motion::Number;
    t->hasFrom = true;
    t->fromNumber = from;
    t->toNumber = to;
    t->setter = std::move(setter);
    t->duration = std::max(0.0, duration);
    return Create(std::move(t));
}

TweenHandle TweenRunner::Sequence() {
    auto t = std::make_unique<Tween>();
    t->motion = Motion::Sequence;
    // The ease of a sequence bends its whole timeline; the tween default would play the children
    // at uneven speed.
    t->ease = Ease::Linear;
    return Create(std::move(t));
}

TweenHandle TweenRunner::DelayedCall(double seconds, std::function<void()> fn) {
    return Sequence().AppendInterval(seconds).AppendCallback(std::move(fn));
}

// Adds one item, a callback or a child tween, to a sequence that is still being built. Append
// ignores the given time and uses the current end, join uses the start of the last child, and
// otherwise the time counts from the start of the sequence, at least 0.
void TweenRunner::Place(const TweenHandle& sequence, double at, bool join, bool append,
                        TweenHandle child, std::function<void()> callback) {
    Tween* s = Get(sequence);
    if (!s) return;
    Log& log = _scene.GetLog();
    if (s->motion != Motion::Sequence) {
        log.Error("Only a sequence takes appended tweens and callbacks; make one with Tweens().Sequence().");
        return;
    }
    if (s->started || s->nested) {
        log.Error("A sequence cannot change once it has started or joined another; build it first.");
        return;
    }
    Tween::Item item;
    double position = append ? s->duration : join ? s->lastInsert : std::max(0.0, at);
    if (callback) {
        item.callback = std::move(callback);
        item.position = position;
        // A callback placed past the end lengthens the sequence, so that the time reaches it. The
        // last child's start stays as it was, so a later Join still lines up with that child.
        s->duration = std::max(s->duration, position);
        s->items.push_back(std::move(item));
        return;
    }
    Tween* c = Get(child);
    if (!c) return;  // a tween already gone adds nothing
    // Joining itself would make a loop of parents, and a tween with two parents would be moved
    // twice a frame.
    if (c == s || c->nested || c->started) {
        log.Error("A tween can join one sequence, before it starts playing.");
        return;
    }
    // An endless child would make the length of the sequence infinite, and nothing appended after
    // it could ever be reached.
    if (c->loops < 0) {
        log.Warning("A tween with endless loops inside a sequence plays once; loop the sequence instead.");
        c->loops = 1;
    }
    // The delay becomes part of the place. A 0.5 s child with a delay of 0.2 s appended to a
    // sequence of 1 s starts at 1.2 and ends it at 1.7; a Join then starts at 1.2 and an Append at
    // 1.7.
    position += c->delay;
    c->delay = 0;
    c->delayDone = true;
    c->nested = true;
    item.position = position;
    item.index = child._index;
    item.generation = child._generation;
    s->lastInsert = position;
    s->duration = std::max(s->duration, position + c->Full());
    s->items.push_back(std::move(item));
}


// A node already being destroyed counts as gone, although it can still be found by its id.
Node* TweenRunner::Alive(NodeId id) const {
    Node* n = _scene.FindNode(id);
    return n && !n->IsBeingDestroyed() ? n : nullptr;
}

void TweenRunner::Step(double gameDelta, double realDelta) {
    if (_order.empty()) return;
    std::int64_t frame = _scene.GetTime().frameCount;
    ++_busy;
    // Tweens made by callbacks during this pass are appended and wait for the next frame.
    std::size_t count = _order.size();
    // Goes by index because callbacks may add to the list and move its storage, which would break
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = Get(_order[i].index, _order[i].generation);
        if (!t || t->nested || t->paused || t->bornFrame == frame) continue;
        // No time builds up while the tween is held; it goes on from the same place when reduced
        // motion is switched off.
        if (t->decorative && _scene.reducedMotion) continue;
        Advance(*t, t->realtime ? realDelta : gameDelta);
    }
    --_busy;
    Sweep();
    // Dead tweens leave the order, and so do those that joined a sequence since they were made, as
    // their parent moves them now.
    std::erase_if(_order, [this](const OrderEntry& e) {
        Tween* t = Get(e.index, e.generation);
        return !t || t->nested;
    });
}

void TweenRunner::Advance(Tween& t, double dt) {
    // Losing the node ends the tween at any point, even during its delay, and its completion
    // callback does not run.
    if (t.target && !Alive(t.target)) {
        Die(t);
        return;
    }
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed + kEpsilon < t.delay) return;
        // Time past the delay counts towards the tween. With a delay of 0.1 s and frames of 0.04
        // s, the third frame starts it with 0.02 s already played.
        dt = std::max(0.0, t.delayElapsed - t.delay);
        t.delayDone = true;
    }
    if (!t.started && !Startup(t)) return;
    double full = t.Full();
    double target = t.elapsed + dt;
    // Snapping to the exact length makes the finish test below hold and the end value come out
    // exact. A tween of zero duration gets here on its first advance.
    if (target + kEpsilon >= full) target = full;
    Goto(t, target);
    if (t.dead) return;
    if (t.onUpdate) {
        auto fn = t.onUpdate;  // it may replace itself
        fn();
        if (t.dead) return;
    }
    if (t.elapsed >= full) Finish(t);
}

// Runs once, just before the first frame shown. Reading the start value this late lets a tween
// begin from wherever an earlier one left the node. Returns false when the tween died on the way.
bool TweenRunner::Startup(Tween& t) {
    t.started = true;
    switch (t.motion) {
        case Motion::Sequence:
            // Callbacks and children with the same position keep the order in which they were
            // added.
            std::stable_sort(t.items.begin(), t.items.end(),
                             [](const Tween::Item& a, const Tween::Item& b) { return a.position < b.position; });
            return true;
        case Motion::Number:
            if (!t.hasFrom) t.fromNumber = t.getter ? t.getter() : 0;
            if (t.relative) t.toNumber += t.fromNumber;
            // The getter is outside code and may have killed this tween.
            return !t.dead;
        case Motion::Lerp:
        case Motion::Path: {
            Node* n = Alive(t.target);
            if (!n) {
                Die(t);
                return false;
            }
            t.from = Read(*n, t.prop);
            if (t.motion == Motion::Lerp) {
                if (t.relative) t.to = t.from + t.to;
                // For a move in X to 20 from (100, 50) the end becomes (20, 50); with the relative
                // flag it is (120, 50).
                t.to = OnAxis(t.from, t.to, t.axis);
            }
            return true;
        }
    }
    return true;
}

void TweenRunner::Goto(Tween& t, double elapsed) {
    if (t.motion == Motion::Sequence) {
        AdvanceSequence(t, elapsed);
        return;
    }
    t.elapsed = elapsed;
    RenderTweener(t);
}

void TweenRunner::RenderTweener(Tween& t) {
    // Fraction of one pass, with yoyo passes running backwards.
    double p = 1;
    std::int64_t k = 0;
    // With a duration of 0.5 and 0.7 elapsed, k is 1 and p is 0.4; a yoyo turns that into 0.6. At
    // the full length k is the last pass, so a yoyo of 2 loops ends back at its start.
    if (t.duration > 0) {
        if (t.elapsed >= t.Full()) {
            k = t.loops - 1;
            p = 1;
        } else {
            k = static_cast<std::int64_t>(std::floor(t.elapsed / t.duration));
            p = (t.elapsed - static_cast<double>(k) * t.duration) / t.duration;
        }
    } else {
        k = t.loops > 0 ? t.loops - 1 : 0;
    }
    if (t.loopType == LoopType::Yoyo && k % 2 != 0) p = 1 - p;

    if (t.motion == Motion::Number) {
        double e = Evaluate(t.ease, p);
        // The ends are used as they are, so the setter gets the exact start or end number.
        double v = e == 1 ? t.toNumber : e == 0 ? t.fromNumber : t.fromNumber + (t.toNumber - t.fromNumber) * e;
        if (t.setter) {
            auto fn = t.setter;  // the setter may kill or rebuild this tween
            fn(v);
        }
        return;
    }
    Node* n = Alive(t.target);
    if (!n) {
        Die(t);
        return;
    }
    if (t.motion == Motion::Lerp) {
        Write(*n, t.prop, t.axis, Lerp(t.from, t.to, Evaluate(t.ease, p)));
        return;
    }
    // Path: each segment eased on its own.
    if (p >= 1) {
        // The end of a path is its start value, written without any arithmetic.
        Write(*n, t.prop, t.axis, t.from);
        return;
    }
    std::size_t i = 0;
    while (i + 1 < t.ends.size() && p > t.ends[i]) ++i;
    // With ends at 0.1, 0.3, 0.6 and 1, a p of 0.2 lies in the second segment, halfway from the
    // first offset to the second.
    double start = i == 0 ? 0 : t.ends[i - 1];
    double local = t.ends[i] > start ? (p - start) / (t.ends[i] - start) : 1;
    Vec2 prev = i == 0 ? Vec2{} : t.offsets[i - 1];
    Write(*n, t.prop, t.axis, t.from + Lerp(prev, t.offsets[i], Evaluate(t.ease, local)));
}

// A sequence pass only touches what its time crosses: a child is played while the time is
// inside it and once more at its end, then left alone, so finished children never fight
// later writers of the same property.
void TweenRunner::AdvanceSequence(Tween& s, double elapsed) {
    double d = s.duration;
    // All items sit at time 0, so one pass shows everything, and the divisions by the duration
    // further on are avoided.
    if (d <= 0) {
        s.elapsed = elapsed;
        RenderPass(s, 0, 0);
        return;
    }
    if (elapsed < s.elapsed) {
        Seek(s, elapsed);
        return;
    }
    // A long frame plays each pass it crosses. With a duration of 0.5 and 3 loops, going from 0.4
    // to 1.1 finishes the first pass, plays the whole second one, and shows the third at 0.1.
    while (!s.dead) {
        bool last = s.loops >= 0 && s.loop >= s.loops - 1;
        double loopEnd = static_cast<double>(s.loop + 1) * d;
        if (elapsed < loopEnd || last) {
            double local = std::clamp(elapsed - static_cast<double>(s.loop) * d, 0.0, d);
            s.elapsed = elapsed;
            RenderPass(s, s.loop, local);
            return;
        }
        RenderPass(s, s.loop, d);  // the rest of this pass, callbacks included
        if (s.dead) return;
        ++s.loop;
        Rewind(s);
    }
}

void TweenRunner::Rewind(Tween& s) {
    for (auto& item : s.items) item.done = false;
    // The way back begins where the children stand, so only the done marks are cleared.
    if (s.loopType == LoopType::Yoyo) return;
    // A restart puts every child back at its start; the earliest wins on shared properties.
    for (auto it = s.items.rbegin(); it != s.items.rend() && !s.dead; ++it) {
        if (it->callback || !it->reached) continue;
        if (Tween* c = Get(it->index, it->generation)) GotoChild(*c, 0);
    }
}

void TweenRunner::Seek(Tween& s, double elapsed) {
    // Played backwards by a parent sequence: show the state at that time, run no callbacks.
    double d = s.duration;
    auto lastLoop = s.loops < 0 ? std::numeric_limits<std::int64_t>::max() : std::int64_t{s.loops - 1};
    s.loop = std::min(static_cast<std::int64_t>(std::floor(elapsed / d)), lastLoop);
    s.elapsed = elapsed;
    double local = std::clamp(elapsed - static_cast<double>(s.loop) * d, 0.0, d);
    // With a duration of 1, 2 yoyo loops and 1.25 elapsed, the pass is 1 and the local time 0.25,
    // which a linear ease shows at 0.75.
    bool forward = !(s.loopType == LoopType::Yoyo && s.loop % 2 != 0);
    double at = d * Evaluate(s.ease, (forward ? local : d - local) / d);
    for (auto it = s.items.rbegin(); it != s.items.rend() && !s.dead; ++it) {
        // A child not yet played has not read its start value; moving it here would start it too
        // early.
        if (it->callback || !it->reached) continue;
        if (Tween* c = Get(it->index, it->generation)) GotoChild(*c, std::clamp(at - it->position, 0.0, c->Full()));
    }
    for (auto& item : s.items) {
        Tween* c = item.callback ? nullptr : Get(item.index, item.generation);
        // The marks are worked out again for the new time: callbacks at or before it count as run,
        // and later ones can run when the time moves forward again.
        item.done = item.callback ? item.position <= at : !c || (item.reached && at - item.position >= c->Full());
    }
}

void TweenRunner::RenderPass(Tween& s, std::int64_t loop, double local) {
    double d = s.duration;
    bool forward = !(s.loopType == LoopType::Yoyo && loop % 2 != 0);
    double at = forward ? local : d - local;
    if (d > 0) at = d * Evaluate(s.ease, at / d);
    // Items were sorted by place when the sequence started and never change after.
    std::size_t n = s.items.size();
    for (std::size_t k = 0; k < n && !s.dead; ++k) {
        // A backward pass goes through the items from the last to the first, as its time runs down
        // from the end.
        Tween::Item& item = s.items[forward ? k : n - 1 - k];
        if (item.done) continue;
        if (item.callback) {
            bool due = forward ? item.position <= at + kEpsilon : item.position + kEpsilon >= at;
            if (!due) continue;
            item.done = true;
            auto fn = item.callback;  // the item stays put; the copy guards against odd captures
            fn();
            continue;
        }
        Tween* c = Get(item.index, item.generation);
        // A child killed on its own leaves a gap in the timeline; the rest keeps its place.
        if (!c) {
            item.done = true;
            continue;
        }
        double full = c->Full();
        // Not reached yet: going forward the child starts later, going backward its end is still
        // below the time. A child from 0.2 to 0.5 is skipped at 0.6 on the way back and shown at
        // its own 0.2 when the time is 0.4.
        if (forward ? item.position > at + kEpsilon : item.position + full + kEpsilon < at) continue;
        double x = std::clamp(at - item.position, 0.0, full);
        if (forward && x + kEpsilon >= full) x = full;
        item.reached = true;
        GotoChild(*c, x);
        // Going forward a child is done at its end, going backward at its start, and the pass
        // leaves it alone from then on.
        item.done = forward ? x >= full : x <= 0;
    }
}

// The counterpart of Advance for a tween inside a sequence: the parent gives the time, so there is
// no delay and no delta here. At its end the child is marked completed but stays alive, because a
// later loop may play it again.
void TweenRunner::GotoChild(Tween& c, double elapsed) {
    if (c.target && !Alive(c.target)) {
        Die(c);
        return;
    }
    if (!c.started && !Startup(c)) return;
    Goto(c, elapsed);
    if (c.dead) return;
    if (c.onUpdate) {
        auto fn = c.onUpdate;
        fn();
        if (c.dead) return;
    }
    if (!c.completed && c.elapsed >= c.Full()) {
        c.completed = true;
        // Taken out of the tween, so a child's completion runs once, even when the sequence loops.
        auto fn = std::move(c.onComplete);
        c.onComplete = nullptr;
        if (fn) fn();
    }
}

void TweenRunner::Finish(Tween& t) {
    if (t.completed) return;
    t.completed = true;
    auto fn = std::move(t.onComplete);
    t.onComplete = nullptr;
    // Dies before the callback runs, so the callback sees the handle as inactive and can start a
    // new tween on the same property.
    Die(t);
    if (fn) fn();
}

// Only marks the tween and, through its items, every live child. Nothing is freed and no callback
// is run, so callers higher up may still hold the pointer and must check the dead flag.
void TweenRunner::Die(Tween& t) {
    if (t.dead) return;
    t.dead = true;
    for (auto& item : t.items)
        if (!item.callback)
            if (Tween* c = Get(item.index, item.generation)) Die(*c);
    _anyDead = true;  // the sweep finds it: a tween does not know its slot
}

// With complete, the tween jumps to its end and its completion callback runs, even if it was still
// waiting out its delay; for a sequence that includes the callbacks left on its timeline. Without
// it, everything stays where it is.
void TweenRunner::KillTween(Tween& t, bool complete) {
    if (!complete || t.completed) {
        Die(t);
        return;
    }
    if (!t.started && !Startup(t)) return;
    if (t.loops < 0) {
        // Completing an endless tween ends the pass it is in.
        std::int64_t pass = t.motion == Motion::Sequence ? t.loop
                            : t.duration > 0 ? static_cast<std::int64_t>(std::floor(t.elapsed / t.duration))
                                             : 0;
        // A 0.5 s tween at 1.2 is in pass 2, so it gets 3 loops and a finite length of 1.5 to jump
        // to.
        t.loops = static_cast<int>(pass + 1);
    }
    double full = t.Full();
    if (t.nested) {
        GotoChild(t, full);
        // A nested tween is not dead after its end is shown, so it is ended here; the sequence
        // then finds it gone and passes over it.
        Die(t);
        return;
    }
    Goto(t, full);
    if (t.dead) return;
    Finish(t);
}

void TweenRunner::Sweep() {
    // While a pass or a kill is running, some caller may hold a pointer to a dead tween, so the
    // freeing waits.
    if (_busy > 0 || !_anyDead) return;
    _anyDead = false;
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (s.tween && s.tween->dead) {
            s.tween.reset();
            // Makes every handle to the freed tween stale before the slot is handed out again.
            ++s.generation;
            _free.push_back(i);
        }
    }
}

// Every tween has a slot of its own, so children inside sequences are found too, and only they
// die, not the sequence around them.
void TweenRunner::KillTarget(NodeId target, bool complete) {
    if (_slots.empty()) return;
    ++_busy;
    // Goes by index because completion callbacks can add slots and move the storage.
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        Tween* t = _slots[i].tween.get();
        if (t && !t->dead && t->target == target) KillTween(*t, complete);
    }
    --_busy;
    Sweep();
}

void TweenRunner::KillOwner(OwnerId owner) {
    // Tweens without an owner all share this value, so it must not match them.
    if (owner == kNoOwner || _slots.empty()) return;
    ++_busy;
    // Nothing is completed here, so no callback runs and the slots cannot change during the loop.
    for (auto& s : _slots)
        if (s.tween && !s.tween->dead && s.tween->owner == owner) Die(*s.tween);
    --_busy;
    Sweep();
}

void TweenRunner::KillAll() {
    ++_busy;
    for (auto& s : _slots)
        if (s.tween) Die(*s.tween);
    --_busy;
    Sweep();
}

// Counts paused tweens, those still in their delay, and children of sequences.
bool TweenRunner::IsTweening(NodeId target) const {
    for (const auto& s : _slots)
        if (s.tween && !s.tween->dead && s.tween->target == target) return true;
    return false;
}

// Children count on their own: a sequence of two tweens gives 3.
std::size_t TweenRunner::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& s : _slots)
        if (s.tween && !s.tween->dead) ++n;
    return n;
}

}  // namespace engine
