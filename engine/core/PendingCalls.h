#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Calls that must run on the main thread a while from now in real time, whatever the time
// scale: the answers of platform services (an advert loaded, a sign-in done). They run at a
// frame start, in due order; a call added while others run waits for a later frame. Resetting
// the engine drops them.
class PendingCalls {
public:
    // Runs `call` at the first frame start at least `seconds` of real time from now (0 or
    // less: the next frame start).
    static void After(double seconds, std::function<void()> call);
    static std::size_t count();
};

}  // namespace engine
