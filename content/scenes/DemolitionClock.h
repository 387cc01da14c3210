#pragma once

namespace engine {
class Scene;
}
class LevelsManager;

namespace content {

// A race arena played as the demolition arena is a timed fight: its arena record gets a time
// limit and the scene a match clock that raises the time-over flag when it runs out.
void AddDemolitionClock(engine::Scene& scene, LevelsManager& levels);

// The length of a demolition match in seconds (a setting; 180 by default).
float DemolitionSeconds();
void SetDemolitionSeconds(float seconds);

}  // namespace content
