/*
 * Schedules input for numbered frames, from calls or from a text script, and plays it into Input.
 * Each helper wraps its Input call in a closure and gives it to At, which files it with its frame
 * and a running number. ApplyDue removes whatever is due, sorts it and runs it. Load turns the
 * whole text into closures over those same helpers before it schedules anything, so a script with
 * a bad line adds no actions.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"

namespace engine {

namespace {

struct ScriptedAction {
    int frame;
    long long order;  // actions of one frame run in the order they were written
    std::function<void()> run;
};

std::vector<ScriptedAction>& actions() {
    static auto* list = new std::vector<ScriptedAction>();
    return *list;
}

// Clear does not reset it, so numbers keep rising across scripts.
long long nextOrder = 0;

// The words are views into `line`, valid only as long as its text. Runs of spaces and tabs count
// as one gap.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool toInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be a number: "12x" fails, and so does "+5", since from_chars takes no
    // plus sign.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool toFloat(std::string_view s, float& out) {
    std::string copy(s);
    std::istringstream in(copy);
    in >> out;
    // Reaching the end rules out leftovers such as "0.5x".
    return in && in.peek() == std::char_traits<char>::eof();
}

// Joins words from `from` up to but not including `to`, with single spaces, so an axis name may
// contain a space however widely it was written.
std::string joined(const std::vector<std::string_view>& w, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += w[i];
    }
    return out;
}

// Schedules one parsed line into `out`; false when the line makes no sense.
bool parseLine(std::string_view line, int firstFrame, std::vector<std::function<void()>>& out) {
    auto w = words(line);
    int frame = 0;
    if (w.size() < 2 || !toInt(w[0], frame) || frame < 0) return false;
    // Frames in a script count from `firstFrame`: 10 in a script loaded at 100 means frame 110.
    frame += firstFrame;
    std::string_view verb = w[1];

    if (verb == "press" || verb == "release" || verb == "tap") {
        if (w.size() != 3) return false;
        auto key = KeyNames::FromName(w[2]);
        if (!key || *key == KeyCode::None) return false;
        KeyCode k = *key;
        // Captured by value, because the closure runs after this call has returned.
        if (verb == "press") out.push_back([=] { InputScript::PressKey(frame, k); });
        if (verb == "release") out.push_back([=] { InputScript::ReleaseKey(frame, k); });
        if (verb == "tap") out.push_back([=] { InputScript::TapKey(frame, k); });
        return true;
    }
    if (verb == "type") {
        // Skips the verb and one separator and keeps the rest as written: "5 type  hi" types " hi"
        // with its leading space. The first match is the verb, as the word before it is a number.
        size_t at = line.find("type") + 5;
        std::string text = at < line.size() ? std::string(line.substr(at)) : std::string();
        if (text.empty()) return false;
        out.push_back([=] { InputScript::TypeText(frame, text); });
        return true;
    }
    if (verb == "mouse" || verb == "click" || verb == "down" || verb == "up") {
        float x = 0, y = 0;
        int button = 0;
        // The button is an optional fifth word, left at 0 when absent; "mouse" takes none.
        bool withButton = verb != "mouse" && w.size() == 5;
        if (w.size() != 4 && !withButton) return false;
        if (!toFloat(w[2], x) || !toFloat(w[3], y)) return false;
        if (withButton && (!toInt(w[4], button) || button < 0 || button > 4)) return false;
        Vector2 p{x, y};
        if (verb == "mouse") out.push_back([=] { InputScript::MoveMouse(frame, p); });
        if (verb == "click") out.push_back([=] { InputScript::Click(frame, p, button); });
        if (verb == "down") out.push_back([=] { InputScript::PressMouse(frame, p, button); });
        if (verb == "up") out.push_back([=] { InputScript::ReleaseMouse(frame, p, button); });
        return true;
    }
    if (verb == "axis") {
        float value = 0;
        if (w.size() < 4 || !toFloat(w.back(), value)) return false;
        // The last word is the value and all words between it and the verb are the name: "10 axis
        // Mouse X 0.5" holds "Mouse X" at 0.5.
        std::string name = joined(w, 2, w.size() - 1);
        out.push_back([=] { InputScript::SetAxis(frame, name, value); });
        return true;
    }
    if (verb == "clearaxis") {
        if (w.size() < 3) return false;
        std::string name = joined(w, 2, w.size());
        out.push_back([=] { InputScript::ClearAxis(frame, name); });
        return true;
    }
    return false;
}

}  // namespace

int InputScript::NextFrame() { return Time::frameCount() + 1; }

void InputScript::At(int frame, std::function<void()> action) {
    InputSystem::Install();
    // A frame already past is accepted too; the action runs at the next ApplyDue.
    actions().push_back({frame, nextOrder++, std::move(action)});
}

void InputScript::PressKey(int frame, KeyCode key) {
    At(frame, [key] { Input::FeedKey(key, true); });
}
void InputScript::ReleaseKey(int frame, KeyCode key) {
    At(frame, [key] { Input::FeedKey(key, false); });
}
void InputScript::TapKey(int frame, KeyCode key) {
    PressKey(frame, key);
    // Released one frame later, because a press and release in one frame would leave the key not
    // held by the time the game reads it.
    ReleaseKey(frame + 1, key);
}
void InputScript::TypeText(int frame, std::string text) {
    At(frame, [text = std::move(text)] { Input::FeedText(text); });
}

void InputScript::MoveMouse(int frame, Vector2 position) {
    At(frame, [position] { Input::FeedMousePosition(position); });
}
void InputScript::PressMouse(int frame, Vector2 position, int button) {
    At(frame, [=] {
        // The position goes first, since the button feed records the pointer where it then is.
        Input::FeedMousePosition(position);
        Input::FeedMouseButton(button, true);
    });
}
void InputScript::ReleaseMouse(int frame, Vector2 position, int button) {
    At(frame, [=] {
        Input::FeedMousePosition(position);
        Input::FeedMouseButton(button, false);
    });
}
void InputScript::Click(int frame, Vector2 position, int button) {
    PressMouse(frame, position, button);
    ReleaseMouse(frame + 1, position, button);
}

void InputScript::SetAxis(int frame, std::string name, float value) {
    At(frame, [name = std::move(name), value] { Input::SetAxisOverride(name, value); });
}
void InputScript::ClearAxis(int frame, std::string name) {
    At(frame, [name = std::move(name)] { Input::ClearAxisOverride(name); });
}
void InputScript::SetGamepadAxis(int frame, GamepadAxis axis, float value) {
    At(frame, [=] { Input::FeedGamepadAxis(axis, value); });
}
void InputScript::PressGamepadButton(int frame, GamepadButton button) {
    At(frame, [=] { Input::FeedGamepadButton(button, true); });
}
void InputScript::ReleaseGamepadButton(int frame, GamepadButton button) {
    At(frame, [=] { Input::FeedGamepadButton(button, false); });
}

bool InputScript::Load(std::string_view text, int firstFrame, std::string* error) {
    std::vector<std::function<void()>> schedule;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline ends at the text's end, which puts `pos` past it and stops
        // the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Windows line ends would otherwise leave '\r' on the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        auto w = words(line);
        // Blank lines and those whose first word starts with '#' are skipped but still counted, so
        // the reported number matches the text.
        if (!w.empty() && w[0][0] != '#' && !parseLine(line, firstFrame, schedule)) {
            if (error) *error = "input script line " + std::to_string(lineNumber) + ": " + std::string(line);
            return false;
        }
        pos = end + 1;
    }
    for (auto& s : schedule) s();
    return true;
}

size_t InputScript::pendingCount() { return actions().size(); }

void InputScript::Clear() { actions().clear(); }

void InputScript::ApplyDue(int frame) {
    std::vector<ScriptedAction> due, later;
    // Earlier frames count as due as well, so actions for frames that were skipped still run.
    for (auto& a : actions()) (a.frame <= frame ? due : later).push_back(std::move(a));
    // The list is replaced before anything runs, so an action may call At: the new entry waits for
    // a later ApplyDue and does not disturb the loop.
    actions() = std::move(later);
    std::sort(due.begin(), due.end(), [](const ScriptedAction& a, const ScriptedAction& b) {
        // std::sort does not keep equal elements in place, so the running number settles ties. If
        // both halves of a tap at frame 4 are due together, the press still precedes the release
        // of frame 5.
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    for (auto& a : due) a.run();
}

}  // namespace engine
