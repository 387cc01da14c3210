#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// A trigger that hides its own object once the player drives through it (start gates, hints).
class StartHider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
