#include "game/pickups/NitroCharges.h"

#include "game/core/ProcessStart.h"
#include "game/hud/HudMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "kits/vehicle/MobileButtons.h"

namespace {
// Tests put the process back to its start; the nitro button's charges go with it.
const bool registered = [] {
    ProcessStart::Register([] { vehicle::MobileButtons::nitroCharges = nullptr; });
    return true;
}();
}  // namespace

void NitroCharges::Connect() { vehicle::MobileButtons::nitroCharges = [] { return Spend(); }; }

bool NitroCharges::Spend() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (!save || save->playerData.NitrosCount < 1) return false;
    --save->playerData.NitrosCount;
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->refreshContent();
    return true;
}
