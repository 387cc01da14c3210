#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: a tap raises onClick.
class Button : public Selectable {
public:
    Event<> onClick;

    // What a tap does: raises onClick when the button is active, enabled and interactable.
    // Returns whether it did. (Calling onClick.Invoke() raises it regardless, as scene
    // controls that forward a click do.)
    bool Press();

    void OnPointerClick() override { Press(); }
};

}  // namespace engine
