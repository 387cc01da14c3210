#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Camera.h"

// Widens (or, with a negative `mutiFactor`, narrows) a camera's field of view at 10 degrees a
// second per unit of `mutiFactor`, kept within 20 to 60 degrees; it starts again from
// `StartFielOfView` every time the component is switched on (an intro camera's zoom).
class FieldOfViewWithTime : public engine::Component {
public:
    static constexpr float kNarrowest = 20, kWidest = 60;

    float StartFielOfView = 60;
    engine::Ref<engine::Camera> camera;
    float currentFieldOfView = 60;
    std::int32_t mutiFactor = 1;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void apply();
};
