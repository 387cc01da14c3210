#pragma once
#include <string>

#include "kits/rooms/RoomCallbacks.h"

// The mode menu's way into a single race until the mode and arena menus choose for the player:
// it makes the choices they make for a single race in arena 1 (the stadium), shows the loading
// popup, and enters the race through the lobby's offline start: the offline room, the bot
// line-up, and the scene load two seconds after the local room is entered.
class QuickRaceStart : public rooms::RoomCallbacks {
public:
    std::string arenaScene = "StadiumRaceTrack";

    void StartSingleRace();
    void OnJoinedRoom() override;

private:
    void loadArena();
    bool starting_ = false;
};
