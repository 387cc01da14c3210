#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/CanvasOrder.h"
#include "render/TextLayout.h"
#include "render/UiBatch.h"
#include "render/ViewMath.h"

namespace engine {
class Dropdown;
class Graphic;
class Image;
class Selectable;
class Text;
}

namespace render {

class FontFace;
class FontLibrary;
class TextureCache;

// Draws every interface widget model in the order the canvases lay them out: images (plain,
// with pictures, filled), texts with their sizes, colours and markup, canvas groups' fading.
// Widgets show what the pointer does to them: the target graphic of a button, toggle, slider,
// input field or drop-down lightens under the pointer, darkens while pressed and greys out
// when not interactable. The widget with the keyboard focus is framed in amber. A
// focused input field shows a blinking caret; an open drop-down shows the rows in view of its
// list over everything, the row under the pointer (or the keys' row) marked.
class UiRenderer {
public:
    UiRenderer(TextureCache& textures, FontLibrary& fonts) : textures_(textures), fonts_(fonts), layout_(fonts) {}
    bool Init(std::string* error);

    // Interfaces standing in the world (name plates), drawn into the scene with its depth.
    void DrawWorldCanvases(const std::vector<engine::CanvasOrder::Entry>& entries, const CameraView& view);
    // Screen interfaces, over everything.
    void DrawScreenCanvases(const std::vector<engine::CanvasOrder::Entry>& entries, int width, int height);
    int lastDrawCalls() const { return batch_.drawCalls(); }
    void NewFrame() { batch_.NewFrame(); }

private:
    struct Caret {
        engine::Vector2 at;
        float height = 0;
        engine::Color color;
    };

    void drawEntry(const engine::CanvasOrder::Entry& e, bool screen);
    engine::Color tinted(const engine::Graphic& g, float groupAlpha) const;
    void drawImage(const engine::Image& image, const engine::Rect& r, const engine::Color& c);
    void drawText(const engine::Text& text, const engine::Rect& r, const engine::Color& c, float unitScale, bool screen);
    void drawLetters(const TextLayout::Result& laid);
    void drawRect(const engine::Rect& r, const engine::Color& c);
    void drawCaret();
    void drawFocusFrame();
    void drawOpenDropdown();
    unsigned atlasTexture(FontFace& face);

    TextureCache& textures_;
    FontLibrary& fonts_;
    TextLayout layout_;
    UiBatch batch_;
    std::unordered_map<const FontFace*, unsigned> atlases_;
    engine::Selectable* hovered_ = nullptr;
    engine::Selectable* focused_ = nullptr;
    bool pointerHeld_ = false;
    const engine::Text* caretText_ = nullptr;
    Caret caret_;
    bool caretPlaced_ = false;
};

}  // namespace render
