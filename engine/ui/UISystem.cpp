#include "engine/ui/UISystem.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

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
    if (Input::GetMouseButton(0)) {
        Vector3 p = Input::mousePosition();
        EventSystem::PointerMove({p.x, p.y});
    }
    std::string typed = Input::TakeTypedText();
    if (!typed.empty()) EventSystem::TypeText(typed);
}

void UISystem::OnEngineReset() {
    Screen::ResetForTests();
    EventSystem::ResetForTests();
}

}  // namespace engine
