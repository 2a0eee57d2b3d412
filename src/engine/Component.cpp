/*
 * Passes a component's delayed calls and routines to the scene's scheduler under its owner id,
 * which lets them be cancelled as a group. Once the component is destroyed, new requests are
 * dropped and return an empty handle. The scene and id must be set before anything is scheduled,
 * since these calls go through both.
 */
#include "engine/Component.hpp"

#include <typeinfo>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"

#if defined(__GNUG__)
#include <cxxabi.h>

#include <cstdlib>
#endif

namespace engine {

std::string Component::TypeName() const {
    // The class is polymorphic, so typeid gives the derived type and not Component.
    const char* mangled = typeid(*this).name();
#if defined(__GNUG__)
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The demangled text is allocated with malloc, so it is copied and then released with free. If
    // demangling fails, the raw name is returned.
    if (status == 0 && demangled) {
        std::string name(demangled);
        std::free(demangled);
        return name;
    }
#endif
    return mangled;
}

bool Component::IsActiveAndEnabled() const {
    // A component without a node depends on its own flags alone.
    return enabled && !_destroyed && (_node == nullptr || _node->ActiveInHierarchy());
}

const Time& Component::GetTime() const { return _scene->GetTime(); }

CallHandle Component::Invoke(double seconds, std::function<void()> fn) {
    if (_destroyed) return {};
    return _scene->GetScheduler().Invoke(_id, seconds, std::move(fn));
}

CallHandle Component::InvokeRealtime(double seconds, std::function<void()> fn) {
    if (_destroyed) return {};
    return _scene->GetScheduler().InvokeRealtime(_id, seconds, std::move(fn));
}

CallHandle Component::InvokeRepeating(double first, double period, std::function<void()> fn) {
    if (_destroyed) return {};
    return _scene->GetScheduler().InvokeRepeating(_id, first, period, std::move(fn));
}

bool Component::CancelInvoke(CallHandle handle) { return _scene->GetScheduler().Cancel(handle); }

void Component::CancelInvoke() {
    // Routines stay; only the delayed calls of this component go.
    auto& scheduler = _scene->GetScheduler();
    scheduler.CancelCallsOf(_id);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroyed) return {};
    // Only routines are refused on an inactive node; the Invoke methods make no such check. The
    // refused routine is owned by this call and ends with it.
    if (_node && !_node->ActiveInHierarchy()) {
        _scene->GetLog().Error("Routine of " + _scene->OwnerName(_id) +
                               " couldn't be started because its node is inactive.");
        return {};
    }
    return _scene->GetScheduler().Start(_id, std::move(routine));
}

bool Component::StopRoutine(RoutineHandle handle) { return _scene->GetScheduler().Stop(handle); }

void Component::StopAllRoutines() { _scene->GetScheduler().StopRoutinesOf(_id); }

bool Component::IsRunning(RoutineHandle handle) const {
    return _scene->GetScheduler().IsRunning(handle);
}

}  // namespace engine
