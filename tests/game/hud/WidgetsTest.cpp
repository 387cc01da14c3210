// The small widgets of the HUD and the menus: typewriter, blinking, shaking, the indicator.
#include <gtest/gtest.h>

#include <string>

#include "HudTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/hud/BlinkImage.h"
#include "game/hud/BlinkText.h"
#include "game/hud/IndicatorController.h"
#include "game/hud/UITextTypeWriter.h"
#include "game/hud/UiShake.h"
#include "game/progress/PlayerDataController.h"

using namespace hud_test;

namespace {

// Adds a ready-made typewriter to the HUD fixture. The tests mostly step game time in small frames
// and compare what a widget shows just before and just after a change is due.
class Widgets : public HudTest {
protected:
    // A text with a typewriter and its looping sound, hidden until the test shows it.
    UITextTypeWriter* Typewriter(const std::string& text) {
        scene().BeginConstruction();
        // Hidden from the start, so that isAutoPlay takes effect when the test activates the
        // object and not while its parts are still being put together.
        engine::GameObject* o = Hidden("Hint");
        auto* label = o->AddComponent<engine::Text>();
        label->text = text;
        auto* sound = o->AddComponent<engine::AudioSource>();
        // The sound must not start by itself, or isPlaying would say nothing about the typewriter.
        // It also loops, because the clip lasts 0.1 seconds and typing ten letters takes 0.3: the
        // sound ends only when the writer stops it.
        sound->playOnAwake = false;
        sound->setClip(engine::AudioClip::Create("typing", 0.1f));
        sound->setLoop(true);
        auto* writer = o->AddComponent<UITextTypeWriter>();
        writer->txt = engine::Ref<engine::Text>(label);
        writer->typeWriterSound = engine::Ref<engine::AudioSource>(sound);
        writer->isAutoPlay = true;
        scene().EndConstruction();
        return writer;
    }
};

TEST_F(Widgets, TheTypewriterShowsALetterEveryThreeHundredthsAndStopsItsSoundAfterTheLast) {
    UITextTypeWriter* writer = Typewriter("TRUCKS RUN");  // ten letters
    engine::Text* text = writer->txt.get();
    engine::AudioSource* sound = writer->typeWriterSound.get();
    writer->gameObject().SetActive(true);  // plays by itself when enabled
    // No frame has run since the activation, so the first letter and the sound must both come from
    // enabling the object.
    EXPECT_EQ(text->text, "T") << "the first letter at once";
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(writer->story, "TRUCKS RUN");
    // Taken before the first frame, so both durations below are counted from the moment the first
    // letter appeared.
    const double start = engine::Time::timeAsDouble();
    // frames of a millisecond, so the moments are seen closely
    while (text->text.size() < 10) StepFrame(0.001);
    // Letter one appears at 0, letter ten after nine waits of 0.03 seconds, which is 0.27. The
    // tolerance leaves room for one frame of a millisecond and a little rounding.
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 0.27, 0.0015) << "nine waits before the last letter";
    EXPECT_TRUE(sound->isPlaying()) << "the wait after the last letter is still typing";
    while (sound->isPlaying()) StepFrame(0.001);
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 0.30, 0.0015);
    EXPECT_FALSE(writer->typing());

    // whole letters, never half of one; an empty text stops the sound at once
    text->text = "Zoë";
    // The writer takes its story from the label's present text, so the text is set first. After
    // 0.035 seconds one wait has passed and two letters show; after 0.065 two have passed and the
    // third shows. In UTF-8 that last letter is two bytes, so counting bytes would cut it in half.
    writer->StartTypeWriter();
    StepGameSeconds(0.035);
    EXPECT_EQ(text->text, "Zo");
    StepGameSeconds(0.03);
    EXPECT_EQ(text->text, "Zoë");
    text->text.clear();
    // Three letters keep the sound on until 0.09 seconds and only 0.065 have passed, so it is
    // still playing here and must be stopped by the call itself.
    writer->StartTypeWriter();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(Widgets, RestartingTheTypewriterBeginsAgainInsteadOfMixingTwoTexts) {
    UITextTypeWriter* writer = Typewriter("FIRST HINT");
    writer->gameObject().SetActive(true);
    // Three waits have passed, so the first text is at its fourth letter when the second one
    // begins.
    StepGameSeconds(0.1);
    writer->txt->text = "NEXT";
    writer->StartTypeWriter();
    // Long enough for either text to finish, ten letters taking 0.3 seconds, so letters still
    // arriving from the first one would show in the result.
    StepGameSeconds(0.5);
    EXPECT_EQ(writer->txt->text, "NEXT");
}

