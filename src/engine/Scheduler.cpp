/*
 * Runs delayed calls and coroutines for owners known by id. Calls live in a map while two queues,
 * one for game time and one for real time, hold only their ids and due times, so cancelling erases
 * the map entry and the queue entry is dropped when it surfaces. Routines run to their first wait
 * inside Start, then Step resumes those whose wait is over. Stopping a routine marks its slot
 * dead; DestroyDeadRoutines frees it later, when no pass is walking the slots.
 */
#include "engine/Scheduler.hpp"

#include <exception>

#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace engine {

namespace {
// A repeating call whose period is tiny could otherwise keep one frame busy forever.
constexpr int kMaxCallsPerFrame = 100000;
}  // namespace

Scheduler::Scheduler(const Time& time, Log& log) : _time(time), _log(log) {}

Scheduler::~Scheduler() {
    // Destroying a suspended coroutine also runs the destructors of its locals.
    for (auto& slot : _routines)
        if (slot.handle) slot.handle.destroy();
}

double Scheduler::GameNow() const { return _time.time; }
double Scheduler::RealNow() const { return _time.realtimeSinceStartup; }
std::int64_t Scheduler::Frame() const { return _time.frameCount; }

CallHandle Scheduler::Schedule(OwnerId owner, double delay, double period, bool realtime,
                               std::function<void()> fn) {
    if (delay < 0) delay = 0;
    std::uint64_t id = _nextId++;
    _calls.emplace(id, Call{owner, std::move(fn), period, realtime});
    // The delay becomes a clock value: 2 seconds asked for at game time 10 are due at 12. The
    // current frame number is stored too, so that even a zero delay waits for a later frame.
    double now = realtime ? RealNow() : GameNow();
    (realtime ? _realQueue : _gameQueue).push({now + delay, _nextSeq++, id, Frame()});
    return CallHandle{id};
}

CallHandle Scheduler::Invoke(OwnerId owner, double seconds, std::function<void()> fn) {
    return Schedule(owner, seconds, 0, false, std::move(fn));
}

CallHandle Scheduler::InvokeRealtime(OwnerId owner, double seconds, std::function<void()> fn) {
    return Schedule(owner, seconds, 0, true, std::move(fn));
}

CallHandle Scheduler::InvokeRepeating(OwnerId owner, double first, double period,
                                      std::function<void()> fn) {
    if (period <= 0) {
        _log.Error("InvokeRepeating needs a period above 0; the call was scheduled once.");
        // A period of 0 is what RunDueCalls takes as a single call.
        period = 0;
    }
    return Schedule(owner, first, period, false, std::move(fn));
}

// Answers false for a single call that is already running, since it left the map before it was
// invoked.
bool Scheduler::Cancel(CallHandle handle) { return _calls.erase(handle.id) != 0; }

void Scheduler::CancelOwner(OwnerId owner) {
    CancelCallsOf(owner);
    StopRoutinesOf(owner);
}

void Scheduler::CancelCallsOf(OwnerId owner) {
    for (auto it = _calls.begin(); it != _calls.end();) {
        if (it->second.owner == owner)
            it = _calls.erase(it);
        else
            ++it;
    }
}

void Scheduler::StopRoutinesOf(OwnerId owner) {
    for (auto& slot : _routines)
        if (slot.owner == owner) slot.dead = true;
    // During a step the slots must stay where they are, because Step walks them by index; its own
    // clean-up then frees the dead ones.
    if (!_stepping) DestroyDeadRoutines();
}

void Scheduler::RunDueCalls(Queue& queue, double now, bool realtime) {
    int budget = kMaxCallsPerFrame;
    while (!queue.empty()) {
        QueueEntry top = queue.top();
        if (top.due > now || top.frame >= Frame()) break;
        queue.pop();
        auto it = _calls.find(top.id);
        if (it == _calls.end()) continue;  // cancelled
        if (--budget < 0) {
            _log.Error("Too many delayed calls in one frame; the rest waits for the next frame.");
            // The entry goes back unchanged, so the call is delayed and not lost.
            queue.push(top);
            break;
        }
        // Copy what we need: the call may cancel itself or schedule more while it runs.
        auto fn = it->second.fn;
        double period = it->second.period;
        if (period > 0) {
            // The next due time builds on the last one, not on now, so late frames cause no drift.
            // The old frame number lets missed periods catch up: with period 0.5, due 1.0 and now
            // 2.2, it runs for 1.0, 1.5 and 2.0.
            queue.push({top.due + period, _nextSeq++, top.id, top.frame});
        } else {
            _calls.erase(it);
        }
        fn();
        (void)realtime;
    }
}

RoutineHandle Scheduler::Start(OwnerId owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Must be set before the first resume, because a co_await reads the scheduler from the
    // promise.
    h.promise().scheduler = this;
    std::uint64_t id = _nextId++;
    _routineIndex[id] = _routines.size();
    _routines.push_back(RoutineSlot{id, owner, h});
    Resume(_routines.back());
    if (!_stepping) DestroyDeadRoutines();
    // The routine may have finished already without waiting; IsRunning then answers false for this
    // handle.
    return RoutineHandle{id};
}

