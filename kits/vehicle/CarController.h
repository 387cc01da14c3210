#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kits/vehicle/DriverInputs.h"
#include "kits/vehicle/EngineSoundModel.h"
#include "kits/vehicle/HandlingPreset.h"
#include "kits/vehicle/TruckVehicle.h"

class btDynamicsWorld;

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace vehicle {

class AIController;
class CarWheel;
class SkidmarksManager;

// Drives a truck: the object's rigid body becomes the chassis of a Bullet raycast vehicle
// with the wheels found on its children (CarWheel). Each physics step it takes the inputs
// of whoever drives the truck - the local player (keyboard, gamepad, touch controls), an AI
// driver on the same object, or nobody for another client's copy - and hands them to the
// truck model, uses up nitro while the boost input is raised, and reports the wheels.
class CarController : public engine::Component {
public:
    // Build.
    float mass = 3200;                                  // kg: a heavy truck
    std::optional<engine::Vector3> centerOfMass;        // local; by default the colliders' centre
    TruckSetup setup;                                   // engine, brakes, suspension, aero
    HandlingSettings customHandling;                    // the Custom behaviour's values

    // Driving.
    bool canControl = true;     // false: the truck takes no driving input
    float maxSpeed = 140;       // km/h
    float boostInput = 1;       // raised above 1 by the nitro controls; the player's truck only
    float nitroAmount = 0;      // 0..100
    float nitroUsePerSecond = 25;
    bool engineRunning = true;
    // Sliding wheels leave marks on the scene's SkidmarksManager; off when the game lays this
    // truck's marks itself.
    bool leavesSkidmarks = true;

    // Engine sound: one looping clip per layer (idle, low, medium, high revs), may be empty.
    std::array<std::shared_ptr<engine::AudioClip>, EngineSoundModel::kLayers> engineSoundClips{};

    // The player's keyboard and gamepad inputs of this step, before they reach the truck (or
    // an AI driver's, when one drives the player's truck); listeners may change them (the
    // game's auto-brake after the finish).
    engine::Event<CarController&, DriverInputs&> playerInputModifiers;

    // Every enabled car controller, in the order they were enabled (no scene scan needed).
    static const std::vector<CarController*>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // The AI driver at the wheel, if the truck has one.
    AIController* aiDriver() const { return aiDriver_.get(); }

    // Speed in km/h (the size of the velocity) and along the truck's heading (signed).
    float speed() const;
    float forwardSpeed() const;
    engine::Vector3 velocity() const;
    bool isBoosting() const { return boosting_; }
    bool reversing() const { return truck_ && truck_->reversing(); }
    int gear() const;
    float engineRpm() const;
    // What the truck drove with in the latest step.
    const DriverInputs& appliedInputs() const { return applied_; }
    float throttleInput() const { return applied_.throttle; }
    float brakeInput() const { return applied_.brake; }
    float steerInput() const { return applied_.steer; }

    // Whether this truck is the scene's player vehicle.
    bool isPlayerVehicle() const;
    engine::Rigidbody* rigidbody() const { return body_; }
    const std::vector<CarWheel*>& wheels() const { return wheels_; }
    TruckVehicle* truck() const { return truck_.get(); }

    // Inputs from the drivers that are not the keyboard.
    void SetTouchInputs(const DriverInputs& inputs) { touch_ = inputs; }
    void SetAIInputs(const DriverInputs& inputs) { ai_ = inputs; }
    // An AI driver on the truck announces itself; from then on only it drives the truck.
    void SetAIDriver(AIController* driver);
    // Another client's truck: it moves by the synced state, and shows the remote driver's
    // steering; nothing here drives it.
    void SetRemote(bool remote, const DriverInputs& shown = {}) {
        remote_ = remote;
        remoteShown_ = shown;
    }
    bool isRemote() const { return remote_; }

    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    // Puts the truck at a pose, standing still.
    void ResetTo(const engine::Vector3& position, const engine::Quaternion& rotation);

    // Engine sound: the layers' pitch and volume as they are now; muting stops updating them.
    const std::array<EngineSoundModel::Mix, EngineSoundModel::kLayers>& engineSound() const { return sound_; }
    void SetEngineSoundsMuted(bool muted);
    bool engineSoundsMuted() const { return soundMuted_; }
    engine::AudioSource* engineSoundSource(int layer) const;

private:
    bool buildVehicle();
    void destroyVehicle();
    DriverInputs gatherInputs();
    DriverInputs playerInputs();
    void reportWheels();
    void leaveSkidmarks();
    void placeWheelVisuals();
    void createSoundSources();

    engine::Rigidbody* body_ = nullptr;
    engine::Ref<AIController> aiDriver_;
    std::vector<CarWheel*> wheels_;
    std::unique_ptr<TruckVehicle> truck_;
    btDynamicsWorld* world_ = nullptr;  // the Bullet world the truck was added to
    DriverInputs touch_, ai_, applied_, remoteShown_;
    bool remote_ = false;
    bool boosting_ = false;

    engine::Ref<SkidmarksManager> skidmarks_;
    bool skidmarksLookedUp_ = false;
    std::vector<int> lastSkidmark_;

    std::array<EngineSoundModel::Mix, EngineSoundModel::kLayers> sound_{};
    std::array<engine::Ref<engine::AudioSource>, EngineSoundModel::kLayers> soundSources_{};
    bool soundMuted_ = false;
};

}  // namespace vehicle
