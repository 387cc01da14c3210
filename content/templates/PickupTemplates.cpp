/*
 * Builds pickups, their collection effects, nitro pads and exhaust flames out of primitives and
 * particle systems. The small helpers child, solid and glowing do the assembling, and the builders
 * keep game components on the root with the visible parts in children. Pickups and effects are
 * registered as templates and refer to each other by name, so those strings must agree. The nitro
 * pad and the flames are instead built directly into a scene or onto an existing truck, which must
 * already have its body and car controller.
 */
#include "content/templates/PickupTemplates.h"

#include <string>

#include "content/templates/TruckTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Resources.h"
#include "game/pickups/CrateSpawner.h"
#include "game/pickups/CurrencyPickup.h"
#include "game/pickups/DropAnimator.h"
#include "game/pickups/HotdropLight.h"
#include "game/pickups/NitroController.h"
#include "game/pickups/NosController.h"
#include "game/pickups/PickupSpinner.h"
#include "game/pickups/ProjectilePickup.h"
#include "game/pickups/TankSeeker.h"
#include "game/presentation/Effect.h"
#include "kits/rooms/NetworkView.h"
#include "kits/vehicle/CarController.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;

const Color kGold{1.0f, 0.76f, 0.12f, 1};
const Color kPaleGold{1.0f, 0.9f, 0.4f, 1};
const Color kCrateGreen{0.28f, 0.34f, 0.17f, 1};
const Color kHazardYellow{0.95f, 0.74f, 0.08f, 1};
const Color kMissileRed{0.86f, 0.12f, 0.08f, 1};
const Color kNitroBlue{0.1f, 0.75f, 1.0f, 1};

// Position and turn are local, so a part placed under a turned parent follows that parent's axes.
GameObject* child(GameObject& parent, const std::string& name, Vector3 at = Vector3::zero(),
                  Quaternion turn = Quaternion::identity()) {
    GameObject* o = parent.scene().CreateGameObject(name, &parent.transform());
    o->transform().setLocalPosition(at);
    o->transform().setLocalRotation(turn);
    return o;
}

// Returns the renderer so that callers can go on to adjust its material. The centre shifts the
// shape within its object, which saves a child made only for an offset.
engine::MeshRenderer* solid(GameObject& o, PrimitiveType type, Vector3 size, Color colour, Vector3 centre = Vector3::zero()) {
    auto* r = o.AddComponent<engine::MeshRenderer>(type, size, colour);
    r->center = centre;
    return r;
}

// A surface that shines by itself: drawn unlit, in its own colour whatever the light.
engine::MeshRenderer* glowing(GameObject& o, PrimitiveType type, Vector3 size, Color colour, Vector3 centre = Vector3::zero()) {
    auto* r = solid(o, type, size, colour, centre);
    r->material.unlit = true;
    // Blending is switched on only for colours with alpha below 1: the drop's beam at 0.45 is
    // see-through, the crate's lamp at 1 stays solid.
    r->material.transparent = colour.a < 1;
    return r;
}

std::shared_ptr<engine::AudioClip> sound(const char* name) { return engine::Resources::Load<engine::AudioClip>(name); }

// ---- pickups ----

// What every pickup has: the room's view, its layer, a still (kinematic) body and the trigger
// that trucks drive into, about a truck's bonnet high.
void pickupRoot(GameObject& root, float triggerRadius, float triggerHeight) {
    root.layer = kPowerupsLayer;
    root.AddComponent<rooms::NetworkView>();
    root.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* trigger = root.AddComponent<engine::SphereCollider>();
    trigger->setRadius(triggerRadius);
    trigger->setCenter({0, triggerHeight, 0});
    trigger->setIsTrigger(true);
}

