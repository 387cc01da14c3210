/*
 * Checks the way from SDL events to the engine's Input. The key table is tested on its own,
 * without a window. The feed test hands made-up events to an InputBridge along with a hidden
 * window, then steps the engine once so that Input shows them as that frame's state. The window
 * has to be open first, because mouse positions are scaled by its sizes.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "render/InputBridge.h"
#include "render/Window.h"

using engine::Input;
using engine::KeyCode;
using render::InputBridge;

namespace {

TEST(InputBridgeKeys, KeysAreReadByTheirPlaceOnTheKeyboard) {
    const std::pair<int, KeyCode> table[] = {
        {SDL_SCANCODE_W, KeyCode::W},          {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},          {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_1, KeyCode::Alpha1},     {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},   {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_SPACE, KeyCode::Space},  {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_F11, KeyCode::F11},      {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    };
    for (auto [scancode, key] : table) EXPECT_EQ(InputBridge::KeyFor(scancode), key) << scancode;
    // A key the game has no code for gives an empty optional instead of some default key.
    EXPECT_FALSE(InputBridge::KeyFor(SDL_SCANCODE_CAPSLOCK).has_value());
}

class InputBridgeFeed : public ::testing::Test, public engine::EngineFixture {};

TEST_F(InputBridgeFeed, TheMouseIsCountedFromTheBottomAndKeysAndTextReachTheGame) {
    render::Window window;
    render::Window::Settings settings;
    settings.width = 640;
    settings.height = 360;
    settings.hidden = true;
    std::string error;
    ASSERT_TRUE(window.Open(settings, &error)) << error;
    InputBridge bridge;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    EXPECT_TRUE(bridge.Feed(e, window));
    // SDL_Event is a union, so it is cleared between events to keep the last one's bytes out of
    // the next one's fields.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_N;
    bridge.Feed(e, window);
    e = {};
    e.type = SDL_TEXTINPUT;
    // The text is UTF-8: the second letter takes two bytes, and both must come through unbroken.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "J\xC3\xBC");
    bridge.Feed(e, window);
    Step();
    engine::Vector3 mouse = Input::mousePosition();
    // The half aims at the middle of the pixel, and the ratio turns window units into drawable
    // pixels. Where both sizes are 640 by 360, the event at (10, 20) reads as x 10.5 and y 360 -
    // 20.5 = 339.5.
    EXPECT_NEAR(mouse.x, 10.5f * window.drawableWidth() / window.windowWidth(), 0.01f);
    EXPECT_NEAR(mouse.y, window.drawableHeight() - 20.5f * window.drawableHeight() / window.windowHeight(), 0.01f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::N));
    EXPECT_EQ(Input::inputString(), "J\xC3\xBC");

    // No key-up was fed after the first press, so N is still down when this repeat arrives.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_N;
    e.key.repeat = 1;  // the key held: no new press
    bridge.Feed(e, window);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::N));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::N));
}

}  // namespace
