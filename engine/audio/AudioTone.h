#pragma once

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// A sound described instead of recorded: a plain tone the mixer can synthesise, for clips that
// have no sample file (interface ticks, placeholder engine hums).
struct AudioTone {
    Waveform waveform = Waveform::Sine;
    float frequency = 440;  // Hz
    float amplitude = 0.5f;  // 0..1
};

}  // namespace engine
