#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace vehicle {

// How an AI driver treats the trucks in front of it: one in its lane ahead is steered round
// (the aim moves to the side with more room) and not run into faster than it goes; one it has
// been pressed against for a second is backed off from for a while, so a bot never carries a
// standing truck down the track. Plain arithmetic on positions, one step at a time.
class TrafficAvoidance {
public:
    struct Truck {
        engine::Vector3 position;
        engine::Vector3 velocity;  // m/s
    };
    struct Decision {
        engine::Vector3 aimShift;   // added to the aim point
        float speedCapKmh = 1e9f;   // drive no faster than this
        bool backOff = false;       // back away from it this step
        bool blocked = false;       // a truck is in the lane ahead
        bool overtaking = false;    // going round it (the aim should follow the line)
    };

    float lookAhead = 22;            // m ahead (centre to centre) where a truck counts
    float laneHalfWidth = 3.4f;      // m to either side of the heading
    float sideStep = 6.0f;           // m the aim moves to pass
    float contactAhead = 6.6f;       // closer than this ahead (or half that behind) and within
    float contactSide = 3.1f;        // contactSide to the side is pressed against it
    float contactSecondsBeforeBackOff = 1.0f;
    float backOffSeconds = 1.5f;
    float overtakeSeconds = 5.0f;    // after being held up: how long the driver may go round

    // One physics step of the driver at `position` heading `forward` at `speedKmh`, among
    // `others` (its own truck left out). `mayOvertake` false keeps to the aim (going for a
    // truck) until the driver has been held up behind one.
    Decision Step(float dt, const engine::Vector3& position, const engine::Vector3& forward, float speedKmh,
                  const std::vector<Truck>& others, bool mayOvertake);

    float contactSeconds() const { return contact_; }
    bool backingOff() const { return backOffLeft_ > 0; }

private:
    float contact_ = 0;
    float backOffLeft_ = 0;
    float heldUp_ = 0, overtakeLeft_ = 0;
};

}  // namespace vehicle
