/*
 * Joins a rigid body, its wheels and a Bullet vehicle action into one drivable truck. Awake
 * collects the parts, a physics step builds the simulation as soon as the body is ready, and
 * disabling takes it out of the world again. Each physics step first passes on the wheel state the
 * simulation holds, then picks the inputs from the remote client, the AI or the player and hands
 * them to the truck. Frame updates only read the simulation, for engine sound and wheel poses. One
 * wheel index serves wheels_, lastSkidmark_ and the simulated truck, so all three must keep the
 * same order.
 */
#include "kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/SkidmarksManager.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"
#include "kits/vehicle/WheelRaycaster.h"

namespace vehicle {

using engine::FromBullet;
using engine::Input;
using engine::KeyCode;
using engine::ToBullet;
using engine::Vector3;

void CarController::Awake() {
    body_ = gameObject().GetComponent<engine::Rigidbody>();
    // Leaving here keeps wheels_ empty and body_ null, so buildVehicle refuses on every step and
    // the component stays inert.
    if (!body_) {
        engine::Debug::LogError("CarController on " + gameObject().name + " needs a Rigidbody on the same object");
        return;
    }
    body_->setMass(mass);
    if (centerOfMass) body_->setCenterOfMass(*centerOfMass);
    aiDriver_ = gameObject().GetComponent<AIController>();
    for (CarWheel* w : gameObject().GetComponentsInChildren<CarWheel>(true)) {
        w->Attach(this, static_cast<int>(wheels_.size()));
        wheels_.push_back(w);
    }
    lastSkidmark_.assign(wheels_.size(), -1);
    if (wheels_.empty()) engine::Debug::LogWarning("CarController on " + gameObject().name + " has no wheels");
    createSoundSources();
}

namespace {
std::vector<CarController*>& enabledCars() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<CarController*> cars;
    return cars;
}
}  // namespace

const std::vector<CarController*>& CarController::Enabled() { return enabledCars(); }

void CarController::OnEnable() {
    // The truck is built on the first physics step, once the body's shape and centre of mass
    // are known.
    enabledCars().push_back(this);
}

void CarController::OnDisable() {
    std::erase(enabledCars(), this);
    destroyVehicle();
}
// Harmless after OnDisable has already run, since destroyVehicle returns at once when there is no
// truck.
void CarController::OnDestroy() { destroyVehicle(); }

// Returns false until the body is enabled and in the physics world, and FixedUpdate asks again
// each step. A truck disabled and enabled again is therefore rebuilt by the same path.
bool CarController::buildVehicle() {
    if (truck_) return true;
    if (!body_ || !body_->isActiveAndEnabled() || wheels_.empty()) return false;
    auto& physics = engine::PhysicsWorld::get();
    physics.SyncTransforms();
    btRigidBody* chassis = body_->bulletBody();
    if (!chassis || !chassis->isInWorld()) return false;

    setup.maxSpeedKmh = maxSpeed;
    setup.handling = VehicleSettings::Instance().Handling(customHandling);
    truck_ = std::make_unique<TruckVehicle>(
        chassis, std::make_unique<WheelRaycaster>(&physics.bullet(), chassis), setup);
    Vector3 com = body_->centerOfMass();
    engine::Transform& root = transform();
    for (CarWheel* w : wheels_) {
        WheelSetup ws;
        Vector3 local = root.InverseTransformPoint(w->transform().position());
        // InverseTransformPoint undoes the root's scale; the chassis frame is unscaled.
        local = Vector3::Scale(local, root.lossyScale());
        // Bullet puts a body's origin at its centre of mass, so wheel positions are measured from
        // there: a wheel at z 2.0 with the centre at 0.5 connects at 1.5.
        ws.connection = ToBullet(local - com);
        ws.radius = w->radius;
        ws.suspensionRest = w->suspensionRest;
        ws.suspensionTravel = w->suspensionTravel;
        ws.steer = w->steer;
        ws.drive = w->drive;
        ws.handbrake = w->handbrake;
        ws.front = local.z > com.z;
        // Rounds to quarter metres: z 1.50 and 1.60 both give 6, while 1.70 gives 7 and so another
        // axle.
        ws.axle = static_cast<int>(std::lround(local.z * 4));  // wheels level with each other share an axle
        truck_->AddWheel(ws);
    }
    world_ = &physics.bullet();
    world_->addAction(truck_.get());
    return true;
}

