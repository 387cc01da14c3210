#pragma once
#include "engine/core/Component.h"

namespace content {

// The match's keys beside driving (the vehicle kit reads arrows/WASD, Shift for nitro boost,
// Ctrl for the handbrake, and the combat controller Space for a missile): F holds the machine
// gun, N fires a nitro boost, C changes the camera view.
class KeyboardControls : public engine::Component {
public:
    void Update() override;
};

}  // namespace content
