/*
 * Turns pointer positions and typed text into calls on widgets. PointerDown finds the widget under
 * the point, selects it and remembers it as pressed; PointerMove sends drags to it, and PointerUp
 * clicks it if the release is over it too. An open drop-down list gets the first look at each
 * press, since its rows are found by OptionAt and not by raycast. The pressed widget, selection
 * and open list live in one process-wide state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

struct PointerState {
    Ref<Selectable> pressed;
    Ref<Selectable> selected;
    Ref<Dropdown> open;
    int pressedOption = -1;  // a row of the open list the pointer went down on
};

PointerState& state() {
    static PointerState s;
    return s;
}

// The widget an object belongs to: the nearest active, enabled one on it or above it.
Selectable* owningWidget(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 point) {
    std::vector<CanvasOrder::Entry> drawn = CanvasOrder::Layout(true);
    std::vector<Graphic*> hits;
    // Walks the drawing order backwards, so the first hit is the top-most graphic.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        // A graphic that does not catch is passed over, which lets those beneath it be hit.
        bool catches = it->graphic->raycastTarget && it->blocksRaycasts;
        if (catches && it->screenRect.Contains(point)) hits.push_back(it->graphic);
    }
    return hits;
}

Selectable* EventSystem::WidgetAt(Vector2 point) {
    auto hits = RaycastAll(point);
    if (hits.empty()) return nullptr;
    // The front hit alone decides: a catching graphic without an operable widget shields whatever
    // lies under it.
    Selectable* w = owningWidget(hits.front()->gameObject());
    return w && w->IsOperable() ? w : nullptr;
}

void EventSystem::PointerDown(Vector2 point) {
    PointerState& s = state();
    // Forgets any earlier press that had no matching release.
    s.pressed.reset();
    s.pressedOption = -1;
    if (Dropdown* open = s.open.get()) {
        int row = open->OptionAt(point);
        if (row >= 0) {
            // The row is remembered with its drop-down and chosen on release; the selection is
            // left alone.
            s.pressed = Ref<Selectable>(open);
            s.pressedOption = row;
            return;
        }
        // A tap beside an open list only closes it, unless it is on the drop-down itself,
        // which closes it by its own click.
        if (WidgetAt(point) != open) {
            open->Hide();
            // Ends the press here, so the tap that closes a list does not also press the widget
            // beneath it.
            return;
        }
    }
    Selectable* w = WidgetAt(point);
    // A press on empty space passes null and so clears the selection.
    SetSelected(w);
    if (!w) return;
    s.pressed = Ref<Selectable>(w);
    if (auto r = RectTransform::ScreenRectOf(w->gameObject())) w->OnPointerDown(point, *r);
}

void EventSystem::PointerMove(Vector2 point) {
    PointerState& s = state();
    Selectable* w = s.pressed.get();
    // A press on a list row is not a drag of the drop-down.
    if (!w || s.pressedOption >= 0 || !w->IsOperable()) return;
    if (auto r = RectTransform::ScreenRectOf(w->gameObject())) w->OnDrag(point, *r);
}

Selectable* EventSystem::PointerUp(Vector2 point) {
    PointerState& s = state();
    Selectable* w = s.pressed.get();
    int row = s.pressedOption;
    // Cleared before any callback runs, so a click handler that uses the pointer itself does not
    // meet this press again.
    s.pressed.reset();
    s.pressedOption = -1;
    if (!w) return nullptr;
    if (row >= 0) {
        // The cast holds because PointerDown sets a row only together with the open drop-down as
        // the pressed widget.
        auto* dropdown = static_cast<Dropdown*>(w);
        // Sliding off the row before release chooses nothing and leaves the list open.
        if (dropdown->OptionAt(point) != row) return nullptr;
        dropdown->SelectOption(row);
        return dropdown;
    }
    if (WidgetAt(point) != w) return nullptr;
    w->OnPointerClick();
    return w;
}

Selectable* EventSystem::Click(Vector2 point) {
    PointerDown(point);
    return PointerUp(point);
}

Selectable* EventSystem::selected() { return state().selected.get(); }

void EventSystem::SetSelected(Selectable* widget) {
    PointerState& s = state();
    Selectable* old = s.selected.get();
    if (old == widget) return;
    // Stored before the callbacks, so they see the new selection. OnDeselect may itself select
    // something else, hence the second comparison before OnSelect.
    s.selected = Ref<Selectable>(widget);
    if (old) old->OnDeselect();
    if (widget && s.selected.get() == widget) widget->OnSelect();
}

void EventSystem::TypeText(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        // Looked up again for each piece, because a line end or a field's own reaction can change
        // the selection. Once no input field is selected, the remaining text is dropped.
        auto* field = dynamic_cast<InputField*>(selected());
        if (!field) return;
        char c = utf8[i];
        if (c == '\b') {
            field->Backspace();
            ++i;
        } else if (c == '\n' || c == '\r') {
            SetSelected(nullptr);  // return ends the edit
            ++i;
        } else {
            // Takes the run up to the next control character: "ab\bc" becomes append "ab",
            // backspace, append "c". The three are ASCII, which does not occur inside a multi-byte
            // UTF-8 sequence, so no character is split.
            size_t end = utf8.find_first_of("\b\n\r", i);
            if (end == std::string_view::npos) end = utf8.size();
            field->AppendText(utf8.substr(i, end - i));
            i = end;
        }
    }
}

Dropdown* EventSystem::openDropdown() { return state().open.get(); }

// Replaces whichever list was open, so opening one drop-down closes another.
void EventSystem::SetOpenDropdown(Dropdown* dropdown) { state().open = Ref<Dropdown>(dropdown); }

// Drops the state without calling OnDeselect or Hide.
void EventSystem::ResetForTests() { state() = PointerState{}; }

}  // namespace engine
