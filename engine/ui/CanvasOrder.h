#pragma once
#include <vector>

namespace engine {

class Canvas;
class Graphic;

// The order the interface is drawn in, bottom first, which is also the reverse of the order
// taps meet it: root canvases by sortingOrder (equal orders by creation), and within a canvas
// parents before children, children in sibling order.
class CanvasOrder {
public:
    static std::vector<Canvas*> RootCanvases(bool screenSpaceOnly = false);
    // Every active, enabled graphic of those canvases.
    static std::vector<Graphic*> Graphics(bool screenSpaceOnly = false);
};

}  // namespace engine
