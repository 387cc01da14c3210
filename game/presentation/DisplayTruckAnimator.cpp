#include "game/presentation/DisplayTruckAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/MenuVehicleSkidMarks.h"
#include "kits/vehicle/CarController.h"

using engine::Vector3;

engine::Rigidbody* DisplayTruckAnimator::body() const {
    auto* b = gameObject().GetComponent<engine::Rigidbody>();
    return b && !b->isKinematic() ? b : nullptr;
}

Vector3 DisplayTruckAnimator::ahead() const {
    Vector3 f = transform().forward();
    f.y = 0;
    return f.sqrMagnitude() > 1e-6f ? f.normalized() : Vector3::forward();
}

void DisplayTruckAnimator::OnEnable() {
    place_ = transform().position();
    const Vector3 start = place_ - ahead() * rollInDistance;
    if (auto* car = gameObject().GetComponent<vehicle::CarController>())
        car->ResetTo(start, transform().rotation());
    else
        transform().setPosition(start);
    elapsed_ = 0;
    rolling_ = rollInSeconds > 0 && body();
    if (!rolling_) transform().setPosition(place_);  // nothing to roll it: it simply stands there
    // It was somewhere else when it was last seen: its marks start afresh.
    for (auto* marks : gameObject().GetComponentsInChildren<MenuVehicleSkidMarks>(true)) marks->lastSkidmark = -1;
    marking_ = -1;
}

void DisplayTruckAnimator::OnDisable() {
    rolling_ = false;
    setMarks(true);
}

void DisplayTruckAnimator::FixedUpdate() {
    engine::Rigidbody* rigidbody = body();
    if (!rigidbody) return;
    Vector3 v = rigidbody->velocity();
    if (rolling_) {
        elapsed_ += engine::Time::fixedDeltaTime();
        // Slowing evenly from the speed that covers the distance in the time, to a stop.
        const float share = elapsed_ >= rollInSeconds ? 0.0f : 1.0f - elapsed_ / rollInSeconds;
        const Vector3 along = ahead() * (2 * rollInDistance / rollInSeconds * share);
        v = {along.x, v.y, along.z};
        rigidbody->setVelocity(v);
        rolling_ = share > 0;
    }
    setMarks(Vector3(v.x, 0, v.z).magnitude() >= markingSpeed);
}

void DisplayTruckAnimator::setMarks(bool on) {
    if (marking_ == static_cast<int>(on)) return;
    marking_ = on;
    for (auto* marks : gameObject().GetComponentsInChildren<MenuVehicleSkidMarks>(true)) {
        if (on && !marks->enabled()) marks->lastSkidmark = -1;  // a new strip, not one from where it stopped
        marks->setEnabled(on);
    }
}
