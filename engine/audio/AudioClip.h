#pragma once
#include <functional>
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
    // A sound made by a recipe, known by its length at once and synthesised only when it is
    // first to be heard (Prepare), so runs that never play sound pay nothing for it. The recipe
    // returns `lengthSeconds` x `frequency` mono samples (-1..1); a short answer is padded with
    // silence, a long one cut.
    using Recipe = std::function<std::vector<float>(int frequency)>;
    static std::shared_ptr<AudioClip> FromRecipe(std::string name, float lengthSeconds, Recipe recipe,
                                                 int frequency = 48000);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Samples per channel.
    int samples() const;
    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& sampleData() const { return samples_; }
    const std::optional<AudioTone>& tone() const { return tone_; }

    // Synthesises a recipe clip's samples if that has not happened yet (on the thread that
    // owns the clip, before anything reads them). Other clips are left alone.
    void Prepare();
    bool hasRecipe() const { return static_cast<bool>(recipe_); }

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
    Recipe recipe_;
};

}  // namespace engine
