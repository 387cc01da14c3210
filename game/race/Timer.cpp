/*
 * Adds up fixed time steps while a match runs and shows either that total or what remains of an
 * arena's limit. Shared MConstants flags steer it: the start and race-over flags gate the count,
 * and the time-over flag is raised here and stays up until Start or resetTime clears it.
 */
#include "game/race/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/race/LevelsManager.h"

void Timer::Start() { MConstants::isTimeOver = false; }

void Timer::resetTime() {
    MConstants::isTimeOver = false;
    time = 0;
}

void Timer::FixedUpdate() {
    LevelsManager* levels = LevelsManager::instance.get();
    if (!levels || MConstants::isRaceOver || !MConstants::isTimeStart) return;
    time += engine::Time::fixedDeltaTime();
    Level* arena = levels->multiPlayer.get();
    if (arena && arena->isTimedMission && MConstants::CurrentGameMode == MConstants::MULTI_PLAYER) {
        tempTime = arena->time - time;
        if (tempTime <= 0) {
            tempTime = 0;
            MConstants::isTimeOver = true;
        }
    } else {
        tempTime = time;
    }
    if (timerLabel) timerLabel->text = Label(tempTime);
}

std::string Timer::Label(float seconds) {
    char buf[64];
    // 75.9 seconds gives 1.265 minutes, cut to 1, and a remainder of 15.9, cut to 15: "01 : 15".
    std::snprintf(buf, sizeof buf, "%02lld : %02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(std::fmod(seconds, 60.0f)));
    return buf;
}
