#pragma once
#include <string>

#include "engine/ui/Rect.h"
#include "render/UiBatch.h"

namespace minimap {
class MiniMap;
}

namespace render {

class TextureCache;

// Draws each minimap in its interface element, over the scene and under the screen's
// interfaces: a dark square, the tracks' outlines as light bands turned with the map, every
// shown object as a dot in its colour, and the followed truck as a larger arrow with a white
// edge pointing the way it faces.
class MinimapPass {
public:
    explicit MinimapPass(TextureCache& textures) : textures_(textures) {}
    bool Init(std::string* error) { return batch_.Init(error); }
    void Draw(int width, int height);

    int lastDots() const { return dots_; }
    int lastDrawCalls() const { return batch_.drawCalls(); }

private:
    void drawMap(const minimap::MiniMap& map, const engine::Rect& area);
    void drawOutlines(const minimap::MiniMap& map, const engine::Rect& area);
    void drawBlips(const minimap::MiniMap& map, const engine::Rect& area);
    void disc(engine::Vector2 centre, float radius, const engine::Color& colour);
    void arrow(engine::Vector2 centre, float size, float headingDegrees, const engine::Color& colour);
    void triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, const engine::Color& colour);

    TextureCache& textures_;
    UiBatch batch_;
    int dots_ = 0;
};

}  // namespace render
