/*
 * Drives a truck on Bullet's raycast vehicle, with wheel spin and tyre force worked out
 * separately. Each physics step, updateAction settles the pedals and steering, then calls
 * updateVehicle, in which Bullet casts the wheel rays, applies the suspension and calls back into
 * updateFriction. That override feeds tyre forces to Bullet's own friction solver, then adds roll
 * bars, air forces and driver aids. The setup, state and runtime lists share their indices with
 * Bullet's wheel list, so wheels must be added through AddWheel.
 */
#include "kits/vehicle/TruckVehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace vehicle {

namespace {
constexpr float kPi = 3.14159265f;

btRaycastVehicle::btVehicleTuning TuningFor(const TruckSetup& s) {
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = s.suspensionStiffness;
    t.m_suspensionCompression = s.dampingCompression;
    t.m_suspensionDamping = s.dampingRelaxation;
    t.m_frictionSlip = s.tireGrip;
    return t;
}

// Bullet gives static and kinematic bodies an inverse mass of zero; they count as mass 0 here
// instead of dividing by zero.
float Mass(const btRigidBody* body) { return body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f; }
}  // namespace

// The base class is initialised before the members, so it gets the raw raycaster pointer before
// the move empties the argument. The vehicle then keeps the raycaster alive through raycaster_.
TruckVehicle::TruckVehicle(btRigidBody* chassis, std::unique_ptr<btVehicleRaycaster> raycaster,
                           const TruckSetup& setup)
    : btRaycastVehicle(TuningFor(setup), chassis, raycaster.get()), raycaster_(std::move(raycaster)), setup_(setup) {
    // Axis indices for right, up and forward. Every chassisAxis call relies on them: 0 is
    // sideways, 1 is up and 2 is ahead.
    setCoordinateSystem(0, 1, 2);
}

TruckVehicle::~TruckVehicle() = default;

int TruckVehicle::AddWheel(const WheelSetup& w) {
    btVehicleTuning tuning = TuningFor(setup_);
    // Bullet takes the travel in centimetres, so 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = w.suspensionTravel * 100.0f;
    // Room for a hard landing of the whole truck on one wheel.
    tuning.m_maxSuspensionForce = std::max(Mass(getRigidBody()), 1.0f) * 9.81f * 4.0f;
    btWheelInfo& info = addWheel(w.connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRest, w.radius,
                                 tuning, w.front);
    info.m_rollInfluence = setup_.handling.rollInfluence;
    setups_.push_back(w);
    states_.emplace_back();
    runtime_.emplace_back();
    return wheelCount() - 1;
}

btVector3 TruckVehicle::chassisAxis(int index) const { return getChassisWorldTransform().getBasis().getColumn(index); }

float TruckVehicle::forwardSpeedKmh() const {
    return getRigidBody()->getLinearVelocity().dot(chassisAxis(2)) * 3.6f;
}

int TruckVehicle::groundedWheels() const {
    int n = 0;
    for (auto& s : states_) n += s.grounded;
    return n;
}

float TruckVehicle::rpmShare() const {
    return std::clamp((drivetrain_.rpm() - drivetrain_.idleRpm) / (drivetrain_.maxRpm - drivetrain_.idleRpm), 0.0f,
                      1.0f);
}

void TruckVehicle::ResetMotion() {
    for (auto& r : runtime_) r.tire = TireModel::Wheel{};
    drivetrain_.Reset();
    reverse_ = false;
    reverseTimer_ = 0;
    steerValue_ = 0;
    // Forgets the last heading, so the steer helper does not take a move to a new place for a
    // turn. The body's own velocity is not touched here.
    haveYaw_ = false;
    resetSuspension();
}

float TruckVehicle::slideAngle() const {
    btVector3 v = getRigidBody()->getLinearVelocity();
    btVector3 up = chassisAxis(1);
    v -= up * v.dot(up);
    if (v.length2() < 4.0f) return 0;  // under 2 m/s there is no meaningful slide
    // The sign of the forward speed is dropped below, so rolling straight backwards counts as no
    // slide rather than 180 degrees. Moving 10 m/s ahead and 10 m/s sideways gives 45 degrees.
    float side = v.dot(chassisAxis(0)), ahead = v.dot(chassisAxis(2));
    return std::atan2(side, std::fabs(ahead));
}

