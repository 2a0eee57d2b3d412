#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Handles.hpp"
#include "engine/Routine.hpp"

namespace engine {

class Log;
class Time;

// Delayed calls and waiting routines, serviced once per frame after the updates. Everything is
// owned: cancelling an owner cancels its calls and routines, and nothing runs for a dead owner.
class Scheduler {
public:
    Scheduler(const Time& time, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Owners name themselves for the log (an exception escaping a routine names its owner).
    void SetOwnerNamer(std::function<std::string(OwnerId)> namer) { _namer = std::move(namer); }

    CallHandle Invoke(OwnerId owner, double seconds, std::function<void()> fn);
    CallHandle InvokeRealtime(OwnerId owner, double seconds, std::function<void()> fn);
    // Fires at first, first + period, first + 2 * period, ... on game time.
    CallHandle InvokeRepeating(OwnerId owner, double first, double period,
                               std::function<void()> fn);
    bool Cancel(CallHandle handle);
    bool IsPending(CallHandle handle) const { return _calls.count(handle.id) != 0; }

    // Runs the routine until its first wait, then resumes it from the frames after.
    RoutineHandle Start(OwnerId owner, Routine routine);
    bool Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    void CancelOwner(OwnerId owner);      // calls and routines
    void CancelCallsOf(OwnerId owner);    // calls only
    void StopRoutinesOf(OwnerId owner);   // routines only

    // Runs what is due; called once per frame after the updates.
    void Step();

    std::size_t PendingCalls() const { return _calls.size(); }
    std::size_t RunningRoutines() const;
    double GameNow() const;
    double RealNow() const;
    std::int64_t Frame() const;

private:
    struct Call {
        OwnerId owner;
        std::function<void()> fn;
        double period;  // > 0 for repeating calls
        bool realtime;
    };
    struct QueueEntry {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
        std::int64_t frame;  // frame it was scheduled in: never due in that same frame
        bool operator>(const QueueEntry& o) const {
            return due != o.due ? due > o.due : seq > o.seq;
        }
    };
    using Queue = std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<>>;

    struct RoutineSlot {
        std::uint64_t id;
        OwnerId owner;
        Routine::Handle handle;
        bool dead = false;
        bool running = false;
    };

    CallHandle Schedule(OwnerId owner, double delay, double period, bool realtime,
                        std::function<void()> fn);
    void RunDueCalls(Queue& queue, double now, bool realtime);
    bool WaitIsOver(const RoutineWait& wait) const;
    void Resume(RoutineSlot& slot);
    void DestroyDeadRoutines();
    std::string OwnerName(OwnerId owner) const;

    const Time& _time;
    Log& _log;
    std::function<std::string(OwnerId)> _namer;
    std::uint64_t _nextId = 1;
    std::uint64_t _nextSeq = 1;
    std::unordered_map<std::uint64_t, Call> _calls;
    Queue _gameQueue;
    Queue _realQueue;
    std::vector<RoutineSlot> _routines;
    std::unordered_map<std::uint64_t, std::size_t> _routineIndex;  // id -> slot position
    bool _stepping = false;
};

}  // namespace engine
