#pragma once
#include "engine/core/Component.h"

namespace content {

// The match's keys beside driving (the vehicle kit reads arrows/WASD and Ctrl for the
// handbrake): Space fires a missile from the stock (the HUD's missile button), F holds the
// machine gun, N presses the nitro button (each press spends a nitro charge), Shift (or the
// gamepad's X) boosts through the same button but never spends a second charge on a boost
// that is running, C changes the camera view.
class KeyboardControls : public engine::Component {
public:
    void Update() override;
};

}  // namespace content
