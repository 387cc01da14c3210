/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Changes
 * made by code, by fraction or by pointer end in set, which clamps, stores, redraws and only then
 * notifies, so a listener finds the new value already shown. A pointer position becomes a fraction
 * of the rectangle first, then a value in the range.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
bool vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }

}  // namespace

float Slider::clamped(float v) const {
    // NaN never equals anything, so if stored it would defeat the equality test in set.
    if (std::isnan(v)) v = min_;
    v = Mathf::Clamp(v, min_, max_);
    return whole_ ? Mathf::Round(v) : v;
}

void Slider::set(float v, bool notify) {
    float next = clamped(v);
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float t) { setValue(Mathf::Lerp(min_, max_, t)); }

void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    set(value_, true);
    // set redraws only when the value moved, yet a new range shifts the fraction of a kept value
    // too: 5 is at 0.5 in 0..10 but at 0.25 in 0..20.
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    int axis = vertical(direction) ? 1 : 0;
    auto along = [&](Vector2& v, float f) { (axis ? v.y : v.x) = f; };
    if (RectTransform* fill = fillRect.get()) {
        // The fill covers the stretch from the start edge to the value.
        if (reversed(direction)) {
            // With t = 0.25 the fill spans 0.75 to 1, and the handle below sits at 0.75.
            along(fill->anchorMin, 1 - t);
            along(fill->anchorMax, 1);
        } else {
            along(fill->anchorMin, 0);
            along(fill->anchorMax, t);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed(direction) ? 1 - t : t;
        along(handle->anchorMin, at);
        along(handle->anchorMax, at);
    }
}

void Slider::OnPointerDown(Vector2 point, const Rect& r) { OnDrag(point, r); }

void Slider::OnDrag(Vector2 point, const Rect& r) {
    bool v = vertical(direction);
    float length = v ? r.height : r.width;
    // Without extent along the axis, the division below would be by zero.
    if (length <= 0) return;
    float t = v ? (point.y - r.y) / length : (point.x - r.x) / length;
    t = Mathf::Clamp01(t);
    setNormalizedValue(reversed(direction) ? 1 - t : t);
}

void Slider::Start() { updateVisuals(); }

}  // namespace engine
