#pragma once
namespace engine {
class GameObject;
class Component;
}

// The game's side of the vehicle kit: the few operations the match code needs, in one place.
class VehicleKit {
public:
    // The kit's active player vehicle (its object), or null.
    static engine::GameObject* PlayerVehicleObject();
    // Registers a truck as the player's vehicle and gives it driving control.
    static void RegisterPlayerVehicle(engine::GameObject* truck);
    static void SetMaxSpeed(engine::GameObject* truck, float speed);
    // Freezes the player's vehicle where it is (its rigid body becomes kinematic).
    static void FreezePlayerVehicle();
    // Locks or unlocks every driving control (the start countdown).
    static void SetDrivingControlsEnabled(bool on);
    // Switches the on-screen mobile buttons component on or off.
    static void SetMobileButtonsEnabled(bool on);
    // Switches the kit camera's camera component on or off (off during the intro cameras).
    static void SetCameraComponentEnabled(bool on);
    // Makes the truck the kit camera's target, when the kit has a player camera.
    static void SetCameraTarget(engine::GameObject* truck);
    // Makes the truck the minimap's follow target.
    static void SetMinimapTarget(engine::Component* minimap, engine::GameObject* truck);
};
