/*
 * Works out playback from the listener's clock instead of advancing it each frame. Play notes the
 * clock reading, and position() later turns the time since then, times the size of the pitch, into
 * a place in the clip. Because nothing ticks, a change of pitch or loop must first fix the place
 * reached so far, and a pause is undone by moving the start times forward. One-shots carry their
 * own start and pitch, while volume and mute are applied when voices are read.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A count-up that ticks every frame must not pile up voices without end.
constexpr size_t kMaxOneShots = 32;

// An infinite value gets the fallback too, so an infinite volume becomes 0 and not 1.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void AudioSource::Awake() { AudioSystem::Install(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    bool wasPlaying = playing_;
    clip_ = std::move(clip);
    if (wasPlaying) {
        playing_ = false;
        paused_ = false;
    }
}

void AudioSource::setVolume(float v) { volume_ = Mathf::Clamp01(finiteOr(v, 0)); }

void AudioSource::setPitch(float p) {
    // Without this the new pitch would also apply to time already played: 2 s at pitch 1, then
    // pitch 2, would jump from 2 to 4.
    rebase();
    pitch_ = Mathf::Clamp(finiteOr(p, 1), -3.0f, 3.0f);
}

void AudioSource::setLoop(bool on) {
    rebase();
    loop_ = on;
}

void AudioSource::setSpatialBlend(float b) { spatialBlend_ = Mathf::Clamp01(finiteOr(b, 0)); }

double AudioSource::now() const { return paused_ ? pausedAt_ : AudioListener::clock(); }

double AudioSource::position() const {
    if (!playing_ || !clip_) return 0;
    double elapsed = std::max(0.0, now() - startClock_) * std::fabs(pitch_);
    double p = startPosition_ + elapsed;
    double length = clip_->length();
    if (loop_ && length > 0) p = std::fmod(p, length);
    return p;
}

// playing_ stays true after a clip runs out, so the end is found by comparing with the length
// here. A looping clip of zero length falls through to that test and counts as ended.
bool AudioSource::mainPlaying() const {
    if (!playing_ || !clip_) return false;
    if (loop_ && clip_->length() > 0) return true;
    double elapsed = std::max(0.0, now() - startClock_) * std::fabs(pitch_);
    return startPosition_ + elapsed < clip_->length();
}

bool AudioSource::oneShotPlaying(const OneShot& s) const {
    double elapsed = std::max(0.0, now() - s.startClock) * std::fabs(s.pitch);
    return elapsed < s.clip->length();
}

void AudioSource::rebase() {
    if (!playing_) return;
    // The position must be taken first, as it is measured from the old startClock_.
    startPosition_ = position();
    startClock_ = now();
}

float AudioSource::heardVolume(float scale) const {
    return mute ? 0 : volume_ * scale * AudioListener::volume();
}

void AudioSource::record(const AudioClip& clip, bool oneShot, float scale) {
    AudioPlayLog::Record({Time::timeAsDouble(), gameObject().name, clip.name(), oneShot, oneShot ? false : loop_,
                          heardVolume(scale), pitch_});
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    playing_ = true;
    paused_ = false;
    startClock_ = AudioListener::clock();
    startPosition_ = 0;
    record(*clip_, false, 1);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    startPosition_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (paused_) return;
    pausedAt_ = AudioListener::clock();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Started at 5, paused at 8, resumed at 12: held is 4, the start moves to 9 and 3 seconds have
    // still been played.
    double held = AudioListener::clock() - pausedAt_;
    startClock_ += held;
    for (auto& s : oneShots_) s.startClock += held;
    paused_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // Finished one-shots go first, so the oldest sounding one is dropped only when 32 are really
    // still playing.
    std::erase_if(oneShots_, [this](const OneShot& s) { return !oneShotPlaying(s); });
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    float scale = std::max(0.0f, finiteOr(volumeScale, 0));
    // now() is the held time while paused, so a one-shot added then starts from its beginning on
    // UnPause.
    oneShots_.push_back({clip, now(), scale, pitch_});
    record(*clip, true, scale);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (mainPlaying()) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [this](const OneShot& s) { return oneShotPlaying(s); });
}

float AudioSource::time() const { return static_cast<float>(position()); }

void AudioSource::setTime(float seconds) {
    if (!clip_) return;
    startPosition_ = Mathf::Clamp(finiteOr(seconds, 0), 0.0f, clip_->length());
    startClock_ = now();
}

std::vector<AudioSource::Voice> AudioSource::voices() const {
    std::vector<Voice> out;
    if (paused_) return out;
    if (mainPlaying()) out.push_back({clip_, position(), heardVolume(1), pitch_, loop_, false});
    for (auto& s : oneShots_) {
        if (!oneShotPlaying(s)) continue;
        double at = std::max(0.0, now() - s.startClock) * std::fabs(s.pitch);
        out.push_back({s.clip, at, heardVolume(s.volumeScale), s.pitch, false, true});
    }
    return out;
}

}  // namespace engine
