#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The running clock of a time trial: minutes, seconds and hundredths since the race start.
class TimeTrialTimer : public engine::Component {
public:
    bool isTimerRunning = false;
    engine::Ref<engine::Text> TimerText;
    void Update() override;
};
