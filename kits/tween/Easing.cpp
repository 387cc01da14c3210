/*
 * Maps a tween's progress to eased progress and translates between curves and their names.
 * Evaluate settles the ends and passes only 0 < t < 1 to Curve, whose formulas rely on that range.
 * The name lookups both scan kNames, which has one row for each curve.
 */
#include "kits/tween/Easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace tween {

namespace {

constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Curves for 0 < t < 1; the ends are pinned by Evaluate.
float Curve(Ease ease, float t) {
    // Sets how far the Back curves overshoot: InBack dips to about -0.1 near t = 0.42 before
    // rising.
    constexpr float back = 1.70158f;
    constexpr float backInOut = back * 1.525f;
    // Angle per unit of 10 * t, so the sine repeats every 0.3 of t; the in-out constant below goes
    // with 20 * t and repeats every 0.225.
    constexpr float elastic = 2 * kPi / 3;
    constexpr float elasticInOut = 2 * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // In-out curves run two half-size pieces that meet at 0.5. Here t = 0.25 gives 0.125 and t
        // = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // Near t = 0 this approaches 2^-10, about 0.001, rather than 0, which is why the ends need
        // pinning.
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack: return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack: return 1 + (back + 1) * std::pow(t - 1, 3.0f) + back * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((backInOut + 1) * 2 * t - backInOut)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((backInOut + 1) * (t * 2 - 2) + backInOut) + 2) / 2;
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * elastic);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * elastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * elasticInOut)) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator; it behaves as linear.
    return t;
}

struct Named {
    Ease ease;
    std::string_view name;
};

// Add a row and raise the size with each new curve. Too small a size does not compile, and too
// large a one leaves blank Linear rows.
constexpr std::array<Named, 28> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "easeInQuad"}, {Ease::OutQuad, "easeOutQuad"}, {Ease::InOutQuad, "easeInOutQuad"},
    {Ease::InCubic, "easeInCubic"}, {Ease::OutCubic, "easeOutCubic"}, {Ease::InOutCubic, "easeInOutCubic"},
    {Ease::InQuart, "easeInQuart"}, {Ease::OutQuart, "easeOutQuart"}, {Ease::InOutQuart, "easeInOutQuart"},
    {Ease::InSine, "easeInSine"}, {Ease::OutSine, "easeOutSine"}, {Ease::InOutSine, "easeInOutSine"},
    {Ease::InExpo, "easeInExpo"}, {Ease::OutExpo, "easeOutExpo"}, {Ease::InOutExpo, "easeInOutExpo"},
    {Ease::InCirc, "easeInCirc"}, {Ease::OutCirc, "easeOutCirc"}, {Ease::InOutCirc, "easeInOutCirc"},
    {Ease::InBack, "easeInBack"}, {Ease::OutBack, "easeOutBack"}, {Ease::InOutBack, "easeInOutBack"},
    {Ease::InElastic, "easeInElastic"}, {Ease::OutElastic, "easeOutElastic"},
    {Ease::InOutElastic, "easeInOutElastic"},
    {Ease::InBounce, "easeInBounce"}, {Ease::OutBounce, "easeOutBounce"}, {Ease::InOutBounce, "easeInOutBounce"},
}};

// The size test lets one index serve both views. The unsigned casts matter because tolower is
// undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// NaN fails t > 0, so the negated test sends it to 0 as well.
float Easing::Evaluate(Ease ease, float t) {
    // Pinned ends: a finished tween must sit exactly on its end value, whatever the curve's
    // arithmetic gives at 1.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (const auto& n : kNames)
        if (SameIgnoringCase(n.name, name)) return n.ease;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid after the call.
std::string_view Easing::Name(Ease ease) {
    for (const auto& n : kNames)
        if (n.ease == ease) return n.name;
    return "linear";
}

}  // namespace tween
