#pragma once

namespace engine {
class Scene;
}

namespace content {

// The pause panel of a match scene (hidden until its control opens it), the control that opens
// it, and the HUD's pause button.
void BuildPausePanel(engine::Scene& scene);

}  // namespace content
