#pragma once

namespace engine {

// The size of the window (or of the virtual screen headless) in pixels; interface layout and
// pointer positions are measured in it. The window layer sets it when the window changes.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel count as one.
    static void SetResolution(int width, int height);
    // 1280 x 720.
    static void ResetForTests();
};

}  // namespace engine