// The action must leave the world before the truck is freed, because Bullet holds only a plain
// pointer to it and would call it on the next step. The stored world is only compared by address,
// never followed, unless it is still the current one.
void CarController::destroyVehicle() {
    if (!truck_) return;
    // The world may have been rebuilt (an engine reset) since the truck joined it.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::existing(); physics && &physics->bullet() == world_)
        world_->removeAction(truck_.get());
    truck_.reset();
    world_ = nullptr;
}

float CarController::speed() const { return body_ ? body_->velocity().magnitude() * 3.6f : 0.0f; }
// Signed, unlike speed(): rolling backwards at 5 m/s gives -18 km/h, and a purely sideways slide
// gives 0.
float CarController::forwardSpeed() const {
    return body_ ? Vector3::Dot(body_->velocity(), transform().forward()) * 3.6f : 0.0f;
}
Vector3 CarController::velocity() const { return body_ ? body_->velocity() : Vector3::zero(); }
int CarController::gear() const { return truck_ ? truck_->drivetrain().gear() : 1; }
float CarController::engineRpm() const { return truck_ ? truck_->drivetrain().rpm() : 0.0f; }

// Clears the stored inputs so that a new driver does not start with the pedals of the last one.
// With null, the truck goes back to the player's controls if it is the active player vehicle.
void CarController::SetAIDriver(AIController* driver) {
    aiDriver_ = driver;
    ai_ = DriverInputs{};
}

bool CarController::isPlayerVehicle() const {
    VehicleSceneManager* registry = VehicleSceneManager::Instance();
    return registry && registry->activePlayerVehicle.get() == this;
}

void CarController::ResetTo(const Vector3& position, const engine::Quaternion& rotation) {
    if (!body_) return;
    transform().SetPositionAndRotation(position, rotation);
    // Without this the truck would carry its old momentum into the new place. The truck itself may
    // not be built yet, hence the check below.
    body_->setVelocity(Vector3::zero());
    body_->setAngularVelocity(Vector3::zero());
    if (truck_) truck_->ResetMotion();
}

void CarController::FixedUpdate() {
    if (!buildVehicle()) return;
    reportWheels();
    leaveSkidmarks();

    DriverInputs inputs = gatherInputs();
    float dt = engine::Time::fixedDeltaTime();
    // Decided before the nitro is used up, so the step that empties the tank still boosts: with
    // 0.1 left, 10 per second and a step of 0.02 s, 0.2 is due and the amount stops at 0. A remote
    // truck uses none.
    boosting_ = inputs.boost > 1.0f && nitroAmount > 0 && !remote_;
    if (boosting_) nitroAmount = std::max(0.0f, nitroAmount - nitroUsePerSecond * dt);
    applied_ = inputs;

    // What a garage upgrade changes takes effect at once, also on a truck already driving.
    TruckSetup& s = truck_->setup();
    // The component's maxSpeed is what counts here; a value written to setup.maxSpeedKmh does not
    // reach the truck.
    s.maxSpeedKmh = maxSpeed;
    s.engineTorque = setup.engineTorque;
    s.tireGrip = setup.tireGrip;
    s.maxSteerDegrees = setup.maxSteerDegrees;
    s.nitroPower = setup.nitroPower;
    s.handling = VehicleSettings::Instance().Handling(customHandling);
    truck_->setNitroFlowing(boosting_);
    truck_->setInputs(inputs);
}

