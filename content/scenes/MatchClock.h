#pragma once

class LevelsManager;
namespace engine {
class Scene;
}

namespace content {

// An arena played against the clock: the arena record is a timed mission of `seconds`, and
// the match clock counts it down in the HUD's demolition timer, which the start shows.
void BuildMatchClock(engine::Scene& scene, LevelsManager& levels, float seconds);

}  // namespace content
