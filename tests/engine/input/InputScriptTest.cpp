/*
 * Checks that scripted input, set up in code or loaded from text, reaches game code in the frame
 * it was meant for. The script queues actions by frame number, Step runs the frames, and a Driver
 * component records what Input reports in each. Frame numbers are counted from
 * InputScript::NextFrame, so the tests do not depend on how many frames ran before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/testing/EngineFixture.h"

using namespace engine;

namespace {

// Notes the frames in which the back key went down and the horizontal axis each frame.
class Driver : public Component {
public:
    std::vector<int> backFrames;
    std::vector<float> steering;
    std::string typed;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) backFrames.push_back(Time::frameCount());
        steering.push_back(Input::GetAxis("Horizontal"));
        typed += Input::inputString();
    }
};

class InputScriptTest : public ::testing::Test, public EngineFixture {};

TEST_F(InputScriptTest, ActionsHappenInTheirFramesThroughTheSameFeeds) {
    auto* driver = Create("d")->AddComponent<Driver>();
    int first = InputScript::NextFrame();
    InputScript::TapKey(first + 2, KeyCode::Escape);
    InputScript::TapKey(first + 5, KeyCode::Escape);
    InputScript::SetAxis(first + 1, "Horizontal", -0.5f);
    InputScript::ClearAxis(first + 3, "Horizontal");
    Step(7);
    // The seven steps run frames first to first + 6, so steering[i] belongs to frame first + i.
    EXPECT_EQ(driver->backFrames, (std::vector<int>{first + 2, first + 5}));
    ASSERT_EQ(driver->steering.size(), 7u);
    EXPECT_FLOAT_EQ(driver->steering[0], 0);
    EXPECT_FLOAT_EQ(driver->steering[1], -0.5f);
    EXPECT_FLOAT_EQ(driver->steering[2], -0.5f);
    // Clearing the axis takes it from -0.5 to 0 within the same frame, without easing.
    EXPECT_FLOAT_EQ(driver->steering[3], 0);
    EXPECT_EQ(InputScript::pendingCount(), 0u);
}

TEST_F(InputScriptTest, ActionForAPastFrameHappensAtTheNextFrameStart) {
    Step(3);
    auto* driver = Create("d")->AddComponent<Driver>();
    InputScript::PressKey(1, KeyCode::Escape);
    Step();
    // After Step the frame count still names the frame just run, which is the one where the late
    // key must show.
    EXPECT_EQ(driver->backFrames, (std::vector<int>{Time::frameCount()}));
}

TEST_F(InputScriptTest, LoadsATextScript) {
    auto* driver = Create("d")->AddComponent<Driver>();
    int first = InputScript::NextFrame();
    std::string error;
    // Frame numbers in the text are relative to the base passed in, so "1 tap" lands on first + 1.
    // Blank lines, # lines and CRLF endings are accepted, key names ignore case, and type keeps
    // the space inside its text.
    ASSERT_TRUE(InputScript::Load("# leave the menu\n"
                                  "1 tap escape\r\n"
                                  "\n"
                                  "2 type Ann Lee\n"
                                  "2 axis Horizontal 1\n"
                                  "3 click 100 50\n",
                                  first, &error))
        << error;
    Step(5);
    EXPECT_EQ(driver->backFrames, (std::vector<int>{first + 1}));
    EXPECT_EQ(driver->typed, "Ann Lee");
    EXPECT_FLOAT_EQ(driver->steering[3], 1);
    auto clicks = Input::TakePointerEvents();
    // One click yields two events, the press and the release.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(clicks[0].position.x, 100);
}

TEST_F(InputScriptTest, BadLineSchedulesNothing) {
    for (const char* text : {"1 tap Esc", "x tap Escape", "1 click 10", "1 fly", "1 axis Horizontal", "-1 tap A"}) {
        std::string error;
        // The first line is valid on its own, so an empty queue afterwards shows that loading is
        // all or nothing. The faulty line is the second, and errors count lines from 1.
        std::string script = std::string("0 tap Escape\n") + text;
        EXPECT_FALSE(InputScript::Load(script, 0, &error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(InputScript::pendingCount(), 0u) << text;
    }
}

}  // namespace