// A crate in army green with yellow hazard bands and a red missile strapped on top.
void crateLook(GameObject& look) {
    solid(look, PrimitiveType::Box, {1.6f, 1.2f, 1.6f}, kCrateGreen);
    // The bands are 1.66 wide around a crate of 1.6, so they stand out 0.03 on each side and do
    // not flicker against its faces.
    for (float y : {-0.3f, 0.3f})
        solid(*child(look, "Band", {0, y, 0}), PrimitiveType::Box, {1.66f, 0.14f, 1.66f}, kHazardYellow);
    // A quarter turn about x lays the upright capsule along z. Its tail is a child, so -0.7 on the
    // capsule's own y ends up at the rear end.
    GameObject* missile = child(look, "Missile", {0, 0.85f, 0}, Quaternion::Euler(90, 0, 0));
    solid(*missile, PrimitiveType::Capsule, {0.38f, 1.5f, 0.38f}, kMissileRed);
    solid(*child(*missile, "Tail", {0, -0.7f, 0}), PrimitiveType::Box, {0.8f, 0.2f, 0.08f}, Color(0.2f, 0.2f, 0.2f));
    glowing(*child(look, "Lamp", {0, 0.62f, 0.6f}), PrimitiveType::Sphere, {0.22f, 0.22f, 0.22f}, kMissileRed);
}

void coinPickup(GameObject& root) {
    pickupRoot(root, 1.6f, 1.3f);
    auto* coin = root.AddComponent<CurrencyPickup>();
    coin->m_CollectionEffect = "Effects/CoinCollected";
    root.AddComponent<TankSeeker>();
    GameObject* look = child(root, "Look", {0, 1.3f, 0});
    // The spinner sits on the child, so the root with its trigger and network view is kept apart
    // from the movement.
    look->AddComponent<PickupSpinner>();
    // the coin stands on its edge, facing along the road
    GameObject* disc = child(*look, "Coin", Vector3::zero(), Quaternion::Euler(90, 0, 0));
    auto* rim = solid(*disc, PrimitiveType::Cylinder, {1.5f, 0.18f, 1.5f}, kGold);
    rim->material.emission = kGold * 0.25f;
    // The pale face is narrower than the rim but thicker, 0.24 against 0.18, so it shows 0.03
    // proud on both sides with a gold ring left around it.
    auto* face = solid(*disc, PrimitiveType::Cylinder, {1.12f, 0.24f, 1.12f}, kPaleGold);
    face->material.emission = kPaleGold * 0.3f;
}

void missileCrate(GameObject& root) {
    // The trigger's centre at 1.1 lies close to the crate's look at 1.0, so trucks touch the
    // pickup about where they see it.
    pickupRoot(root, 1.8f, 1.1f);
    auto* crate = root.AddComponent<ProjectilePickup>();
    crate->m_PickupName = kMissileCrateName;
    crate->m_CollectionEffect = "Effects/MissileCollected";
    GameObject* look = child(root, "Look", {0, 1.0f, 0});
    auto* spin = look->AddComponent<PickupSpinner>();
    spin->degreesPerSecond = 45;
    spin->bobHeight = 0.12f;
    crateLook(*look);
}