// Who drives this step, and with what.
DriverInputs CarController::gatherInputs() {
    // Remote control comes before the AI, and the AI before the player. The remote case returns
    // early, so the control lock further down does not touch it, and a truck with no driver keeps
    // the default inputs.
    DriverInputs in;
    if (remote_) {
        // Another client drives this truck: show its steering and its boost, push nothing.
        in.steer = remoteShown_.steer;
        in.boost = remoteShown_.boost;
        return in;
    }
    if (aiDriver_) {
        in = ai_;
        // The player's own truck with a driver at the wheel (an autopilot) still takes the
        // nitro the controls give it, and keeps to the player's rules (the auto-brake).
        if (isPlayerVehicle()) {
            in.boost = std::max(in.boost, boostInput);
            playerInputModifiers.Invoke(*this, in);
        }
    } else if (isPlayerVehicle()) {
        in = playerInputs();
    }
    // Comes last so that it overrides the AI, the player and the modifiers alike.
    if (!canControl || !engineRunning) {
        in = DriverInputs{};
        // A truck nobody may drive rolls out and then stays where it stopped.
        if (std::fabs(forwardSpeed()) < 3.0f) in.handbrake = 1;
    }
    return in;
}

DriverInputs CarController::playerInputs() {
    DriverInputs keys;
    float vertical = Input::GetAxis("Vertical");
    keys.throttle = std::max(vertical, Input::GetGamepadAxis(engine::GamepadAxis::RightTrigger));
    keys.brake = std::max(-vertical, Input::GetGamepadAxis(engine::GamepadAxis::LeftTrigger));
    keys.steer = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    keys.handbrake = (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ||
                      Input::GetGamepadButton(engine::GamepadButton::B))
                         ? 1.0f
                         : 0.0f;
    // Drops the negative half of the shared axis: vertical at -1 leaves throttle 0 and brake 1. It
    // runs before the modifiers, so they receive pedals within 0 to 1.
    keys.throttle = std::clamp(keys.throttle, 0.0f, 1.0f);
    keys.brake = std::clamp(keys.brake, 0.0f, 1.0f);
    playerInputModifiers.Invoke(*this, keys);

    // The touch controls and the keyboard together: the stronger of each wins.
    DriverInputs in;
    in.throttle = std::max(keys.throttle, touch_.throttle);
    in.brake = std::max(keys.brake, touch_.brake);
    // Compared by size but taken with its sign: keys at 0.3 and touch at -0.8 steer -0.8. A tie
    // goes to the keys.
    in.steer = std::fabs(keys.steer) >= std::fabs(touch_.steer) ? keys.steer : touch_.steer;
    in.handbrake = std::max(keys.handbrake, touch_.handbrake);
    in.boost = std::max({keys.boost, touch_.boost, boostInput});
    return in;
}

void CarController::reportWheels() {
    for (size_t i = 0; i < wheels_.size() && static_cast<int>(i) < truck_->wheelCount(); ++i) {
        const WheelState& s = truck_->wheelState(static_cast<int>(i));
        WheelHit hit;
        hit.point = FromBullet(s.contactPoint);
        hit.normal = FromBullet(s.contactNormal);
        hit.forwardSlip = s.forwardSlip;
        hit.sidewaysSlip = s.sidewaysSlip;
        hit.force = s.suspensionForce;
        // Turns radians per second into revolutions per minute: 10 rad/s is about 95.5 rpm.
        wheels_[i]->Report(s.grounded, hit, s.angularVelocity * 60.0f / (2.0f * 3.14159265f), s.steerDegrees);
    }
}

