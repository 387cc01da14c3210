#pragma once

namespace engine {
class Scene;
}
class LevelsManager;

namespace content {

// The demolition arena, and a race arena played as the demolition arena, is a timed fight: its
// arena record gets a time limit and the scene a match clock that raises the time-over flag
// when it runs out, shown in the HUD's demolition timer. Call it once the HUD is built.
void AddDemolitionClock(engine::Scene& scene, LevelsManager& levels, bool closedArena = false);

// The length of a demolition match in seconds (a setting; 180 by default).
float DemolitionSeconds();
void SetDemolitionSeconds(float seconds);

}  // namespace content