void TruckVehicle::updateAction(btCollisionWorld* world, btScalar step) {
    (void)world;
    btRigidBody* body = getRigidBody();
    // A kinematic or parked body (a wrecked truck) takes no vehicle forces.
    if (body->getInvMass() <= 0 || !body->isInWorld() || step <= 0) return;
    // Driver input wakes a sleeping body; without input it stays asleep and the step ends at the
    // next check.
    if (inputs_.any()) body->activate(true);
    if (!body->isActive()) return;
    chooseDirection(step);
    steer(step);
    updateVehicle(step);
    // This must follow updateVehicle, which turns the wheels by ground travel. Overwriting that
    // angle lets a spinning or locked wheel look the part.
    for (int i = 0; i < wheelCount(); ++i) {
        WheelRuntime& r = runtime_[static_cast<size_t>(i)];
        r.rotation = std::fmod(r.rotation + r.tire.angularVelocity * step, 2.0f * kPi);
        m_wheelInfo[i].m_rotation = r.rotation;
    }
}

// Which way the pedals drive: forwards, or reverse once the truck stands and the brake is held.
void TruckVehicle::chooseDirection(float step) {
    float speed = forwardSpeedKmh();
    if (!inputs_.autoReverse) {
        reverse_ = inputs_.reverse;
        throttleNow_ = inputs_.throttle;
        brakeNow_ = inputs_.brake;
        return;
    }
    if (!reverse_) {
        // The brake must be held without a break for more than 0.15 s, so a normal stop does not
        // slip straight into reverse. With steps of 0.02 s that is the eighth step.
        bool wantsBack = inputs_.brake > 0.1f && inputs_.throttle < 0.1f && speed < 2.0f;
        reverseTimer_ = wantsBack ? reverseTimer_ + step : 0;
        if (reverseTimer_ > 0.15f) reverse_ = true;
    } else if (inputs_.throttle > 0.1f && speed > -2.0f) {
        reverse_ = false;
        reverseTimer_ = 0;
    }
    // In reverse the pedals swap roles: the brake pedal drives backwards and the throttle brakes,
    // until the truck is slower than 2 km/h backwards and the throttle selects forwards again.
    throttleNow_ = reverse_ ? inputs_.brake : inputs_.throttle;
    brakeNow_ = reverse_ ? inputs_.throttle : inputs_.brake;
}

void TruckVehicle::steer(float step) {
    float target = std::clamp(inputs_.steer, -1.0f, 1.0f);
    const HandlingSettings& h = setup_.handling;
    // Steering against a slide, as a driver catches the tail.
    if (h.counterSteer > 0 && groundedWheels() >= 2) target = std::clamp(target + slideAngle() * h.counterSteer * 1.5f, -1.0f, 1.0f);
    float rate = setup_.steerRate * step;
    // Back to centre faster than away from it: the wheel self-centres.
    if (std::fabs(target) < std::fabs(steerValue_)) rate *= 1.6f;
    steerValue_ += std::clamp(target - steerValue_, -rate, rate);

    // The lock narrows with speed: 40 degrees with a falloff of 0.5 leaves 30 degrees at half the
    // top speed.
    float speedShare = std::clamp(std::fabs(forwardSpeedKmh()) / std::max(setup_.maxSpeedKmh, 1.0f), 0.0f, 1.0f);
    float lock = setup_.maxSteerDegrees * (1.0f - h.steerSpeedFalloff * speedShare);
    float angle = steerValue_ * lock;
    for (int i = 0; i < wheelCount(); ++i) {
        float a = setups_[static_cast<size_t>(i)].steer ? angle : 0.0f;
        setSteeringValue(a * kPi / 180.0f, i);
        states_[static_cast<size_t>(i)].steerDegrees = a;
    }
}

