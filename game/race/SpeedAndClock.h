#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The HUD's speedometer and race clock: the player's truck's current speed in km/h, and the
// time since the race started (the level manager's start time), stopped at the finish. The
// clock reads zero until the start; a time trial shows its own timer instead.
class SpeedAndClock : public engine::Component {
public:
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> clockText;
    engine::Ref<engine::GameObject> clockPanel;  // hidden in a time trial

    void Update() override;

    static std::string SpeedCaption(float kmh);
    // Seconds of racing now: 0 before the start, frozen once the race is over.
    static float RaceSeconds(float now, float startTime, float endTime, bool raceOver);

private:
    float frozen_ = -1;
};
