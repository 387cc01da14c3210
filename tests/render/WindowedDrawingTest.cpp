#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/resources/ImageLoader.h"
#include "engine/ui/Screen.h"
#include "game/presentation/ScreenCapture.h"
#include "tests/render/ArenaSketch.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;
using engine::Color;
using engine::Rect;

namespace {

class WindowedDrawing : public WindowFixture {
protected:
    std::string TempPng(const char* name) {
        auto dir = std::filesystem::temp_directory_path() / ("gm-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    static Picture Decode(const std::string& path) {
        Picture p;
        std::vector<std::uint8_t> rgba = engine::ImageLoader::DecodeFile(path, p.width, p.height);
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) p.rgb.insert(p.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        return p;
    }
};

TEST_F(WindowedDrawing, ArenaTrucksAndHudAreOnTheScreenshot) {
    Arena arena = BuildArena(scene());
    render::WindowOptions o = Options(6);
    o.screenshot = TempPng("arena.png");
    render::WindowedStats stats;
    ASSERT_EQ(render::RunWindowed(o, &stats), render::kWindowedOk);
    EXPECT_EQ(stats.frames, 6);
    ASSERT_TRUE(stats.screenshotWritten);

    Picture shot = Decode(o.screenshot);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(shot.DistinctColours(), 2000u) << "lit, shaded, fogged surfaces give many colours";

    // The HUD texts: letters of their colours inside their rectangles and nowhere else.
    Rect position = *arena.position->rectTransform()->ScreenRect();
    Rect lap = *arena.lap->rectTransform()->ScreenRect();
    int positionInk = shot.Count(position, kPositionInk);
    EXPECT_GT(positionInk, 400);
    EXPECT_LT(shot.CountEverywhere(kPositionInk) - positionInk, 20);
    EXPECT_GT(shot.Count(lap, kLapInk), 300);
    EXPECT_LT(shot.Count(lap, kLapInk), static_cast<int>(lap.width * lap.height * 0.5f)) << "letters, not a filled box";

    // The health bar shows its left half only.
    Rect bar = *arena.health->rectTransform()->ScreenRect();
    Rect shown{bar.x + 2, bar.y + 2, bar.width / 2 - 4, bar.height - 4};
    Rect hidden{bar.x + bar.width / 2 + 2, bar.y + 2, bar.width / 2 - 4, bar.height - 4};
    EXPECT_GT(shot.Count(shown, kHealthFill, 0.05f), static_cast<int>(shown.width * shown.height * 0.95f));
    EXPECT_EQ(shot.Count(hidden, kHealthFill, 0.05f), 0);

    // The player's red truck is in front of the camera, the sky above the horizon is blue.
    engine::Vector3 body = arena.camera->WorldToScreenPoint(arena.trucks[0]->transform().TransformPoint({0, 1.1f, -0.4f}));
    Color paint = shot.At(static_cast<int>(body.x), static_cast<int>(body.y));
    EXPECT_GT(paint.r, paint.g + 0.25f) << "the body's paint, lit or in shade, stays red";
    Color sky = shot.At(640, 715);
    EXPECT_GT(sky.b, sky.r);
    if (!std::getenv("GM_KEEP_SHOTS")) std::filesystem::remove_all(std::filesystem::path(o.screenshot).parent_path());
}

TEST_F(WindowedDrawing, TheHudHoldsItsCornersInASmallerWindow) {
    Arena arena = BuildArena(scene());
    Picture shot = RunAndGrab(Options(3, 640, 360));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    EXPECT_EQ(engine::Screen::width(), 640);
    // The canvas scales to half size; the lap keeps its (halved) distance from the top-right corner.
    Rect lap = *arena.lap->rectTransform()->ScreenRect();
    EXPECT_NEAR(lap.xMax(), 640 - 150 / 2, 0.5f);
    EXPECT_NEAR(lap.yMax(), 360 - 50 / 2, 0.5f);
    EXPECT_GT(shot.Count(lap, kLapInk), 60);
    EXPECT_GT(shot.Count(*arena.position->rectTransform()->ScreenRect(), kPositionInk), 100);
}

TEST_F(WindowedDrawing, TheGameCanTakeScreenshotsOnlyWhileTheWindowIsOpen) {
    BuildArena(scene());
    std::string path = TempPng("hook.png");
    bool written = false;
    render::WindowOptions o = Options(2);
    o.afterFrame = [&](long long frame) {
        if (frame == 2) written = ScreenCapture::CaptureScreenshot(path);
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    EXPECT_TRUE(written);
    EXPECT_EQ(Decode(path).width, 1280);
    EXPECT_FALSE(ScreenCapture::hasCapturer()) << "a closed window draws nothing";
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(path + ".after"));
    EXPECT_FALSE(std::filesystem::exists(path + ".after"));

    o.afterFrame = {};
    o.screenshot = "/nonexistent-folder/shot.png";
    EXPECT_EQ(render::RunWindowed(o), render::kScreenshotFailed);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST_F(WindowedDrawing, WithoutADisplayNothingRunsAndTheCallerIsTold) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    std::string why;
    EXPECT_FALSE(render::DisplayAvailable(&why));
    EXPECT_NE(why.find("no display"), std::string::npos);
    EXPECT_EQ(render::RunWindowed(Options(1)), render::kNoWindow);
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
