/*
 * Turns key codes into names and back through one table indexed by the code's integer value.
 * ToString reads it directly, while FromName searches it linearly, so the table has to follow the
 * enumeration entry for entry: one name out of place would mislabel a key in both directions.
 */
#include "engine/input/KeyNames.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// In the order of KeyCode.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End",
    "PageUp", "PageDown", "UpArrow", "DownArrow", "RightArrow", "LeftArrow", "Alpha0", "Alpha1",
    "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "A", "B", "C", "D",
    "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
    "Keypad8", "Keypad9", "KeypadEnter", "KeypadPlus", "KeypadMinus", "Minus", "Equals", "Comma",
    "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket", "Backslash", "BackQuote",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Mouse0", "Mouse1", "Mouse2", "Mouse3",
    "Mouse4",
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative char values, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view KeyNames::ToString(KeyCode key) {
    int i = static_cast<int>(key);
    // Count and other values outside the table give an empty view.
    return i >= 0 && i < kKeyCodeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<KeyCode> KeyNames::FromName(std::string_view name) {
    // Starts at 1 so that the text None counts as unknown rather than as a key.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (sameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
