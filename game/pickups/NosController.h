#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace vehicle {
class CarController;
}

// The exhaust flames of a truck: shown while its boost input is raised (a nitro boost), on
// every client that sees the truck.
class NosController : public engine::Component {
public:
    engine::Ref<vehicle::CarController> carController;  // the truck's (found above when unset)
    engine::Ref<engine::GameObject> nosParticles;
    engine::Ref<engine::GameObject> defaultParticles;

    void Awake() override;
    void FixedUpdate() override;

    bool flamesShown() const { return shown_; }

private:
    void show(bool on);

    bool shown_ = false;
};