// The drop-in shows the next crate coming: it falls along its path from the sky onto the spot
// the refill will take, under a beam of light, and is gone when the crate arrives.
void missileDropIn(GameObject& root) {
    // This root gets neither a collider nor a body: the falling crate is only a picture and cannot
    // be collected.
    root.layer = kPowerupsLayer;
    root.AddComponent<rooms::NetworkView>();
    root.AddComponent<DropAnimator>();
    auto* drop = root.AddComponent<HotdropLight>();
    // The fall takes its length from the spawner's refill time, so the picture arrives when the
    // real crate is due. A separate number here could drift from it.
    drop->m_DropTime = CrateSpawner::kRefillSeconds;
    GameObject* falling = child(root, "DropObject");
    // The look sits 1.0 above its parent, the same height as in missileCrate, so the crate does
    // not jump when the real one replaces it.
    crateLook(*child(*falling, "Look", {0, 1.0f, 0}));
    // The crate reaches 0.8 from its centre along z, so the smoke starts 0.1 outside its face.
    GameObject* trail = child(*falling, "Trail", {0, 1.0f, 0.9f});
    auto* smoke = trail->AddComponent<engine::ParticleSystem>();
    smoke->loop = true;
    smoke->startLifetime = 0.8f;
    auto* puffs = trail->AddComponent<engine::ParticleRenderer>();
    puffs->startColor = Color(1, 0.7f, 0.3f, 0.9f);
    puffs->endColor = Color(0.5f, 0.5f, 0.5f, 0);
    puffs->startSize = 0.6f;
    puffs->endSize = 2.0f;
    puffs->rate = 40;
    puffs->direction = {0, 0, 1};  // back up the path: the object looks where it came from
    drop->m_DropObject = engine::Ref<GameObject>(falling);
    GameObject* beam = child(root, "Beam");
    // A beam 60 high centred at 30 reaches from the ground up to 60. The disc below it lies 0.05
    // above the ground to keep the two surfaces from flickering.
    glowing(*beam, PrimitiveType::Cylinder, {0.7f, 60, 0.7f}, Color(1, 0.55f, 0.1f, 0.45f), {0, 30, 0});
    glowing(*beam, PrimitiveType::Plane, {3.4f, 1, 3.4f}, Color(1, 0.55f, 0.1f, 0.55f), {0, 0.05f, 0});
}

// ---- collection effects ----

// A burst of sparks rising from where the pickup was, and its sound (when the game has it).
void collectionEffect(GameObject& root, Color sparks, const char* clipName) {
    auto* burst = root.AddComponent<engine::ParticleSystem>();
    burst->duration = 0.8f;
    burst->startLifetime = 0.7f;
    auto* look = root.AddComponent<engine::ParticleRenderer>();
    look->startColor = sparks;
    // The end colour keeps the sparks' hue and drops only alpha, so they fade out without changing
    // colour.
    look->endColor = Color(sparks.r, sparks.g, sparks.b, 0);
    look->startSize = 0.5f;
    look->endSize = 0.1f;
    look->burst = 24;
    // With no steady rate, all 24 sparks come from the single burst.
    look->rate = 0;
    look->speed = 6;
    look->spread = 0.7f;
    look->gravity = 6;
    look->additive = true;
    look->direction = {0, 0, 1};  // the effect faces straight up
    // A missing clip leaves out the audio source as well; the sparks still play.
    if (auto clip = sound(clipName)) {
        auto* source = root.AddComponent<engine::AudioSource>();
        source->setClip(clip);
        source->setSpatialBlend(1);
    }
    root.AddComponent<Effect>()->m_AutoDestroy = true;
}

// ---- flames ----

GameObject* flameJets(GameObject& truck, const std::string& name, float rearZ, Color core, Color tip, float size) {
    // Both jets hang under one group, which is returned so that the caller can hold the pair as a
    // single object. rearZ is measured from the truck's origin, with negative values behind it.
    GameObject* group = child(truck, name);
    for (float side : {-0.55f, 0.55f}) {
        GameObject* jet = child(*group, side < 0 ? "Left" : "Right", {side, 1.15f, rearZ});
        auto* flame = jet->AddComponent<engine::ParticleSystem>();
        flame->loop = true;
        flame->startLifetime = 0.25f;
        auto* look = jet->AddComponent<engine::ParticleRenderer>();
        look->startColor = core;
        look->endColor = tip;
        look->startSize = size;
        look->endSize = size * 0.3f;
        look->rate = 60;
        look->speed = 9;
        look->spread = 0.08f;
        look->direction = {0, 0, -1};
        look->additive = true;
    }
    return group;
}

// The truck's length from its body collider (the box on "Body"), or a heavy truck's.
float truckLength(GameObject& truck) {
    // Both the child named "Body" and a box collider on it are needed for a measured length. If
    // either is missing, the fixed 6.4 is used, so the flames may not meet the rear of a truck
    // that has no body yet.
    if (engine::Transform* body = truck.transform().Find("Body"))
        if (auto* box = body->gameObject().GetComponent<engine::BoxCollider>()) return box->size().z;
    return 6.4f;
}
}  // namespace

