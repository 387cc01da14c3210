#include "game/race/LevelsManager.h"

#include "engine/core/Time.h"
#include "game/core/MConstants.h"

void LevelsManager::SetStartTime() { startTime = engine::Time::time(); }
void LevelsManager::SetEndTime() { endTime = engine::Time::time(); }

Level* LevelsManager::CurrentLevel() const {
    int i = MConstants::CurrentLevelNumber - 1;
    if (i < 0 || i >= static_cast<int>(Levels.size())) return nullptr;
    return Levels[static_cast<size_t>(i)].get();
}
