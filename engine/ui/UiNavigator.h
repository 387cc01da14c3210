#pragma once
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class Selectable;

// Moves the keyboard focus (EventSystem::selected) through the current FocusScope and presses
// what it rests on, so every menu works without a pointer:
// - Tab / Shift+Tab: the next / previous widget in the scope's focus order, round the end;
// - arrows, the gamepad's D-pad and left stick: the nearest widget in that direction on screen,
//   or the next / previous one in focus order when none lies that way; held, they repeat;
// - Return, keypad Enter, the gamepad's A: press the focused widget (a button clicks, a toggle
//   flips, a drop-down opens; in an open drop-down the arrows walk its rows and Enter chooses).
// When the current scope changes (a popup opens or closes, a screen replaces another) the focus
// moves to the new scope's first widget, so it is always visible where the keys will act.
// The back key is the game's: it reads Input's "Cancel" button (Escape, the gamepad's B).
class UiNavigator {
public:
    // Called by the UISystem at each frame start, after the pointer and typing.
    static void OnFrame();

    // What a tap would do to the widget, for keys and scripts; false when it is not operable.
    static bool Press(Selectable& widget);
    // Presses the operable widget whose object has this name (on the top-most canvas first), so
    // a script can drive the menus by their buttons' names. Returns it, or nullptr.
    static Selectable* PressByName(std::string_view objectName);
    // The operable widget of that object name, or nullptr.
    static Selectable* FindByName(std::string_view objectName);

    // The widget nearest to `from` in a direction (unit vector, y up), among the current scope's.
    static Selectable* Neighbour(const Selectable& from, Vector2 direction);

    static void ResetForTests();
};

}  // namespace engine
