#pragma once

namespace engine {
class Transform;
}
class EliminationModeController;

namespace content {

// The last-man-standing end screen: the win or lose view, the rewards of a win and the seconds
// until the room is left, with a control that leaves at once.
void BuildEliminationEndScreen(engine::Transform& canvas, EliminationModeController& panel);

}  // namespace content