// Sliding wheels draw tyre marks on the scene's skid-mark store, if it has one.
void CarController::leaveSkidmarks() {
    if (!leavesSkidmarks) return;
    // The search runs once per truck, even when it finds nothing, so a scene without a store is
    // not searched again on every step.
    if (!skidmarksLookedUp_) {
        skidmarks_ = engine::FindObjectOfType<SkidmarksManager>();
        skidmarksLookedUp_ = true;
    }
    SkidmarksManager* marks = skidmarks_.get();
    if (!marks) return;
    bool moving = speed() > 3.6f;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelHit hit;
        // The ground query must stay first, since it fills the hit whose slips are tested after
        // it.
        bool sliding = wheels_[i]->GetGroundHit(hit) && moving &&
                       (std::fabs(hit.forwardSlip) > 0.5f || std::fabs(hit.sidewaysSlip) > 0.25f);
        if (!sliding) {
            // Forgets the last mark, so the next slide is not handed the index of an earlier one.
            lastSkidmark_[i] = -1;
            continue;
        }
        // Forward slip 1.0 with sideways slip 0.4 gives 0.4 + 0.2 = 0.6.
        float intensity = std::clamp(std::fabs(hit.forwardSlip) / 2.5f + std::fabs(hit.sidewaysSlip) * 0.5f, 0.0f, 1.0f);
        lastSkidmark_[i] = marks->AddSkidMark(hit.point, hit.normal, intensity, lastSkidmark_[i]);
    }
}

// While muted, pitch and volume stay as they were. With the engine off the sources are turned down
// to 0 rather than stopped.
void CarController::Update() {
    if (!truck_ || soundMuted_) return;
    float share = engineRunning ? truck_->rpmShare() : 0.0f;
    sound_ = EngineSoundModel::Evaluate(share, engineRunning ? applied_.throttle : 0.0f);
    for (int i = 0; i < EngineSoundModel::kLayers; ++i) {
        engine::AudioSource* source = soundSources_[static_cast<size_t>(i)].get();
        if (!source) continue;
        float volume = engineRunning ? sound_[static_cast<size_t>(i)].volume : 0.0f;
        source->setPitch(sound_[static_cast<size_t>(i)].pitch);
        source->setVolume(volume);
        // The sources do not play on awake, so this is what starts them, and it also restarts one
        // that has stopped.
        if (engineRunning && !source->isPlaying() && source->clip()) source->Play();
    }
}

void CarController::LateUpdate() { placeWheelVisuals(); }

void CarController::placeWheelVisuals() {
    if (!truck_) return;
    for (size_t i = 0; i < wheels_.size() && static_cast<int>(i) < truck_->wheelCount(); ++i) {
        engine::GameObject* mesh = wheels_[i]->visual.get();
        if (!mesh) continue;
        const btTransform& pose = truck_->getWheelTransformWS(static_cast<int>(i));
        mesh->transform().SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    }
}

void CarController::createSoundSources() {
    for (int i = 0; i < EngineSoundModel::kLayers; ++i) {
        const auto& clip = engineSoundClips[static_cast<size_t>(i)];
        // A layer without a clip leaves its slot empty, which Update and engineSoundSource pass on
        // as null.
        if (!clip) continue;
        static const char* kNames[] = {"Engine idle", "Engine low", "Engine medium", "Engine high"};
        engine::GameObject* o = gameObject().scene().CreateGameObject(kNames[i], &transform());
        auto* source = o->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->setClip(clip);
        source->setLoop(true);
        source->setSpatialBlend(1);
        source->minDistance = 10;  // full loudness out to where a chase camera sits
        source->setVolume(0);
        soundSources_[static_cast<size_t>(i)] = source;
    }
}

engine::AudioSource* CarController::engineSoundSource(int layer) const {
    // Checked before the cast, which would turn a negative layer into a huge index.
    if (layer < 0 || layer >= EngineSoundModel::kLayers) return nullptr;
    return soundSources_[static_cast<size_t>(layer)].get();
}

// May be called before Awake has made the sources: they start at volume 0 and Update leaves them
// alone while the flag is set.
void CarController::SetEngineSoundsMuted(bool muted) {
    soundMuted_ = muted;
    for (auto& ref : soundSources_)
        if (engine::AudioSource* s = ref.get()) s->mute = muted;
}

}  // namespace vehicle
