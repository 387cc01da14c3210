#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioTone.h"

namespace engine {

// A named sound: its length in seconds and, when it can be heard, either its samples
// (interleaved floats -1..1) or a tone to synthesise. Headless runs need only the length.
class AudioClip {
public:
    // A clip known by its length alone. A negative or invalid length counts as 0.
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // Recorded samples, interleaved by channel. Returns nullptr (and logs) for channels or a
    // frequency below 1.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);
    static std::shared_ptr<AudioClip> FromTone(std::string name, float lengthSeconds, AudioTone tone,
                                               int frequency = 44100);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Samples per channel.
    int samples() const;
    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& sampleData() const { return samples_; }
    const std::optional<AudioTone>& tone() const { return tone_; }

    // The sound at `seconds` into the clip on one channel: a recorded sample, the tone's value,
    // or 0 past the end or for a clip without sound.
    float SampleAt(double seconds, int channel = 0) const;

private:
    AudioClip() = default;

    std::string name_;
    float length_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> samples_;
    std::optional<AudioTone> tone_;
};

}  // namespace engine
