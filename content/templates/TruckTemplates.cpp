#include "content/templates/TruckTemplates.h"

#include "content/templates/GarageData.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/PlayerManager.h"
#include "game/core/NetworkedTruck.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/NetworkView.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/NetworkSync.h"

namespace content {

void DefineLayers() {
    engine::LayerMask::Define(kVehiclesLayer, "Vehicles");
    engine::LayerMask::Define(kPowerupsLayer, "Powerups");
    engine::LayerMask::Define(kProjectilesLayer, "Projectiles");
    engine::LayerMask::Define(kTrackLayer, "Track");
}

namespace {

void buildChassis(engine::GameObject& root, const TruckLook& look) {
    engine::Scene& scene = root.scene();
    root.layer = kVehiclesLayer;
    root.tag = "Player";
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->setSize({look.width, look.height, look.length});
    box->setCenter({0, 1.6f, 0});
    root.AddComponent<engine::Rigidbody>();
    auto* car = root.AddComponent<vehicle::CarController>();
    car->mass = look.mass;
    car->maxSpeed = look.maxSpeed;
    car->setup.maxSpeedKmh = look.maxSpeed;
    car->setup.tireGrip = look.grip;
    car->centerOfMass = engine::Vector3{0, 1.0f, 0};
    float halfTrack = look.width / 2 - 0.15f, axle = look.length / 2 - 1.0f;
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2, left = i % 2 == 0;
        engine::GameObject* w = scene.CreateGameObject(std::string(front ? "Front" : "Rear") + (left ? "Left" : "Right"),
                                                       &root.transform());
        w->layer = kVehiclesLayer;
        w->transform().setLocalPosition({left ? -halfTrack : halfTrack, 1.0f, front ? axle : -axle});
        auto* wheel = w->AddComponent<vehicle::CarWheel>();
        wheel->steer = front;
        wheel->handbrake = !front;
    }
}

// What every racing truck carries: race progress and the combat controller.
void addRaceAndCombat(engine::GameObject& root, bool isBot) {
    auto* progress = root.AddComponent<PlayerPositionController>();
    progress->isAI = isBot;
    root.AddComponent<PlayerManager>();
}

TruckLook garageLook(size_t i) {
    const GarageTruck& t = kGarageTrucks[i];
    TruckLook look;
    look.maxSpeed = t.speed;
    look.mass = 2800 + 250.0f * static_cast<float>(i);
    look.grip = 1.0f + t.control * 0.15f;
    static const float colours[5][3] = {{0.85f, 0.35f, 0.1f}, {0.2f, 0.45f, 0.8f}, {0.9f, 0.75f, 0.1f},
                                        {0.25f, 0.25f, 0.28f}, {0.6f, 0.1f, 0.12f}};
    look.r = colours[i][0];
    look.g = colours[i][1];
    look.b = colours[i][2];
    look.length = 6.0f + 0.2f * static_cast<float>(i);
    return look;
}

}  // namespace

void RegisterTruckTemplates() {
    for (size_t i = 0; i < kGarageTrucks.size(); ++i) {
        TruckLook look = garageLook(i);
        engine::Prefabs::Register(std::string("Trucks/") + kGarageTrucks[i].name, [look](engine::GameObject& root) {
            buildChassis(root, look);
            root.AddComponent<rooms::NetworkView>();
            root.AddComponent<vehicle::NetworkSync>();
            root.AddComponent<NetworkedTruck>();
            addRaceAndCombat(root, false);
        });
    }
    const TruckLook bots[] = {{6.2f, 2.5f, 1.8f, 3100, 124, 1.05f, 0.35f, 0.55f, 0.2f},
                              {6.0f, 2.4f, 1.9f, 3000, 120, 1.03f, 0.55f, 0.4f, 0.3f},
                              {6.6f, 2.6f, 1.8f, 3400, 127, 1.07f, 0.5f, 0.5f, 0.55f}};
    for (size_t i = 0; i < std::size(kBotTrucks); ++i) {
        TruckLook look = bots[i];
        engine::Prefabs::Register(kBotTrucks[i], [look](engine::GameObject& root) {
            buildChassis(root, look);
            root.tag = "Untagged";
            // the driver waits for the start countdown to switch it on
            root.AddComponent<vehicle::AIController>()->setEnabled(false);
            addRaceAndCombat(root, true);
        });
    }
}

}  // namespace content
