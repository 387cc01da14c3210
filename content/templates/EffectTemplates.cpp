/*
 * Builds the pooled combat objects in code: shots, blasts and the wreck of a truck.
 * RegisterEffectTemplates ties each template name to a builder that receives an empty root and
 * adds the components to it. Missile and bullet share one builder, as do the two blasts, and
 * differ only in their arguments. Shots and blasts carry a timer that returns them to the pool.
 * The names and buffer sizes for that pool are given as two lists in the same order.
 */
#include "content/templates/EffectTemplates.h"
#include "content/audio/SoundPlacement.h"

#include "content/templates/TruckTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ExplosionController.h"
#include "game/combat/Homing.h"
#include "game/combat/MissileExploder.h"
#include "game/presentation/Effect.h"
#include "game/presentation/ScaleSample.h"
#include "game/presentation/SelfActiveController.h"
#include "game/presentation/SelfDeactivator.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;

// Adds only a renderer, so whatever has to collide needs its own collider. With glow the emission
// takes the surface colour as well.
void shape(GameObject& o, engine::PrimitiveType type, engine::Vector3 size, Color color, bool glow = false) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->primitive = type;
    r->size = size;
    r->material.color = color;
    if (glow) r->material.emission = color;
}

// Builds both kinds of shot; bullet picks the lighter, smaller and shorter-lived one. Gravity is
// off, so a shot does not drop on its way.
void projectile(GameObject& root, bool bullet) {
    root.layer = kProjectilesLayer;
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setMass(bullet ? 0.2f : 4.0f);
    // Continuous detection keeps a fast, thin shot from passing through a collider between two
    // physics steps.
    body->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->setRadius(bullet ? 0.15f : 0.3f);
    capsule->setHeight(bullet ? 0.6f : 1.6f);
    // Axis 2 is z, the long side of the look added below: the missile's capsule is 1.6 high and
    // its shape 1.6 long.
    capsule->setDirection(2);
    auto* exploder = root.AddComponent<MissileExploder>();
    exploder->collider = engine::Ref<engine::Collider>(capsule);
    exploder->isBullet = bullet;
    // The layer number becomes a mask with one bit set, so vehicles are the only layer in it.
    root.AddComponent<Homing>()->targetLayers = 1 << kVehiclesLayer;
    SoundPlacement::Shot(root, bullet);
    // a shot that meets nothing goes back to the pool after a while
    auto* expiry = root.AddComponent<SelfDeactivator>();
    expiry->timeToDecative = bullet ? 3 : 6;
    expiry->isDeactiveByPooling = true;
    if (bullet) {
        shape(root, engine::PrimitiveType::Capsule, {0.25f, 0.25f, 0.9f}, Color(1, 0.85f, 0.3f), true);
    } else {
        shape(root, engine::PrimitiveType::Capsule, {0.5f, 0.5f, 1.6f}, Color(0.75f, 0.75f, 0.7f));
        GameObject* flame = root.scene().CreateGameObject("Exhaust", &root.transform());
        // The missile's shape ends 0.8 behind its centre, half of 1.6, so the exhaust starts 0.2
        // behind the tail and streams further back along -z.
        flame->transform().setLocalPosition({0, 0, -1.0f});
        auto* trail = flame->AddComponent<engine::ParticleSystem>();
        trail->loop = true;
        trail->startLifetime = 0.6f;
        auto* smoke = flame->AddComponent<engine::ParticleRenderer>();
        smoke->startColor = Color(0.9f, 0.9f, 0.9f, 0.8f);
        smoke->endColor = Color(0.5f, 0.5f, 0.5f, 0);
        smoke->startSize = 0.3f;
        smoke->endSize = 1.4f;
        smoke->rate = 40;
        smoke->direction = {0, 0, -1};
    }
}

// A blast: a burst of fire that grows in, its sound, and back to the pool after it is over.
void blast(GameObject& root, float seconds, float size, Color color) {
    auto* fire = root.AddComponent<engine::ParticleSystem>();
    // The two parts add up to the whole time. For 1.2 seconds, particles are emitted for 0.72 and
    // live 0.48, so the last one fades just as the timer below returns the blast to the pool.
    // Change one share and the other must follow, or particles are cut off.
    fire->duration = seconds * 0.6f;
    fire->startLifetime = seconds * 0.4f;
    auto* look = root.AddComponent<engine::ParticleRenderer>();
    look->startColor = Color(color.r, color.g, color.b, 1);
    look->endColor = Color(0.25f, 0.22f, 0.2f, 0);
    look->startSize = size * 0.4f;
    look->endSize = size * 1.2f;
    look->burst = 24;
    look->rate = 30;
    look->speed = size * 1.5f;
    look->spread = 1.0f;
    look->additive = true;
    shape(root, engine::PrimitiveType::Sphere, {size, size, size}, color, true);
    root.AddComponent<ScaleSample>();
    // The size decides which sound is placed: the missile's blast of 4.0 passes true, the bullet's
    // spark of 0.8 passes false.
    SoundPlacement::Blast(root, size >= 2.0f);
    auto* expiry = root.AddComponent<SelfDeactivator>();
    expiry->timeToDecative = seconds;
    expiry->isDeactiveByPooling = true;
}

