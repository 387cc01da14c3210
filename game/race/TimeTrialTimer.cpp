#include "game/race/TimeTrialTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "game/race/LevelsManager.h"

void TimeTrialTimer::Update() {
    if (!isTimerRunning || !TimerText) return;
    auto* levels = LevelsManager::instance.get();
    double e = engine::Time::time() - (levels ? levels->startTime : 0.0f);
    if (e < 0) e = 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d:%02d.%02d", static_cast<int>(std::floor(e / 60)),
                  static_cast<int>(std::fmod(std::floor(e), 60.0)), static_cast<int>(std::floor(std::fmod(e * 100, 100.0))));
    TimerText->text = buf;
}
