/*
 * Makes the multiplayer arena a timed level and puts a clock inside the HUD's demolition timer.
 * The HUD is found by its object name, "HUD Canvas", so BuildMatchHud has to run first.
 */
#include "content/scenes/MatchClock.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/hud/HudMenuManager.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/race/Timer.h"

namespace content {

void BuildMatchClock(engine::Scene& scene, LevelsManager& levels, float seconds) {
    if (Level* arena = levels.multiPlayer.get()) {
        arena->isTimedMission = true;
        arena->time = seconds;
    }
    engine::GameObject* canvas = scene.Find("HUD Canvas");
    auto* hud = canvas ? canvas->GetComponent<HudMenuManager>() : nullptr;
    engine::GameObject* shown = hud ? hud->demolitionTimer.get() : nullptr;
    // Without a HUD or its timer object the arena is still timed, but no Timer component or label
    // is created.
    if (!shown) return;
    ui::Panel(shown->transform(), "Backdrop", engine::Color(0, 0, 0, 0.45f), ui::kCentre, {0, 0}, {260, 60});
    auto* timer = shown->AddComponent<Timer>();
    timer->timerLabel = engine::Ref<engine::Text>(
        ui::Label(shown->transform(), "Clock", Timer::Label(seconds), 40, engine::Color(1.0f, 0.78f, 0.2f, 1), ui::kCentre,
                  {0, 0}, {260, 60}));
}

}  // namespace content
