#include "game/race/TimeTrialTimer.h"

#include "engine/core/Time.h"
#include "game/race/LevelsManager.h"
#include "game/race/TimeTrialController.h"

void TimeTrialTimer::Update() {
    if (!isTimerRunning || !TimerText) return;
    auto* levels = LevelsManager::instance.get();
    float e = engine::Time::time() - (levels ? levels->startTime : 0.0f);
    if (e < 0) e = 0;  // a start still to come reads as no time yet
    TimerText->text = TimeTrialController::FloatToTime(e, "#0:00.00");
}
