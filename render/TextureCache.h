#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Sprite;
}

namespace render {

// The card's copies of the sprites that are drawn (interface pictures, flags, material
// pictures). A sprite kept in a file is decoded when first drawn; one that cannot be read is
// drawn as plain colour and not tried again. New pixels in a sprite are sent again.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The texture of a sprite, or the plain white one when it has no pixels.
    unsigned For(const std::shared_ptr<engine::Sprite>& sprite);
    unsigned white();
    void Prune();

private:
    struct Copy {
        std::weak_ptr<engine::Sprite> source;
        const std::uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        unsigned texture = 0;
        bool unreadable = false;
    };
    std::unordered_map<const engine::Sprite*, Copy> copies_;
    unsigned white_ = 0;
};

}  // namespace render
