#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named picture for the interface (flags, helmets, control icons). Its pixels are optional:
// headless runs need only the name and size, and a picture kept in a file is decoded when it is
// first drawn (ImageLoader::EnsurePixels).
class Sprite {
public:
    // A picture of this size with no pixels (or pixels supplied later).
    static std::shared_ptr<Sprite> Create(std::string name, int width, int height);
    // RGBA pixels, 4 bytes each, rows from the top. Returns nullptr (and logs) when the pixel count
    // does not match the size.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // A picture kept in a file, pixels not read yet.
    static std::shared_ptr<Sprite> FromFile(std::string name, std::string filePath, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& filePath() const { return filePath_; }

    bool hasPixels() const { return !pixels_.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Replaces size and pixels; false (nothing changed) when they do not match.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    // The picture changes little from one pixel to the next (it was made finer than its
    // detail), so a renderer short of time may take the nearest pixel where it would blend four.
    bool allowsPointSampling() const { return allowsPointSampling_; }
    void setAllowsPointSampling(bool allows) { allowsPointSampling_ = allows; }

private:
    Sprite() = default;

    std::string name_;
    int width_ = 0, height_ = 0;
    std::string filePath_;
    std::vector<std::uint8_t> pixels_;
    bool allowsPointSampling_ = false;
};

}  // namespace engine
