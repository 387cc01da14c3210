/*
 * Builds a table of sound names, lengths and synthesis functions and hands it to the engine's
 * resources as clips made from recipes. Register and Names both walk that table, which is built
 * afresh on each call, so they agree on names and order. Register also ties the master volume to
 * the player's save through the scene-loaded event.
 */
#include "content/audio/SoundBank.h"

#include <functional>

#include "content/audio/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "game/progress/PlayerDataController.h"

namespace content {

namespace {

// Shared by the clips and by the engine loops' length, which is rounded to whole samples at this
// rate; the two must not differ.
constexpr int kRate = 48000;

// `recipe` takes a sample rate and returns the samples; `seconds` states their length before any
// exist, so the two have to agree.
struct Entry {
    const char* name;
    float seconds;
    std::function<std::vector<float>(int)> recipe;
};

// Firing strokes a second of each engine layer: a six-cylinder diesel from idle to the limit.
constexpr float kLayerFiringHz[4] = {34, 58, 88, 122};
// A target, not the exact length. At 34 Hz a stroke rounds to 1412 samples and 51 strokes fit,
// giving 72012 samples or 1.50025 s.
constexpr float kEngineLoopSeconds = 1.5f;

std::vector<Entry> entries() {
    using R = SoundRecipes;
    std::vector<Entry> out;
    for (int i = 0; i < 4; ++i) {
        const float hz = kLayerFiringHz[i];
        // The length comes from LoopSeconds because DieselLoop stretches to whole strokes in the
        // same way. `hz` is captured by value, as the recipe outlives this pass of the loop.
        out.push_back({SoundBank::kEngineLayers[i], R::LoopSeconds(hz, kEngineLoopSeconds, kRate),
                       [hz](int rate) { return R::DieselLoop(hz, kEngineLoopSeconds, rate); }});
    }
    out.push_back({SoundBank::kGearShift, R::kGearShiftSeconds, R::GearShift});
    out.push_back({SoundBank::kTyreSqueal, R::kTyreSquealSeconds, R::TyreSqueal});
    out.push_back({SoundBank::kMachineGun, R::kMachineGunSeconds, R::MachineGunShot});
    out.push_back({SoundBank::kMissileLaunch, R::kMissileLaunchSeconds, R::MissileLaunch});
    out.push_back({SoundBank::kMissileFlight, R::kMissileFlightSeconds, R::MissileFlight});
    out.push_back({SoundBank::kExplosion, R::kExplosionSeconds, R::Explosion});
    out.push_back({SoundBank::kHit, R::kHitSeconds, R::Hit});
    out.push_back({SoundBank::kCoinPickup, R::kCoinPickupSeconds, R::CoinPickup});
    out.push_back({SoundBank::kMissilePickup, R::kMissilePickupSeconds, R::MissilePickup});
    out.push_back({SoundBank::kNitro, R::kNitroSeconds, R::Nitro});
    out.push_back({SoundBank::kCountdownBeep, R::kCountdownBeepSeconds, R::CountdownBeep});
    out.push_back({SoundBank::kCountdownGo, R::kCountdownGoSeconds, R::CountdownGo});
    out.push_back({SoundBank::kMenuClick, R::kMenuClickSeconds, R::MenuClick});
    out.push_back({SoundBank::kCoinTick, R::kCoinTickSeconds, R::CoinTick});
    return out;
}

}  // namespace

void SoundBank::Register() {
    for (Entry& e : entries()) {
        // a sound already there under the name (a recording, a test's) is kept
        if (engine::Resources::Has<engine::AudioClip>(e.name)) continue;
        // the clip keeps only its resource's short name ("Nitro"), as a recorded file would
        std::string shortName = std::string(e.name).substr(std::string("Sounds/").size());
        // Moving the recipe out is fine here: the table is a temporary that lives until the loop
        // ends.
        engine::Resources::Register<engine::AudioClip>(
            e.name, engine::AudioClip::FromRecipe(shortName, e.seconds, std::move(e.recipe), kRate));
    }
    // Keeps repeated calls from subscribing the handler again.
    static bool following = false;  // the scene manager's event lives for the process
    if (!following) {
        following = true;
        engine::SceneManager::sceneLoaded().Subscribe([](const std::string&) { ApplySoundSetting(); });
    }
}

std::vector<std::string> SoundBank::Names() {
    std::vector<std::string> names;
    for (const Entry& e : entries()) names.emplace_back(e.name);
    return names;
}

std::shared_ptr<engine::AudioClip> SoundBank::Clip(const std::string& name) {
    return engine::Resources::Load<engine::AudioClip>(name);
}

void SoundBank::ApplySoundSetting() {
    if (PlayerDataController* save = PlayerDataController::Instance.get())
        engine::AudioListener::setVolume(save->playerData.isSoundOn ? 1.0f : 0.0f);
}

}  // namespace content
