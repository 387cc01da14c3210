#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace content {

// The game's sounds, registered with the resources as "Sounds/<Name>" (see the names below).
// Registering only describes them (name and length); each is synthesised the first time it
// is heard, so start-up stays quick and headless runs never make a sample.
class SoundBank {
public:
    // Engine layers of every truck: idle, low, medium and high revs (loops).
    static constexpr const char* kEngineLayers[4] = {"Sounds/EngineIdle", "Sounds/EngineLow", "Sounds/EngineMedium",
                                                     "Sounds/EngineHigh"};
    static constexpr const char* kGearShift = "Sounds/GearShift";
    static constexpr const char* kTyreSqueal = "Sounds/TyreSqueal";  // loop
    static constexpr const char* kMachineGun = "Sounds/MachineGun";
    static constexpr const char* kMissileLaunch = "Sounds/MissileLaunch";
    static constexpr const char* kMissileFlight = "Sounds/MissileFlight";  // loop
    static constexpr const char* kExplosion = "Sounds/Explosion";
    static constexpr const char* kHit = "Sounds/Hit";
    static constexpr const char* kCoinPickup = "Sounds/CoinPickup";
    static constexpr const char* kMissilePickup = "Sounds/MissilePickup";
    static constexpr const char* kNitro = "Sounds/Nitro";
    static constexpr const char* kCountdownBeep = "Sounds/CountdownBeep";
    static constexpr const char* kCountdownGo = "Sounds/CountdownGo";
    static constexpr const char* kMenuClick = "Sounds/MenuClick";
    static constexpr const char* kCoinTick = "Sounds/CoinTick";

    // Registers every sound not registered yet (again after Resources::Clear) and makes the
    // master volume follow the save's sound setting whenever a scene loads.
    static void Register();
    // Every registered name, in the order above.
    static std::vector<std::string> Names();
    // The clip of a name; nullptr when it is not registered.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // Master volume 1 with the sound setting on, 0 with it off (nothing when no save is loaded).
    static void ApplySoundSetting();
};

}  // namespace content
