#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}

namespace content {

// The interface of a match scene: HUD (laps, position, health, counters, fire buttons,
// signs), the ready countdown's captions, the elimination and time-trial panels, the loading
// screen and the place the results modal goes.
struct MatchHud {
    engine::Ref<engine::Text> startCountdownText;
    engine::Ref<engine::Text> eliminationTimerText;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::GameObject> resultsParent;
};

MatchHud BuildMatchHud(engine::Scene& scene);

}  // namespace content
