#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A label that counts from one number to another in even steps (gold totals that tick up).
class NumberDisplay : public engine::Component {
public:
    float m_SecondsBetweenUpdate = 0.125f;
    // Easing from the elapsed fraction (0..1) to progress (0..1); a straight line by default.
    std::function<float(float)> m_Curve = [](float t) { return t; };
    std::int32_t m_Start = 0;
    std::int32_t m_Current = 0;
    std::int32_t m_Target = 0;
    float m_Timer = 0;          // time gathered towards the next step
    float m_DurationTimer = 0;  // time counted so far, in whole steps
    float m_Duration = 1;
    // The object's own label, taken when it is created.
    engine::Ref<engine::Text> m_TextBox;
    std::function<void()> m_OnComplete;

    void Awake() override;
    void Update() override;

    // Shows startAmount now and counts to target over `duration` seconds; onComplete runs
    // once the target is shown.
    void SetTargetValue(std::int32_t startAmount, std::int32_t target, float duration,
                        std::function<void()> onComplete = nullptr);

    // The label this display writes to: its own, or the object's label when it has not been
    // created yet.
    engine::Text* textBox() const;

private:
    void TakeValueStep();
    void ShowCurrent();
};
