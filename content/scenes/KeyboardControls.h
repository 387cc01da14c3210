#pragma once
#include "engine/core/Component.h"

namespace content {

// The match's keys beside driving (the vehicle kit reads arrows/WASD, Shift for nitro boost
// and Ctrl for the handbrake): Space fires a missile from the stock, F holds the machine gun,
// N fires a nitro boost, C changes the camera view.
class KeyboardControls : public engine::Component {
public:
    void Update() override;
};

}  // namespace content