TEST_F(Widgets, BlinkingShowsThreeTenthsAndHidesThreeTenthsStartingShown) {
    engine::GameObject* o = Hidden("Arrow");
    auto* image = o->AddComponent<engine::Image>();
    auto* text = o->AddComponent<engine::Text>();
    o->AddComponent<BlinkImage>()->flashingText = engine::Ref<engine::Image>(image);
    o->AddComponent<BlinkText>()->flashingText = engine::Ref<engine::Text>(text);
    // Switched off beforehand, so the first moment proves that enabling the blinker shows the
    // image.
    image->setEnabled(false);
    o->SetActive(true);
    struct Moment {
        double at;
        bool shown;
    };
    double t0 = engine::Time::timeAsDouble();
    // The moments lie 0.01 seconds on either side of the changes at 0.3 and 0.6, and just after
    // the one at 0.9. Frames of 0.005 are shorter than that margin, so a sample can't slip past a
    // change.
    for (Moment m : {Moment{0.01, true}, {0.29, true}, {0.31, false}, {0.59, false}, {0.61, true}, {0.91, false}}) {
        while (engine::Time::timeAsDouble() - t0 < m.at) StepFrame(0.005);
        EXPECT_EQ(image->enabled(), m.shown) << m.at;
        EXPECT_EQ(text->enabled(), m.shown) << m.at;
    }
    o->SetActive(false);
    o->SetActive(true);  // hidden when switched off: it starts shown again
    EXPECT_TRUE(image->enabled());
    o->GetComponent<BlinkImage>()->setEnabled(false);
    o->GetComponent<BlinkImage>()->setEnabled(true);  // one sequence, not two
    // Just past the first change at 0.3, counted from the last enabling.
    StepGameSeconds(0.32);
    EXPECT_FALSE(image->enabled());
}

TEST_F(Widgets, ShakingPlacesTheElementFromItsParentsOriginEveryFrame) {
    engine::GameObject* parent = Create("Header");
    engine::GameObject* title = Create("Title", &parent->transform());
    parent->transform().setPosition({100, 50, 0});
    title->transform().setLocalPosition({7, 7, 7});
    auto* shake = title->AddComponent<UiShake>();
    // Despite its name, this is the element that gets moved: the title itself, not the header
    // above it.
    shake->m_ShakeParent = engine::Ref<engine::GameObject>(title);
    shake->m_ShakeDirections = {1, 1, 0};
    shake->m_ShakeScale = 3;
    shake->m_BobFrequency = 1;
    shake->m_BobNoiseScale = 2;
    // With no magnitude the offset is zero. The local position must then become zero from 7, 7, 7,
    // which shows that the old place isn't kept and that the header's own position isn't added.
    shake->m_ShakeMagnitude = 0;
    Step(5);
    EXPECT_EQ(title->transform().localPosition(), engine::Vector3(0, 0, 0));

    shake->m_ShakeMagnitude = 4;
    // Gathers the widest swing on each axis. The limits inside the loop would also hold for an
    // element that never moved, so the checks after it ask for a visible swing.
    engine::Vector3 largest;
    for (int i = 0; i < 120; ++i) {
        Step();
        engine::Vector3 p = title->transform().localPosition();
        EXPECT_LE(std::fabs(p.x), 4.0f);
        // Sideways the element moves both ways, but upwards only from the origin, hence the lower
        // limit of zero on y and the absolute value on x.
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 4.0f);
        EXPECT_EQ(p.z, 0.0f) << "no depth to move in";
        // the offset depends on the time alone, never on where the element was
        EXPECT_EQ(p, shake->OffsetAt(engine::Time::realtimeSinceStartup(), engine::Time::smoothDeltaTime()));
        largest.x = std::max(largest.x, std::fabs(p.x));
        largest.y = std::max(largest.y, p.y);
    }
    EXPECT_GT(largest.x, 0.2f);
    EXPECT_GT(largest.y, 0.2f);
}

TEST_F(Widgets, TheIndicatorWaitsForTheFirstSinglePlayerMode) {
    auto* save = Create("Save")->AddComponent<PlayerDataController>();
    for (int mode : {1, 2}) {
        // The mode is written before the indicator exists, and each mode gets a new indicator, so
        // an object switched off in the first pass has no say in the second.
        save->playerData.CurrentMode = mode;
        engine::GameObject* o = Create("Indicator");
        o->AddComponent<IndicatorController>();
        Step();
        EXPECT_EQ(o->activeSelf(), mode != 1) << mode;
    }
}

}  // namespace
