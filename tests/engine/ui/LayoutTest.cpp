/*
 * Checks where elements end up, from the bare anchor arithmetic to whole canvases at several
 * window sizes. The first test feeds a RectTransform a parent rectangle by hand; the others build
 * a canvas and ask for the rectangle on the screen or within the canvas. The canvas scale, the
 * anchors and the transform's own offset and scale all take part in that answer. Rectangles are
 * written as x, y, width, height, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "UiBuilders.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Screen.h"

using namespace engine;
using namespace uitest;

namespace {

class Layout : public ::testing::Test, public EngineFixture {};

// The size is the span between the anchors plus sizeDelta, and the pivot is put at the anchors
// plus the position. For the top-right case the pivot lands at 400 - 10, 200 - 10 = 390, 190;
// taking off 100 x 50 leaves the corner at 290, 140.
TEST(RectTransformMath, RectInsideAParent) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"top-right corner, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {290, 140, 100, 50}},
        {"stretched with 10 units taken", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 380, 180}},
        {"bottom band stretching across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {0, 5, 400, 30}},
        {"left half, pivot on the left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 200, 200}},
    };
    Rect parent{0, 0, 400, 200};
    for (const Case& c : cases) {
        // Works without a GameObject or a canvas, which is why this test needs no engine fixture.
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        Rect r = rt.ComputeRect(parent);
        EXPECT_EQ(r, c.expected) << c.what << ": got " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

TEST_F(Layout, AnchoredElementsKeepTheirPlaceAtAnyWindowSize) {
    Canvas* canvas = MakeCanvas(scene());
    GameObject& root = canvas->gameObject();
    // A pause button in the top-right corner and a bar stretched along the bottom.
    GameObject* pause = MakeElement(scene(), "Pause", root, {1, 1}, {-20, -20}, {200, 80});
    GameObject* bar = scene().CreateGameObject("Bar", &root.transform());
    auto* barRt = bar->AddComponent<RectTransform>();
    barRt->anchorMin = {0, 0};
    barRt->anchorMax = {1, 0};
    barRt->pivot = {0.5f, 0};
    // With anchors stretching across the width, -40 leaves 20 units free at each end.
    barRt->sizeDelta = {-40, 60};

    Screen::SetResolution(1280, 720);
    // At the reference size the scale is 1: the corner 1280, 720 less 20 is the top right of the
    // button, and its size of 200 x 80 gives 1060, 620.
    EXPECT_EQ(*RectTransform::ScreenRectOf(*pause), Rect(1060, 620, 200, 80));
    EXPECT_EQ(*RectTransform::ScreenRectOf(*bar), Rect(20, 0, 1240, 60));

    Screen::SetResolution(2560, 1440);  // twice the reference: everything twice as big
    EXPECT_EQ(*RectTransform::ScreenRectOf(*pause), Rect(2120, 1240, 400, 160));
    EXPECT_EQ(*RectTransform::ScreenRectOf(*bar), Rect(40, 0, 2480, 120));

    // One unit is now one pixel whatever the window, so the button keeps 200 x 80 and its x is
    // 1000 - 20 - 200 = 780.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    Screen::SetResolution(1000, 500);  // another shape: the corner and the edges still hold
    EXPECT_EQ(*RectTransform::ScreenRectOf(*pause), Rect(780, 400, 200, 80));
    EXPECT_EQ(*RectTransform::ScreenRectOf(*bar), Rect(20, 0, 960, 60));
}

TEST_F(Layout, ScaleFollowsWidthHeightOrABlend) {
    Canvas* c = MakeCanvas(scene());
    c->referenceResolution = {1280, 720};
    struct Case {
        float match;
        int w, h;
        float expected;
    } cases[] = {{0, 2560, 720, 2}, {1, 2560, 720, 1}, {0.5f, 2560, 720, 1.41421356f}, {0.5f, 640, 1440, 1}};
    // The blend is geometric. A window of 2560 x 720 has ratios 2 and 1, and halfway gives the
    // square root of 2. For 640 x 1440 the ratios 0.5 and 2 cancel out to 1, where a plain average
    // would give 1.25.
    for (auto k : cases) {
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFactorFor(k.w, k.h), k.expected, 1e-4) << k.match << " " << k.w << "x" << k.h;
    }
    c->renderMode = RenderMode::WorldSpace;
    // In world space the window has no say in the scale.
    EXPECT_FLOAT_EQ(c->ScaleFactorFor(2560, 1440), 1);
}

TEST_F(Layout, TransformOffsetAndScaleMoveTheElementAndItsChildren) {
    Canvas* canvas = MakeCanvas(scene());
    GameObject* panel = MakeElement(scene(), "Panel", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* icon = MakeElement(scene(), "Icon", *panel, {0, 0}, {0, 0}, {40, 40});
    // Pivot and anchor both in the lower left corner, so the icon shares that corner with the
    // panel and shows where it moves.
    icon->GetComponent<RectTransform>()->pivot = {0, 0};

    EXPECT_EQ(*RectTransform::ScreenRectOf(*panel), Rect(440, 260, 400, 200));
    EXPECT_EQ(*RectTransform::ScreenRectOf(*icon), Rect(440, 260, 40, 40));

    // Half of 400 x 200 about the centre 640, 360 starts at 540, 310; the offset below then brings
    // it to 550, 305. The icon follows and is halved as well.
    panel->transform().setLocalScale({0.5f, 0.5f, 1});  // shrinks about its centre
    panel->transform().setLocalPosition({10, -5, 0});   // and a shake moves it
    EXPECT_EQ(*RectTransform::ScreenRectOf(*panel), Rect(550, 305, 200, 100));
    EXPECT_EQ(*RectTransform::ScreenRectOf(*icon), Rect(550, 305, 20, 20));
}

TEST_F(Layout, WorldSpaceCanvasHasNoScreenRectButACanvasRect) {
    Canvas* plate = MakeCanvas(scene(), "Plate");
    plate->renderMode = RenderMode::WorldSpace;
    plate->gameObject().GetComponent<RectTransform>()->sizeDelta = {2, 0.5f};
    GameObject* bar = scene().CreateGameObject("Bar", &plate->transform());
    // Fills the canvas, so its rectangle equals the canvas's own: 2 x 0.5 centred on the origin.
    bar->AddComponent<RectTransform>()->Stretch();
    EXPECT_FALSE(RectTransform::ScreenRectOf(*bar));
    EXPECT_EQ(*RectTransform::RectInCanvasOf(*bar), Rect(-1, -0.25f, 2, 0.5f));

    // Stands outside any canvas, so there is no rectangle to be relative to and the result is
    // empty.
    GameObject* loose = Create("Loose");
    EXPECT_FALSE(RectTransform::RectInCanvasOf(*loose)) << "no canvas above";
}

}  // namespace
