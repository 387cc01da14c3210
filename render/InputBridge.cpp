/*
 * Translates SDL events into calls on the engine's static Input. Start opens the devices present,
 * after which Feed takes the events one by one; controllers that come and go later are handled
 * there too. At most one controller is held at a time, and its instance id decides which
 * controller events count. Pointer and touch positions are converted to drawable pixels counted
 * from the bottom, so Feed needs the window they belong to.
 */
#include "render/InputBridge.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "render/Window.h"

namespace render {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

namespace {

// The negative side of a Sint16 reaches one further than the positive, so each has its own
// divisor: -32768 gives exactly -1 and 32767 exactly 1.
float stick(Sint16 v) { return v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f; }

// Buttons without an engine counterpart give nullopt, and Feed drops them.
std::optional<GamepadButton> buttonFor(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

}  // namespace

// Letters, digits 1 to 9, keypad digits and function keys are mapped by their distance from the
// first of the run, so KeyCode must keep these runs unbroken and in the same order as SDL:
// scancode D is three past A and gives the key three past KeyCode::A. The rest go through the
// table; an unknown key gives nullopt.
std::optional<KeyCode> InputBridge::KeyFor(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so both zeros are left to the table below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_KP_0: return KeyCode::Keypad0;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS: return KeyCode::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return std::nullopt;
    }
}

// Both handles are owned here. Closing the controller also tells the engine that it is gone.
InputBridge::~InputBridge() {
    closeController();
    if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void InputBridge::Start() {
    // Joysticks can only be counted once this subsystem runs.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL sends SDL_TEXTINPUT, the source of typed characters in Feed, only while text input is
    // on.
    SDL_StartTextInput();
    // Stops at the first controller that opens; one that fails to open leaves controller_ null, so
    // the next is tried.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) openController(i);
    openAccelerometer();
}

// A desktop seldom has one; tilt steering then follows the mouse instead.
void InputBridge::openAccelerometer() {
    // Without sensor support accelerometer_ stays null and Feed ignores sensor events.
    if (!SDL_WasInit(SDL_INIT_SENSOR) && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
}

void InputBridge::openController(int deviceIndex) {
    // SDL also announces controllers that were present at start, so the one opened by Start can
    // come up again here; a second controller is ignored as well.
    if (controller_) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) return;
    // Devices are opened by their index, but later events name them by instance id, so that id is
    // what has to be kept.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    Input::FeedGamepadConnected(true);
}

void InputBridge::closeController() {
    if (!controller_) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    // With no controller open the id is -1, which matches no real device, so late events from the
    // closed one are dropped.
    controllerId_ = -1;
    Input::FeedGamepadConnected(false);
}

// True means the event's kind belongs to input, even when nothing was fed, as for an unmapped key
// or another controller; only kinds not listed give false. The window size is held to at least 1
// so that a window of no width or height does not divide by zero.
bool InputBridge::Feed(const SDL_Event& e, const Window& window) {
    // The mouse arrives in window points; the picture may have more pixels than that.
    const float sx = static_cast<float>(window.drawableWidth()) / static_cast<float>(std::max(window.windowWidth(), 1));
    const float sy = static_cast<float>(window.drawableHeight()) / static_cast<float>(std::max(window.windowHeight(), 1));
    // Aims at the middle of the window point, then flips y. With an 800 x 600 window drawn at 1600
    // x 1200, the point (0, 0) becomes (1, 1199).
    auto pointer = [&](int x, int y) {
        return engine::Vector2{(static_cast<float>(x) + 0.5f) * sx,
                               static_cast<float>(window.drawableHeight()) - (static_cast<float>(y) + 0.5f) * sy};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The scancode is the key's place on the keyboard; the keysym's own symbol would
            // change with the layout.
            auto key = KeyFor(e.key.keysym.scancode);
            if (!key) return true;
            // The system's key repeat is not a new press, so it never reaches FeedKey.
            if (e.key.repeat) {
                // A held backspace keeps deleting in a text field.
                if (e.type == SDL_KEYDOWN && *key == KeyCode::Backspace) Input::FeedText("\b");
                return true;
            }
            Input::FeedKey(*key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::FeedText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            Input::FeedMousePosition(pointer(e.motion.x, e.motion.y));
            return true;
        // Buttons beyond the first three move down by one: SDL's 4 becomes 3.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers left 1, middle 2, right 3; the engine left 0, right 1, middle 2.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button - 1;
            // The position goes first, so the click lands where it happened even if no motion
            // event came before it.
            Input::FeedMousePosition(pointer(e.button.x, e.button.y));
            Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL:
            Input::FeedScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // fingers come as shares of the window
            engine::Vector2 at{e.tfinger.x * static_cast<float>(window.drawableWidth()),
                               (1 - e.tfinger.y) * static_cast<float>(window.drawableHeight())};
            // A finger event that is neither down nor up can only be a motion here.
            auto phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                       : e.type == SDL_FINGERUP   ? engine::TouchPhase::Ended
                                                  : engine::TouchPhase::Moved;
            Input::FeedTouch(static_cast<int>(e.tfinger.fingerId), phase, at);
            return true;
        }
        case SDL_SENSORUPDATE:
            // SDL reports metres per second squared; dividing by standard gravity gives multiples
            // of g, so a device at rest reads a length of about 1. Other sensors are left out by
            // their instance id.
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
                Input::FeedAcceleration(engine::Vector3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]} /
                                        SDL_STANDARD_GRAVITY);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, as openController expects; for a
            // removed one it is the instance id, hence the comparison below.
            openController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == controllerId_) closeController();
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // Another controller's sticks must not mix with those of the one in use.
            if (e.caxis.which != controllerId_) return true;
            float v = stick(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: Input::FeedGamepadAxis(GamepadAxis::LeftX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: Input::FeedGamepadAxis(GamepadAxis::LeftY, -v); break;  // up is positive
                case SDL_CONTROLLER_AXIS_RIGHTX: Input::FeedGamepadAxis(GamepadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: Input::FeedGamepadAxis(GamepadAxis::RightY, -v); break;
                // Triggers rest at 0 and have no negative side, so the value is kept within 0..1.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::FeedGamepadAxis(GamepadAxis::LeftTrigger, std::max(v, 0.0f)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::FeedGamepadAxis(GamepadAxis::RightTrigger, std::max(v, 0.0f)); break;
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != controllerId_) return true;
            // Press and release share this path, the event type telling them apart.
            if (auto b = buttonFor(e.cbutton.button)) Input::FeedGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

}  // namespace render
