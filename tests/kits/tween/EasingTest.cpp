#include <gtest/gtest.h>

#include "kits/tween/Easing.h"

using tween::Ease;
using tween::Easing;

namespace {

std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i)
        all.push_back(static_cast<Ease>(i));
    return all;
}

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
        // Outside the tween's span the curve is clamped.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // Close to the ends the curve is close to them too (no jump at the pinned ends).
        EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-6f), 1.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 0.01f);
    }
}

TEST(Easing, SymmetricCurvesPassHalfWayAtHalfTime) {
    for (Ease e : {Ease::Linear, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutExpo,
                   Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-4f);
    }
    // In-out exponential: almost still for the first fifth, then fast.
    EXPECT_LT(Easing::Evaluate(Ease::InOutExpo, 0.2f), 0.01f);
    EXPECT_GT(Easing::Evaluate(Ease::InOutExpo, 0.8f), 0.99f);
}

TEST(Easing, NamesRoundTripAndIgnoreCase) {
    for (Ease e : AllEases()) EXPECT_EQ(Easing::FromName(Easing::Name(e)), e) << Easing::Name(e);
    EXPECT_EQ(Easing::FromName("easeInOutExpo"), Ease::InOutExpo);
    EXPECT_EQ(Easing::FromName("EASEOUTBACK"), Ease::OutBack);
    EXPECT_EQ(Easing::FromName("Linear"), Ease::Linear);
    EXPECT_FALSE(Easing::FromName("easeSideways").has_value());
    EXPECT_FALSE(Easing::FromName("").has_value());
}
