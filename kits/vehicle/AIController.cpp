#include "kits/vehicle/AIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "kits/vehicle/BrakeZone.h"
#include "kits/vehicle/BrakeZonesContainer.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/SteeringMath.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace vehicle {

using engine::Vector3;

void AIController::Awake() {
    car_ = gameObject().GetComponent<CarController>();
    if (car_) car_->SetAIDriver(this);
}

void AIController::Start() {
    if (!brakeZones) brakeZones = engine::FindObjectOfType<BrakeZonesContainer>();
    if (!car_) return;
    // The wheelbase, for the steering geometry: the spread of the wheels along the truck.
    float front = -1e9f, back = 1e9f;
    for (CarWheel* w : car_->wheels()) {
        float z = transform().InverseTransformPoint(w->transform().position()).z;
        front = std::max(front, z);
        back = std::min(back, z);
    }
    if (front > back) wheelbase_ = std::max(front - back, 1.0f);
}

void AIController::OnEnable() { stuck_.Clear(); }
void AIController::OnDisable() { holdBrake(); }

void AIController::Stop() {
    stopped_ = true;
    holdBrake();
}

void AIController::holdBrake() {
    if (!car_) return;
    DriverInputs hold;
    hold.brake = 1;
    hold.autoReverse = false;
    car_->SetAIInputs(hold);
}

void AIController::FixedUpdate() {
    if (!car_) return;
    if (stopped_) {
        holdBrake();
        return;
    }
    Vector3 position = transform().position();
    float speedKmh = car_->forwardSpeed();
    float topSpeed = car_->maxSpeed * speedFactor;

    Aim aim;
    followingLine_ = false;
    if (behavior == AIBehavior::ChaseTarget)
        aim = chase(position, topSpeed);
    else
        aim = followLine(position, speedKmh, topSpeed);
    if (!aim.valid) {
        holdBrake();
        return;
    }

    // Round a truck ahead rather than through it; off one it has been pushing for a second.
    const TrafficAvoidance::Decision traffic = lookAtTraffic(position, speedKmh, followingLine_);
    // Held up behind the player it was going for: it races the line past them instead.
    if (traffic.overtaking && !followingLine_ && behavior == AIBehavior::FollowWaypoints)
        aim = followLine(position, speedKmh, topSpeed, false);
    aim.point += traffic.aimShift;
    aim.targetSpeed = std::min(aim.targetSpeed, traffic.speedCapKmh);

    BrakeZonesContainer* zones = brakeZones.get();
    BrakeZone* zone = zones ? zones->ZoneAt(position) : nullptr;
    inBrakeZone_ = zone != nullptr;
    if (zone) brakeZoneSpeed = zone->targetSpeed;
    if (inBrakeZone()) aim.targetSpeed = std::min(aim.targetSpeed, brakeZoneSpeed);

    DriverInputs in;
    in.autoReverse = false;
    in.steer = SteeringMath::PursuitSteer(position, transform().forward(), aim.point, wheelbase_,
                                          car_->setup.maxSteerDegrees);
    auto pedals = SteeringMath::HoldSpeed(speedKmh, aim.targetSpeed);
    in.throttle = pedals.throttle;
    in.brake = pedals.brake;
    if (traffic.backOff) {
        // Back away with the wheels turned the other way, so the nose swings towards the gap.
        in.reverse = true;
        in.throttle = 0.4f;
        in.brake = 0;
        in.steer = -in.steer;
    }

    // A truck held by the game (its controls locked for the start countdown) is not stuck:
    // it must not back out or be reset the moment it is let go.
    if (!car_->canControl || !car_->engineRunning) {
        stuck_.Clear();
        car_->SetAIInputs(in);
        return;
    }
    if (followingLine_ && behavior == AIBehavior::FollowWaypoints &&
        stuck_.NoHeadway(engine::Time::fixedDeltaTime(), headwayStep_)) {
        ResetToLastWaypoint();
        car_->SetAIInputs(in);
        return;
    }
    bool overturned = transform().up().y < 0.3f;
    switch (stuck_.Step(engine::Time::fixedDeltaTime(), in.throttle > 0.3f, speedKmh, overturned)) {
        case StuckDetector::Action::Reverse:
            // Back out with the wheels turned the other way, so the nose swings clear.
            in.reverse = true;
            in.throttle = 0.8f;
            in.brake = 0;
            in.steer = -in.steer;
            break;
        case StuckDetector::Action::Reset:
            ResetToLastWaypoint();
            break;
        case StuckDetector::Action::Drive:
            break;
    }
    car_->SetAIInputs(in);
}

TrafficAvoidance::Decision AIController::lookAtTraffic(const Vector3& position, float speedKmh, bool mayOvertake) {
    static std::vector<TrafficAvoidance::Truck> others;  // reused from step to step
    others.clear();
    for (const CarController* other : CarController::Enabled())
        if (other != car_) others.push_back({other->transform().position(), other->velocity()});
    return traffic_.Step(engine::Time::fixedDeltaTime(), position, transform().forward(), speedKmh, others, mayOvertake);
}