// The wreck of a destroyed truck: pieces that fly apart, fire and smoke that burn out.
void wreck(GameObject& root) {
    engine::Scene& scene = root.scene();
    auto* controller = root.AddComponent<ExplosionController>();
    SoundPlacement::Blast(root, true);
    // Masses and sizes are read by the same index, one entry for each piece, so both arrays and
    // the loop bound must change together.
    const float masses[] = {60, 90, 150, 120};
    const engine::Vector3 sizes[] = {{0.9f, 0.4f, 0.9f}, {1.2f, 0.5f, 0.6f}, {1.6f, 0.7f, 1.4f}, {0.7f, 0.7f, 0.7f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* piece = scene.CreateGameObject("WreckPiece" + std::to_string(i), &root.transform());
        // The remainder picks the side and the quotient the row: piece 0 sits at (-0.7, 1.0,
        // -0.8), piece 1 at (0.7, 1.0, -0.8), piece 2 at (-0.7, 1.3, 0.8) and piece 3 at (0.7,
        // 1.3, 0.8).
        piece->transform().setLocalPosition({static_cast<float>(i % 2) * 1.4f - 0.7f, 1.0f + 0.3f * static_cast<float>(i / 2), static_cast<float>(i / 2) * 1.6f - 0.8f});
        piece->layer = kWreckLayer;
        // The collider and the visible box take the same size, so a piece lands and rolls as it
        // looks.
        piece->AddComponent<engine::BoxCollider>()->setSize(sizes[i]);
        piece->AddComponent<engine::Rigidbody>()->setMass(masses[i]);
        shape(*piece, engine::PrimitiveType::Box, sizes[i], Color(0.15f, 0.13f, 0.12f));
        controller->partsToExplode.push_back(engine::Ref<GameObject>(piece));
    }
    GameObject* fire = scene.CreateGameObject("FireAndSmoke", &root.transform());
    auto* flames = fire->AddComponent<engine::ParticleSystem>();
    flames->duration = 4;
    flames->startLifetime = 1.5f;
    auto* plume = fire->AddComponent<engine::ParticleRenderer>();
    plume->startColor = Color(1, 0.55f, 0.15f, 1);
    plume->endColor = Color(0.15f, 0.15f, 0.15f, 0);
    plume->startSize = 1.2f;
    plume->endSize = 4.0f;
    plume->rate = 30;
    plume->speed = 3;
    plume->gravity = -2;  // smoke rises
    auto* burnOut = fire->AddComponent<SelfActiveController>();
    burnOut->particles.push_back(engine::Ref<engine::ParticleSystem>(flames));
    // The controller gets the whole fire object, while burnOut above gets only its particle
    // system.
    controller->particle = engine::Ref<GameObject>(fire);
}
}  // namespace

void RegisterEffectTemplates() {
    engine::Prefabs::Register("Missile", [](GameObject& r) { projectile(r, false); });
    engine::Prefabs::Register("Bullet", [](GameObject& r) { projectile(r, true); });
    engine::Prefabs::Register("Explosion", [](GameObject& r) { blast(r, 1.2f, 4.0f, Color(1, 0.45f, 0.1f)); });
    engine::Prefabs::Register("Explosion2", [](GameObject& r) { blast(r, 0.4f, 0.8f, Color(1, 0.9f, 0.4f)); });
    engine::Prefabs::Register("ExplosionController", wreck);
}

// Each name must match one registered above exactly.
std::vector<std::string> PooledTemplateNames() {
    return {"Missile", "Bullet", "Explosion", "Explosion2", "ExplosionController"};
}

// Sizes go by position with PooledTemplateNames: 6 missiles, 30 bullets, 6 missile blasts, 30
// sparks and 3 wrecks. Adding or moving a name means doing the same here.
std::vector<int> PooledBufferSizes() { return {6, 30, 6, 30, 3}; }

}  // namespace content
