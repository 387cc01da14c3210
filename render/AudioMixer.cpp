#include "render/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"

namespace render {

using engine::AudioClip;
using engine::Vector3;

namespace {

void callback(void* self, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// A drift smaller than this between our place in a clip and the game's is left to run out.
constexpr double kResync = 0.15;

}  // namespace

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open(std::string* error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

namespace {

// A repeatable random value in -1..1 for a whole number (the stand-in noise).
float hashNoise(std::uint64_t n) {
    n ^= n >> 33;
    n *= 0xff51afd7ed558ccdull;
    n ^= n >> 33;
    n *= 0xc4ceb9fe1a85ec53ull;
    n ^= n >> 33;
    return static_cast<float>(n & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
}

// Noise smoothed between random values `rate` times a second: a rumble at low rates.
float valueNoise(double seconds, double rate, std::uint64_t seed) {
    double at = seconds * rate;
    auto i = static_cast<std::uint64_t>(at);
    float t = static_cast<float>(at - static_cast<double>(i));
    t = t * t * (3 - 2 * t);
    float a = hashNoise(seed + i), b = hashNoise(seed + i + 1);
    return a + (b - a) * t;
}

}  // namespace

float AudioMixer::StandInSample(const AudioClip& clip, double seconds, bool loop) {
    // Each clip gets its own voice from its name. Looping clips are hums (an engine: a low
    // buzz the source's pitch raises with the revs); long one-offs are rumbles (explosions);
    // short ones are ticks and chimes (shots, pickups, buttons), all dying away.
    const std::uint64_t h = std::hash<std::string>{}(clip.name());
    const double length = std::max(static_cast<double>(clip.length()), 0.02);
    if (loop) {
        const double f = 55.0 + static_cast<double>(h % 50);
        double phase = std::fmod(seconds * f, 1.0);
        double second = std::fmod(seconds * f * 2.01, 1.0);
        return static_cast<float>(0.12 * (2 * phase - 1) + 0.05 * (2 * second - 1));
    }
    const float attack = static_cast<float>(std::min(1.0, seconds / 0.004));
    const float release = static_cast<float>(std::min(1.0, std::max(0.0, length - seconds) / 0.01));
    float envelope = attack * release * static_cast<float>(std::exp(-5.0 * seconds / length));
    if (length >= 0.5) return 0.35f * envelope * valueNoise(seconds, 180 + static_cast<double>(h % 200), h);
    const double f = 400.0 + static_cast<double>(h % 800);
    float wave = static_cast<float>(4 * std::fabs(std::fmod(seconds * f, 1.0) - 0.5) - 1);
    return 0.2f * envelope * wave;
}

float AudioMixer::sampleAt(const AudioClip& clip, double seconds, int channel, bool loop) {
    if (clip.hasSamples()) {
        const auto& data = clip.sampleData();
        const int channels = clip.channels();
        const int frames = clip.samples();
        if (frames <= 0) return 0;
        double f = seconds * clip.frequency();
        auto i = static_cast<long long>(f);
        float t = static_cast<float>(f - static_cast<double>(i));
        auto at = [&](long long frame) {
            if (frame >= frames) frame = loop ? frame % frames : frames - 1;
            return data[static_cast<size_t>(frame) * static_cast<size_t>(channels) + static_cast<size_t>(channel % channels)];
        };
        if (i < 0 || i >= frames) return 0;
        return at(i) + (at(i + 1) - at(i)) * t;
    }
    if (clip.tone()) return clip.SampleAt(seconds, 0);
    return StandInSample(clip, seconds, loop);
}

void AudioMixer::Update() {
    // The ears: the scene's listener, or else the camera whose picture is on screen, so
    // what is heard comes from where the player looks from.
    const engine::Component* listener = engine::AudioListener::current();
    if (!listener) listener = engine::Camera::shown();
    Vector3 ear = listener ? listener->transform().position() : Vector3::zero();
    Vector3 earRight = listener ? listener->transform().right() : Vector3::right();

    std::vector<Voice> fresh;
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        if (!source->isActiveAndEnabled() || source->mute) continue;
        std::unordered_map<const AudioClip*, int> seen;
        const float blend = std::clamp(source->spatialBlend(), 0.0f, 1.0f);
        float fade = 1, pan = 0;
        if (blend > 0 && listener) {
            Vector3 offset = source->transform().position() - ear;
            float d = offset.magnitude();
            float nearDistance = std::max(source->minDistance, 0.01f);
            float farDistance = std::max(source->maxDistance, nearDistance);
            fade = nearDistance / std::clamp(d, nearDistance, farDistance);
            pan = d > 1e-3f ? Vector3::Dot(offset / d, earRight) * 0.8f : 0;
        }
        fade = 1 + (fade - 1) * blend;
        pan *= blend;
        // Equal loudness across the field: both sides at 1 in the middle.
        const float angle = (pan + 1) * 0.25f * 3.14159265f;
        const float l = std::cos(angle) * 1.41421356f, r = std::sin(angle) * 1.41421356f;
        for (const auto& v : source->voices()) {
            if (!v.clip || v.volume <= 0) continue;
            v.clip->Prepare();  // a synthesised sound is made the first time it is heard
            Voice voice;
            int ordinal = seen[v.clip.get()]++;
            voice.key = source->instanceId() * 1315423911u ^ std::hash<const void*>{}(v.clip.get()) ^
                        (static_cast<std::uint64_t>(ordinal) << 48) ^ (v.oneShot ? 1ull << 63 : 0);
            voice.clip = v.clip;
            voice.position = v.position;
            voice.pitch = v.pitch;
            voice.loop = v.loop;
            voice.targetLeft = v.volume * fade * l;
            voice.targetRight = v.volume * fade * r;
            fresh.push_back(std::move(voice));
        }
    }
    const float rate = engine::AudioListener::pause() ? 0.0f : engine::Time::timeScale();

    if (device_) SDL_LockAudioDevice(device_);
    for (Voice& v : fresh) {
        auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& o) { return o.key == v.key; });
        if (old == voices_.end()) continue;  // a new sound: starts where the game says, at its loudness
        v.left = old->left;
        v.right = old->right;
        double drift = std::fabs(old->position - v.position);
        if (v.loop && v.clip->length() > 0) drift = std::min(drift, v.clip->length() - drift);
        if (drift < kResync) v.position = old->position;
    }
    for (Voice& v : fresh)
        if (v.left == 0 && v.right == 0) {
            v.left = v.targetLeft;
            v.right = v.targetRight;
        }
    voices_ = std::move(fresh);
    clockRate_ = rate;
    if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    const double step = static_cast<double>(clockRate_) / kRate;
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.clip;
        const double length = clip.length();
        const bool stereo = clip.channels() >= 2;
        const double speed = std::fabs(v.pitch) * step;
        // Loudness glides to its new value over the block, without clicks.
        const float dl = (v.targetLeft - v.left) / static_cast<float>(frames);
        const float dr = (v.targetRight - v.right) / static_cast<float>(frames);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop || length <= 0) break;
                v.position = std::fmod(v.position, length);
            }
            float left = sampleAt(clip, v.position, 0, v.loop);
            float right = stereo ? sampleAt(clip, v.position, 1, v.loop) : left;
            v.left += dl;
            v.right += dr;
            out[2 * i] += left * v.left;
            out[2 * i + 1] += right * v.right;
            v.position += speed;
        }
        v.left = v.targetLeft;
        v.right = v.targetRight;
    }
    limit(out, frames);
}

void AudioMixer::limit(float* out, int frames) {
    // Headroom for many sounds at once, then a limiter: when the block would go past the
    // ceiling the whole mix is turned down at once, and it comes back up slowly afterwards,
    // so loud moments duck the rest instead of clipping.
    float peak = 0;
    for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(out[i] * kHeadroom));
    float target = peak * gain_ > kCeiling ? kCeiling / peak : std::min(1.0f, gain_ + kRelease);
    if (target < gain_) gain_ = target;  // down at once: nothing in this block passes the ceiling
    const float from = gain_, step = (target - from) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const float g = kHeadroom * (from + step * static_cast<float>(i));
        out[2 * i] = std::clamp(out[2 * i] * g, -kCeiling, kCeiling);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * g, -kCeiling, kCeiling);
    }
    gain_ = target;
}

}  // namespace render
