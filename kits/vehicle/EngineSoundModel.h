#pragma once
#include <array>

namespace vehicle {

// The four engine-sound layers of a truck (idle, low, medium and high revs). Each layer is a
// looping recording made at one engine speed; the mix crossfades between neighbours as the
// revs climb and pitches each layer around the speed it was recorded at.
class EngineSoundModel {
public:
    static constexpr int kLayers = 4;
    enum Layer { Idle = 0, Low = 1, Medium = 2, High = 3 };

    struct Mix {
        float pitch = 1;
        float volume = 0;
    };

    // `rpmShare` is 0 at idle and 1 at the rev limit; `throttle` 0..1 makes the engine sound
    // laboured (the layers above idle grow louder under load).
    static std::array<Mix, kLayers> Evaluate(float rpmShare, float throttle);
};

}  // namespace vehicle
