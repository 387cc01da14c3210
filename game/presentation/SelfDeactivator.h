#pragma once
#include "engine/core/Component.h"

// Switches its object off (or hands it back to the object pool) a fixed time after each
// enabling, so effects and stray projectiles never linger.
class SelfDeactivator : public engine::Component {
public:
    float timeToDecative = 0;          // seconds after enabling
    bool isDeactiveByPooling = false;  // back into the object pool instead of just switching off

    void OnEnable() override;
    void OnDisable() override;
    void DeactiveSelf();
};
