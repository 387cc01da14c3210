/*
 * Joins the widget's own flag with its canvas groups and passes focus changes to EventSystem.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::Select() { EventSystem::SetSelected(this); }

void Selectable::OnDisable() {
    // Disabling a widget without the focus leaves the selection alone.
    if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
}

}  // namespace engine
