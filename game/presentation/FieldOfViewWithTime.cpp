/*
 * Steps a field of view at the fixed rate and writes it to the camera, if one is set.
 */
#include "game/presentation/FieldOfViewWithTime.h"

#include <algorithm>

#include "engine/core/Time.h"

void FieldOfViewWithTime::OnEnable() {
    currentFieldOfView = StartFielOfView;
    apply();
}

void FieldOfViewWithTime::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    // With a factor of -1 and a 0.02 s step, 60 becomes 59.8.
    currentFieldOfView = std::clamp(currentFieldOfView + dt * static_cast<float>(mutiFactor) * 10, kNarrowest, kWidest);
    apply();
}

void FieldOfViewWithTime::apply() {
    if (engine::Camera* c = camera.get()) c->fieldOfView = currentFieldOfView;
}
