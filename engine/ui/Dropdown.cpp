/*
 * Holds the chosen option, mirrors it in the caption and manages the open list's rows. Whether the
 * list is open is not stored here but in EventSystem, which refers to one open drop-down at a
 * time. Show starts the highlight at the value and scrolls to it; OptionRect places the rows in
 * view, OptionAt searches those rectangles, and SelectOption commits a row through set, the same
 * path setValue uses.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::set(int index, bool notify) {
    if (options.empty()) return;
    // With three options and value 0, index 10 becomes 2 and raises the event; a second 10 also
    // becomes 2 and stops at the next line.
    int next = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (next == value_) return;
    // The value and caption are updated before the event, so listeners that read them see the new
    // choice.
    value_ = next;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::setValue(int index) { set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { set(index, false); }

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // The value stays as it is, but it may now point at an option where the list was empty before.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // options is public and may have been shortened since the value was set, so the index is
    // checked again; outside the list the caption is emptied.
    bool inside = value_ >= 0 && value_ < static_cast<int>(options.size());
    const OptionData* shown = inside ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.get()) t->text = shown ? shown->text : std::string();
    if (Image* img = captionImage.get()) {
        img->sprite = shown ? shown->image : nullptr;
        img->setEnabled(img->sprite != nullptr);
    }
}

void Dropdown::Show() {
    if (!IsOperable()) return;
    EventSystem::SetOpenDropdown(this);
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
    // order.
    highlighted_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options.size()) - 1));
    highlightMoved_ = false;
    first_ = 0;
    // Scrolls from the top just as far as needed: value 7 of 10 options with 4 visible rows makes
    // row 4 the first, showing 4 to 7.
    keepInView(highlighted_);
}

int Dropdown::shownOptionCount() const {
    int n = static_cast<int>(options.size());
    return visibleRows > 0 ? std::min(visibleRows, n) : n;
}

void Dropdown::scrollTo(int first) {
    // Stops where the last row is at the bottom: 10 options with 4 in view allow a first row of 0
    // to 6.
    first_ = std::clamp(first, 0, std::max(0, static_cast<int>(options.size()) - shownOptionCount()));
}

void Dropdown::ScrollBy(int rows) { scrollTo(first_ + rows); }

void Dropdown::keepInView(int row) {
    if (row < first_) scrollTo(row);
    else if (row >= first_ + shownOptionCount()) scrollTo(row - shownOptionCount() + 1);
}

void Dropdown::MoveHighlight(int rows) {
    if (options.empty()) return;
    highlighted_ = std::clamp(highlighted_ + rows, 0, static_cast<int>(options.size()) - 1);
    highlightMoved_ = true;
    keepInView(highlighted_);
}

void Dropdown::Hide() {
    // The check keeps a closed drop-down, for instance one being disabled, from closing another's
    // list.
    if (isExpanded()) EventSystem::SetOpenDropdown(nullptr);
}

bool Dropdown::isExpanded() const { return EventSystem::openDropdown() == this; }

std::optional<Rect> Dropdown::OptionRect(int index) const {
    if (!isExpanded() || index < first_ || index >= first_ + shownOptionCount()) return std::nullopt;
    auto own = RectTransform::ScreenRectOf(gameObject());
    if (!own) return std::nullopt;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    float k = canvas ? canvas->rootCanvas()->ScaleFactor() : 1;
    // itemHeight is in canvas units and needs the root canvas's scale; the drop-down's own height
    // is already in pixels.
    float row = itemHeight > 0 ? itemHeight * k : own->height;
    // y grows upwards, so rows go down by subtraction: with own y 200 and rows of 30, the first
    // row in view is at 170 and the next at 140.
    return Rect{own->x, own->y - row * static_cast<float>(index - first_ + 1), own->width, row};
}

int Dropdown::OptionAt(Vector2 point) const {
    for (int i = first_; i < first_ + shownOptionCount(); ++i) {
        auto r = OptionRect(i);
        // No rectangle for a row in view means the list is closed or the drop-down has no screen
        // rectangle, so the other rows would fail too.
        if (!r) return -1;
        if (r->Contains(point)) return i;
    }
    return -1;
}

void Dropdown::SelectOption(int index) {
    if (IsOperable()) setValue(index);
    // Closes even when the choice was refused because the drop-down is not operable.
    Hide();
}

void Dropdown::OnPointerClick() {
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // Otherwise EventSystem would go on treating a disabled drop-down as the open one.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine
