#pragma once

namespace content {

// The pause panel of a match scene (hidden until its control opens it), the control that opens
// it, and the HUD's pause button: interface data "hud/pause.json", in the scene being built.
void BuildPausePanel();

}  // namespace content
