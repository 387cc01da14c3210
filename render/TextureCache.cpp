#include "render/TextureCache.h"

#include <vector>

#include "engine/resources/ImageLoader.h"
#include "engine/ui/Sprite.h"
#include "render/GlHeaders.h"

namespace render {

namespace {

// Every pixel grey (red, green and blue alike) and opaque.
bool grey(int width, int height, const std::uint8_t* rgba) {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i, rgba += 4)
        if (rgba[0] != rgba[1] || rgba[0] != rgba[2] || rgba[3] != 255) return false;
    return true;
}

unsigned upload(unsigned texture, int width, int height, const std::uint8_t* rgba) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (grey(width, height, rgba)) {
        // A grey picture is kept in one channel and read back as grey: a quarter of the memory,
        // which a software renderer goes through for every pixel of it on the screen.
        std::vector<std::uint8_t> level(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < level.size(); ++i) level[i] = rgba[i * 4];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    // The nearest of the smaller copies, filtered within it: half the texels of blending two
    // copies, which a software renderer pays for on every pixel of the road and ground.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [sprite, copy] : copies_)
        if (copy.texture) glDeleteTextures(1, &copy.texture);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned TextureCache::white() {
    if (!white_) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = upload(0, 1, 1, pixel);
    }
    return white_;
}

unsigned TextureCache::For(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return white();
    Copy& copy = copies_[sprite.get()];
    // The address of a sprite that went away may come back as another sprite.
    if (copy.source.lock() != sprite) {
        if (copy.texture) glDeleteTextures(1, &copy.texture);
        copy = Copy{};
        copy.source = sprite;
    }
    if (copy.unreadable) return white();
    if (!sprite->hasPixels() && !sprite->filePath().empty()) {
        if (!engine::ImageLoader::EnsurePixels(*sprite)) {
            copy.unreadable = true;
            return white();
        }
    }
    if (!sprite->hasPixels()) return white();
    const std::uint8_t* pixels = sprite->pixels().data();
    if (!copy.texture || copy.pixels != pixels || copy.width != sprite->width() || copy.height != sprite->height()) {
        copy.texture = upload(copy.texture, sprite->width(), sprite->height(), pixels);
        copy.pixels = pixels;
        copy.width = sprite->width();
        copy.height = sprite->height();
    }
    return copy.texture;
}

void TextureCache::Prune() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.source.expired()) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
