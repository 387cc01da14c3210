#pragma once
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;

// The order the interface is drawn in, bottom first, which is also the reverse of the order
// taps meet it: root canvases by sortingOrder (equal orders by creation), and within a canvas
// parents before children, children in sibling order.
class CanvasOrder {
public:
    // A graphic as laid out for drawing, in one pass down each canvas.
    struct Entry {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;    // its root canvas
        Rect rect;                   // in the canvas's units
        Rect screenRect;             // in screen pixels (screen-space canvases)
        float groupAlpha = 1;        // the canvas groups' alpha above it
        bool blocksRaycasts = true;  // no canvas group above it lets taps through
    };

    static std::vector<Canvas*> RootCanvases(bool screenSpaceOnly = false);
    // Every active, enabled graphic of those canvases.
    static std::vector<Graphic*> Graphics(bool screenSpaceOnly = false);
    // The same, laid out.
    static std::vector<Entry> Layout(bool screenSpaceOnly = false);
};

}  // namespace engine