void TruckVehicle::updateFriction(btScalar step) {
    // The tyre forces come first because Bullet's updateFriction reads the engine force, brake and
    // friction slip they write into each wheel.
    tyreForces(step);
    btRaycastVehicle::updateFriction(step);
    antiRollBars(step);
    aerodynamics(step);
    aids(step);
}

void TruckVehicle::tyreForces(float step) {
    btRigidBody* body = getRigidBody();
    const HandlingSettings& h = setup_.handling;
    float speedKmh = forwardSpeedKmh();

    int driven = 0;
    float spin = 0;
    for (int i = 0; i < wheelCount(); ++i)
        if (setups_[static_cast<size_t>(i)].drive) {
            ++driven;
            spin += runtime_[static_cast<size_t>(i)].tire.angularVelocity;
        }
    // The drivetrain sees one radius, that of the first wheel, and the mean spin of the driven
    // wheels. Its torque is then shared out equally among them.
    float radius = setups_.empty() ? 0.5f : setups_.front().radius;
    drivetrain_.peakTorque = setup_.engineTorque;
    Drivetrain::Output engine = drivetrain_.Step(step, throttleNow_, reverse_, driven ? spin / driven : 0, speedKmh,
                                                 setup_.maxSpeedKmh, radius, 0);
    float drivePerWheel = driven ? engine.wheelTorque / static_cast<float>(driven) : 0.0f;
    // Off the throttle the engine holds the truck back a little.
    float engineBraking = throttleNow_ < 0.05f && !reverse_
                              ? 0.06f * drivetrain_.peakTorque * drivetrain_.TotalRatio(engine.gear, setup_.maxSpeedKmh, radius) *
                                    rpmShare() / std::max(driven, 1)
                              : 0.0f;
    bool standing = std::fabs(speedKmh) < 1.5f;

    for (int i = 0; i < wheelCount(); ++i) {
        const WheelSetup& ws = setups_[static_cast<size_t>(i)];
        WheelState& state = states_[static_cast<size_t>(i)];
        WheelRuntime& r = runtime_[static_cast<size_t>(i)];
        btWheelInfo& info = m_wheelInfo[i];
        const auto& ray = info.m_raycastInfo;

        state.grounded = ray.m_isInContact;
        state.contactPoint = ray.m_contactPointWS;
        state.contactNormal = ray.m_contactNormalWS;
        // Bullet caps the suspension force only where it applies it, not in the stored value, so
        // the cap is repeated to give the tyre the same load. A wheel in the air carries none.
        float load = state.grounded ? std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce) : 0.0f;
        state.suspensionForce = load;

        float groundSpeed = 0, sideSpeed = 0;
        if (state.grounded) {
            btVector3 n = ray.m_contactNormalWS;
            btVector3 axle = -getWheelTransformWS(i).getBasis().getColumn(0);
            // Flattening the axle onto the road plane keeps speed along the contact normal out of
            // the slip when the truck leans. The cross product with the normal then points
            // forwards.
            axle = (axle - n * axle.dot(n)).normalized();
            btVector3 forward = n.cross(axle).normalized();
            btVector3 v = body->getVelocityInLocalPoint(ray.m_contactPointWS - body->getCenterOfMassPosition());
            groundSpeed = v.dot(forward);
            sideSpeed = -v.dot(axle);  // the axle points left
        }

        float handbrake = ws.handbrake ? std::clamp(inputs_.handbrake, 0.0f, 1.0f) : 0.0f;
        float grip = setup_.tireGrip * (ws.front ? h.frontGrip : h.rearGrip);
        // Blends towards the handbrake grip: with a factor of 0.5, a full pull halves the grip and
        // a half pull leaves 0.75 of it.
        grip *= 1.0f + (h.handbrakeRearGrip - 1.0f) * handbrake;

        TireModel::Load tyre;
        tyre.groundSpeed = groundSpeed;
        tyre.normalForce = load;
        tyre.grip = grip;
        tyre.radius = ws.radius;
        tyre.inertia = setup_.wheelInertia;
        tyre.driveTorque = ws.drive ? drivePerWheel : 0.0f;
        // Traction control: no more torque than the tyre can put down, so the wheel hovers
        // near its best slip instead of spinning up.
        if (h.tractionControl > 0 && state.grounded) {
            float transmittable = grip * load * ws.radius * 1.05f;
            // With 8000 N m transmittable, 10000 N m asked for and a setting of 0.5, the wheel
            // gets 9000 N m; a setting of 1 gives the full limit.
            float limited = std::clamp(tyre.driveTorque, -transmittable, transmittable);
            tyre.driveTorque += (limited - tyre.driveTorque) * h.tractionControl;
        }
        float brake = brakeNow_ * setup_.brakeTorque;
        // The slip is the one left by the previous step. Only the foot brake is eased; handbrake
        // torque is added afterwards and can still lock the wheel.
        if (h.abs && r.tire.slipRatio < -0.15f && std::fabs(groundSpeed) > 2.0f) brake *= 0.35f;
        // Rolling resistance and engine braking go in as brake torque, so they can slow the wheel
        // to a stop but not turn it backwards.
        tyre.brakeTorque = brake + handbrake * setup_.handbrakeTorque + setup_.rollingResistance * load * ws.radius +
                           (ws.drive ? engineBraking : 0.0f);
        TireModel::Step(r.tire, tyre, step);

        // Standing still with a foot on a brake: hold the truck where it is.
        bool hold = state.grounded && standing && throttleNow_ < 0.05f && (brakeNow_ > 0.05f || handbrake > 0.05f || inputs_.brake > 0.05f);
        info.m_engineForce = hold ? 0.0f : r.tire.force;
        // Bullet takes m_brake as the largest impulse for stopping the contact, and uses it only
        // when the engine force is zero. Hence load times step: 20000 N over 0.02 s at grip 1
        // allows 400 N s.
        info.m_brake = hold ? load * step * grip : 0.0f;
        info.m_frictionSlip = grip;
        info.m_rollInfluence = h.rollInfluence;
        if (hold) r.tire.angularVelocity = 0;

        state.angularVelocity = r.tire.angularVelocity;
        state.forwardSlip = state.grounded ? r.tire.slipRatio : 0.0f;
        // The 2 m/s floor keeps slow sideways creep from reading as a huge slip: 1 m/s sideways at
        // rest gives 0.5, not infinity.
        state.sidewaysSlip = state.grounded ? sideSpeed / std::max(std::fabs(groundSpeed), 2.0f) : 0.0f;
    }
}

