#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue (health bars, volume). The value is always kept inside
// the range (and whole with wholeNumbers); a change raises onValueChanged once, setting the
// value it already has raises nothing. The fill and handle, when given, follow the value.
class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // A new range or rounding puts the value back inside, raising onValueChanged if it moved.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);

    // Dragging sets the value under the pointer.
    void OnPointerDown(Vector2 point, const Rect& screenRect) override;
    void OnDrag(Vector2 point, const Rect& screenRect) override;
    void Start() override;

private:
    float clamped(float v) const;
    void set(float v, bool notify);
    void updateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
