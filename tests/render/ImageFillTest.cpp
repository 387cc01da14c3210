/*
 * Checks the triangles that ImageFill makes for a partly filled image, in a unit square whose y
 * grows upward. Two helpers measure a triangle list: one sums its area, the other tells whether a
 * point lies in it. A table of cases runs through both, since the area shows that the right amount
 * is filled and the points show that it is the right part. Amounts of zero, not-a-number and
 * beyond one are tried separately.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/ImageFill.h"

using engine::FillMethod;
using engine::Vector2;
using render::ImageFill;

namespace {

// Sums half the absolute cross product of each three points, so winding does not matter, but
// overlapping triangles would count twice. An empty list gives 0.
float area(const std::vector<Vector2>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        a += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
    return a;
}

// Whether the shown part covers the point (the centres of small cells are tested).
bool covers(const std::vector<Vector2>& t, Vector2 p) {
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto side = [&](Vector2 a, Vector2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        float d1 = side(t[i], t[i + 1]), d2 = side(t[i + 1], t[i + 2]), d3 = side(t[i + 2], t[i]);
        // Mixed signs mean the point is outside. A zero counts for neither side, so a point on an
        // edge is covered, and both windings work.
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFill, EachMethodShowsThePartOfTheImageItsOriginAndDirectionSay) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        // A negative x in hidden means that no point is left out, as with the full dial.
        Vector2 shown, hidden;
    };
    // For example, the quarter dial from the top sweeps from twelve to three o'clock: it fills the
    // upper right quarter, which holds (0.8, 0.8) but not (0.2, 0.8). The corner sweep stops at
    // the diagonal, with (0.3, 0.8) above it and (0.8, 0.3) below.
    const Case cases[] = {
        {"health bar from the left", FillMethod::Horizontal, 0, true, 0.3f, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {"from the right", FillMethod::Horizontal, 1, true, 0.3f, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {"from the bottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {"from the top", FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // A clockwise hand from six o'clock passes nine o'clock first.
        {"dial half from the bottom", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"dial half the other way", FillMethod::Radial360, 0, false, 0.5f, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {"dial quarter from the top", FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
        {"half dial on the bottom edge", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.6f}, {0.8f, 0.6f}},
        {"corner sweep", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.3f, 0.8f}, {0.8f, 0.3f}},
        {"full dial", FillMethod::Radial360, 3, true, 1.0f, 1.0f, {0.05f, 0.95f}, {-1, -1}},
    };
    for (const Case& c : cases) {
        auto t = ImageFill::Triangles(c.method, c.origin, c.clockwise, c.amount);
        EXPECT_NEAR(area(t), c.area, 0.01f) << c.what;
        EXPECT_TRUE(covers(t, c.shown)) << c.what;
        if (c.hidden.x >= 0) {
            EXPECT_FALSE(covers(t, c.hidden)) << c.what;
        }
        // A radial hand has to end at the image's edge; a corner point outside the unit square
        // would draw beyond the image.
        for (const Vector2& p : t) {
            EXPECT_GE(p.x, 0) << c.what;
            EXPECT_LE(p.x, 1) << c.what;
        }
    }
}

TEST(ImageFill, NothingShowsAtZeroOrForANumberThatIsNot) {
    EXPECT_TRUE(ImageFill::Triangles(FillMethod::Radial360, 0, true, 0).empty());
    // Comparisons with not-a-number are false, so a plain clamp may let it through to the
    // geometry.
    EXPECT_TRUE(ImageFill::Triangles(FillMethod::Horizontal, 0, true, std::nanf("")).empty());
    // The full area of 1 comes out whichever edge origin 7 is taken for, so the check does not
    // depend on that choice.
    EXPECT_NEAR(area(ImageFill::Triangles(FillMethod::Vertical, 7, true, 3)), 1, 1e-4f) << "kept to 0..1, any origin";
}

}  // namespace
