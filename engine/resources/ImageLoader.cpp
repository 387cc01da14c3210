/*
 * Decodes pictures with stb_image and hands the pixels to sprites. Both decoders read the size
 * from the header, check it against kMaxSide, and only then decode. LoadSprite and EnsurePixels
 * build on DecodeFile, treat an empty vector as failure and log the reason.
 */
#include "engine/resources/ImageLoader.h"

#include <stb/stb_image.h>

#include <climits>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

bool sizeAllowed(int w, int h, std::string* error) {
    // Zero or negative sides are refused too, with the same message.
    if (w > 0 && h > 0 && w <= ImageLoader::kMaxSide && h <= ImageLoader::kMaxSide) return true;
    if (error) *error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
    return false;
}

// Takes stb's buffer into a vector and frees it.
std::vector<std::uint8_t> take(unsigned char* pixels, int w, int h) {
    // At the largest allowed size, 8192 x 8192 x 4, this copies 268,435,456 bytes, and both
    // buffers exist until the free below.
    std::vector<std::uint8_t> out(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

std::string failure(const std::string& what) {
    const char* why = stbi_failure_reason();
    return what + ": " + (why ? why : "unreadable");
}

}  // namespace

std::vector<std::uint8_t> ImageLoader::DecodeFile(const std::string& path, int& width, int& height,
                                                std::string* error) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        if (error) *error = failure(path);
        return {};
    }
    // Must come before stbi_load, which allocates for the full picture.
    if (!sizeAllowed(w, h, error)) return {};
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` still receives the
    // file's own count, so it must not be used to size the buffer.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = failure(path);
        return {};
    }
    // The caller's width and height are set only on success.
    width = w;
    height = h;
    return take(pixels, w, h);
}

std::vector<std::uint8_t> ImageLoader::DecodeMemory(const std::uint8_t* data, size_t size, int& width, int& height,
                                                    std::string* error) {
    // stb takes the length as an int, so a larger size could not be passed on unchanged.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        if (error) *error = "no picture data";
        return {};
    }
    int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        if (error) *error = failure("picture data");
        return {};
    }
    if (!sizeAllowed(w, h, error)) return {};
    unsigned char* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = failure("picture data");
        return {};
    }
    width = w;
    height = h;
    return take(pixels, w, h);
}

bool ImageLoader::ReadSize(const std::string& path, int& width, int& height) {
    int channels = 0;
    // Does not apply kMaxSide, so a size reported here may still be refused when the picture is
    // decoded.
    return stbi_info(path.c_str(), &width, &height, &channels) != 0;
}

std::shared_ptr<Sprite> ImageLoader::LoadSprite(const std::string& path, std::string name) {
    // "art/hero.png" gives "hero".
    if (name.empty()) name = std::filesystem::path(path).stem().string();
    int w = 0, h = 0;
    std::string error;
    auto pixels = DecodeFile(path, w, h, &error);
    if (pixels.empty()) {
        Debug::LogError("Cannot read picture " + error);
        return nullptr;
    }
    return Sprite::FromPixels(std::move(name), w, h, std::move(pixels));
}

bool ImageLoader::EnsurePixels(Sprite& sprite) {
    // Pixels already present are kept, so repeated calls do not read the file again.
    if (sprite.hasPixels()) return true;
    if (sprite.filePath().empty()) return false;
    int w = 0, h = 0;
    std::string error;
    auto pixels = DecodeFile(sprite.filePath(), w, h, &error);
    if (pixels.empty()) {
        Debug::LogError("Cannot read picture " + error);
        return false;
    }
    return sprite.SetPixels(w, h, std::move(pixels));
}

}  // namespace engine
