/*
 * Answers whether the network is reachable, counting a missing reachability service as online, and
 * keeps asking on a timer while it is not.
 */
#include "nft/CheckOnlinePanel.hpp"

#include "nft/NftUi.hpp"
#include "platform/Reachability.hpp"
#include "platform/Services.hpp"

namespace Vantor {

bool CheckOnlinePanel::IsOnline() {
    ++_checks;
    // Drops the pending recheck first, so calls made while offline never start a second timer.
    CancelInvoke(_recheck);
    _recheck = {};
    const platform::Reachability* reachability = GetScene().Services().reachability;
    if (!reachability || reachability->IsReachable()) {
        SetShown(panel, false);
        return true;
    }
    SetShown(panel, true);
    _recheck = Invoke(kRecheckSeconds, [this] { IsOnline(); });
    return false;
}

bool IsOnline(const engine::Component& caller) {
    auto* check = caller.Get<CheckOnlinePanel>();
    return !check || check->IsOnline();
}

}  // namespace Vantor
