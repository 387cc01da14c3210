#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

// Blinks a text or an image for as long as its object is active: shown for 0.3 s, hidden for
// 0.3 s, over and over, starting shown each time it is enabled.
class BlinkGraphic : public engine::Component {
public:
    static constexpr float kHalfPeriod = 0.3f;

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual engine::Graphic* flashing() const = 0;

private:
    engine::Task Blink();
};
