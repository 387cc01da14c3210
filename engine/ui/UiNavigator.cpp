#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

enum class Move { None, Up, Down, Left, Right };

// Held directions repeat after a pause, as keyboards do.
constexpr double kRepeatDelay = 0.4, kRepeatInterval = 0.12;
constexpr float kStickThreshold = 0.5f;

struct NavigatorState {
    Ref<FocusScope> scope;  // the scope seen last frame
    Move held = Move::None;
    double nextRepeat = 0;
};

NavigatorState& state() {
    static NavigatorState s;
    return s;
}

Move heldDirection() {
    using G = GamepadButton;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetGamepadButton(G::DPadUp) ||
        Input::GetGamepadAxis(GamepadAxis::LeftY) > kStickThreshold)
        return Move::Up;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetGamepadButton(G::DPadDown) ||
        Input::GetGamepadAxis(GamepadAxis::LeftY) < -kStickThreshold)
        return Move::Down;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetGamepadButton(G::DPadLeft) ||
        Input::GetGamepadAxis(GamepadAxis::LeftX) < -kStickThreshold)
        return Move::Left;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetGamepadButton(G::DPadRight) ||
        Input::GetGamepadAxis(GamepadAxis::LeftX) > kStickThreshold)
        return Move::Right;
    return Move::None;
}

// A direction key or D-pad button that went down in this frame (a tap that is over before the
// frame starts is never seen held).
Move pressedDirection() {
    using G = GamepadButton;
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetGamepadButtonDown(G::DPadUp)) return Move::Up;
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetGamepadButtonDown(G::DPadDown)) return Move::Down;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetGamepadButtonDown(G::DPadLeft)) return Move::Left;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetGamepadButtonDown(G::DPadRight)) return Move::Right;
    return Move::None;
}

// The direction to move in this frame: when one is pressed or first held, then at the repeat
// rate while it is held.
Move directionThisFrame() {
    NavigatorState& s = state();
    Move held = heldDirection();
    double now = Time::realtimeSinceStartupAsDouble();
    if (Move pressed = pressedDirection(); pressed != Move::None) {
        s.held = pressed;
        s.nextRepeat = now + kRepeatDelay;
        return pressed;
    }
    if (held == Move::None) {
        s.held = Move::None;
        return Move::None;
    }
    if (held != s.held) {
        s.held = held;
        s.nextRepeat = now + kRepeatDelay;
        return held;
    }
    if (now < s.nextRepeat) return Move::None;
    s.nextRepeat = now + kRepeatInterval;
    return held;
}

Vector2 unit(Move m) {
    switch (m) {
        case Move::Up: return {0, 1};
        case Move::Down: return {0, -1};
        case Move::Left: return {-1, 0};
        case Move::Right: return {1, 0};
        default: return {0, 0};
    }
}

bool shiftHeld() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

// The first widget the focus lands on in a scope: not a text field, which would start editing.
Selectable* firstOf(const std::vector<Selectable*>& reachable) {
    for (Selectable* s : reachable)
        if (!dynamic_cast<InputField*>(s)) return s;
    return reachable.empty() ? nullptr : reachable.front();
}

Selectable* stepInOrder(const std::vector<Selectable*>& reachable, const Selectable* from, int step) {
    if (reachable.empty()) return nullptr;
    auto it = std::find(reachable.begin(), reachable.end(), from);
    if (it == reachable.end()) return firstOf(reachable);
    auto n = static_cast<long>(reachable.size());
    long i = ((it - reachable.begin()) + step + n) % n;
    return reachable[static_cast<size_t>(i)];
}

std::optional<Vector2> centreOf(const Selectable& w) {
    auto r = RectTransform::ScreenRectOf(w.gameObject());
    if (!r) return std::nullopt;
    return r->center();
}

void focus(Selectable* w) {
    if (w) EventSystem::SetSelected(w);
}

