#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Reads the markup of interface texts: <b>, <i>, <size=N> and <color=#RRGGBB>, <color=#RRGGBBAA>
// or <color=name> (red, green, blue, white, black, yellow, cyan, magenta, grey, orange), each
// closed by its end tag. Anything else, unknown or badly formed tags included, is shown as
// written, as players would see it.
class RichText {
public:
    // A stretch of text drawn the same way.
    struct Run {
        std::string text;
        std::optional<Color> color;  // none: the label's own colour
        bool bold = false;
        bool italic = false;
        std::optional<int> size;     // none: the label's font size
    };

    static std::vector<Run> Parse(std::string_view markup);
    // The text a player reads, markup removed.
    static std::string Strip(std::string_view markup);
    // A colour written as in the markup: "#RRGGBB", "#RRGGBBAA" or a name.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