AIController::Aim AIController::followLine(const Vector3& position, float speedKmh, float topSpeed,
                                          bool mayGoForPlayer) {
    Aim aim;
    WaypointsContainer* container = waypointsContainer.get();
    if (!container) return aim;
    const WaypointPath& path = container->path();
    if (path.segmentCount() == 0) return aim;
    WaypointPath::Place here = path.Project(position, hintSegment_);
    // A truck far from where it was last (a reset, a respawn) searches the whole line again.
    if (Vector3::Distance(here.point, position) > 30.0f) here = path.Project(position, -1);
    hintSegment_ = here.segment;
    lastWaypoint_ = here.segment;
    noteHeadway(path, here.distance);

    aim.point = path.Advance(here, SteeringMath::LookaheadDistance(speedKmh)).point;
    aim.targetSpeed = bendSpeedAhead(path, here, topSpeed);
    aim.valid = true;
    followingLine_ = true;

    if (semiFollowPlayer && mayGoForPlayer) {
        VehicleSceneManager* registry = VehicleSceneManager::Instance();
        CarController* player = registry ? registry->activePlayerVehicle.get() : nullptr;
        if (player && player != car_) {
            Vector3 p = player->transform().position();
            if (Vector3::Distance(p, position) < semiFollowRadius &&
                SteeringMath::IsAhead(position, transform().forward(), p, semiFollowHalfAngle)) {
                aim.point = p;
                followingLine_ = false;  // going for the player: no overtaking
            }
        }
    }
    return aim;
}

// How far along the line the truck got since the last step, across the start of a closed line;
// a jump (a reset, a respawn) counts as none.
void AIController::noteHeadway(const WaypointPath& path, float distance) {
    float step = alongLine_ < 0 ? 0 : distance - alongLine_;
    const float length = path.length();
    if (length > 0 && step < -length / 2) step += length;
    if (length > 0 && step > length / 2) step -= length;
    headwayStep_ = std::fabs(step) > 30.0f ? 0 : step;
    alongLine_ = distance;
}

// The fastest speed from which every bend within reach can still be taken after braking. Within
// reach: as far as the truck needs to brake from its top speed to the slowest bend, so a fast
// truck looks further down the road than a slow one.
float AIController::bendSpeedAhead(const WaypointPath& path, const WaypointPath::Place& here, float topSpeed) const {
    const float window = 25.0f;
    float allowed = topSpeed;
    auto bendAt = [&](float ahead) {
        WaypointPath::Place from = ahead > 0 ? path.Advance(here, ahead) : here;
        float corner = SteeringMath::CornerSpeedKmh(path.TurnAhead(from, window), window, lateralGrip, topSpeed) / 3.6f;
        float now = std::sqrt(corner * corner + 2.0f * brakingDeceleration * ahead) * 3.6f;
        allowed = std::min(allowed, now);
    };
    for (float ahead : {0.0f, 15.0f, 35.0f, 60.0f, 90.0f}) bendAt(ahead);
    const float reach = SteeringMath::BrakingDistance(topSpeed, SteeringMath::kSlowestBendKmh, brakingDeceleration);
    for (float ahead = 90.0f + window; ahead < reach; ahead += window) bendAt(ahead);
    return allowed;
}

engine::GameObject* AIController::chaseTargetObject() const {
    if (engine::GameObject* t = chaseTarget.get()) return t;
    VehicleSceneManager* registry = VehicleSceneManager::Instance();
    CarController* player = registry ? registry->activePlayerVehicle.get() : nullptr;
    return player && player != car_ ? &player->gameObject() : nullptr;
}

AIController::Aim AIController::chase(const Vector3& position, float topSpeed) {
    Aim aim;
    engine::GameObject* target = chaseTargetObject();
    if (!target || !target->activeInHierarchy()) return aim;
    Vector3 at = target->transform().position();
    // The target's velocity, from its truck or from how it moved since the last step.
    float dt = engine::Time::fixedDeltaTime();
    if (auto* targetCar = target->GetComponent<CarController>()) {
        targetVelocity_ = targetCar->velocity();
    } else if (trackedTarget_ == target && dt > 0) {
        targetVelocity_ = Vector3::Lerp(targetVelocity_, (at - targetLast_) / dt, 0.3f);
    } else {
        targetVelocity_ = Vector3::zero();
    }
    trackedTarget_ = target;
    targetLast_ = at;

    // Aim where the target will be, and close in only a little faster than it moves, so the
    // truck rams it instead of overshooting and circling.
    float distance = Vector3::Distance(at, position);
    float closing = std::max(car_->speed() / 3.6f, 5.0f);
    aim.point = at + targetVelocity_ * std::min(distance / closing, 1.5f);
    float targetKmh = targetVelocity_.magnitude() * 3.6f;
    aim.targetSpeed = distance < 30 ? std::min(topSpeed, targetKmh + rammingSpeedMargin + distance) : topSpeed;
    aim.valid = true;
    return aim;
}

void AIController::ResetToLastWaypoint() {
    ++resets_;
    stuck_.Clear();
    WaypointsContainer* container = waypointsContainer.get();
    const WaypointPath* path = container ? &container->path() : nullptr;
    if (!car_ || !path || path->pointCount() == 0) {
        // No line to go back to: stand the truck up where it is.
        if (car_) {
            Vector3 f = transform().forward();
            f.y = 0;
            car_->ResetTo(transform().position() + Vector3::up() * 1.5f,
                          engine::Quaternion::LookRotation(f.sqrMagnitude() > 0 ? f : Vector3::forward()));
        }
        return;
    }
    Vector3 from = path->point(lastWaypoint_), to = path->point(lastWaypoint_ + 1);
    Vector3 heading = to - from;
    heading.y = 0;
    if (heading.sqrMagnitude() < 1e-4f) heading = Vector3::forward();
    car_->ResetTo(from + Vector3::up() * 1.0f, engine::Quaternion::LookRotation(heading.normalized()));
    hintSegment_ = lastWaypoint_;
}

}  // namespace vehicle
