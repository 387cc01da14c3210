#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace render {

// Makes the scene's audio sources heard through SDL audio. Once a frame the main thread takes
// what every source plays (clip, place in it, loudness with the master volume, pitch) and
// where it is from the listener; the audio thread then plays those voices on, smoothly, until
// the next frame corrects them. Sources far away are quieter and sound from their side; the
// mix is limited so that it never clips. Clips that carry no sound (known by their length
// alone) are heard as a short synthesised tone; recipe clips are synthesised when first heard.
class AudioMixer {
public:
    static constexpr int kRate = 48000;

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Opens the sound device; false (the game stays silent) when there is none.
    bool Open(std::string* error);
    void Close();
    bool isOpen() const { return device_ != 0; }

    // Reads the sources of the scene (main thread, once a frame).
    void Update();
    // Fills `frames` stereo frames (left, right) with the mix; what the audio thread calls.
    void Mix(float* out, int frames);

    // The synthesised stand-in of a clip without sound, `seconds` into it.
    static float StandInSample(const engine::AudioClip& clip, double seconds, bool loop);
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::uint64_t key = 0;
        std::shared_ptr<engine::AudioClip> clip;
        double position = 0;
        float pitch = 1;
        bool loop = false;
        float left = 0, right = 0;            // gains being heard
        float targetLeft = 0, targetRight = 0;
    };
    static float sampleAt(const engine::AudioClip& clip, double seconds, int channel, bool loop);
    void limit(float* out, int frames);

    static constexpr float kHeadroom = 1.0f;   // of the summed sources, before the limiter
    static constexpr float kCeiling = 0.95f;   // no sample goes past this
    static constexpr float kRelease = 0.02f;   // how fast the limiter's gain comes back, a block

    std::uint32_t device_ = 0;
    std::vector<Voice> voices_;  // guarded by the device lock
    float clockRate_ = 1;        // how fast the game's sound clock runs (time scale, pause)
    float gain_ = 1;             // the limiter's gain (audio thread)
};

}  // namespace render