void RegisterPickupTemplates() {
    engine::Prefabs::Register(kCoinPickup, coinPickup);
    engine::Prefabs::Register(kMissileCrate, missileCrate);
    engine::Prefabs::Register(kMissileDropIn, missileDropIn);
    // These names are the ones coinPickup and missileCrate store as their collection effects;
    // renaming one side alone breaks the link.
    engine::Prefabs::Register("Effects/CoinCollected",
                              [](GameObject& r) { collectionEffect(r, Color(1, 0.85f, 0.25f, 1), "Sounds/CoinPickup"); });
    engine::Prefabs::Register("Effects/MissileCollected",
                              [](GameObject& r) { collectionEffect(r, Color(1, 0.4f, 0.12f, 1), "Sounds/MissilePickup"); });
}

GameObject* BuildNitroPad(engine::Scene& scene, engine::Transform* parent) {
    GameObject* pad = scene.CreateGameObject("NitroPad", parent);
    auto* trigger = pad->AddComponent<engine::BoxCollider>();
    trigger->setSize({6, 1.6f, 6});
    // The box is 1.6 high and centred at 0.8, so it stands on the road instead of reaching below
    // it.
    trigger->setCenter({0, 0.8f, 0});
    trigger->setIsTrigger(true);
    auto* nitro = pad->AddComponent<NitroController>();
    solid(*child(*pad, "Plate", {0, 0.03f, 0}), PrimitiveType::Box, {6.4f, 0.06f, 6.4f}, Color(0.08f, 0.09f, 0.12f));
    // The glowing plane and the chevrons are all children or parts of this one object, so the
    // controller can handle the charge as a whole while the dark plate stays separate.
    GameObject* charge = child(*pad, "NitroInner", {0, 0.08f, 0});
    glowing(*charge, PrimitiveType::Plane, {5.6f, 1, 5.6f}, Color(kNitroBlue.r, kNitroBlue.g, kNitroBlue.b, 0.35f));
    // three chevrons pointing the way the road is driven
    for (int i = 0; i < 3; ++i) {
        // The three rows lie at z -1.8, 0 and 1.8.
        const float z = -1.8f + 1.8f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f}) {
            // The arms turn in opposite directions so that their front ends lean towards the
            // middle: the right one stands at x 0.75 and is turned by -35 degrees. Each pair thus
            // forms an arrow towards +z.
            GameObject* arm = child(*charge, "Chevron", {side * 0.75f, 0.02f, z}, Quaternion::Euler(0, side * -35.0f, 0));
            glowing(*arm, PrimitiveType::Box, {0.45f, 0.04f, 2.0f}, kNitroBlue);
        }
    }
    nitro->nitroInner = engine::Ref<GameObject>(charge);
    return pad;
}

void AddNosFlames(GameObject& truck) {
    // Half the length leads from the truck's middle to its rear, and 0.15 more clears the
    // bodywork. A truck 6.4 long gives -3.35.
    const float rearZ = -truckLength(truck) / 2 - 0.15f;
    auto* nos = truck.AddComponent<NosController>();
    // The controller is looked up once, here, so it must be on the truck before this call.
    nos->carController = engine::Ref<vehicle::CarController>(truck.GetComponent<vehicle::CarController>());
    nos->nosParticles = engine::Ref<GameObject>(
        flameJets(truck, "NosParticles", rearZ, Color(0.75f, 0.9f, 1, 1), Color(0.2f, 0.4f, 1, 0), 0.45f));
    // These flames start 0.2 further back than the nitro ones and are larger, 0.8 against 0.45.
    nos->defaultParticles = engine::Ref<GameObject>(
        flameJets(truck, "DefaultParticles", rearZ - 0.2f, Color(1, 0.6f, 0.15f, 1), Color(0.9f, 0.15f, 0.05f, 0), 0.8f));
}

std::shared_ptr<engine::AudioClip> NitroSound() { return sound("Sounds/Nitro"); }

}  // namespace content
