#pragma once
#include "kits/vehicle/PlayerVehicleSpawner.h"

// The vehicle kit's player spawner as the level scene uses it: it takes the truck chosen in
// the garage, the Fun handling, puts the truck on the level's start point and brings a stuck
// truck back to the reset point.
class LevelVehicleSpawner : public vehicle::PlayerVehicleSpawner {
public:
    // A new level starts without the finish braking of the last one.
    void Awake() override;
    // The garage's truck, the handling preset and the level's adverts.
    void Start() override;

    // Puts the player's truck on the current level's start point (which becomes the reset
    // point). Invoked by a scene event.
    void Spawn();
    using vehicle::PlayerVehicleSpawner::Spawn;

    // Returns the truck the kit's camera follows to the reset point: standing still, facing
    // the reset point's way, 3 units above it. Invoked by the HUD's reset button.
    void ResetCar();

    static constexpr int kFunHandling = 4;
    static constexpr float kResetLift = 3;
};
