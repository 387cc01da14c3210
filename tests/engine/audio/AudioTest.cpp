/*
 * Plays clips through audio sources while the fixture steps game or real time, then reads back
 * whether and where each source is playing. The listener's volume and pause are global and act on
 * every source, so tests that change them affect whatever plays next. Started sounds are also
 * written to a global play log, whose exact counts here need it to be empty when a test begins.
 * The last test works on clips alone, with no scene or clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"

using namespace engine;

namespace {

class Audio : public ::testing::Test, public EngineFixture {
protected:
    AudioSource* MakeSource(const char* name = "speaker") {
        auto* s = Create(name)->AddComponent<AudioSource>();
        // The component has already woken inside AddComponent, with no clip set. Clearing the flag
        // here keeps a later enable from starting a sound.
        s->playOnAwake = false;
        return s;
    }
    std::shared_ptr<AudioClip> twoSeconds = AudioClip::Create("horn", 2);
};

TEST_F(Audio, NonLoopingClipStopsOnceItsLengthHasPassedInGameTime) {
    AudioSource* s = MakeSource();
    s->setClip(twoSeconds);
    Time::setTimeScale(0.5f);  // two seconds of sound take four real seconds
    s->Play();
    // At half speed 3.9 real seconds are 1.95 s of the clip, 0.05 s short of its end; the next 0.2
    // real seconds carry it to 2.05 s.
    StepRealSeconds(3.9);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.95f, 0.02f);
    StepRealSeconds(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, LoopingClipWrapsAndPitchChangesSpeedFromWhereItIs) {
    AudioSource* s = MakeSource();
    s->setClip(twoSeconds);
    s->setLoop(true);
    s->Play();
    // Five seconds of a two-second clip are two full passes and one second of the third.
    StepGameSeconds(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.0f, 0.02f);

    s->setLoop(false);
    s->setPitch(2);  // the last second of the clip now takes half a second
    // From 1.0 s at pitch 2, 0.4 s of game time reaches 1.8 s in the clip; another 0.15 s would
    // reach 2.1 s, past the end.
    StepGameSeconds(0.4);
    EXPECT_TRUE(s->isPlaying());
    StepGameSeconds(0.15);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, ListenerPauseAndSourcePauseHoldThePlace) {
    AudioSource* s = MakeSource();
    s->setClip(twoSeconds);
    s->Play();
    StepGameSeconds(1);
    AudioListener::setPause(true);
    // The pause outlasts the whole clip, so a position that kept running would show up as a
    // stopped source.
    StepGameSeconds(10);
    AudioListener::setPause(false);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.0f, 0.02f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying()) << "a paused source is not playing";
    StepGameSeconds(10);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    StepGameSeconds(1.05);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, OneShotsPlayBesideTheClipAndAreRecorded) {
    AudioSource* s = MakeSource("hud");
    s->setVolume(0.5f);
    AudioListener::setVolume(0.8f);
    auto tick = AudioClip::Create("coin", 0.1f);
    s->PlayOneShot(tick, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(s->voices().size(), 1u);
    // The one-shot's own scale, the source's volume and the listener's volume multiply: 0.5 * 0.5
    // * 0.8 = 0.2, the same figure the log keeps below.
    EXPECT_FLOAT_EQ(s->voices()[0].volume, 0.5f * 0.5f * 0.8f);
    s->PlayOneShot(tick);
    // Both one-shots last 0.1 s and began in the same frame, so 0.12 s ends the two together.
    StepGameSeconds(0.12);
    EXPECT_FALSE(s->isPlaying());

    ASSERT_EQ(AudioPlayLog::Count("coin"), 2u);
    const AudioPlayRecord& first = AudioPlayLog::entries().front();
    EXPECT_EQ(first.object, "hud");
    EXPECT_TRUE(first.oneShot);
    EXPECT_FLOAT_EQ(first.volume, 0.2f);

    s->PlayOneShot(nullptr);
    EXPECT_TRUE(LogSink::Contains("PlayOneShot was called with a null AudioClip."));
    EXPECT_EQ(AudioPlayLog::entries().size(), 2u);
}

TEST_F(Audio, MutedOrSilencedSoundsStillPlayAtVolumeZero) {
    AudioSource* s = MakeSource();
    s->setClip(twoSeconds);
    AudioListener::setVolume(0);  // the pause menu silences the game this way
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->voices()[0].volume, 0);
    // The listener goes back to full first, so the zero that follows can only come from mute. The
    // flag is set after Play, so a voice's volume must follow later changes.
    AudioListener::setVolume(1);
    s->mute = true;
    EXPECT_FLOAT_EQ(s->voices()[0].volume, 0);
}

TEST_F(Audio, ValuesAreClamped) {
    AudioSource* s = MakeSource();
    // Each row gives one input and what the three setters make of it: volume and blend are held to
    // 0..1, pitch to -3..3. An input of 5 gives 1, 3 and 1; NaN falls back to 0, 1 and 0.
    struct Case {
        float in, volume, pitch, blend;
    } cases[] = {{-1, 0, -1, 0}, {2, 1, 2, 1}, {5, 1, 3, 1}, {-5, 0, -3, 0}, {NAN, 0, 1, 0}};
    for (auto c : cases) {
        s->setVolume(c.in);
        s->setPitch(c.in);
        s->setSpatialBlend(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(s->pitch(), c.pitch) << c.in;
        EXPECT_FLOAT_EQ(s->spatialBlend(), c.blend) << c.in;
    }
    AudioListener::setVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::setVolume(NAN);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

TEST_F(Audio, PlaysOnEnableStopsOnDisableAndRefusesWhileDisabled) {
    GameObject* o = Create("engine");
    // Holds back waking until EndConstruction, so the clip is in place when playOnAwake takes
    // effect. Without it the source would wake inside AddComponent with nothing to play.
    scene().BeginConstruction();
    auto* s = o->AddComponent<AudioSource>();  // playOnAwake by default
    s->setClip(twoSeconds);
    scene().EndConstruction();
    EXPECT_TRUE(s->isPlaying());

    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(LogSink::Contains("Can not play a disabled audio source"));

    s->playOnAwake = false;
    o->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
    // One entry, from the first enable: the refused Play left no record.
    EXPECT_EQ(AudioPlayLog::Count("horn"), 1u);
}

TEST_F(Audio, ChangingTheClipStopsTheOldOne) {
    AudioSource* s = MakeSource();
    s->setClip(twoSeconds);
    s->Play();
    s->setClip(AudioClip::Create("siren", 5));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Audio, EngineResetRestoresMasterVolumeAndForgetsThePlays) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(twoSeconds);
    AudioListener::setVolume(0);
    AudioListener::setPause(true);
    // Clears the global listener and log, which would otherwise carry silence and a pause into
    // later tests.
    Engine::get().ResetForTests();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(AudioPlayLog::entries().empty());
}

TEST(AudioClipTest, LengthSamplesAndTones) {
    // Five values in two channels make two whole frames, and at 4 frames a second that is 0.5 s.
    // Time 0.25 is frame 1, whose second channel holds -0.2.
    auto stereo = AudioClip::FromSamples("stereo", {0.1f, -0.1f, 0.2f, -0.2f, 0.3f}, 2, 4);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->samples(), 2) << "a half frame at the end is dropped";
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    EXPECT_FLOAT_EQ(stereo->SampleAt(0.25, 1), -0.2f);
    EXPECT_FLOAT_EQ(stereo->SampleAt(0.5, 0), 0) << "past the end is silence";
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.1f}, 0, 44100), nullptr);

    // One square cycle fills the second: the first half sits at +0.5 and the second at -0.5.
    auto beep = AudioClip::FromTone("beep", 1, {Waveform::Square, 1, 0.5f}, 100);
    EXPECT_FLOAT_EQ(beep->SampleAt(0.25), 0.5f);
    EXPECT_FLOAT_EQ(beep->SampleAt(0.75), -0.5f);
    EXPECT_EQ(beep->samples(), 100);
    EXPECT_FLOAT_EQ(AudioClip::Create("odd", -3)->length(), 0);
}

}  // namespace
