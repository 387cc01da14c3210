/*
 * Provides sound clips from three sources: given samples, a tone computed on demand, or a recipe
 * that is run once to produce samples. Reading goes through SampleAt, which prefers stored samples
 * and falls back to the tone. A recipe clip stays silent until Prepare has run.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// NaN, infinite and negative lengths become 0, which keeps the later length times frequency
// products finite.
float validLength(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// A repeatable pseudo-random value -1..1 for a sample index, so noise sounds the same each time.
float noiseAt(std::int64_t index) {
    auto x = static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

float toneAt(const AudioTone& tone, double seconds, int frequency) {
    // Only the fraction of the cycle is kept: 0.3 s at 5 Hz is 1.5 cycles, so the phase is 0.5.
    double phase = seconds * tone.frequency;
    phase -= std::floor(phase);
    float v = 0;
    switch (tone.waveform) {
        case Waveform::Sine: v = static_cast<float>(std::sin(phase * 2 * Mathf::PI)); break;
        case Waveform::Square: v = phase < 0.5 ? 1.0f : -1.0f; break;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back, crossing 0 at 0.25 and 0.75.
        case Waveform::Triangle: v = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
        case Waveform::Sawtooth: v = static_cast<float>(2 * phase - 1); break;
        case Waveform::Noise: v = noiseAt(static_cast<std::int64_t>(seconds * frequency)); break;
    }
    return v * Mathf::Clamp01(tone.amplitude);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = validLength(lengthSeconds);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    if (channels < 1 || frequency < 1) {
        Debug::LogError("Audio clip " + name + ": needs at least one channel and a positive frequency");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Seven samples in two channels are cut to six. This comes before the length is computed, so a
    // partial frame never counts.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));  // whole frames only
    clip->samples_ = std::move(samples);
    clip->length_ = static_cast<float>(static_cast<double>(clip->samples()) / frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromTone(std::string name, float lengthSeconds, AudioTone tone, int frequency) {
    auto clip = Create(std::move(name), lengthSeconds);
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->tone_ = tone;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromRecipe(std::string name, float lengthSeconds, Recipe recipe, int frequency) {
    auto clip = Create(std::move(name), lengthSeconds);
    clip->frequency_ = frequency > 0 ? frequency : 48000;
    clip->recipe_ = std::move(recipe);
    return clip;
}

void AudioClip::Prepare() {
    // Does nothing for clips without a recipe or once samples exist, so repeated calls are cheap.
    if (!recipe_ || hasSamples()) return;
    const auto wanted = static_cast<size_t>(std::lround(static_cast<double>(length_) * frequency_));
    std::vector<float> made = recipe_(frequency_);
    // A short result is padded with silence and a long one cut, so the clip keeps its declared
    // length.
    made.resize(wanted, 0.0f);
    for (float& v : made)
        if (!std::isfinite(v)) v = 0;
    samples_ = std::move(made);
    recipe_ = nullptr;
}

int AudioClip::samples() const {
    if (hasSamples()) return static_cast<int>(samples_.size() / static_cast<size_t>(channels_));
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency_));
}

float AudioClip::SampleAt(double seconds, int channel) const {
    // Written as a negation so that NaN is caught along with negative times.
    if (!(seconds >= 0) || seconds >= length_ || channel < 0 || channel >= channels_) return 0;
    if (hasSamples()) {
        auto frame = static_cast<size_t>(seconds * frequency_);
        // Samples are interleaved by channel: 0.5 s at 44100 Hz is frame 22050, so channel 1 of a
        // stereo clip reads index 44101.
        size_t i = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
        return i < samples_.size() ? samples_[i] : 0;
    }
    return tone_ ? toneAt(*tone_, seconds, frequency_) : 0;
}

}  // namespace engine
