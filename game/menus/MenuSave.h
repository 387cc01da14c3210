#pragma once
#include "game/progress/PlayerDataController.h"

// The save record the menus change, and its save; both skip quietly while there is no save
// controller (a menu shown before the save exists changes nothing).
class MenuSave {
public:
    static PlayerDataSerializeable* Record() {
        PlayerDataController* controller = PlayerDataController::Instance.get();
        return controller ? &controller->playerData : nullptr;
    }
    static void Save() {
        if (PlayerDataController* controller = PlayerDataController::Instance.get()) controller->Save();
    }
};
