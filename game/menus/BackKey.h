#pragma once
#include "engine/input/Input.h"

// The back key went down in this frame: Escape (a phone's back key) or the gamepad's B, the
// engine's "Cancel" button.
inline bool BackKeyDown() { return engine::Input::GetButtonDown("Cancel"); }
