#pragma once

namespace platform {

// Whether the device has any network path at all (not whether a given server answers).
class Reachability {
public:
    virtual ~Reachability() = default;
    virtual bool IsReachable() const = 0;
};

// A reachability the host or a test switches by hand: the desktop game plays against its own
// loopback service and reports "reachable"; the headless host and the tests turn it off to show
// the offline panel.
class SwitchableReachability final : public Reachability {
public:
    explicit SwitchableReachability(bool reachable = true) : _reachable(reachable) {}
    bool IsReachable() const override { return _reachable; }
    void Set(bool reachable) { _reachable = reachable; }

private:
    bool _reachable;
};

}  // namespace platform
