// The modal panels and the seconds countdown label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/results/EndGameCountDown.h"
#include "game/results/EndGameModal.h"
#include "game/results/TimedModal.h"
#include "tests/game/results/ResultsTestSupport.h"

using engine::GameObject;

namespace {

// Checks the panels shown over the game and the two timers that go with them. Modal panels show
// and hide their own object; the end screen also attaches its canvas to the main camera and
// completes the game before it closes. EndGameCountDown runs on game time and stops with a pause,
// while TimedModal runs on real time and does not. The timer tests step to just before and just
// after the due moment, then check that the callback ran exactly once.
class ModalTest : public ::testing::Test, public results_test::World {};

TEST_F(ModalTest, ShowingUnlocksTheControlsAndClosingHides) {
    GameObject* o = Create("Modal");
    auto* modal = o->AddComponent<Modal>();
    auto* group = o->AddComponent<engine::CanvasGroup>();
    modal->m_CanvasGroup = group;
    // Closed first, so the later Show has something to change.
    modal->CloseModal();
    EXPECT_FALSE(o->activeSelf());
    // Locks the group so that Show has to unlock it; a panel that was locked when it closed must
    // be usable when it returns.
    modal->DisableInteractivity();
    EXPECT_FALSE(group->interactable);
    modal->Show();
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(group->interactable);

    // Without a canvas group it shows all the same.
    modal->m_CanvasGroup.reset();
    modal->CloseModal();
    modal->Show();
    EXPECT_TRUE(o->activeSelf());
}

// Records the order of the end-of-game steps.
class RecordingEndGameModal : public EndGameModal {
public:
    // Notes whether the panel was still visible at this moment, which turns the order of
    // completing and closing into something a test can compare.
    void CompleteGame() override { steps.push_back(gameObject().activeSelf() ? "complete (shown)" : "complete"); }
    void CloseModal() override {
        // The base class hides the panel before the step is noted.
        EndGameModal::CloseModal();
        steps.push_back("close");
    }
    std::vector<std::string> steps;
};

TEST_F(ModalTest, TheEndScreenComesInFrontOfTheMainCamera) {
    GameObject* camera = Create("Main Camera");
    // The tag marks this object as the main camera the end screen has to find.
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Text>();  // stands in for the camera component
    GameObject* ui = Create("Canvas");
    auto* canvas = ui->AddComponent<engine::Canvas>();
    GameObject* o = Create("EndGame", &ui->transform());
    auto* modal = o->AddComponent<RecordingEndGameModal>();
    modal->m_TitleTextbox = results_test::AddLabel(*o, "Title");
    modal->CloseModal();

    modal->Show();
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(canvas->planeDistance, 32);
    EXPECT_EQ(canvas->worldCamera.get(), camera->components().front().get());

    modal->SetTitleText("Race over");
    EXPECT_EQ(modal->m_TitleTextbox->text, "Race over");
    modal->m_TitleTextbox.reset();
    modal->SetTitleText("ignored");  // no title: nothing to write

    modal->steps.clear();
    modal->OnContinueClick();
    // The game must be completed while the panel is still active, and only then may the panel
    // close.
    EXPECT_EQ(modal->steps, (std::vector<std::string>{"complete (shown)", "close"}));
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(ModalTest, AnEndScreenWithoutCanvasOrCameraStillShows) {
    GameObject* o = Create("EndGame");
    auto* modal = o->AddComponent<EndGameModal>();
    modal->CloseModal();
    modal->Show();
    // With no title, list or canvas set up, each of these calls must still return without failing.
    modal->setLeadeBoarList({});
    modal->SetEndMessage("done");
    modal->CompleteGame();
    EXPECT_TRUE(o->activeSelf());
}

class CountDownTest : public ModalTest {
protected:
    EndGameCountDown* MakeCountDown(bool deactiveOnStart) {
        GameObject* o = Create("CountDown");
        // Kept inactive until the flag is set, because the flag is read when the scene wakes the
        // object.
        o->SetActive(false);
        label = o->AddComponent<engine::Text>();
        auto* countDown = o->AddComponent<EndGameCountDown>();
        countDown->deactiveOnStart = deactiveOnStart;
        o->SetActive(true);  // the scene wakes it
        return countDown;
    }
    // Steps through game time and records the label whenever it changes, so repeated frames with
    // the same text count once. Time must not be paused, or the loop would never reach its end.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> shown;
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) {
            Step();
            if (shown.empty() || label->text != shown.back()) shown.push_back(label->text);
        }
        return shown;
    }
    engine::Text* label = nullptr;
};

