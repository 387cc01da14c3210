#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;

// Reads pictures (PNG, also JPEG, BMP, TGA) into RGBA pixels, 4 bytes each, rows from the top.
// Pictures larger than 8192 pixels on a side are refused rather than filling memory.
class ImageLoader {
public:
    static constexpr int kMaxSide = 8192;

    // Empty on failure, with the reason in `error`.
    static std::vector<std::uint8_t> DecodeFile(const std::string& path, int& width, int& height,
                                                std::string* error = nullptr);
    static std::vector<std::uint8_t> DecodeMemory(const std::uint8_t* data, size_t size, int& width, int& height,
                                                  std::string* error = nullptr);
    // The size from the file's header alone; false when it is not a picture we read.
    static bool ReadSize(const std::string& path, int& width, int& height);

    // A sprite with its pixels decoded now, named `name` (the file name without its extension
    // when empty); nullptr, logged, when the file cannot be read.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path, std::string name = {});
    // Decodes the file of a sprite registered without its pixels; true when the pixels are there.
    static bool EnsurePixels(Sprite& sprite);
};

}  // namespace engine
