#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image;
class Text;

// A choice from a list of options, each a text and an optional picture (the country list).
// The value is the chosen option's index, always within the options (0 when there are none).
// A change raises onValueChanged once; setting the value it already has raises nothing, also
// after a value outside the list was brought inside it. The caption shows the chosen option.
//
// A tap opens the list below the drop-down, one row per option of itemHeight canvas units (the
// drop-down's own height when 0); a tap on a row chooses it, a tap elsewhere closes the list.
// A long list shows visibleRows rows at a time (all of them when 0) and scrolls (the wheel, or
// the keys walking the highlighted row, which the window marks).
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Event<int> onValueChanged;
    // Change freely, then RefreshShownValue.
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 0;
    int visibleRows = 0;

    int value() const { return value_; }
    void setValue(int index);
    void SetValueWithoutNotify(int index);

    void AddOptions(const std::vector<OptionData>& more);
    void AddOptions(const std::vector<std::string>& texts);
    // No options, value 0, nothing raised.
    void ClearOptions();
    // Puts the chosen option's text and picture into the caption.
    void RefreshShownValue();

    // The list of options.
    void Show();
    void Hide();
    bool isExpanded() const;
    // The screen rectangle of option row `index` while the list is open and the row is scrolled
    // into view.
    std::optional<Rect> OptionRect(int index) const;
    // The first row in view, and how many rows are in view.
    int firstShownOption() const { return first_; }
    int shownOptionCount() const;
    // Scrolls by whole rows, kept within the list.
    void ScrollBy(int rows);
    // The row the keys point at (the chosen one when the list opens); moving it scrolls it into view.
    int highlightedOption() const { return highlighted_; }
    bool highlightMoved() const { return highlightMoved_; }
    void MoveHighlight(int rows);
    // The row under a screen point while the list is open, or -1.
    int OptionAt(Vector2 point) const;
    // What a tap on a row does: chooses it (when the drop-down is operable) and closes the list.
    void SelectOption(int index);

    void OnPointerClick() override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void set(int index, bool notify);

    void scrollTo(int first);
    void keepInView(int row);

    int value_ = 0;
    int first_ = 0;
    int highlighted_ = 0;
    bool highlightMoved_ = false;
};

}  // namespace engine
