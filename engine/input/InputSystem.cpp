/*
 * Passes the engine's frame and reset callbacks on to the static Input and InputScript state, with
 * scripted actions applied before the axes are eased so they count in the same frame.
 */
#include "engine/input/InputSystem.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine {

void InputSystem::Install() {
    Engine& e = Engine::get();
    if (!e.FindSystem<InputSystem>()) e.AddSystem(std::make_shared<InputSystem>());
}

void InputSystem::OnFrameStart() {
    // Unscaled, so the time scale does not affect axis easing.
    float dt = Time::unscaledDeltaTime();
    Input::BeginFrame(dt);
    InputScript::ApplyDue(Time::frameCount());
    Input::UpdateAxes(dt);
}

void InputSystem::OnEndOfFrame() { Input::EndFrame(); }

void InputSystem::OnEngineReset() {
    InputScript::Clear();
    Input::ResetForTests();
}

}  // namespace engine
