#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handles.hpp"
#include "engine/Scene.hpp"

// A list of features that react to one event of the game, in an order each states by its
// priority (lower first; equal priorities keep the order they joined in). An entry belongs to
// the component that joined: once it is destroyed it is no longer called and is dropped.
template <typename... Args>
class Listeners {
public:
    using Call = std::function<void(Args...)>;

    void Join(const engine::Component& owner, int priority, Call call) {
        _entries.push_back({priority, owner.Id(), std::move(call)});
        std::stable_sort(_entries.begin(), _entries.end(),
                         [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
    }

    void Leave(const engine::Component& owner) {
        std::erase_if(_entries, [&](const Entry& e) { return e.owner == owner.Id(); });
    }

    // A listener may destroy another or join a new one while this runs: the run goes over the
    // list as it stood, and skips an owner that has gone in the meantime.
    void Run(engine::Scene& scene, Args... args) {
        std::erase_if(_entries, [&](const Entry& e) { return !scene.Alive(e.owner); });
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& e : snapshot)
            if (scene.Alive(e.owner)) e.call(args...);
    }

    std::size_t Size() const { return _entries.size(); }
    // Who joined, in the order they run (for the log and the tests).
    std::vector<std::pair<int, engine::OwnerId>> Order() const {
        std::vector<std::pair<int, engine::OwnerId>> order;
        for (const Entry& e : _entries) order.emplace_back(e.priority, e.owner);
        return order;
    }

private:
    struct Entry {
        int priority;
        engine::OwnerId owner;
        Call call;
    };
    std::vector<Entry> _entries;
};
