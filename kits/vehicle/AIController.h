#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/StuckDetector.h"
#include "kits/vehicle/TrafficAvoidance.h"
#include "kits/vehicle/WaypointPath.h"

namespace vehicle {

class BrakeZonesContainer;
class CarController;
class WaypointsContainer;

enum class AIBehavior : int { FollowWaypoints = 0, ChaseTarget = 1 };

// Drives the truck on its object: round the waypoints (behaviour 0) or after a target
// (behaviour 1). It looks ahead along the line, slows for the bends it sees coming and for
// brake zones, and backs out or puts itself back on the line when it gets stuck. With
// `semiFollowPlayer` it leaves the line to go for the player's truck when that truck is just
// ahead. Disabled, it holds the truck on the brake; `Stop` brakes to a halt for good.
class AIController : public engine::Component {
public:
    engine::Ref<WaypointsContainer> waypointsContainer;
    AIBehavior behavior = AIBehavior::FollowWaypoints;
    bool semiFollowPlayer = false;
    engine::Ref<engine::GameObject> chaseTarget;   // empty: the player's truck
    engine::Ref<BrakeZonesContainer> brakeZones;   // empty: the scene's, if any

    float speedFactor = 1.0f;        // share of the truck's maximum speed the driver uses
    float lateralGrip = 6.5f;        // m/s^2 it dares to take bends at
    float brakingDeceleration = 6.0f;
    float semiFollowRadius = 45.0f;
    float semiFollowHalfAngle = 50.0f;
    float rammingSpeedMargin = 20.0f;  // km/h faster than the target when closing in

    // Brake zones: inside one the driver keeps to its target speed (km/h). `forceBrakeZone`
    // makes every place count as inside one.
    bool forceBrakeZone = false;
    bool inBrakeZone() const { return inBrakeZone_ || forceBrakeZone; }
    float brakeZoneSpeed = 50;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void Stop();
    void Resume() { stopped_ = false; }
    bool isStopped() const { return stopped_; }
    // Puts the truck back on the line at the last waypoint it passed, facing the next one.
    void ResetToLastWaypoint();

    int lastWaypointIndex() const { return lastWaypoint_; }
    int resets() const { return resets_; }
    StuckDetector& stuckDetector() { return stuck_; }
    TrafficAvoidance& traffic() { return traffic_; }

private:
    struct Aim {
        engine::Vector3 point;
        float targetSpeed = 0;
        bool valid = false;
    };
    Aim followLine(const engine::Vector3& position, float speedKmh, float topSpeed, bool mayGoForPlayer = true);
    Aim chase(const engine::Vector3& position, float topSpeed);
    engine::GameObject* chaseTargetObject() const;
    void noteHeadway(const WaypointPath& path, float distance);
    float bendSpeedAhead(const WaypointPath& path, const WaypointPath::Place& here, float topSpeed) const;
    void holdBrake();
    TrafficAvoidance::Decision lookAtTraffic(const engine::Vector3& position, float speedKmh, bool mayOvertake);

    CarController* car_ = nullptr;
    StuckDetector stuck_;
    TrafficAvoidance traffic_;
    bool followingLine_ = false;  // this step's aim came from the line, not a target
    int hintSegment_ = -1;
    float alongLine_ = -1;   // where on the line the truck was last step (m), -1: not yet
    float headwayStep_ = 0;  // how far along the line it got in this step
    int lastWaypoint_ = 0;
    int resets_ = 0;
    bool stopped_ = false;
    bool inBrakeZone_ = false;
    float wheelbase_ = 4.4f;
    engine::Vector3 targetLast_, targetVelocity_;
    const engine::GameObject* trackedTarget_ = nullptr;
};

}  // namespace vehicle
