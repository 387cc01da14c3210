#pragma once
#include "engine/core/Component.h"

// A lap counter for tracks whose laps are counted by a finish-line event: each call counts a
// lap (never beyond the level's lap total), shows it on the HUD with the lap banner.
class FinishLineController : public engine::Component {
public:
    int currentRountLaps = 0;

    void IncreamentRoundLaps();
};
