#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace render {

// What was just drawn, as a picture: read back from the card and written as a PNG.
class Screenshot {
public:
    // The drawn picture's pixels, RGB, rows from the top.
    static std::vector<std::uint8_t> Read(int width, int height);
    // False when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
};

}  // namespace render
