#include "content/templates/TruckTemplates.h"

#include "content/audio/SoundPlacement.h"

#include "content/templates/GarageData.h"
#include "content/templates/PickupTemplates.h"
#include "content/templates/TruckBodies.h"
#include "content/templates/TruckPresentation.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "content/ui/UiBuilder.h"
#include "game/hud/HealthUIKit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/PlayerManager.h"
#include "game/core/NetworkedTruck.h"
#include "game/core/TruckStats.h"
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
    engine::LayerMask::Define(kWreckLayer, "Wreck");
    // wreck pieces fly apart among the trucks without stopping them; a fan of bullets does not
    // blow itself up at the muzzle
    engine::Physics::IgnoreLayerCollision(kVehiclesLayer, kWreckLayer, true);
    engine::Physics::IgnoreLayerCollision(kProjectilesLayer, kProjectilesLayer, true);
    // a pickup is taken by trucks and nothing else: its trigger resting on the road would
    // otherwise be tested against the track's triangles on every step
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kVehiclesLayer) engine::Physics::IgnoreLayerCollision(kPowerupsLayer, layer, true);
}

namespace {

// Body (its collider on a child at the middle of the truck, so that shots chasing it aim at
// the middle), cab and bed, four wheels, the gun in front of the bonnet.
void buildChassis(engine::GameObject& root, const TruckLook& look, bool bot) {
    engine::Scene& scene = root.scene();
    root.layer = kVehiclesLayer;
    root.tag = bot ? "Untagged" : "Player";
    engine::GameObject* body = scene.CreateGameObject("Body", &root.transform());
    body->layer = kVehiclesLayer;
    // Bots' bodies are what other trucks aim at; checkpoints and the finish know a truck by a
    // collider tagged "PlayerCollider", which every truck has on its cab.
    body->tag = bot ? "AICarCollider" : "PlayerCollider";
    body->transform().setLocalPosition({0, 1.6f, 0});
    body->AddComponent<engine::BoxCollider>()->setSize({look.width, look.height, look.length});
    AddTruckBody(*body, look);
    engine::GameObject* cab = scene.CreateGameObject("Cab", &body->transform());
    cab->layer = kVehiclesLayer;
    cab->tag = "PlayerCollider";
    const engine::Vector3 cabSize{look.width * 0.92f, look.height * 0.6f, look.length * 0.32f};
    cab->transform().setLocalPosition({0, 0.45f, look.length * 0.28f});
    cab->AddComponent<engine::BoxCollider>()->setSize(cabSize);
    // the chassis between the wheels: a collider on the root itself, so a checkpoint sees the
    // truck's own object (and a bot's AI driver on it) enter
    auto* chassis = root.AddComponent<engine::BoxCollider>();
    chassis->setSize({look.width * 0.8f, 0.5f, look.length * 0.8f});
    chassis->setCenter({0, 1.0f, 0});
    root.AddComponent<engine::Rigidbody>();
    auto* car = root.AddComponent<vehicle::CarController>();
    car->mass = look.mass;
    car->maxSpeed = look.maxSpeed;
    car->setup.maxSpeedKmh = look.maxSpeed;
    car->setup.tireGrip = look.grip;
    car->centerOfMass = engine::Vector3{0, 1.0f, 0};
    SoundPlacement::Truck(root, *car);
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
        // the kit turns and steers "Tyre"; the cylinder lies on its side on a child
        engine::GameObject* tyre = scene.CreateGameObject("Tyre", &w->transform());
        engine::GameObject* shape = scene.CreateGameObject("TyreShape", &tyre->transform());
        AddWheelLook(*shape);
        wheel->visual = engine::Ref<engine::GameObject>(tyre);
    }
    engine::GameObject* gun = scene.CreateGameObject("Gun", &root.transform());
    gun->transform().setLocalPosition({0, 1.6f, look.length / 2 + 1.0f});
    AddTruckPresentation(root, look);
}

