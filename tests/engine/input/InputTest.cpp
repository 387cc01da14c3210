/*
 * Checks how raw feeds of keys, mouse, gamepad, text and touches turn into what game code reads
 * each frame. Feeds made between frames take effect at the next Step, which also ends the
 * one-frame states such as down, up and inputString. Pointer events and typed text are queued
 * separately as well and wait there until taken. The last test covers the table of key names and
 * needs no engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyNames.h"
#include "engine/testing/EngineFixture.h"

using namespace engine;

namespace {

// Writes down, every frame, what game code would see of one key.
class KeyWatcher : public Component {
public:
    KeyCode key = KeyCode::Escape;
    struct Seen {
        bool down, held, up;
    };
    std::vector<Seen> seen;
    // One entry is added per frame, so the index in seen is the number of frames since the
    // watcher's first.
    void Update() override { seen.push_back({Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)}); }
};

class InputTest : public ::testing::Test, public EngineFixture {};

TEST_F(InputTest, KeyDownLastsOnlyItsFrameWhileHeldLastsUntilRelease) {
    auto* watcher = Create("w")->AddComponent<KeyWatcher>();
    Step();  // the watcher's first frame: nothing pressed
    Input::FeedKey(KeyCode::Escape, true);  // between frames: counts for the next one
    Step();
    Input::FeedKey(KeyCode::Escape, true);  // key repeat from the window is not a new press
    Step();
    Input::FeedKey(KeyCode::Escape, false);
    Step(2);

    ASSERT_EQ(watcher->seen.size(), 5u);
    auto expect = [&](size_t frame, bool down, bool held, bool up) {
        EXPECT_EQ(watcher->seen[frame].down, down) << "frame " << frame;
        EXPECT_EQ(watcher->seen[frame].held, held) << "frame " << frame;
        EXPECT_EQ(watcher->seen[frame].up, up) << "frame " << frame;
    };
    expect(0, false, false, false);
    expect(1, true, true, false);
    expect(2, false, true, false);
    expect(3, false, false, true);
    expect(4, false, false, false);
}

TEST_F(InputTest, TapWithinOneFrameIsStillSeenGoingDown) {
    auto* watcher = Create("w")->AddComponent<KeyWatcher>();
    // Both changes arrive before the same frame. Held reflects the state after the last feed, so
    // it is false although down and up are both true.
    Input::FeedKey(KeyCode::Escape, true);
    Input::FeedKey(KeyCode::Escape, false);
    Step();
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_TRUE(watcher->seen[0].down);
    EXPECT_TRUE(watcher->seen[0].up);
    EXPECT_FALSE(watcher->seen[0].held);
}

TEST_F(InputTest, HorizontalAxisFromArrowsLettersAndStick) {
    Input::FeedKey(KeyCode::RightArrow, true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // Eased at 3 units a second: one 1/60 s frame gives 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5);
    StepGameSeconds(0.5);
    // At 3 units a second, half a second would add 1.5, so the value has to stop at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

    Input::FeedKey(KeyCode::RightArrow, false);
    Input::FeedKey(KeyCode::A, true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Easing down from 1 by 0.05 would still leave 0.95 after this frame. A negative value is
    // possible only if the axis first drops to zero.
    EXPECT_LT(Input::GetAxis("Horizontal"), 0) << "reversing snaps through zero";

    Input::FeedKey(KeyCode::A, false);
    // The A key is released first, so the stick alone drives the horizontal axis. The small LeftY
    // value must leave the vertical axis at exactly 0.
    Input::FeedGamepadAxis(GamepadAxis::LeftY, 0.1f);  // inside the dead zone
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 1.0f);
    StepGameSeconds(0.5);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    Input::FeedKey(KeyCode::W, true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
}

TEST_F(InputTest, VirtualButtonsAndUnknownNames) {
    Input::FeedMouseButton(0, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    Input::FeedGamepadButton(GamepadButton::B, true);
    Step();
    // The mouse button has not been released, so Fire1 remains held but is no longer newly down,
    // while the gamepad's B sets off Cancel in this frame.
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));

    Input::DefineButton("Nitro", {KeyCode::N});
    Input::FeedKey(KeyCode::N, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Nitro"));

    // Asking twice is deliberate: an unknown name answers false both times but is logged once. An
    // unknown axis reads as 0.
    EXPECT_FALSE(Input::GetButton("Teleport"));
    EXPECT_FALSE(Input::GetButton("Teleport"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Sideways"), 0);
    EXPECT_EQ(LogSink::Count("Input Button Teleport is not setup."), 1u) << "reported once, not every frame";
    EXPECT_EQ(LogSink::Count("Input Axis Sideways is not setup."), 1u);
}

TEST_F(InputTest, TypedTextBackspaceAndReturnReachInputStringForOneFrame) {
    Input::FeedText("ab");
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Return, true);
    Step();
    // Backspace and Return join the text as control characters in the order they were fed, and
    // Return arrives as \n.
    EXPECT_EQ(Input::inputString(), "ab\b\n");
    Step();
    EXPECT_EQ(Input::inputString(), "");
    // This queue outlives the frame that cleared inputString, and taking the text empties it.
    EXPECT_EQ(Input::TakeTypedText(), "ab\b\n") << "the interface gets it even a frame late";
    EXPECT_EQ(Input::TakeTypedText(), "");
}

TEST_F(InputTest, PointerEventsKeepTheirPositionsUntilTaken) {
    Input::FeedMousePosition({10, 20});
    Input::FeedMouseButton(0, true);
    Input::FeedMousePosition({30, 40});
    Input::FeedMouseButton(0, false);
    Step();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 30);
    // Each event keeps the pointer position from the moment its button was fed: the press at (10,
    // 20), the release at (30, 40). mousePosition shows just the last one.
    auto events = Input::TakePointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].down);
    EXPECT_FLOAT_EQ(events[0].position.x, 10);
    EXPECT_FALSE(events[1].down);
    EXPECT_FLOAT_EQ(events[1].position.y, 40);
    EXPECT_TRUE(Input::TakePointerEvents().empty());
}

TEST_F(InputTest, TouchesBeginMoveAndLeaveTheFrameAfterTheyEnd) {
    // The 7 identifies the finger across feeds, while GetTouch takes an index into the current
    // touches, here 0.
    Input::FeedTouch(7, TouchPhase::Began, {5, 5});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::FeedTouch(7, TouchPhase::Moved, {8, 9});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The move from y 5 to y 9 gives a delta of 4.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 4);
    // A frame without a feed for a touch that is still down turns its phase to Stationary.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouch(7, TouchPhase::Ended, {8, 9});
    Step();
    // An ended touch stays listed for this one frame, so game code can react to the release.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EngineResetForgetsEverythingHeld) {
    Input::FeedKey(KeyCode::Space, true);
    Input::SetAxisOverride("Horizontal", 0.5f);
    Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    Engine::get().ResetForTests();
    // No Step runs after the reset, so both the held key and the axis override must be dropped at
    // once.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST(KeyNames, EveryKeyRoundTripsItsName) {
    // The loop starts at 1 and so leaves out the code with value 0. A key code added without a
    // name stops the test here.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        std::string_view name = KeyNames::ToString(key);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(KeyNames::FromName(name), key) << name;
    }
    EXPECT_EQ(KeyNames::FromName("escape"), KeyCode::Escape);
    // Case is ignored, but a shortened name is not accepted and gives an empty optional.
    EXPECT_EQ(KeyNames::FromName("Esc"), std::nullopt);
}

}  // namespace
