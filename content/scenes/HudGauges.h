#pragma once

namespace engine {
class GameObject;
}

namespace content {

// The speedometer (bottom left, over the reset button's place) and the race clock (under the
// lap and position panel) of the match HUD, on its canvas.
void AddSpeedAndClock(engine::GameObject& canvas);

}  // namespace content