// The name plate over the truck: a small world-space panel with name, flag and health bar.
void addPlate(engine::GameObject& root) {
    engine::Scene& scene = root.scene();
    engine::GameObject* plate = scene.CreateGameObject("HealthPlate", &root.transform());
    plate->transform().setLocalPosition({0, 4.2f, 0});
    plate->transform().setLocalScale({0.01f, 0.01f, 0.01f});
    auto* canvas = plate->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    plate->AddComponent<engine::RectTransform>()->sizeDelta = {300, 90};
    auto* kit = plate->AddComponent<HealthUIKit>();
    engine::GameObject* panel = ui::Fill(plate->transform(), "Panel");
    kit->healthPanel = engine::Ref<engine::GameObject>(panel);
    kit->enemyName = engine::Ref<engine::Text>(
        ui::Label(panel->transform(), "Name", "", 34, engine::Color::white(), ui::kTop, {30, 0}, {240, 44}));
    kit->countryFlagImg = engine::Ref<engine::Image>(
        ui::Panel(panel->transform(), "Flag", engine::Color::white(), ui::kTopLeft, {0, -4}, {56, 36}));
    engine::GameObject* bar = ui::Element(panel->transform(), "Health", ui::kBottom, {0, 6}, {280, 22});
    ui::Panel(bar->transform(), "Back", engine::Color(0, 0, 0, 0.6f), ui::kCentre, {0, 0}, {280, 22});
    auto* fill = ui::Panel(bar->transform(), "Fill", engine::Color(0.85f, 0.15f, 0.1f, 1), ui::kLeft, {0, 0}, {280, 22});
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = engine::Ref<engine::RectTransform>(fill->gameObject().GetComponent<engine::RectTransform>());
    kit->healthSlider = engine::Ref<engine::Slider>(slider);
}

// What every racing truck carries: race progress, health and the combat controller.
void addRaceAndCombat(engine::GameObject& root, bool isBot) {
    auto* progress = root.AddComponent<PlayerPositionController>();
    progress->isAI = isBot;
    root.AddComponent<HealthAndDamage>();
    auto* combat = root.AddComponent<PlayerManager>();
    combat->gun = engine::Ref<engine::GameObject>(root.transform().Find("Gun") ? &root.transform().Find("Gun")->gameObject() : nullptr);
    combat->isAI = isBot;
    combat->targetLayers = 1 << kVehiclesLayer;  // look ahead for trucks only
    addPlate(root);
    AddNosFlames(root);
}

TruckLook garageLook(size_t i) {
    const GarageTruck& t = kGarageTrucks[i];
    TruckLook look;
    look.maxSpeed = t.speed;
    // the better trucks are built lighter: weight only held the heavy ones back in the bends
    // of the hilly tracks
    look.mass = 2800 - 100.0f * static_cast<float>(i);
    look.grip = TruckStats::TyreGrip(t.control);
    static const float colours[5][3] = {{0.85f, 0.35f, 0.1f}, {0.2f, 0.45f, 0.8f}, {0.9f, 0.75f, 0.1f},
                                        {0.25f, 0.25f, 0.28f}, {0.6f, 0.1f, 0.12f}};
    look.r = colours[i][0];
    look.g = colours[i][1];
    look.b = colours[i][2];
    look.length = 6.0f + 0.2f * static_cast<float>(i);
    static const TruckKind kinds[5] = {TruckKind::BoxVan, TruckKind::Tipper, TruckKind::FlatBed, TruckKind::Tanker,
                                       TruckKind::BoxVan};
    look.kind = kinds[i];
    return look;
}

}  // namespace

void BuildGarageTruckLooks(engine::GameObject& root, size_t garageIndex) {
    if (garageIndex < kGarageTrucks.size()) buildChassis(root, garageLook(garageIndex), false);
}

void RegisterTruckTemplates() {
    for (size_t i = 0; i < kGarageTrucks.size(); ++i) {
        TruckLook look = garageLook(i);
        engine::Prefabs::Register(std::string("Trucks/") + kGarageTrucks[i].name, [look](engine::GameObject& root) {
            buildChassis(root, look, false);
            root.AddComponent<rooms::NetworkView>();
            root.AddComponent<vehicle::NetworkSync>();
            root.AddComponent<NetworkedTruck>();
            addRaceAndCombat(root, false);
        });
    }
    const TruckLook bots[] = {{6.2f, 2.5f, 1.8f, 3100, 124, 1.05f, 0.35f, 0.55f, 0.2f, TruckKind::FlatBed},
                              {6.0f, 2.4f, 1.9f, 3000, 120, 1.03f, 0.55f, 0.4f, 0.3f, TruckKind::Tipper},
                              {6.6f, 2.6f, 1.8f, 3400, 127, 1.07f, 0.5f, 0.5f, 0.55f, TruckKind::Tanker}};
    for (size_t i = 0; i < std::size(kBotTrucks); ++i) {
        TruckLook look = bots[i];
        engine::Prefabs::Register(kBotTrucks[i], [look](engine::GameObject& root) {
            buildChassis(root, look, true);
            // the driver waits for the start countdown to switch it on; wedged, it backs out
            // twice and then goes back to the line rather than sitting there
            auto* driver = root.AddComponent<vehicle::AIController>();
            driver->setEnabled(false);
            driver->stuckDetector().attemptsBeforeReset = 2;
            addRaceAndCombat(root, true);
        });
    }
}

}  // namespace content
