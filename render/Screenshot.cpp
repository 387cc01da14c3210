/*
 * Reads the back buffer as tightly packed RGB bytes, puts the top row first, and writes pixels in
 * that layout as a PNG.
 */
#include "render/Screenshot.h"

#include <algorithm>

#include <stb/stb_image_write.h>

#include "render/GlHeaders.h"

namespace render {

std::vector<std::uint8_t> Screenshot::Read(int width, int height) {
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // By default rows are padded to four bytes: a width of 5 would take 16 bytes a row instead of
    // 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // The card counts rows from the bottom; pictures from the top.
    std::vector<std::uint8_t> rgb(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    return rgb;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    if (path.empty() || width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
    // The rows already run from the top, and stb keeps this switch globally, so it is set before
    // each write.
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace render
