#include "game/presentation/CockpitSteeringWheel.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

void CockpitSteeringWheel::Start() {
    if (!driver) driver = engine::Ref<vehicle::DriverCharacter>(gameObject().GetComponentInParent<vehicle::DriverCharacter>());
}

void CockpitSteeringWheel::Update() {
    vehicle::DriverCharacter* d = driver.get();
    if (!d || !d->enabledAnimator) return;
    // Turning right turns the rim's top to the right: clockwise as the driver sees it.
    transform().setLocalRotation(engine::Quaternion::Euler(0, d->steerPose() * maxTurn, 0));
}
