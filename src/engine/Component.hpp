#pragma once

#include <functional>
#include <string>

#include "engine/Handles.hpp"
#include "engine/Routine.hpp"

namespace engine {

class Node;
class Scene;
class Time;

// A piece of game behaviour living in a scene, optionally attached to a node. The scene calls
// the lifecycle methods; everything a component schedules dies with it.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    Scene& GetScene() const { return *_scene; }
    Node* GetNode() const { return _node; }
    OwnerId Id() const { return _id; }
    virtual std::string TypeName() const;  // for log lines
    bool IsDestroyed() const { return _destroyed; }

    // Updates run only while enabled and, for a component on a node, while the node is active.
    bool enabled = true;
    bool IsActiveAndEnabled() const;

    // Delayed calls on game time, real time, and repeating (first, first + period, ...).
    CallHandle Invoke(double seconds, std::function<void()> fn);
    CallHandle InvokeRealtime(double seconds, std::function<void()> fn);
    CallHandle InvokeRepeating(double first, double period, std::function<void()> fn);
    bool CancelInvoke(CallHandle handle);
    void CancelInvoke();  // all of this component's delayed calls

    // A routine runs until its first wait at once, then from the frames after. It stops when the
    // component is destroyed or its node becomes inactive; it cannot start on an inactive node.
    RoutineHandle StartRoutine(Routine routine);
    bool StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    const Time& GetTime() const;
    template <typename T>
    T* Get() const;  // the scene's single instance of T, or nullptr

private:
    friend class Scene;
    Scene* _scene = nullptr;
    Node* _node = nullptr;
    OwnerId _id = kNoOwner;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;
};

}  // namespace engine
