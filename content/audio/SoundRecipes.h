#pragma once
#include <vector>

namespace content {

// The game's sounds, made from oscillators, noise and filters rather than recordings. Each
// recipe returns mono samples (-1..1) at `rate` samples a second; loops repeat without a seam.
class SoundRecipes {
public:
    // Lengths of the one-shots and loops, in seconds.
    static constexpr float kGearShiftSeconds = 0.35f, kTyreSquealSeconds = 1.0f, kMachineGunSeconds = 0.16f,
                           kMissileLaunchSeconds = 0.9f, kMissileFlightSeconds = 1.0f, kExplosionSeconds = 2.2f,
                           kHitSeconds = 0.22f, kCoinPickupSeconds = 0.4f, kMissilePickupSeconds = 0.5f,
                           kNitroSeconds = 1.3f, kCountdownBeepSeconds = 0.3f, kCountdownGoSeconds = 0.7f,
                           kMenuClickSeconds = 0.06f, kCoinTickSeconds = 0.05f;

    // A diesel engine held at one speed: `firingHz` combustion strokes a second (a six-cylinder
    // at 700 rpm fires 35 times). The loop holds whole strokes; its length is LoopSeconds.
    static std::vector<float> DieselLoop(float firingHz, float loopSeconds, int rate);
    // The loop length nearest `seconds` that holds whole strokes at `rate`.
    static float LoopSeconds(float firingHz, float seconds, int rate);

    static std::vector<float> GearShift(int rate);       // a clunk and a short hiss of air
    static std::vector<float> TyreSqueal(int rate);      // a loop of one second
    static std::vector<float> MachineGunShot(int rate);  // one round
    static std::vector<float> MissileLaunch(int rate);   // a thump and a rising whoosh
    static std::vector<float> MissileFlight(int rate);   // a rocket's roar, a loop of one second
    static std::vector<float> Explosion(int rate);       // a boom that rolls away
    static std::vector<float> Hit(int rate);             // a round striking steel
    static std::vector<float> CoinPickup(int rate);      // two bright notes
    static std::vector<float> MissilePickup(int rate);   // a rising metallic arpeggio
    static std::vector<float> Nitro(int rate);           // a burst of rushing gas
    static std::vector<float> CountdownBeep(int rate);   // "3", "2", "1"
    static std::vector<float> CountdownGo(int rate);     // "GO!"
    static std::vector<float> MenuClick(int rate);
    static std::vector<float> CoinTick(int rate);        // one step of a counting total
};

}  // namespace content