void TruckVehicle::antiRollBars(float step) {
    btRigidBody* body = getRigidBody();
    float stiffness = setup_.antiRoll * setup_.handling.antiRoll;
    btVector3 up = chassisAxis(1);
    for (int i = 0; i < wheelCount(); ++i) {
        for (int j = i + 1; j < wheelCount(); ++j) {
            const WheelSetup &a = setups_[static_cast<size_t>(i)], &b = setups_[static_cast<size_t>(j)];
            if (a.axle != b.axle) continue;
            bool aLeft = a.connection.x() < b.connection.x();
            int left = aLeft ? i : j, right = aLeft ? j : i;
            const btWheelInfo &l = m_wheelInfo[left], &r = m_wheelInfo[right];
            // The longer spring is on the side lifting off: pull it down, push the other up.
            float force = (l.m_raycastInfo.m_suspensionLength - r.m_raycastInfo.m_suspensionLength) * stiffness;
            btVector3 com = body->getCenterOfMassPosition();
            if (l.m_raycastInfo.m_isInContact) body->applyImpulse(-up * force * step, l.m_raycastInfo.m_hardPointWS - com);
            if (r.m_raycastInfo.m_isInContact) body->applyImpulse(up * force * step, r.m_raycastInfo.m_hardPointWS - com);
        }
    }
}