TEST_F(CountDownTest, HidesOnCreationUnlessToldOtherwise) {
    // The flag works against its name: false hides the object on creation, true leaves it showing.
    EXPECT_FALSE(MakeCountDown(false)->gameObject().activeSelf());
    EXPECT_TRUE(MakeCountDown(true)->gameObject().activeSelf());
}

TEST_F(CountDownTest, CountsWholeSecondsDownAndFinishesOnce) {
    EndGameCountDown* countDown = MakeCountDown(false);
    int finished = 0;
    countDown->StartCountDown(3, [&] { ++finished; });
    EXPECT_TRUE(countDown->gameObject().activeSelf());
    // Remaining time is rounded up: with 0.1 seconds left the label still reads 1, and 0 appears
    // only at the end.
    EXPECT_EQ(Watch(2.9), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(finished, 0);
    StepGameSeconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->text, "0");
    EXPECT_FALSE(countDown->m_CountingDown);
    StepGameSeconds(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(CountDownTest, StandsStillWhileTheGameIsPaused) {
    EndGameCountDown* countDown = MakeCountDown(false);
    int finished = 0;
    countDown->StartCountDown(1, [&] { ++finished; });
    engine::Time::setTimeScale(0);
    // Five real seconds pass at time scale 0, and none of them may count towards the one-second
    // timer.
    StepRealSeconds(5);
    EXPECT_EQ(finished, 0);
    engine::Time::setTimeScale(1);
    StepGameSeconds(1.05);
    EXPECT_EQ(finished, 1);
}

TEST_F(CountDownTest, FiringEarlyKeepsCountingAndARestartCountsAgain) {
    EndGameCountDown* countDown = MakeCountDown(false);
    int finished = 0;
    countDown->StartCountDown(2, [&] { ++finished; });
    countDown->FireEvent();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(countDown->m_CountingDown);
    StepGameSeconds(1);
    // Replaces both the time and the callback. Adding 10 tells the callbacks apart: 1 from the
    // early fire plus 10 gives 11, while a surviving old callback would have made it 2 during the
    // next 1.9 seconds.
    countDown->StartCountDown(2, [&] { finished += 10; });
    StepGameSeconds(1.9);
    EXPECT_EQ(finished, 1);
    StepGameSeconds(0.2);
    EXPECT_EQ(finished, 11);
}

TEST_F(CountDownTest, AStartBeforeTheSceneWokeItKeepsItShowing) {
    GameObject* o = Create("CountDown");
    o->SetActive(false);
    label = o->AddComponent<engine::Text>();
    auto* countDown = o->AddComponent<EndGameCountDown>();
    int finished = 0;
    // The object has never been awake, so starting must activate it, and the wake-up that follows
    // must not hide it again.
    countDown->StartCountDown(1, [&] { ++finished; });
    EXPECT_TRUE(o->activeSelf());
    StepGameSeconds(1.05);
    EXPECT_EQ(finished, 1);
}

TEST_F(ModalTest, ATimedPanelClosesOnCreationAndRunsItsActionOnRealTime) {
    GameObject* o = Create("Timed");
    auto* timed = o->AddComponent<TimedModal>();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(TimedModal::s_instance.get(), timed);

    int called = 0;
    // Set up while the panel is still hidden; the two steps below reach 1.9 and then 2.1 seconds,
    // either side of the limit.
    timed->SetupTimer(2, [&] { ++called; });
    timed->Show();
    engine::Time::setTimeScale(0);  // paused: the timed panel keeps going
    StepRealSeconds(1.9);
    EXPECT_EQ(called, 0);
    StepRealSeconds(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(timed->m_IsTiming);
    StepRealSeconds(3);
    EXPECT_EQ(called, 1);
}

}  // namespace
