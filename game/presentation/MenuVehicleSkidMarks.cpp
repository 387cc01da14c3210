#include "game/presentation/MenuVehicleSkidMarks.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void MenuVehicleSkidMarks::Start() {
    skidmarks = engine::Ref<vehicle::SkidmarksManager>(engine::FindObjectOfType<vehicle::SkidmarksManager>());
}

void MenuVehicleSkidMarks::FixedUpdate() {
    if (!wheelCollider_) wheelCollider_ = engine::Ref<vehicle::CarWheel>(gameObject().GetComponent<vehicle::CarWheel>());
    vehicle::WheelHit hit;
    vehicle::CarWheel* wheel = wheelCollider_.get();
    const bool grounded = wheel && wheel->GetGroundHit(hit);
    wheelSlipAmountForward = grounded ? std::fabs(hit.forwardSlip) : 0;
    wheelSlipAmountSideways = grounded ? std::fabs(hit.sidewaysSlip) : 0;
    // A shown truck marks the floor whatever its slip: the display is about the marks.
    totalSlip = 1;
    vehicle::SkidmarksManager* marks = skidmarks.get();
    if (marks && grounded && totalSlip > startSlipValue)
        // The mark lies where the tyre meets the floor, along the floor's normal.
        lastSkidmark = marks->AddSkidMark(hit.point, hit.normal, 1, lastSkidmark);
    else
        lastSkidmark = -1;
}
