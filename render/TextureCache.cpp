#include "render/TextureCache.h"

#include "engine/resources/ImageLoader.h"
#include "engine/ui/Sprite.h"
#include "render/GlHeaders.h"

namespace render {

namespace {

unsigned upload(unsigned texture, int width, int height, const std::uint8_t* rgba) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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
