#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry (the player's name). The text never holds more than characterLimit
// characters (0: no limit; characters, not bytes, so a name is never cut inside a letter). A
// change raises onValueChanged once; leaving the field (return, a tap elsewhere, disabling)
// raises onEndEdit with the text.
class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Ref<Text> textComponent;  // shows the text
    Ref<Graphic> placeholder; // shown while the text is empty
    bool readOnly = false;

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    int characterLimit() const { return limit_; }
    // A lower limit shortens the text at once.
    void setCharacterLimit(int limit);

    // Editing: what the player types while the field has the focus.
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit (raising onEndEdit) when the field was being edited.
    void DeactivateInputField();
    // Types at the end of the text, within the limit; line breaks end the edit instead.
    void AppendText(std::string_view typed);
    void Backspace();

    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void Start() override { updateLabel(); }
    void OnDisable() override;

private:
    void set(std::string_view text, bool notify);
    void updateLabel();

    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
};

}  // namespace engine
