/*
 * Plays sources through an AudioMixer that has no sound device and judges it by the loudness of
 * each channel. A test sets up sources in the fixture's scene, then Loudness brings the mixer up
 * to date with Update and pulls one block out of it with Mix. Each such call also moves the mix on
 * by a tenth of a second, so a test that changes volume or position discards one block before it
 * measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "render/AudioMixer.h"

using namespace engine;
using render::AudioMixer;

namespace {

class Mixer : public ::testing::Test, public EngineFixture {
protected:
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, Vector3 at = {}, float spatial = 0) {
        GameObject* o = Create("speaker");
        o->transform().setPosition(at);
        auto* s = o->AddComponent<AudioSource>();
        // Leaves the Play below as what starts the sound, after clip, loop and blend are in place.
        s->playOnAwake = false;
        s->setClip(std::move(clip));
        s->setLoop(true);
        s->setSpatialBlend(spatial);
        s->Play();
        return s;
    }
    // Loudness of each side over a tenth of a second of mix.
    std::pair<float, float> Loudness() {
        mixer.Update();
        // Interleaved stereo: 4800 frames of two floats, left at the even indices and right at the
        // odd ones.
        std::vector<float> out(4800 * 2);
        mixer.Mix(out.data(), 4800);
        double l = 0, r = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            l += out[i] * out[i];
            r += out[i + 1] * out[i + 1];
        }
        // Root mean square of one side, so the divisor is the 4800 frames and not the 9600 floats.
        return {static_cast<float>(std::sqrt(l / 4800)), static_cast<float>(std::sqrt(r / 4800))};
    }
    AudioMixer mixer;  // no device: the test plays the audio thread's part
    std::shared_ptr<AudioClip> hum = AudioClip::FromTone("hum", 2, {Waveform::Sine, 220, 0.5f});
};

TEST_F(Mixer, APlayingToneIsHeardAndTheMasterVolumeScalesIt) {
    MakeSource(hum);
    auto [left, right] = Loudness();
    // A sine of amplitude 0.5 has a root mean square of 0.5 / sqrt(2), about 0.354. A tenth of a
    // second holds 22 whole cycles of 220 Hz, so no partial cycle skews it.
    EXPECT_NEAR(left, 0.5f / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(right, left, 1e-4f);
    AudioListener::setVolume(0.25f);
    Loudness();  // one block glides to the new volume
    EXPECT_NEAR(Loudness().first, left * 0.25f, 0.02f);
    AudioListener::setVolume(0);
    Loudness();
    EXPECT_LT(Loudness().first, 1e-4f);
}

TEST_F(Mixer, PositionalSoundsFadeWithDistanceAndComeFromTheirSide) {
    Create("ears")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(hum, {2, 0, 0}, 1);
    s->minDistance = 1;
    auto nearby = Loudness();
    EXPECT_GT(nearby.second, nearby.first * 2) << "to the right of the listener";
    s->transform().setPosition({40, 0, 0});
    Loudness();
    EXPECT_LT(Loudness().second, nearby.second * 0.2f);
}

TEST_F(Mixer, AClipWithoutSoundIsHeardAsAShortToneThatDiesAway) {
    auto tick = AudioClip::Create("ui-tick", 0.2f);
    // Two instants are added up because a wave may happen to cross zero at one of them.
    EXPECT_GT(std::fabs(AudioMixer::StandInSample(*tick, 0.01, false)) + std::fabs(AudioMixer::StandInSample(*tick, 0.0113, false)), 0);
    float early = 0, late = 0;
    // 400 samples at 48 kHz span about 8 ms, so the peaks come from 10 to 18 ms and from 180 to
    // 188 ms, both inside the 0.2 s clip.
    for (int i = 0; i < 400; ++i) {
        early = std::max(early, std::fabs(AudioMixer::StandInSample(*tick, 0.01 + i / 48000.0, false)));
        late = std::max(late, std::fabs(AudioMixer::StandInSample(*tick, 0.18 + i / 48000.0, false)));
    }
    EXPECT_GT(early, late * 5);
    AudioSource* s = MakeSource(tick);
    // MakeSource has already started the clip as a loop, so it is played again as a one-shot.
    s->setLoop(false);
    s->Play();
    EXPECT_GT(Loudness().first, 0.01f);
    StepRealSeconds(0.3);
    EXPECT_LT(Loudness().first, 1e-6f) << "done playing";
}

}  // namespace
