#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A label. The text is kept exactly as given, markup included ("<color=#ff0000>Ann</color>");
// with supportRichText the renderer reads the markup (RichText), otherwise it shows it as is.
class Text : public Graphic {
public:
    Text() { color = Color(50.0f / 255, 50.0f / 255, 50.0f / 255, 1); }

    std::string text;
    int fontSize = 14;
    std::string font;  // a font name the renderer knows; empty for its default
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool supportRichText = true;
    float lineSpacing = 1;
    // One line only: a text too wide for its rectangle is cut short and ends in "â¦".
    bool ellipsis = false;
};

}  // namespace engine
