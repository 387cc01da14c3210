#include "kits/vehicle/TrafficAvoidance.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using engine::Vector3;

TrafficAvoidance::Decision TrafficAvoidance::Step(float dt, const Vector3& position, const Vector3& forward,
                                                  float speedKmh, const std::vector<Truck>& others, bool mayOvertake) {
    Decision d;
    Vector3 ahead{forward.x, 0, forward.z};
    if (ahead.sqrMagnitude() < 1e-6f) return d;
    ahead = ahead.normalized();
    const Vector3 right{ahead.z, 0, -ahead.x};

    // The nearest truck in the lane ahead, and whether the driver is pressed against one.
    const Truck* nearest = nullptr;
    float nearestAhead = lookAhead, nearestSide = 0;
    bool touching = false;
    for (const Truck& t : others) {
        const Vector3 offset = t.position - position;
        const float along = Vector3::Dot(offset, ahead), side = Vector3::Dot(offset, right);
        // pressed against it: nose to its tail, or side by side
        if (along > -contactAhead * 0.5f && along < contactAhead && std::fabs(side) < contactSide) touching = true;
        if (along <= 0 || std::fabs(side) > laneHalfWidth) continue;
        if (along < nearestAhead) {
            nearest = &t;
            nearestAhead = along;
            nearestSide = side;
        }
    }

    // pushing it along (standing nose to tail pushes nothing); a moment apart in a scrape does
    // not start the count again
    const bool pushing = touching && speedKmh > 2;
    contact_ = pushing ? contact_ + dt : std::max(contact_ - dt, 0.0f);
    if (contact_ >= contactSecondsBeforeBackOff) {
        backOffLeft_ = backOffSeconds;
        contact_ = 0;
    }
    if (backOffLeft_ > 0) {
        backOffLeft_ -= dt;
        d.backOff = true;
    }
    // Held up behind a truck (or just backed off one): go round it even when the driver was
    // going for it, rather than wait there for good.
    heldUp_ = nearest && speedKmh < 8 ? heldUp_ + dt : 0;
    if (heldUp_ >= contactSecondsBeforeBackOff || d.backOff) overtakeLeft_ = overtakeSeconds;
    if (overtakeLeft_ > 0) {
        overtakeLeft_ -= dt;
        mayOvertake = true;
    }
    if (!nearest) return d;
    d.blocked = true;

    // Not into it faster than it goes: the closing speed falls with the gap.
    const float theirs = std::max(Vector3::Dot(nearest->velocity, ahead) * 3.6f, 0.0f);
    const float gap = std::max(nearestAhead - contactAhead, 0.0f);
    d.speedCapKmh = theirs + gap * 2.0f;
    if (mayOvertake) {
        // Pass on the side away from it (to the right when it is dead ahead), creeping until
        // there is room beside it.
        const float away = nearestSide > 0 ? -1.0f : 1.0f;
        d.aimShift = right * (away * sideStep);
        d.overtaking = true;
        const bool beside = std::fabs(nearestSide) >= contactSide;
        d.speedCapKmh = std::max(d.speedCapKmh, theirs + (beside ? 25.0f : 8.0f));
        // nose to its tail with no room to turn: back up first, then go round
        if (!beside && nearestAhead < contactAhead + 1.0f && theirs < 5 && speedKmh < 8 && backOffLeft_ <= 0) {
            backOffLeft_ = backOffSeconds;
            d.backOff = true;
        }
    }
    return d;
}

}  // namespace vehicle