bool Scheduler::Stop(RoutineHandle handle) {
    auto it = _routineIndex.find(handle.id);
    if (it == _routineIndex.end()) return false;
    RoutineSlot& slot = _routines[it->second];
    if (slot.dead) return false;
    slot.dead = true;
    // A routine that stops itself is still executing, so its frame is left for the clean-up after
    // it suspends.
    if (!_stepping && !slot.running) DestroyDeadRoutines();
    return true;
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    auto it = _routineIndex.find(handle.id);
    return it != _routineIndex.end() && !_routines[it->second].dead;
}

std::size_t Scheduler::RunningRoutines() const {
    std::size_t n = 0;
    for (const auto& slot : _routines)
        if (!slot.dead) ++n;
    return n;
}

void BeginWait(Scheduler& scheduler, RoutineWait& wait) {
    // On entry until holds a duration, and for timed waits it leaves as a clock value: 3 seconds
    // begun at game time 10 end at 13.
    wait.startFrame = scheduler.Frame();
    if (wait.kind == RoutineWait::Kind::GameSeconds) wait.until += scheduler.GameNow();
    if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until += scheduler.RealNow();
}

bool Scheduler::WaitIsOver(const RoutineWait& wait) const {
    // Keeps a wait from ending in the frame it began, even one of zero seconds or with a predicate
    // that is already true.
    if (Frame() <= wait.startFrame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame: return true;
        case RoutineWait::Kind::GameSeconds: return GameNow() >= wait.until;
        case RoutineWait::Kind::RealSeconds: return RealNow() >= wait.until;
        case RoutineWait::Kind::Until: return !wait.predicate || wait.predicate();
        // An id that is no longer known counts as finished, since finished slots are removed.
        case RoutineWait::Kind::Routine: return !IsRunning(wait.other);
    }
    return true;
}

void Scheduler::Resume(RoutineSlot& slotRef) {
    // The slot vector may grow while the routine runs (it can start others): keep the id.
    std::uint64_t id = slotRef.id;
    Routine::Handle h = slotRef.handle;
    OwnerId owner = slotRef.owner;
    slotRef.running = true;
    h.resume();
    // Looked up again because slotRef may dangle by now. The entry must exist: clean-up keeps
    // slots that are marked running.
    RoutineSlot& slot = _routines[_routineIndex.at(id)];
    slot.running = false;
    if (h.promise().exception) {
        // Rethrown only to read its message; the error ends this routine and goes no further, so
        // the others carry on.
        try {
            std::rethrow_exception(h.promise().exception);
        } catch (const std::exception& e) {
            _log.Error("Routine of " + OwnerName(owner) + " failed: " + e.what());
        } catch (...) {
            _log.Error("Routine of " + OwnerName(owner) + " failed with an unknown error.");
        }
        slot.dead = true;
    } else if (h.done()) {
        slot.dead = true;
    }
}

void Scheduler::Step() {
    // Holds back slot removal until the pass is over, also for routines stopped by the delayed
    // calls below.
    _stepping = true;
    RunDueCalls(_gameQueue, GameNow(), false);
    RunDueCalls(_realQueue, RealNow(), true);
    // Routines started during this pass are appended and wait at least until the next frame.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        if (_routines[i].dead) continue;
        if (!WaitIsOver(_routines[i].handle.promise().wait)) continue;
        Resume(_routines[i]);
    }
    _stepping = false;
    DestroyDeadRoutines();
}

void Scheduler::DestroyDeadRoutines() {
    bool any = false;
    for (const auto& slot : _routines)
        if (slot.dead && !slot.running) any = true;
    if (!any) return;
    std::vector<RoutineSlot> alive;
    std::vector<Routine::Handle> dead;
    alive.reserve(_routines.size());
    // Slots are split in order, so the survivors keep resuming in the order they were started.
    for (auto& slot : _routines) {
        if (slot.dead && !slot.running)
            dead.push_back(slot.handle);
        else
            alive.push_back(slot);
    }
    _routines.swap(alive);
    _routineIndex.clear();
    for (std::size_t i = 0; i < _routines.size(); ++i) _routineIndex[_routines[i].id] = i;
    // Destroying a frame runs its locals' destructors, which may stop other routines: do it
    // after the bookkeeping is consistent again.
    bool wasStepping = _stepping;
    // Makes a Stop issued by those destructors only mark its slot, instead of entering this
    // clean-up again; such a slot is freed by a later clean-up.
    _stepping = true;
    for (auto h : dead) h.destroy();
    _stepping = wasStepping;
}

std::string Scheduler::OwnerName(OwnerId owner) const {
    if (_namer) return _namer(owner);
    return "owner " + std::to_string(owner);
}

}  // namespace engine
