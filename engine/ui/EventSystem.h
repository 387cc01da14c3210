#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Dropdown;
class Graphic;
class Selectable;

// Brings taps and typing to the interface of screen-space canvases. Points are screen pixels,
// origin bottom-left. The window (through UISystem and Input) and headless tests use the same
// calls.
//
// A tap goes to the topmost graphic that catches taps under the point (raycastTarget, and no
// canvas group above it letting taps through); the widget it belongs to (itself or the
// nearest parent widget) receives it when operable. A graphic on top without a widget, or
// with a widget that is not interactable, swallows the tap: nothing beneath is pressed.
class EventSystem {
public:
    // Graphics under the point that catch taps, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 point);
    // The widget a tap at the point would reach, or nullptr.
    static Selectable* WidgetAt(Vector2 point);

    // The pointer going down, moving while down, and coming up. A click happens when it comes
    // up over the widget it went down on; PointerUp returns that widget (or nullptr).
    static void PointerDown(Vector2 point);
    static void PointerMove(Vector2 point);
    static Selectable* PointerUp(Vector2 point);
    // Down and up at one point.
    static Selectable* Click(Vector2 point);

    // The widget with the keyboard focus: the last one pressed (an input field then takes the
    // typing); a tap on nothing clears it.
    static Selectable* selected();
    static void SetSelected(Selectable* widget);
    // Typing for the focused input field: characters, '\b' deletes, '\n' ends the edit.
    static void TypeText(std::string_view utf8);

    // The drop-down whose list is open (at most one).
    static Dropdown* openDropdown();
    static void SetOpenDropdown(Dropdown* dropdown);

    static void ResetForTests();
};

}  // namespace engine
