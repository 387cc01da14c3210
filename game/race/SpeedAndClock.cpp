/*
 * Refreshes the speed and clock texts once per frame. Speed comes from the vehicle registry's
 * active player vehicle, time from the level manager's start and end stamps; the last clock value
 * is kept for a race that ends without a finish time.
 */
#include "game/race/SpeedAndClock.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/race/LevelsManager.h"
#include "game/race/TimeTrialController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleSceneManager.h"

// 0.9 shows 0 and 1.6 shows 2; negative or non-finite speeds show 0.
std::string SpeedAndClock::SpeedCaption(float kmh) {
    // the kit reads a hair above zero at rest; a standing truck shows 0
    const long shown = std::isfinite(kmh) && kmh >= 1 ? std::lround(kmh) : 0;
    return std::to_string(shown);
}

float SpeedAndClock::RaceSeconds(float now, float startTime, float endTime, bool raceOver) {
    if (startTime <= 0 || now < startTime) return 0;
    // Start 10 and end 70 give 60 whatever the time is now; an end not later than the start is
    // ignored.
    if (endTime > startTime) return endTime - startTime;
    return raceOver ? -1 : now - startTime;  // -1: over without a finish time, keep what was shown
}

void SpeedAndClock::Update() {
    if (engine::Text* speed = speedText.get()) {
        const vehicle::VehicleSceneManager* registry = vehicle::VehicleSceneManager::Instance();
        const vehicle::CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
        speed->text = SpeedCaption(car ? car->speed() : 0.0f);
    }
    if (engine::GameObject* panel = clockPanel.get()) panel->SetActive(!MultiPlayerGame::isTimeTrial);
    engine::Text* clock = clockText.get();
    if (!clock) return;
    const LevelsManager* levels = LevelsManager::instance.get();
    float seconds = levels ? RaceSeconds(engine::Time::time(), levels->startTime, levels->endTime, MConstants::isRaceOver) : 0;
    if (seconds < 0) seconds = frozen_ >= 0 ? frozen_ : 0;
    frozen_ = seconds;
    // Tenths are cut, not rounded: 75.38 seconds reads 1:15.3.
    clock->text = TimeTrialController::FloatToTime(seconds, "#0:00.0");
}
