#pragma once
#include <memory>

namespace engine {
class AudioClip;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace content {

// The pickups' templates, created through the room service by name:
//   "Pickups/CoinPickup"      a spinning gold coin (currency)
//   "Pickups/MissileCrate"    a crate with a missile strapped on top (3 missiles)
//   "Pickups/MissileDropIn"   a crate falling from the sky onto its spot, with a light beam
// and the collection effects "Effects/CoinCollected" and "Effects/MissileCollected" (sparks
// and the sounds "Sounds/CoinPickup" / "Sounds/MissilePickup").
void RegisterPickupTemplates();
inline constexpr const char* kCoinPickup = "Pickups/CoinPickup";
inline constexpr const char* kMissileCrate = "Pickups/MissileCrate";
inline constexpr const char* kMissileDropIn = "Pickups/MissileDropIn";
inline constexpr const char* kMissileCrateName = "Missiles";

// A nitro pad lying on the road: a dark plate with glowing chevrons (its charge) and the
// trigger that boosts the local player's truck.
engine::GameObject* BuildNitroPad(engine::Scene& scene, engine::Transform* parent);

// The exhaust flames at the back of a truck, shown while it boosts.
void AddNosFlames(engine::GameObject& truck);

// The nitro sound ("Sounds/Nitro"), or nothing when the game has no such sound.
std::shared_ptr<engine::AudioClip> NitroSound();

}  // namespace content
