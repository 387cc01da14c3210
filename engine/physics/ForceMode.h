#pragma once

namespace engine {

// How AddForce and its relatives read their vector.
enum class ForceMode {
    Force,           // newtons, applied over the next physics step (mass matters)
    Acceleration,    // metres per second squared over the next step (mass ignored)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // metres per second, at once (mass ignored)
};

}  // namespace engine
