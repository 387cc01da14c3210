/*
 * Registers Clear with ProcessStart, so that every hook starts empty and the wrappers answer false
 * or do nothing until the hooks are connected.
 */
#include "game/menus/MenuServices.h"

#include "game/core/ProcessStart.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { MenuServices::Clear(); });
    return true;
}();
}  // namespace

void MenuServices::Clear() {
    (void)registered;
    // A hook added to the class needs its own line here, or it keeps its old target through a
    // reset.
    advertManagerExists = nullptr;
    removeBanner = nullptr;
    showRewardedAdForNitros = nullptr;
    requestBanner = nullptr;
    isRewardedVideoReady = nullptr;
    isMenuAdReady = nullptr;
    showMenuInterstitial = nullptr;
    showRewardedAdForLevelUnlock = nullptr;
    showLeaderBoard = nullptr;
}
