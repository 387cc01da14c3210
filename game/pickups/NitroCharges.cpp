#include "game/pickups/NitroCharges.h"

#include "game/hud/HudMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "kits/vehicle/MobileButtons.h"

void NitroCharges::Connect() { vehicle::MobileButtons::nitroCharges = [] { return Spend(); }; }

bool NitroCharges::Spend() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (!save || save->playerData.NitrosCount < 1) return false;
    --save->playerData.NitrosCount;
    if (HudMenuManager* hud = HudMenuManager::instance.get()) hud->refreshContent();
    return true;
}
