#pragma once

namespace vehicle {

// The handling behaviours a player or a level can choose. The numbers are what settings
// and saved data store.
enum class BehaviorType : int { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };

// Driving aids and grip that shape how a truck feels. Each preset is one set of these;
// Custom uses the truck's own values.
struct HandlingSettings {
    float frontGrip = 1.0f;        // tyre friction multiplier, front axle
    float rearGrip = 1.0f;         // tyre friction multiplier, rear axle
    float steerHelper = 0.1f;      // 0..1: how much the velocity is turned back towards the heading
    float tractionControl = 0.0f;  // 0..1: how strongly wheel spin cuts the drive torque
    bool abs = true;               // brakes ease off before the wheels lock
    float stability = 0.2f;        // 0..1: yaw damping while sliding (ESP)
    float counterSteer = 0.0f;     // 0..1: steering added against a slide
    float rollInfluence = 0.25f;   // 0..1: how much side forces roll the body (Bullet's rollInfluence)
    float downforce = 1.0f;        // multiplier on the truck's downforce
    float antiRoll = 1.0f;         // multiplier on the truck's anti-roll bars
    float steerSpeedFalloff = 0.6f;  // 0..1: how much the steering lock shrinks at top speed
    float handbrakeRearGrip = 0.5f;  // rear grip while the handbrake is pulled
    float selfRighting = 0.0f;       // 0..1: torque that keeps a tilting truck upright

    static HandlingSettings Preset(BehaviorType type, const HandlingSettings& custom);
};

}  // namespace vehicle
