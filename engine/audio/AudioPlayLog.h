#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

// One sound started by a source.
struct AudioPlayRecord {
    double time = 0;      // game time when it started
    std::string object;   // the source's object
    std::string clip;
    bool oneShot = false;
    bool loop = false;
    float volume = 0;     // as heard: source volume x one-shot scale x master volume, 0 when muted
    float pitch = 1;
};

// What played, newest last, so tests and the headless runner can check the sounds of a scene.
// Keeps the most recent lines only.
class AudioPlayLog {
public:
    static void Record(AudioPlayRecord record);
    static const std::deque<AudioPlayRecord>& entries();
    // Sounds of this clip started since the last Clear.
    static size_t Count(std::string_view clipName);
    static void Clear();
};

}  // namespace engine
