#include "content/scenes/DemolitionClock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/MultiPlayerGame.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/race/Timer.h"

namespace content {

namespace {
float& demolitionSeconds() {
    static float seconds = 180;
    return seconds;
}
}  // namespace

float DemolitionSeconds() { return demolitionSeconds(); }
void SetDemolitionSeconds(float seconds) { demolitionSeconds() = seconds; }

void AddDemolitionClock(engine::Scene& scene, LevelsManager& levels) {
    if (!MultiPlayerGame::isDemolition) return;
    Level* arena = levels.multiPlayer.get();
    if (!arena) return;
    arena->isTimedMission = true;
    arena->time = DemolitionSeconds();
    scene.CreateGameObject("MatchClock")->AddComponent<Timer>();
}

}  // namespace content
