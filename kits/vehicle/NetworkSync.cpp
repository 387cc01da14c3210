/*
 * Runs one truck per component in the physics step, with `mine_` choosing between two paths. The
 * owner's path settles driving control first, then hands a captured state to `stateReady` when a
 * send is due. The other path samples the buffer that ReceiveState fills and turns the result into
 * body velocities. Stamps, send times and sampling are all read from now(), so states from
 * different clients compare only if `serverTime` is a shared clock.
 */
#include "kits/vehicle/NetworkSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"

namespace vehicle {

using engine::Quaternion;
using engine::Vector3;

void NetworkSync::Awake() { car_ = gameObject().GetComponent<CarController>(); }

double NetworkSync::now() const { return serverTime ? serverTime() : engine::Time::timeAsDouble(); }

// The buffer is emptied on each call, so states from a previous owner do not steer the truck after
// a handover.
void NetworkSync::SetOwner(bool mine) {
    mine_ = mine;
    buffer_.Clear();
    if (car_) car_->SetRemote(!mine);
}

SyncedState NetworkSync::CaptureState() const {
    SyncedState s;
    const engine::Transform& t = transform();
    s.position = t.position();
    s.rotation = t.rotation();
    if (car_ && car_->rigidbody()) {
        s.velocity = car_->rigidbody()->velocity();
        s.angularVelocity = car_->rigidbody()->angularVelocity();
    }
    if (car_) s.inputs = car_->appliedInputs();
    s.serverTime = now();
    return s;
}

void NetworkSync::ReceiveState(const SyncedState& state, double arrivalServerTime) {
    if (mine_) return;  // the owner's own truck takes no orders
    buffer_.Push(state, arrivalServerTime);
}

void NetworkSync::FixedUpdate() {
    if (!car_) return;
    if (mine_)
        driveOwner();
    else
        followOwner();
}

void NetworkSync::driveOwner() {
    car_->SetRemote(false);
    if (isDead) {
        car_->canControl = false;
        wasDead_ = true;
        return;
    }
    // Control is given back once, on the first living step, so a lock set elsewhere later is not
    // undone every step. The dead branch returns before the send, so no states go out meanwhile.
    if (wasDead_) {
        car_->canControl = true;  // back from a respawn
        wasDead_ = false;
    }
    double t = now();
    if (t >= nextSend_) {
        // Counted from now, not from the missed due time, so a stall is not followed by a burst.
        // Sends happen on physics steps: at 20 per second and 0.02 s steps, the 0.05 s wait
        // becomes about 0.06 s.
        nextSend_ = t + 1.0 / std::max(sendRate, 1.0f);
        stateReady.Invoke(CaptureState());
    }
}

void NetworkSync::followOwner() {
    engine::Rigidbody* body = car_->rigidbody();
    SyncedState target;
    if (isDead || !body || body->isKinematic() || !buffer_.SampleNow(now(), target)) {
        car_->SetRemote(true);
        return;
    }
    car_->SetRemote(true, target.inputs);

    Vector3 position = transform().position();
    Vector3 gap = target.position - position;
    if (gap.magnitude() > snapDistance) {
        transform().SetPositionAndRotation(target.position, target.rotation);
        body->setVelocity(target.velocity);
        body->setAngularVelocity(target.angularVelocity);
        return;
    }
    // Move with the owner's velocity plus a pull that closes the gap over a few steps.
    body->setVelocity(target.velocity + gap * positionGain);
    Quaternion error = target.rotation * Quaternion::Inverse(transform().rotation());
    // q and -q are the same rotation; a non-negative w picks the short way round, 10 degrees
    // instead of 350.
    if (error.w < 0) error = {-error.x, -error.y, -error.z, -error.w};
    Vector3 axis{error.x, error.y, error.z};
    float sinHalf = axis.magnitude();
    // Axis times angle in radians, which the gain makes a turning speed: 0.1 rad off at gain 8
    // adds 0.8 rad/s. Near zero there is no usable axis to divide by.
    Vector3 turn = sinHalf > 1e-6f ? axis / sinHalf * (2.0f * std::atan2(sinHalf, error.w)) : Vector3::zero();
    body->setAngularVelocity(target.angularVelocity + turn * rotationGain);
}

}  // namespace vehicle
