#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;

// A widget the player can operate: button, toggle, slider, input field, drop-down. It answers
// the pointer only while active, enabled and interactable (its own flag and every canvas group
// above it). Taps reach it through the EventSystem.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // what the renderer tints for pressed / disabled looks

    // Its own flag and the canvas groups above it allow interaction.
    bool IsInteractable() const;
    // Active, enabled and interactable: a tap would reach it.
    bool IsOperable() const { return isActiveAndEnabled() && IsInteractable(); }
    // Takes the keyboard focus (see EventSystem::selected).
    void Select();

    // Called by the EventSystem with the pointer in screen pixels and the widget's screen rect.
    virtual void OnPointerDown(Vector2 /*point*/, const Rect& /*screenRect*/) {}
    virtual void OnDrag(Vector2 /*point*/, const Rect& /*screenRect*/) {}
    virtual void OnPointerClick() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    // A disabled widget gives up the focus. Widgets that override this call it.
    void OnDisable() override;
};

}  // namespace engine