void TruckVehicle::aerodynamics(float step) {
    btRigidBody* body = getRigidBody();
    // Nitro pushes the truck on, past what the tyres could put down, fading out at the top
    // speed like the engine does.
    if (nitroFlowing_ && !reverse_ && groundedWheels() >= 2) {
        float kmh = forwardSpeedKmh();
        // The fade covers the last 6% below top speed: at a limit of 100 km/h it is 1 up to 94,
        // 0.5 at 97 and 0 from 100.
        float fade = std::clamp((setup_.maxSpeedKmh - kmh) / std::max(setup_.maxSpeedKmh * 0.06f, 0.1f), 0.0f, 1.0f);
        // The push is a share of the truck's weight. Boost 1 gives none, boost 5 the full
        // nitroPower, and from boost 7 it stays at one and a half times that.
        float push = setup_.nitroPower * Mass(body) * 9.81f * std::clamp((inputs_.boost - 1.0f) / 4.0f, 0.0f, 1.5f);
        btVector3 ahead = chassisAxis(2);
        ahead.setY(0);
        if (ahead.length2() > 1e-6f) body->applyCentralImpulse(ahead.normalized() * (push * fade * step));
    }
    btVector3 v = body->getLinearVelocity();
    float speed = v.length();
    if (speed < 0.1f) return;
    // Velocity times speed makes drag grow with the square of speed, directly against the motion.
    // Downforce squares the forward speed alone and acts along the truck's own down axis.
    btVector3 impulse = -v * (setup_.dragArea * speed * step);
    float ahead = std::fabs(v.dot(chassisAxis(2)));
    impulse += -chassisAxis(1) * (setup_.downforce * setup_.handling.downforce * ahead * ahead * step);
    body->applyCentralImpulse(impulse);
}

void TruckVehicle::aids(float step) {
    btRigidBody* body = getRigidBody();
    const HandlingSettings& h = setup_.handling;
    btVector3 forward = chassisAxis(2);
    float yaw = std::atan2(forward.x(), forward.z());
    bool onGround = groundedWheels() >= 2;

    // Steer helper: the velocity follows part of each turn of the heading, so the truck goes
    // where it points instead of ploughing on.
    if (haveYaw_ && onGround && h.steerHelper > 0) {
        // The remainder takes the short way round: from 179 to -179 degrees is a turn of 2, not
        // -358. Steps of 10 degrees or more are left out, as a sudden jump in heading should not
        // swing the velocity.
        float turn = std::remainder(yaw - lastYaw_, 2.0f * kPi);
        if (std::fabs(turn) < 10.0f * kPi / 180.0f) {
            btVector3 v = body->getLinearVelocity();
            body->setLinearVelocity(v.rotate(btVector3(0, 1, 0), turn * h.steerHelper));
        }
    }
    // Recorded even in the air or with the helper off, so the next turn is measured over one step
    // only.
    lastYaw_ = yaw;
    haveYaw_ = true;

    // Stability control: a sliding truck has its spin damped.
    float slide = std::fabs(slideAngle());
    if (onGround && h.stability > 0 && slide > 8.0f * kPi / 180.0f) {
        btVector3 w = body->getAngularVelocity();
        btVector3 up = chassisAxis(1);
        float yawRate = w.dot(up);
        // Only the spin about the truck's up axis is reduced. A stability of 1 with a 0.02 s step
        // removes 6% of it, and the cap at 1 keeps a long step from reversing it.
        body->setAngularVelocity(w - up * (yawRate * std::min(1.0f, h.stability * 3.0f * step)));
    }

    // Self-righting: a truck tipping past 25 degrees is eased back onto its wheels.
    if (h.selfRighting > 0) {
        btVector3 up = chassisAxis(1);
        // The length of this cross product is the sine of the tilt, which cannot tell 30 degrees
        // from 150; the sign of up.y() settles which. Exactly upside down, the axis vanishes and
        // no torque is applied.
        btVector3 axis = up.cross(btVector3(0, 1, 0));
        float tilt = std::asin(std::clamp(float(axis.length()), 0.0f, 1.0f));
        if (up.y() < 0) tilt = kPi - tilt;
        if (tilt > 25.0f * kPi / 180.0f && axis.length2() > 1e-6f) {
            float strength = h.selfRighting * Mass(body) * 12.0f;
            body->applyTorqueImpulse(axis.normalized() * (strength * (tilt - 25.0f * kPi / 180.0f) * step));
        }
    }
}

}  // namespace vehicle
