#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene (usually on the main camera), and the game-wide master volume and
// pause. Audio time is the engine's game time, so sounds slow down with the time scale; while
// the listener is paused it stands still and every source holds its place.
class AudioListener : public Component {
public:
    // Master volume 0..1 (values outside are clamped; an invalid value counts as 0).
    static float volume();
    static void setVolume(float volume);

    static bool pause();
    static void setPause(bool paused);

    // Seconds of game time during which sound played (game time less the paused spans).
    static double clock();

    // The listener sources are heard from: the first active one in the scene, or nullptr.
    static AudioListener* current();

    // Volume 1, not paused, clock at zero.
    static void ResetForTests();
};

}  // namespace engine
