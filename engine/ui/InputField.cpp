/*
 * Edits UTF-8 text at its end. Typing, deleting, assigning and a new limit all go through set,
 * which cuts to the limit, stops if nothing changed, and refreshes the label before raising
 * onValueChanged. Typing and deleting need focused_, which ActivateInputField sets and
 * DeactivateInputField clears.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of UTF-8 text (all of it when limit is 0).
std::string_view firstCharacters(std::string_view s, int limit) {
    if (limit <= 0) return s;
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (continuationByte(s[i])) continue;
        // With limit 2, the text "aéb" is cut at byte 3, so both bytes of the é stay.
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}

}  // namespace

void InputField::set(std::string_view text, bool notify) {
    std::string next(firstCharacters(text, limit_));
    if (next == text_) return;
    text_ = std::move(next);
    updateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::setText(std::string_view text) { set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { set(text, false); }

void InputField::setCharacterLimit(int limit) {
    limit_ = std::max(0, limit);
    set(text_, true);
}

void InputField::updateLabel() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsOperable() || readOnly) return;
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls this again does not raise onEndEdit
    // twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_ || readOnly) return;
    size_t lineBreak = typed.find_first_of("\r\n");
    std::string next = text_ + std::string(typed.substr(0, lineBreak));
    set(next, true);
    // Whatever follows the first line break is dropped: "ab\ncd" adds "ab" and ends the edit.
    if (lineBreak != std::string_view::npos) DeactivateInputField();
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    size_t cut = text_.size() - 1;
    while (cut > 0 && continuationByte(text_[cut])) --cut;
    set(std::string_view(text_).substr(0, cut), true);
}

void InputField::OnDisable() {
    // The edit ends before the focus is given up, so a later OnDeselect finds focused_ false and
    // raises nothing more.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
