#pragma once
#include "engine/core/Component.h"

// Drives the player's truck when nobody is at the controls: the vehicle kit's AI driver on
// the race line, and a look ahead for trucks to shoot every two seconds (a missile while the
// stock lasts, the machine gun otherwise).
class Autopilot : public engine::Component {
public:
    float decisionSeconds = 2;
    void Start() override;
    void Update() override;

private:
    float nextDecision_ = 0;
};
