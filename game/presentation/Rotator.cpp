#include "game/presentation/Rotator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotator::Update() {
    _Time += engine::Time::deltaTime();
    // A prop without a period stands still; dividing by zero would turn it into nonsense.
    const float angle = _Period != 0 ? std::sin(_Time / _Period) * _Angle : 0.0f;
    transform().setLocalEulerAngles({0, 0, angle});
}
