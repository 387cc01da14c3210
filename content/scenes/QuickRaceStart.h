#pragma once
#include <string>

#include "engine/core/Component.h"

// The mode menu's way into a single race until the mode and arena menus choose for the player:
// it makes the choices they make for a single race in arena 1 (the stadium) and starts it as
// the arena menu does, through the lobby panel's offline start behind the loading popup.
class QuickRaceStart : public engine::Component {
public:
    std::string arenaScene = "StadiumRaceTrack";

    void StartSingleRace();
};
