/*
 * Builds pictures that may or may not hold pixels. The factories go through Create, which turns
 * negative sizes into 0; SetPixels then checks the bytes against the size before it touches any
 * field.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = std::move(name);
    s->width_ = std::max(0, width);
    s->height_ = std::max(0, height);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    // The name is copied, not moved, because the error message still needs it.
    auto s = Create(name, width, height);
    if (!s->SetPixels(width, height, std::move(rgba))) {
        Debug::LogError("Sprite " + name + ": pixels do not match a " + std::to_string(width) + "x" +
                        std::to_string(height) + " RGBA picture");
        return nullptr;
    }
    return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string filePath, int width, int height) {
    auto s = Create(std::move(name), width, height);
    s->filePath_ = std::move(filePath);
    return s;
}

bool Sprite::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Widened before multiplying so that large sizes do not overflow int; 2x3 needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

}  // namespace engine
