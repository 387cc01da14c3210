#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class RenderMode {
    ScreenSpaceOverlay,  // drawn over everything
    ScreenSpaceCamera,   // laid out on the screen, drawn at planeDistance in front of worldCamera
    WorldSpace           // a rectangle in the world (name plates above vehicles)
};

enum class CanvasScaleMode {
    ConstantPixelSize,   // one canvas unit is scaleFactor pixels
    ScaleWithScreenSize  // the layout is made for referenceResolution and scaled to the screen
};

// The root of an interface: how it is drawn, in which order, and how its units map to pixels.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100;
    int sortingOrder = 0;           // higher is drawn later, over lower ones
    Ref<Component> worldCamera;     // the camera of ScreenSpaceCamera and WorldSpace canvases

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 scales with the screen's width, 1 with its height, between them a blend of both.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;          // for ConstantPixelSize

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Pixels per canvas unit on a screen of this size (1 for world-space canvases).
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    // ... on the current screen.
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the whole screen for a screen-space canvas,
    // its RectTransform's size about its pivot for a world-space one.
    Rect CanvasRect() const;

    bool isRootCanvas() const;
    // The top-most enabled canvas above (or at) this one.
    Canvas* rootCanvas();

    // Every active and enabled canvas, in creation order (kept as they come and go, so the
    // interface never scans the whole scene).
    static std::vector<Canvas*> ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
