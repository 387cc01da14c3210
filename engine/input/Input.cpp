/*
 * Turns fed keys, pointer moves, touches and gamepad readings into per-frame state that the
 * queries read. A feed made inside a frame is applied at once; any other is queued for BeginFrame,
 * which drops the last frame's edges and then replays the queue in order. UpdateAxes has to
 * follow, since it eases from the held keys and measures the mouse's travel since BeginFrame, and
 * EndFrame sends later feeds back to the queue. Pointer events and text for the interface layer
 * sit in buffers of their own, which last until they are taken.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

constexpr int kMouseButtons = 5;
// Bounds what piles up when nothing calls TakePointerEvents.
constexpr size_t kMaxPendingPointerEvents = 64;
constexpr size_t kMaxPendingText = 4096;
constexpr float kGamepadDeadZone = 0.19f;
constexpr float kMouseAxisSensitivity = 0.1f;

struct ButtonDefinition {
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> gamepadButtons;
};

enum class AxisSource { Keys, MouseX, MouseY, ScrollWheel };

// Only a Keys axis uses the key, stick and easing fields; mouse and wheel axes are read straight
// from the frame's movement.
struct AxisDefinition {
    AxisSource source = AxisSource::Keys;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    std::optional<GamepadAxis> stick;
    // Keyboard easing, in units per second, as players of keyboard racers expect.
    float sensitivity = 3, gravity = 3;
    // Keyboard value carried from frame to frame and moved by UpdateAxes; the stick is never
    // eased.
    float eased = 0;
};

// Held state plus one-frame edges for N switches. The edges are set only on a real change and last
// until NewFrame, so a press and release within one frame leaves held false with both down and up
// true.
template <int N>
struct Switches {
    std::array<bool, N> held{}, down{}, up{};
    void Press(int i) {
        if (held[i]) return;  // key repeat is not a new press
        held[i] = true;
        down[i] = true;
    }
    void Release(int i) {
        // A release with no press before it gives no up edge.
        if (!held[i]) return;
        held[i] = false;
        up[i] = true;
    }
    void NewFrame() {
        down.fill(false);
        up.fill(false);
    }
    void Clear() { *this = Switches{}; }
};

struct InputState {
    Switches<kKeyCodeCount> keys;
    Switches<kGamepadButtonCount> pad;
    std::array<float, kGamepadAxisCount> padAxes{};
    bool padConnected = false;
    bool accelerometer = false;
    Vector3 acceleration;
    std::string typedThisFrame;
    Vector2 mouse, mouseAtFrameStart, mouseDelta, scroll;
    std::vector<Touch> touches;
    // std::less<> lets the lookups below take a string_view without building a string.
    std::map<std::string, ButtonDefinition, std::less<>> buttons;
    std::map<std::string, AxisDefinition, std::less<>> axes;
    std::map<std::string, float, std::less<>> overrides;
    // Holds "kind:name" entries already logged, so a misspelt name read every frame logs once.
    std::set<std::string, std::less<>> reportedUnknown;
    std::vector<std::function<void()>> queued;
    std::vector<PointerEvent> pointerEvents;
    std::string typedForInterface;
    bool inFrame = false;
};

InputState& state() {
    static InputState* s = new InputState();  // lives for the process
    return *s;
}

int index(KeyCode k) { return static_cast<int>(k); }
// Guards every use of a key as an array index; 0 is rejected as well as values past the table.
bool validKey(KeyCode k) { return index(k) > 0 && index(k) < kKeyCodeCount; }
bool validMouseButton(int b) { return b >= 0 && b < kMouseButtons; }
// Mouse buttons are stored as keys, so button 2 is the second code after Mouse0 and shares the key
// arrays. The mouse codes must therefore stay consecutive in KeyCode.
KeyCode mouseKey(int b) { return static_cast<KeyCode>(index(KeyCode::Mouse0) + b); }

AxisDefinition keyAxis(KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos, GamepadAxis stick) {
    AxisDefinition a;
    a.negative = neg;
    a.positive = pos;
    a.altNegative = altNeg;
    a.altPositive = altPos;
    a.stick = stick;
    return a;
}

void defineDefaults(InputState& s) {
    using K = KeyCode;
    using G = GamepadButton;
    s.buttons = {
        {"Fire1", {{K::LeftControl, K::Mouse0}, {G::A}}},
        {"Fire2", {{K::LeftAlt, K::Mouse1}, {G::B}}},
        {"Fire3", {{K::LeftShift, K::Mouse2}, {G::X}}},
        {"Jump", {{K::Space}, {G::Y}}},
        {"Submit", {{K::Return, K::KeypadEnter}, {G::A}}},
        {"Cancel", {{K::Escape}, {G::B}}},
    };
    s.axes.clear();
    s.axes["Horizontal"] = keyAxis(K::LeftArrow, K::RightArrow, K::A, K::D, GamepadAxis::LeftX);
    s.axes["Vertical"] = keyAxis(K::DownArrow, K::UpArrow, K::S, K::W, GamepadAxis::LeftY);
    s.axes["Mouse X"].source = AxisSource::MouseX;
    s.axes["Mouse Y"].source = AxisSource::MouseY;
    s.axes["Mouse ScrollWheel"].source = AxisSource::ScrollWheel;
}

InputState& ready() {
    InputState& s = state();
    // An empty button map marks a state not set up yet. DefineButton also comes through here
    // first, so a game's own button never keeps the defaults from being added.
    if (s.buttons.empty()) defineDefaults(s);
    return s;
}

// Between frames a feed waits for the next frame start; during a frame it counts at once.
void feed(std::function<void()> apply) {
    InputSystem::Install();
    InputState& s = ready();
    // The queue keeps arrival order, so a press and release fed between two frames replay as a
    // press, then a release.
    if (s.inFrame)
        apply();
    else
        s.queued.push_back(std::move(apply));
}

void reportUnknown(std::string_view kind, std::string_view name) {
    InputState& s = state();
    std::string key = std::string(kind) + ":" + std::string(name);
    // insert reports false for an entry already present.
    if (!s.reportedUnknown.insert(key).second) return;
    Debug::LogError("Input " + std::string(kind) + " " + std::string(name) + " is not setup.");
}

// Readings inside the dead zone become 0 and the rest is stretched over the full range, so output
// rises from 0 at the zone's edge without a jump: 0.595 gives 0.405 / 0.81 = 0.5, and -0.595 gives
// -0.5.
float deadZoned(float v) {
    float m = std::fabs(v);
    if (m < kGamepadDeadZone) return 0;
    float scaled = std::min(1.0f, (m - kGamepadDeadZone) / (1 - kGamepadDeadZone));
    return v < 0 ? -scaled : scaled;
}

// Two keys for the same direction count once, and opposite directions cancel: Left with A gives
// -1, Left with D gives 0.
float rawKeys(const InputState& s, const AxisDefinition& a) {
    auto held = [&](KeyCode k) { return validKey(k) && s.keys.held[index(k)]; };
    float v = 0;
    if (held(a.positive) || held(a.altPositive)) v += 1;
    if (held(a.negative) || held(a.altNegative)) v -= 1;
    return v;
}

float stick(const InputState& s, const AxisDefinition& a) {
    if (!a.stick || !s.padConnected) return 0;
    return deadZoned(s.padAxes[static_cast<int>(*a.stick)]);
}

// The stronger of the keyboard and the stick wins, as when both are held.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

float readAxis(std::string_view name, bool raw) {
    InputState& s = ready();
    // An override is looked up before the definitions, so it beats every device and also works for
    // a name that has no axis, without an error.
    if (auto o = s.overrides.find(name); o != s.overrides.end()) return o->second;
    auto it = s.axes.find(name);
    if (it == s.axes.end()) {
        reportUnknown("Axis", name);
        return 0;
    }
    const AxisDefinition& a = it->second;
    switch (a.source) {
        // Mouse and wheel values skip easing and are not limited to -1..1: a move of 30 pixels
        // reads 3, raw or not.
        case AxisSource::MouseX: return s.mouseDelta.x * kMouseAxisSensitivity;
        case AxisSource::MouseY: return s.mouseDelta.y * kMouseAxisSensitivity;
        case AxisSource::ScrollWheel: return s.scroll.y * kMouseAxisSensitivity;
        case AxisSource::Keys: break;
    }
    // Raw only bypasses the keyboard easing; the stick goes through the dead zone either way. On a
    // tie the keyboard value is returned.
    return stronger(raw ? rawKeys(s, a) : a.eased, stick(s, a));
}

// `pick` chooses held, down or up from a Switches and an index, so one lookup serves all three
// queries. It must be generic, because keys and gamepad buttons are Switches of different sizes.
template <class Pick>
bool readButton(std::string_view name, Pick pick) {
    InputState& s = ready();
    auto it = s.buttons.find(name);
    if (it == s.buttons.end()) {
        reportUnknown("Button", name);
        return false;
    }
    for (KeyCode k : it->second.keys)
        if (validKey(k) && pick(s.keys, index(k))) return true;
    if (s.padConnected)
        for (GamepadButton b : it->second.gamepadButtons)
            if (pick(s.pad, static_cast<int>(b))) return true;
    return false;
}

void appendTyped(InputState& s, std::string_view text) {
    s.typedThisFrame += text;
    // Text that would take the interface copy past the limit is left out whole, never cut partway.
    // The frame's own copy has no limit, as BeginFrame empties it.
    if (s.typedForInterface.size() + text.size() <= kMaxPendingText) s.typedForInterface += text;
}

}  // namespace

// Key queries use state() rather than ready(), since they need no default buttons or axes.
bool Input::GetKey(KeyCode key) { return validKey(key) && state().keys.held[index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return validKey(key) && state().keys.down[index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return validKey(key) && state().keys.up[index(key)]; }

// Mouse buttons count here because they live in the key array; gamepad buttons do not.
bool Input::anyKey() {
    auto& held = state().keys.held;
    return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
    auto& down = state().keys.down;
    return std::any_of(down.begin(), down.end(), [](bool b) { return b; });
}

const std::string& Input::inputString() { return state().typedThisFrame; }

bool Input::GetButton(std::string_view name) {
    return readButton(name, [](const auto& sw, int i) { return sw.held[i]; });
}
bool Input::GetButtonDown(std::string_view name) {
    return readButton(name, [](const auto& sw, int i) { return sw.down[i]; });
}
bool Input::GetButtonUp(std::string_view name) {
    return readButton(name, [](const auto& sw, int i) { return sw.up[i]; });
}

void Input::DefineButton(const std::string& name, std::vector<KeyCode> keys,
                         std::vector<GamepadButton> gamepadButtons) {
    ready().buttons[name] = {std::move(keys), std::move(gamepadButtons)};
}

float Input::GetAxis(std::string_view name) { return readAxis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return readAxis(name, true); }

void Input::SetAxisOverride(std::string_view name, float value) {
    // clamp would let NaN through, as every comparison with it is false.
    if (std::isnan(value)) value = 0;
    // Not passed through feed(), so an override takes effect at once, even between frames.
    ready().overrides[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::ClearAxisOverride(std::string_view name) {
    auto& o = ready().overrides;
    if (auto it = o.find(name); it != o.end()) o.erase(it);
}

Vector3 Input::mousePosition() { return {state().mouse.x, state().mouse.y, 0}; }
Vector2 Input::mouseScrollDelta() { return state().scroll; }
bool Input::GetMouseButton(int b) { return validMouseButton(b) && GetKey(mouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return validMouseButton(b) && GetKeyDown(mouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return validMouseButton(b) && GetKeyUp(mouseKey(b)); }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

Touch Input::GetTouch(int i) {
    auto& t = state().touches;
    // An index out of range gives a default Touch instead of reading past the list.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}

bool Input::accelerometerPresent() { return state().accelerometer; }
Vector3 Input::acceleration() { return state().acceleration; }

void Input::FeedAcceleration(Vector3 g) {
    // One bad component drops the whole reading, so the previous one stays in place.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    feed([g] {
        state().accelerometer = true;
        state().acceleration = g;
    });
}

bool Input::gamepadConnected() { return state().padConnected; }

float Input::GetGamepadAxis(GamepadAxis axis) {
    int i = static_cast<int>(axis);
    // Gives the stored value without the dead zone that GetAxis applies, and 0 while no gamepad is
    // connected.
    return state().padConnected && i >= 0 && i < kGamepadAxisCount ? state().padAxes[i] : 0;
}

namespace {
// Returns -1 for anything outside the button table, Count included; callers test for it before
// indexing.
int padIndex(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < kGamepadButtonCount ? i : -1;
}
}  // namespace

bool Input::GetGamepadButton(GamepadButton b) {
    int i = padIndex(b);
    return state().padConnected && i >= 0 && state().pad.held[i];
}
bool Input::GetGamepadButtonDown(GamepadButton b) {
    int i = padIndex(b);
    return state().padConnected && i >= 0 && state().pad.down[i];
}
bool Input::GetGamepadButtonUp(GamepadButton b) {
    int i = padIndex(b);
    return state().padConnected && i >= 0 && state().pad.up[i];
}

// --- feeds -------------------------------------------------------------------------------

void Input::FeedKey(KeyCode key, bool down) {
    if (!validKey(key)) return;
    feed([key, down] {
        InputState& s = state();
        // Read when the feed is applied, and before Press changes it, so key repeat adds no second
        // '\b' or '\n' to the typed text.
        bool wasHeld = s.keys.held[index(key)];
        if (down) {
            s.keys.Press(index(key));
            if (!wasHeld && key == KeyCode::Backspace) appendTyped(s, "\b");
            if (!wasHeld && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) appendTyped(s, "\n");
        } else {
            s.keys.Release(index(key));
        }
    });
}

void Input::FeedText(std::string_view utf8) {
    if (utf8.empty()) return;
    // The text is copied because a queued feed may run after the caller's buffer is gone.
    feed([text = std::string(utf8)] { appendTyped(state(), text); });
}

void Input::FeedMousePosition(Vector2 position) {
    feed([position] { state().mouse = position; });
}

void Input::FeedMouseButton(int button, bool down) {
    if (!validMouseButton(button)) return;
    feed([button, down] {
        InputState& s = state();
        int k = index(mouseKey(button));
        // Press and Release would ignore a repeat by themselves, but the pointer event below would
        // be recorded twice.
        if (s.keys.held[k] == down) return;
        if (down)
            s.keys.Press(k);
        else
            s.keys.Release(k);
        // The event carries the last position applied, so feed the position before the button.
        // When the buffer is full the new event is dropped, while the held state has already
        // changed.
        if (s.pointerEvents.size() < kMaxPendingPointerEvents) s.pointerEvents.push_back({button, down, s.mouse});
    });
}

void Input::FeedScroll(Vector2 delta) {
    // Several scrolls in one frame add up; BeginFrame starts again from zero.
    feed([delta] { state().scroll += delta; });
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    feed([fingerId, phase, position] {
        auto& touches = state().touches;
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
        if (it == touches.end()) {
            // The end of a finger that is not tracked is ignored.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return;
            // A new finger starts as Began whatever phase was fed, so a touch first seen through a
            // move still has a beginning.
            touches.push_back({fingerId, position, {}, TouchPhase::Began});
            return;
        }
        // Adds up all moves of the frame: feeds at x 10, 14 and 20 after a start at 10 give a
        // delta of 10.
        it->deltaPosition = it->deltaPosition + (position - it->position);
        it->position = position;
        // An end replaces any phase, and the touch stays listed until the next BeginFrame so the
        // game can see it. A move leaves Began alone, or a touch that starts and moves in one
        // frame would never show as begun.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
            it->phase = phase;
        else if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
    });
}

void Input::FeedGamepadConnected(bool connected) {
    feed([connected] {
        InputState& s = state();
        s.padConnected = connected;
        if (!connected) {
            // Without this, a button held when the gamepad was unplugged would still read as held
            // after reconnecting. Clearing leaves no up edges.
            s.pad.Clear();
            s.padAxes.fill(0);
        }
    });
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
    int i = static_cast<int>(axis);
    if (i < 0 || i >= kGamepadAxisCount) return;
    if (std::isnan(value)) value = 0;
    feed([i, value] {
        // Any axis or button reading marks the gamepad as connected, even if no connection was
        // fed.
        state().padConnected = true;
        state().padAxes[i] = std::clamp(value, -1.0f, 1.0f);
    });
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
    int i = static_cast<int>(button);
    if (i < 0 || i >= kGamepadButtonCount) return;
    feed([i, down] {
        state().padConnected = true;
        if (down)
            state().pad.Press(i);
        else
            state().pad.Release(i);
    });
}

std::vector<PointerEvent> Input::TakePointerEvents() {
    std::vector<PointerEvent> out;
    // Swapping empties the buffer, so each event is handed out once.
    out.swap(state().pointerEvents);
    return out;
}

std::string Input::TakeTypedText() {
    std::string out;
    out.swap(state().typedForInterface);
    return out;
}

// --- frame -------------------------------------------------------------------------------

void Input::BeginFrame(float) {
    InputState& s = ready();
    // Old edges must go before the queue is replayed, or the presses it applies would be wiped
    // too.
    s.keys.NewFrame();
    s.pad.NewFrame();
    s.typedThisFrame.clear();
    s.scroll = {};
    auto over = [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
    // Ended touches have now been visible for their frame; the rest become Stationary until a feed
    // moves them.
    std::erase_if(s.touches, over);
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Taken before the replay, so moves queued between frames count in this frame's mouseDelta.
    s.mouseAtFrameStart = s.mouse;
    // Set before the replay, so a feed made by a queued action applies at once instead of joining
    // the queue.
    s.inFrame = true;
    // Moved out first, so the loop walks a list that nothing can append to.
    auto queued = std::move(s.queued);
    s.queued.clear();
    for (auto& apply : queued) apply();
}

void Input::UpdateAxes(float dt) {
    InputState& s = state();
    s.mouseDelta = s.mouse - s.mouseAtFrameStart;
    for (auto& [name, a] : s.axes) {
        if (a.source != AxisSource::Keys) continue;
        float target = rawKeys(s, a);
        // Reversing snaps through zero at once instead of easing across it.
        if (target != 0 && a.eased != 0 && (target > 0) != (a.eased > 0)) a.eased = 0;
        // Eases at `sensitivity` towards a held key and at `gravity` back to rest. At 3 per second
        // a 0.02 s frame moves 0.06; going from 0.8 to a held opposite key, the value drops to 0
        // and then reaches -0.06 in the same call.
        float rate = target == 0 ? a.gravity : a.sensitivity;
        // A negative time counts as none, so the value never moves away from its target.
        float step = rate * std::max(0.0f, dt);
        // Within one step the value lands exactly on the target, so it cannot overshoot: 0.97 with
        // a step of 0.06 becomes 1.
        if (std::fabs(target - a.eased) <= step)
            a.eased = target;
        else
            a.eased += target > a.eased ? step : -step;
    }
}

void Input::EndFrame() { state().inFrame = false; }

void Input::ResetForTests() {
    InputState& s = state();
    // Replacing the whole state also leaves the frame, so the next feed is queued for BeginFrame.
    s = InputState{};
    defineDefaults(s);
}

}  // namespace engine
