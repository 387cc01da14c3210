/*
 * Writes small pictures into a temporary folder and checks how they become sprites, decoded either
 * at once by LoadSprite or later by EnsurePixels. Failure shows in the return value, with the
 * reason in the log or in an optional string.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/core/LogSink.h"
#include "engine/resources/ImageLoader.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {

TEST(ImageLoaderTest, ReadsAPngIntoRgbaRowsFromTheTop) {
    TempFolder dir;
    dir.WritePng("flag.png", 3, 2);
    auto sprite = ImageLoader::LoadSprite(dir.file("flag.png"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "flag");
    EXPECT_EQ(sprite->width(), 3);
    EXPECT_EQ(sprite->height(), 2);
    ASSERT_EQ(sprite->pixels().size(), 3u * 2 * 4);
    const auto& px = sprite->pixels();
    // Rows follow one another at 4 bytes a pixel, so this is (3 + 2) x 4 = 20 of 24 bytes. The
    // first two values there match the column and the row.
    size_t lastPixel = (1 * 3 + 2) * 4;  // row 1, column 2
    EXPECT_EQ(px[lastPixel + 0], 2);
    EXPECT_EQ(px[lastPixel + 1], 1);
    EXPECT_EQ(px[lastPixel + 2], 7);
    EXPECT_EQ(px[lastPixel + 3], 255);
}

TEST(ImageLoaderTest, BrokenOrMissingFilesGiveNothingAndSayWhy) {
    LogSink::Clear();
    TempFolder dir;
    dir.Write("broken.png", "\x89PNG not really");
    EXPECT_EQ(ImageLoader::LoadSprite(dir.file("broken.png")), nullptr);
    EXPECT_EQ(ImageLoader::LoadSprite(dir.file("missing.png")), nullptr);
    EXPECT_EQ(LogSink::Count("Cannot read picture"), 2u);

    int w = 0, h = 0;
    std::string error;
    const std::uint8_t junk[] = {1, 2, 3};
    EXPECT_TRUE(ImageLoader::DecodeMemory(junk, sizeof junk, w, h, &error).empty());
    EXPECT_FALSE(error.empty());
    // The error string may be left out, and null data of size 0 gives an empty result.
    EXPECT_TRUE(ImageLoader::DecodeMemory(nullptr, 0, w, h).empty());
}

TEST(ImageLoaderTest, FileSpritesAreDecodedWhenFirstNeeded) {
    TempFolder dir;
    dir.WritePng("helmet.png", 4, 4);
    auto sprite = Sprite::FromFile("helmet", dir.file("helmet.png"), 4, 4);
    EXPECT_FALSE(sprite->hasPixels());
    EXPECT_TRUE(ImageLoader::EnsurePixels(*sprite));
    EXPECT_EQ(sprite->pixels().size(), 64u);
    // A sprite made without a file has no source to decode, so the call returns false.
    EXPECT_FALSE(ImageLoader::EnsurePixels(*Sprite::Create("plain", 4, 4))) << "nothing to read";
}

}  // namespace
