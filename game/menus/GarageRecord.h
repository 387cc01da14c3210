#pragma once
#include <cstddef>

#include "game/progress/PlayerDataController.h"

// The save record as the garage, the selection menus and the popups read and save it: nothing
// while there is no save controller (a menu shown before the save exists changes nothing), and
// nothing for a selection the record does not hold.
class GarageRecord {
public:
    static PlayerDataSerializeable* Record() {
        PlayerDataController* controller = PlayerDataController::Instance.get();
        return controller ? &controller->playerData : nullptr;
    }
    // The selected truck's entry (`CurrentSelectedVehicle`, 1-based).
    static PlayerCar* SelectedCar() {
        PlayerDataSerializeable* data = Record();
        return data ? entry(data->CarsList, data->CurrentSelectedVehicle) : nullptr;
    }
    // The selected arena's entry (`CurrentEnvironment`, 1-based).
    static PlayerEnvironment* SelectedArena() {
        PlayerDataSerializeable* data = Record();
        return data ? entry(data->envioronmentList, data->CurrentEnvironment) : nullptr;
    }
    static void Save() {
        if (PlayerDataController* controller = PlayerDataController::Instance.get()) controller->Save();
    }

private:
    template <class List>
    static typename List::value_type* entry(List& list, int number) {
        auto i = static_cast<std::size_t>(number - 1);
        return number >= 1 && i < list.size() ? &list[i] : nullptr;
    }
};
