#pragma once
#include <optional>
#include <string_view>

namespace tween {

// The shape of a tween's progress over time. Every curve starts at exactly 0 and ends at
// exactly 1, so a tween lands on its end value; the "Back" and "Elastic" curves overshoot on
// the way.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    // The eased value at time t of the tween (0 at the start, 1 at the end); t outside 0..1 is
    // clamped.
    static float Evaluate(Ease ease, float t);

    // Curves by their usual names: "linear", "easeInQuad", "easeOutQuad", "easeInOutExpo", ...
    // Case is ignored. An unknown name gives nothing.
    static std::optional<Ease> FromName(std::string_view name);
    static std::string_view Name(Ease ease);
};

}  // namespace tween
