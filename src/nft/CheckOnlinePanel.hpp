#pragma once

#include <string>

#include "engine/SingletonBehaviour.hpp"

namespace Vantor {

// The online check every network action of the NFT layer goes through. Offline, the blocking
// panel shows and the check runs again every second, so the panel hides by itself once the
// network is back. The component sits on an always-active node; `panel` is the screen.
class CheckOnlinePanel final : public engine::SingletonBehaviour<CheckOnlinePanel> {
public:
    static constexpr double kRecheckSeconds = 1;

    std::string TypeName() const override { return "CheckOnlinePanel"; }

    engine::Node* panel = nullptr;

    bool IsOnline();
    int Checks() const { return _checks; }

private:
    engine::CallHandle _recheck;
    int _checks = 0;
};

// The answer for callers that may find no check in their scene: online unless told otherwise.
bool IsOnline(const engine::Component& caller);

}  // namespace Vantor
