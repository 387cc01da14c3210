#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

// The animation of a truck shown in the garage. Each time it is switched on (the garage brings
// the truck out) the truck rolls the last few metres into the place where it stands, slowing to
// a stop. While it animates, its tyres mark the floor only when the truck moves (the marks of
// the menus, MenuVehicleSkidMarks), so a parked truck does not wear away the tracks of earlier
// drives; switched off, it leaves the marks to the wheels again (the garage's drive-off).
class DisplayTruckAnimator : public engine::Component {
public:
    float rollInDistance = 5;     // metres behind its place that it starts from
    float rollInSeconds = 1.2f;   // until it stands in its place
    float markingSpeed = 0.3f;    // m/s: slower than this it leaves no marks

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    bool rollingIn() const { return rolling_; }

private:
    engine::Rigidbody* body() const;
    engine::Vector3 ahead() const;  // the truck's heading along the floor
    void setMarks(bool on);

    engine::Vector3 place_;
    float elapsed_ = 0;
    bool rolling_ = false;
    int marking_ = -1;  // unknown
};
