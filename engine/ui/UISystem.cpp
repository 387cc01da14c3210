/*
 * Drains the frame's input and passes it on in a fixed order: button changes, pointer movement,
 * typed text, wheel, then navigation. The navigator comes last so that it acts on the selection
 * the earlier steps left.
 */
#include "engine/ui/UISystem.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiNavigator.h"

namespace engine {

void UISystem::Install() {
    InputSystem::Install();
    Engine& e = Engine::get();
    if (!e.FindSystem<UISystem>()) e.AddSystem(std::make_shared<UISystem>());
}

void UISystem::OnFrameStart() {
    for (const PointerEvent& ev : Input::TakePointerEvents()) {
        if (ev.button != 0) continue;
        if (ev.down)
            EventSystem::PointerDown(ev.position);
        else
            EventSystem::PointerUp(ev.position);
    }
    // Movement is passed on only while the main button is held, as for a drag.
    if (Input::GetMouseButton(0)) {
        Vector3 p = Input::mousePosition();
        EventSystem::PointerMove({p.x, p.y});
    }
    std::string typed = Input::TakeTypedText();
    if (!typed.empty()) EventSystem::TypeText(typed);
    // The wheel scrolls an open list, three rows a notch (at least one row for a fine wheel).
    if (Dropdown* open = EventSystem::openDropdown(); open && Input::mouseScrollDelta().y != 0) {
        float notches = Input::mouseScrollDelta().y;
        int rows = static_cast<int>(std::lround(-notches * 3));
        // Wheel up is positive but moves towards earlier rows: 1 notch gives -3. A fine 0.1 rounds
        // to 0, so the sign alone picks -1.
        open->ScrollBy(rows != 0 ? rows : (notches > 0 ? -1 : 1));
    }
    UiNavigator::OnFrame();
}

void UISystem::OnEngineReset() {
    Screen::ResetForTests();
    EventSystem::ResetForTests();
    UiNavigator::ResetForTests();
}

}  // namespace engine
