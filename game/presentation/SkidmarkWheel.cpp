#include "game/presentation/SkidmarkWheel.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/presentation/TrackSkidmarks.h"

void SkidmarkWheel::Start() {
    wheelCollider = engine::Ref<vehicle::CarWheel>(gameObject().GetComponent<vehicle::CarWheel>());
    if (!carController) carController = engine::Ref<vehicle::CarController>(gameObject().GetComponentInParent<vehicle::CarController>());
    if (vehicle::CarController* car = carController.get())
        carRigid = engine::Ref<engine::Rigidbody>(car->rigidbody());
    skidmarks = engine::Ref<TrackSkidmarks>(engine::FindObjectOfType<TrackSkidmarks>());
    if (!skidmarks)
        engine::Debug::Log("No skid-mark object found in the scene: the tyre marks of " + gameObject().name +
                           " will not be drawn");
}

bool SkidmarkWheel::sliding(float speed) const {
    return (wheelSlipAmountForward > 0.5f || wheelSlipAmountSideways > startSlipValue) && speed > 1;
}

void SkidmarkWheel::FixedUpdate() {
    TrackSkidmarks* marks = skidmarks.get();
    if (!marks) return;
    vehicle::WheelHit hit;
    vehicle::CarWheel* wheel = wheelCollider.get();
    const bool grounded = wheel && wheel->GetGroundHit(hit);
    wheelSlipAmountSideways = grounded ? std::fabs(hit.sidewaysSlip) : 0;
    wheelSlipAmountForward = grounded ? std::fabs(hit.forwardSlip) : 0;

    engine::Rigidbody* body = carRigid.get();
    const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3::zero();
    if (grounded && sliding(velocity.magnitude())) {
        // A little ahead of the contact, so the mark meets the tyre as it is drawn rather than a
        // step behind; along the ground only: a truck bouncing or landing would otherwise put
        // the mark under the road or above it.
        const engine::Vector3 along = engine::Vector3::ProjectOnPlane(velocity, hit.normal);
        const engine::Vector3 at = hit.point + along * (2 * engine::Time::fixedDeltaTime());
        const float intensity = wheelSlipAmountForward / 2.5f + wheelSlipAmountSideways * 0.5f;
        lastSkidmark = marks->AddSkidMark(at, hit.normal, intensity, lastSkidmark);
    } else {
        lastSkidmark = -1;
    }
}
