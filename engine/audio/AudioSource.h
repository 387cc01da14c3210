#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on an object. Headless it keeps only state: what plays, where in the clip, how
// loud; the window's mixer reads voices() and makes them heard.
//
// Playback runs on the listener's clock (game time, standing still while the listener is
// paused), times the pitch: a non-looping clip stops playing once its length has passed.
// One-shots play beside the main clip and also count for isPlaying().
class AudioSource : public Component {
public:
    // Something this source makes heard right now.
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // seconds into the clip
        float volume = 0;     // as heard, master volume included
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
    };

    bool playOnAwake = true;  // plays the clip each time the source is enabled
    bool mute = false;
    float minDistance = 1, maxDistance = 500;  // for the mixer's distance fade

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source was playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p);   // -3..3; playback speed is its size
    bool loop() const { return loop_; }
    void setLoop(bool on);
    float spatialBlend() const { return spatialBlend_; }  // 0 flat, 1 fully positional
    void setSpatialBlend(float b);

    // From the start of the clip. A disabled source does not play (a warning is logged).
    void Play();
    void Stop();  // also ends the one-shots
    void Pause();
    void UnPause();
    // The clip once, beside whatever plays, at volume x volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    float time() const;
    void setTime(float seconds);

    std::vector<Voice> voices() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double startClock;
        float volumeScale;
        float pitch;
    };

    double now() const;
    double position() const;
    bool mainPlaying() const;
    bool oneShotPlaying(const OneShot& s) const;
    // Restarts the main clip's reckoning from where it is now (before a speed or loop change).
    void rebase();
    float heardVolume(float scale) const;
    void record(const AudioClip& clip, bool oneShot, float scale);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1, pitch_ = 1, spatialBlend_ = 0;
    bool loop_ = false;

    bool playing_ = false;  // Play was called and not stopped
    bool paused_ = false;
    double pausedAt_ = 0;
    double startClock_ = 0;     // listener clock when the reckoning began
    double startPosition_ = 0;  // position in the clip at that moment
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