// An open drop-down takes the keys: arrows walk its rows, Enter chooses, Tab closes it.
bool driveOpenDropdown(Move move) {
    Dropdown* d = EventSystem::openDropdown();
    if (!d) return false;
    if (!d->isActiveAndEnabled()) {
        d->Hide();
        return false;
    }
    if (move == Move::Up || move == Move::Down) d->MoveHighlight(move == Move::Down ? 1 : -1);
    if (Input::GetButtonDown("Submit")) d->SelectOption(d->highlightedOption());
    if (Input::GetKeyDown(KeyCode::Tab)) d->Hide();
    return true;
}

// A new current scope takes the focus unless it already holds it.
void followScope(FocusScope* current) {
    NavigatorState& s = state();
    if (s.scope.get() == current) return;
    s.scope = Ref<FocusScope>(current);
    if (current && !current->Contains(EventSystem::selected())) EventSystem::SetSelected(firstOf(current->Reachable()));
}

}  // namespace

void UiNavigator::OnFrame() {
    FocusScope* scope = FocusScope::Current();
    followScope(scope);
    Move move = directionThisFrame();
    if (driveOpenDropdown(move) || !scope) return;

    std::vector<Selectable*> reachable = scope->Reachable();
    Selectable* focused = EventSystem::selected();
    bool inScope = std::find(reachable.begin(), reachable.end(), focused) != reachable.end();
    bool tab = Input::GetKeyDown(KeyCode::Tab);
    bool submit = Input::GetButtonDown("Submit");
    if (!inScope) {
        // The first key after the focus was lost (a tap on nothing, an edit ended) finds it again.
        if (tab || move != Move::None || submit) focus(firstOf(reachable));
        return;
    }
    if (tab) {
        focus(stepInOrder(reachable, focused, shiftHeld() ? -1 : 1));
    } else if (move != Move::None) {
        Selectable* next = Neighbour(*focused, unit(move));
        if (!next) next = stepInOrder(reachable, focused, move == Move::Down || move == Move::Right ? 1 : -1);
        focus(next);
    } else if (submit && !dynamic_cast<InputField*>(focused)) {
        // Return in a text field ends its edit (the typing path); elsewhere it presses.
        Press(*focused);
    }
}

bool UiNavigator::Press(Selectable& widget) {
    if (!widget.IsOperable()) return false;
    EventSystem::SetSelected(&widget);
    if (auto* button = dynamic_cast<Button*>(&widget)) return button->Press();
    widget.OnPointerClick();  // a toggle flips, a drop-down opens or closes
    return true;
}

Selectable* UiNavigator::FindByName(std::string_view objectName) {
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // The top-most canvas first: a popup's "Close" before a screen's beneath it.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->rootCanvas()->sortingOrder > b->rootCanvas()->sortingOrder; });
    for (Canvas* c : canvases) {
        if (!c->isRootCanvas()) continue;
        for (Selectable* s : c->gameObject().GetComponentsInChildren<Selectable>())
            if (s->gameObject().name == objectName && s->IsOperable()) return s;
    }
    return nullptr;
}

Selectable* UiNavigator::PressByName(std::string_view objectName) {
    Selectable* w = FindByName(objectName);
    return w && Press(*w) ? w : nullptr;
}

Selectable* UiNavigator::Neighbour(const Selectable& from, Vector2 direction) {
    FocusScope* scope = FocusScope::Current();
    auto origin = centreOf(from);
    if (!scope || !origin) return nullptr;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : scope->Reachable()) {
        if (s == &from) continue;
        auto c = centreOf(*s);
        if (!c) continue;
        Vector2 d{c->x - origin->x, c->y - origin->y};
        float along = d.x * direction.x + d.y * direction.y;
        if (along < 1) continue;  // not that way
        float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead wins over nearer but far to the side.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void UiNavigator::ResetForTests() { state() = NavigatorState{}; }

}  // namespace engine
