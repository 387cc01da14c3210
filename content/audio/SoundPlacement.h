#pragma once

namespace engine {
class GameObject;
}
namespace vehicle {
class CarController;
}
class ReadyToGO;

namespace content {

// Puts the sound bank's sounds where the game plays them: on trucks, shots, blasts and the
// countdown captions (the pickups' collection effects and the nitro take theirs by name).
// Each call adds sources or sets clips; nothing plays yet.
class SoundPlacement {
public:
    // The four engine layers, the gearbox and the tyres.
    static void Truck(engine::GameObject& root, vehicle::CarController& car);
    // A shot: a machine-gun round, or a missile's launch and the roar of its flight.
    static void Shot(engine::GameObject& root, bool bullet);
    // A blast: the big explosion of a missile or a wreck, or a round's hit on steel.
    static void Blast(engine::GameObject& root, bool big);
    // A beep as each of the captions 3, 2, 1 shows, and a higher one for the last (GO!).
    static void CountdownCaptions(ReadyToGO& ready);
};

}  // namespace content
