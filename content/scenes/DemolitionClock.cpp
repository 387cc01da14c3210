/*
 * Turns the multiplayer arena's record into a timed mission and gives the scene a match clock,
 * both fed from one shared length setting. The time limit and the Timer object are set up before
 * the HUD is looked for, so a scene without the demolition timer display still gets both and only
 * lacks the label.
 */
#include "content/scenes/DemolitionClock.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/race/Timer.h"

namespace content {

namespace {
// The static lives inside the function, so it becomes 180 on the first call, and the getter and
// setter share it through the returned reference.
float& demolitionSeconds() {
    static float seconds = 180;
    return seconds;
}
}  // namespace

float DemolitionSeconds() { return demolitionSeconds(); }
// Set this before AddDemolitionClock runs: the length is copied into the arena there, so a later
// change leaves that arena's limit as it was.
void SetDemolitionSeconds(float seconds) { demolitionSeconds() = seconds; }

void AddDemolitionClock(engine::Scene& scene, LevelsManager& levels, bool closedArena) {
    if (!MultiPlayerGame::isDemolition && !closedArena) return;
    Level* arena = levels.multiPlayer.get();
    if (!arena) return;
    arena->isTimedMission = true;
    arena->time = DemolitionSeconds();
    // the clock runs on a scene object of its own; it shows in the HUD's demolition timer,
    // which the start shows
    auto* timer = scene.CreateGameObject("MatchClock")->AddComponent<Timer>();
    engine::GameObject* canvas = scene.Find("HUD Canvas");
    auto* hud = canvas ? canvas->GetComponent<HudMenuManager>() : nullptr;
    engine::GameObject* shown = hud ? hud->demolitionTimer.get() : nullptr;
    if (!shown) return;
    ui::Panel(shown->transform(), "Backdrop", engine::Color(0, 0, 0, 0.45f), ui::kCentre, {0, 0}, {260, 60});
    timer->timerLabel = engine::Ref<engine::Text>(ui::Label(shown->transform(), "Clock", Timer::Label(arena->time), 40,
                                                            engine::Color(1.0f, 0.78f, 0.2f, 1), ui::kCentre, {0, 0}, {260, 60}));
}

}  // namespace content
