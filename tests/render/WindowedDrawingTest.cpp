/*
 * Runs whole scenes through the windowed runner and checks the pictures: the arena with its HUD,
 * quality levels, distant objects, changing meshes, name plates, resizing, screenshots and a
 * missing display. Most tests build a scene, run a few frames and count pixels of a known colour
 * inside rectangles worked out from the camera or the interface layout. Screen coordinates count
 * from the bottom-left. Quality level, environment variables and files outlive a run, so tests set
 * or restore what they depend on.
 */
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/resources/ImageLoader.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "game/presentation/ScreenCapture.h"
#include "tests/render/ArenaSketch.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;
using engine::Color;
using engine::GameObject;
using engine::Rect;

namespace {

class WindowedDrawing : public WindowFixture {
protected:
    // The folder carries the process number, so test processes running side by side don't
    // overwrite each other's pictures. The tests that write into it remove it themselves.
    std::string TempPng(const char* name) {
        auto dir = std::filesystem::temp_directory_path() / ("gm-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    static Picture Decode(const std::string& path) {
        Picture p;
        std::vector<std::uint8_t> rgba = engine::ImageLoader::DecodeFile(path, p.width, p.height);
        // The decoder gives four bytes a pixel and Picture keeps three, so alpha is dropped. A
        // file that yields no bytes leaves the picture without pixels.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) p.rgb.insert(p.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        return p;
    }
};

TEST_F(WindowedDrawing, ArenaTrucksAndHudAreOnTheScreenshot) {
    Arena arena = BuildArena(scene());
    render::WindowOptions o = Options(6);
    // The picture is checked through the saved PNG instead of a grab, so the writing of the file
    // is tested along with the drawing.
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
    // Everything of that colour on the whole screen, less what lies in the label, must be nearly
    // nothing, which catches text drawn in the wrong place.
    EXPECT_LT(shot.CountEverywhere(kPositionInk) - positionInk, 20);
    EXPECT_GT(shot.Count(lap, kLapInk), 300);
    EXPECT_LT(shot.Count(lap, kLapInk), static_cast<int>(lap.width * lap.height * 0.5f)) << "letters, not a filled box";

    // The health bar shows its left half only.
    Rect bar = *arena.health->rectTransform()->ScreenRect();
    // Two pixels are left out along the edges and at the middle, where colours blend. For a bar
    // 200 wide at x 100, the filled part is checked from 102 to 198 and the empty part from 202 to
    // 298.
    Rect shown{bar.x + 2, bar.y + 2, bar.width / 2 - 4, bar.height - 4};
    Rect hidden{bar.x + bar.width / 2 + 2, bar.y + 2, bar.width / 2 - 4, bar.height - 4};
    EXPECT_GT(shot.Count(shown, kHealthFill, 0.05f), static_cast<int>(shown.width * shown.height * 0.95f));
    EXPECT_EQ(shot.Count(hidden, kHealthFill, 0.05f), 0);

    // The player's red truck is in front of the camera, the sky above the horizon is blue.
    engine::Vector3 body = arena.camera->WorldToScreenPoint(arena.trucks[0]->transform().TransformPoint({0, 1.1f, -0.4f}));
    Color paint = shot.At(static_cast<int>(body.x), static_cast<int>(body.y));
    EXPECT_GT(paint.r, paint.g + 0.25f) << "the body's paint, lit or in shade, stays red";
    // Row 715 is close to the top of the 720-pixel picture, since rows count from the bottom.
    Color sky = shot.At(640, 715);
    EXPECT_GT(sky.b, sky.r);
    if (!std::getenv("GM_KEEP_SHOTS")) std::filesystem::remove_all(std::filesystem::path(o.screenshot).parent_path());
}

// Share of pixels that differ between two pictures by more than a few steps of a channel.
double Differing(const Picture& a, const Picture& b) {
    // Pictures of different sizes, or empty ones, count as wholly different, so a failed grab
    // can't be taken for a match.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
    size_t differ = 0;
    // A pixel counts once, however many of its channels are off, and steps of up to 6 in 255 are
    // ignored as rounding.
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > 6) {
                ++differ;
                break;
            }
    // Three bytes make a pixel, so a 1280 by 720 picture has 921600 of them, and a share of 0.001
    // is about 920 pixels.
    return static_cast<double>(differ) / static_cast<double>(a.rgb.size() / 3);
}

TEST_F(WindowedDrawing, TheLowestQualityDrawsTheSceneWithoutShadowsOrFog) {
    BuildArena(scene());
    auto* air = scene().FindObjectOfType<engine::RenderSettings>();
    // Fog is switched on firmly here, so that its absence at the lowest level makes a clear
    // difference.
    air->fog = true;
    air->fogDensity = 0.03f;
    // The level is set before each run, because it stays as the last run had it.
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kHighest);
    Picture high = RunAndGrab(Options(2));
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kLowest);
    Picture low = RunAndGrab(Options(2));
    // the highest level with its shadows and fog taken away by hand
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kHighest);
    air->fog = false;
    render::WindowOptions plain = Options(2);
    // Shadows are turned off through the window's options and fog through the scene, while the
    // level stays at its highest. If the lowest level dropped anything else visible, the last
    // comparison would show it.
    plain.shadows = false;
    Picture bare = RunAndGrab(plain);
    EXPECT_GT(Differing(high, low), 0.2) << "shadows and fog change much of the picture";
    EXPECT_LT(Differing(low, bare), 0.001) << "the lowest level is that picture";
}

// The lowest level takes the nearest pixel of pictures that allow it (made finer than their
// detail, as the road's and the ground's are) and blends every other picture as all levels do.
TEST_F(WindowedDrawing, TheLowestLevelTakesTheNearestPixelOnlyOfPicturesThatAllowIt) {
    GameObject* cam = scene().CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // The camera looks straight down from 10 m, so the board fills a square about 500 pixels wide
    // in the middle of the screen, roughly x 390 to 890 and y 110 to 610. The area sampled below
    // lies well inside it.
    cam->transform().setPosition({0, 10, 0});
    cam->transform().setEulerAngles({90, 0, 0});
    cam->AddComponent<engine::Camera>();
    auto* board = scene().CreateGameObject("Board")->AddComponent<engine::MeshRenderer>();
    board->primitive = engine::PrimitiveType::Plane;
    board->size = {8, 1, 8};
    board->material.unlit = true;
    board->material.color = Color::white();
    // two by two squares, black and white, each about 250 pixels across on the screen
    auto checker = engine::Sprite::FromPixels("Checker", 2, 2, {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255});
    board->material.texture = checker;
    // Pixels in the middle of the screen neither black nor white: a blend of the squares.
    auto blended = [](const Picture& shot) {
        int n = 0;
        // Every fourth pixel each way gives 100 by 100 samples, so the limit of 5000 used below
        // means more than half of them.
        for (int y = 160; y < 560; y += 4)
            for (int x = 440; x < 840; x += 4) {
                const float grey = shot.At(x, y).r;
                if (grey > 0.1f && grey < 0.9f) ++n;
            }
        return n;
    };
    struct Case {
        int level;
        bool allows;
        bool expectBlended;
    };
    // The cases show that both conditions are needed for nearest sampling: the lowest level with
    // permission doesn't blend, but the highest level with permission and the lowest without it
    // both do.
    for (const Case& c : {Case{engine::QualitySettings::kLowest, true, false}, Case{engine::QualitySettings::kHighest, true, true},
                          Case{engine::QualitySettings::kLowest, false, true}}) {
        // The same texture serves all three cases, so its permission is set again before each run,
        // together with the level.
        checker->setAllowsPointSampling(c.allows);
        engine::QualitySettings::SetQualityLevel(c.level);
        const Picture shot = RunAndGrab(Options(2));
        const int n = blended(shot);
        const std::string what = "level " + std::to_string(c.level) + (c.allows ? ", nearest allowed" : ", not allowed");
        // a grey picture stays grey, whichever way it is kept
        int coloured = 0;
        for (int y = 160; y < 560; y += 4)
            for (int x = 440; x < 840; x += 4) {
                const Color p = shot.At(x, y);
                // Two channels may differ by 0.03, about 8 steps in 255, before a sample counts as
                // coloured.
                if (std::fabs(p.r - p.g) > 0.03f || std::fabs(p.g - p.b) > 0.03f) ++coloured;
            }
        EXPECT_EQ(coloured, 0) << what;
        // At least 10000 of the area's 160000 pixels must be near white. Without this, a board
        // drawn all black would pass the test for no blended pixels.
        EXPECT_GT(shot.Count({440, 160, 400, 400}, Color::white(), 0.3f), 10000) << what;
        if (c.expectBlended)
            EXPECT_GT(n, 5000) << what;
        else
            EXPECT_EQ(n, 0) << what;
    }
}

// Far things are cheap: one less than a pixel across is not sent at all, and a ball a few
// pixels across is drawn with few triangles but covers what the full one would.
TEST_F(WindowedDrawing, FarSmallThingsAreLeftOutOrDrawnCoarseLookingTheSame) {
    GameObject* cam = scene().CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    // A plain black background keeps sky colours out of the picture, so magenta pixels can come
    // from the balls alone.
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    const Color magenta{1, 0, 1, 1};
    // The balls are unlit, so each covered pixel has the full colour and counting pixels measures
    // the area.
    auto ball = [&](engine::Vector3 at, float diameter) {
        auto* r = scene().CreateGameObject("Ball")->AddComponent<engine::MeshRenderer>();
        r->transform().setPosition(at);
        r->primitive = engine::PrimitiveType::Sphere;
        r->size = {diameter, diameter, diameter};
        r->material.unlit = true;
        r->material.color = magenta;
    };
    ball({0, 0, 10}, 1);     // about 31 pixels in radius
    ball({-12, 0, 60}, 1);   // about 5
    ball({60, 0, 400}, 0.3f); // a fifth of a pixel
    render::WindowOptions o = Options(2);
    o.timePasses = true;  // counts the triangles sent
    int renderers = 0;
    long long triangles = 0;
    // The figures are copied out in the callback, because the render system is asked for while the
    // window is open.
    Picture shot = RunAndGrab(o, [&](long long frame) {
        if (frame != 2) return;
        const auto& stats = engine::Engine::get().FindSystem<render::RenderSystem>()->lastFrame();
        renderers = stats.renderers;
        triangles = stats.sceneTriangles;
    });
    EXPECT_EQ(renderers, 2) << "the ball a fifth of a pixel across is not sent";
    // Two full balls would send 2 * 720 = 1440 triangles. A total between 720 and 1440 therefore
    // means one full ball and one simplified.
    EXPECT_GT(triangles, 720) << "the near ball in full";
    EXPECT_LT(triangles, 2 * 720) << "the far ball coarse";
    // This is how many pixels a metre covers at a distance of one metre: half the height over the
    // tangent of half the 60 degree view, about 623.5. The near ball's radius is then 0.5 * 623.5
    // / 10 = 31.2 pixels, an area of about 3054, and the middle one's is 5.2 pixels, an area of
    // about 85.
    const float pixelsPerMetre = 360 / std::tan(engine::Mathf::Deg2Rad * 30);
    auto area = [&](float radius) { return engine::Mathf::PI * radius * radius; };
    engine::Vector3 mid = camera->WorldToScreenPoint({-12, 0, 60}), near = camera->WorldToScreenPoint({0, 0, 10});
    const int midPixels = shot.Count({mid.x - 12, mid.y - 12, 24, 24}, magenta);
    const int nearPixels = shot.Count({near.x - 40, near.y - 40, 80, 80}, magenta);
    // The smaller ball gets 20 percent of room instead of 5, since edge pixels make up much more
    // of its area.
    EXPECT_NEAR(midPixels, area(0.5f * pixelsPerMetre / 60), 0.2 * area(0.5f * pixelsPerMetre / 60));
    EXPECT_NEAR(nearPixels, area(0.5f * pixelsPerMetre / 10), 0.05 * area(0.5f * pixelsPerMetre / 10));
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
    // Letters at half the width and height cover about a quarter of the pixels, so the limits are
    // far lower than in the full-size window.
    EXPECT_GT(shot.Count(lap, kLapInk), 60);
    EXPECT_GT(shot.Count(*arena.position->rectTransform()->ScreenRect(), kPositionInk), 100);
}

TEST_F(WindowedDrawing, ADynamicMeshIsDrawnWhereItsLatestVerticesAre) {
    Arena arena = BuildArena(scene());
    // A dark see-through strip on the road, as tyre marks are, rebuilt between frames.
    auto marks = engine::Mesh::Create("marks");
    marks->MarkDynamic();
    auto strip = [&](float x) {
        // The strip is one metre wide and four long, and lies 6 cm above the ground so that the
        // two surfaces don't fight over the same depth. Calling this again replaces the vertices
        // of the same mesh.
        marks->SetVertices({{x - 0.5f, 0.06f, 2}, {x - 0.5f, 0.06f, 6}, {x + 0.5f, 0.06f, 6}, {x + 0.5f, 0.06f, 2}});
        marks->SetColors(std::vector<Color>(4, {0.05f, 0.0f, 0.3f, 0.9f}));
        marks->SetTriangles({0, 1, 2, 0, 2, 3});
    };
    strip(-3);
    auto* r = scene().CreateGameObject("Skidmarks")->AddComponent<engine::MeshRenderer>();
    r->mesh = marks;
    r->material.transparent = true;
    r->material.unlit = true;
    // This is the strip's colour as it appears after blending: at 0.9 opacity its blue gives 0.9 *
    // 0.3 = 0.27, and a tenth of the road's colour is added.
    const Color ink{0.05f, 0.0f, 0.28f, 1};
    engine::Vector3 left = arena.camera->WorldToScreenPoint({-3, 0.06f, 4});
    engine::Vector3 right = arena.camera->WorldToScreenPoint({3, 0.06f, 4});
    // A box of 12 by 6 pixels around the point holds 72, so more than 40 of them must be ink.
    auto around = [](engine::Vector3 p) { return Rect{p.x - 6, p.y - 3, 12, 6}; };
    Picture before, after;
    RunAndGrab(Options(3), [&](long long frame) {
        if (frame == 1) before = Grab();
        // The mesh is rebuilt once the first picture has been taken, so frames two and three have
        // to draw the new vertices.
        if (frame == 1) strip(3);
        if (frame == 3) after = Grab();
    });
    EXPECT_GT(before.Count(around(left), ink, 0.1f), 40);
    EXPECT_EQ(before.Count(around(right), ink, 0.1f), 0);
    // The old place must be empty again as well, which rules out a strip drawn from both sets of
    // vertices.
    EXPECT_EQ(after.Count(around(left), ink, 0.1f), 0);
    EXPECT_GT(after.Count(around(right), ink, 0.1f), 40);
}

TEST_F(WindowedDrawing, ANamePlateStandsInTheWorldBehindWhatIsInFrontOfIt) {
    Arena arena = BuildArena(scene());
    // A plate above the yellow rival, facing the camera, and one hidden behind a wall.
    auto plate = [&](const char* name, engine::Vector3 at) {
        GameObject* o = scene().CreateGameObject(name);
        o->transform().setPosition(at);
        // At 0.02 m to the unit, a plate of 150 by 60 units is 3 m by 1.2 m in the world. The
        // corner offsets of 1.5 and 0.6 further down are half of that.
        o->transform().setLocalScale({0.02f, 0.02f, 0.02f});
        o->AddComponent<engine::RectTransform>()->sizeDelta = {150, 60};
        o->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
        GameObject* flag = scene().CreateGameObject("Flag", &o->transform());
        flag->AddComponent<engine::RectTransform>()->Stretch();
        // The plates share their colour with the HUD's position text, so the text's own pixels are
        // subtracted before looking for leaks.
        flag->AddComponent<engine::Image>()->color = kPositionInk;
        return o;
    };
    plate("Plate", {4.5f, 4.5f, 16});
    AddSolid(scene(), "Billboard", nullptr, engine::PrimitiveType::Box, {0, 3, 40}, {10, 6, 1}, {0.3f, 0.3f, 0.3f, 1});
    // This plate has the same centre as the billboard in x and y but stands 5 m behind it, and is
    // much smaller, so the billboard should cover it completely.
    plate("Hidden", {0, 3, 45});
    Picture shot = RunAndGrab(Options(2));
    // The plate's corners on screen bound where its colour may be.
    Rect bounds = Rect::MinMax(1e9f, 1e9f, -1e9f, -1e9f);
    for (float dx : {-1.5f, 1.5f})
        for (float dy : {-0.6f, 0.6f}) {
            engine::Vector3 p = arena.camera->WorldToScreenPoint({4.5f + dx, 4.5f + dy, 16});
            bounds = Rect::MinMax(std::min(bounds.x, p.x), std::min(bounds.y, p.y), std::max(bounds.xMax(), p.x),
                                  std::max(bounds.yMax(), p.y));
        }
    // One pixel more on each side takes in the plate's blended edge, which would otherwise count
    // as colour outside it.
    bounds = {bounds.x - 1, bounds.y - 1, bounds.width + 2, bounds.height + 2};
    int onPlate = shot.Count(bounds, kPositionInk, 0.15f);
    EXPECT_GT(onPlate, static_cast<int>(bounds.width * bounds.height * 0.6f));
    int hud = shot.Count(*arena.position->rectTransform()->ScreenRect(), kPositionInk, 0.15f);
    // What remains after taking away the HUD text and the visible plate can come only from
    // something drawn where it shouldn't be, such as the covered plate.
    EXPECT_LT(shot.CountEverywhere(kPositionInk, 0.15f) - hud - onPlate, 5) << "the plate behind the billboard stays hidden";
}

TEST_F(WindowedDrawing, ResizingTheWindowLaysTheInterfaceOutAgain) {
    Arena arena = BuildArena(scene());
    int seenWidth = 0, pictureWidth = 0;
    // The window system may deliver the new size some frames after the request, so the run goes on
    // long enough before measuring.
    render::WindowOptions o = Options(30);
    o.afterFrame = [&](long long frame) {
        // The runner doesn't hand its window to the callback, so it is found through the current
        // OpenGL context.
        if (frame == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 540);
        if (frame == 30) {
            seenWidth = engine::Screen::width();
            pictureWidth = Grab().width;
        }
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    EXPECT_EQ(seenWidth, 960);
    EXPECT_EQ(pictureWidth, 960);
    // 960 is three quarters of 1280, so the label's distance from the right edge shrinks from 150
    // to 112.5 pixels and its edge lands at 847.5.
    EXPECT_NEAR(arena.lap->rectTransform()->ScreenRect()->xMax(), 960 - 150 * 0.75f, 0.5f);
}

TEST_F(WindowedDrawing, TheGameCanTakeScreenshotsOnlyWhileTheWindowIsOpen) {
    BuildArena(scene());
    std::string path = TempPng("hook.png");
    bool written = false;
    render::WindowOptions o = Options(2);
    o.afterFrame = [&](long long frame) {
        // The capture is requested from inside a frame, through the game's own call instead of the
        // runner's screenshot option.
        if (frame == 2) written = ScreenCapture::CaptureScreenshot(path);
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    EXPECT_TRUE(written);
    EXPECT_EQ(Decode(path).width, 1280);
    EXPECT_FALSE(ScreenCapture::hasCapturer()) << "a closed window draws nothing";
    // A refused capture must also leave no file behind, so a name that hasn't been used yet is
    // tried.
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(path + ".after"));
    EXPECT_FALSE(std::filesystem::exists(path + ".after"));

    // The options are used again, so the callback is cleared first. Otherwise the second run would
    // write the first picture once more.
    o.afterFrame = {};
    // The folder doesn't exist, so the file can't be written. The run itself works, and the result
    // must still report the failed picture.
    o.screenshot = "/nonexistent-folder/shot.png";
    EXPECT_EQ(render::RunWindowed(o), render::kScreenshotFailed);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST_F(WindowedDrawing, WithoutADisplayNothingRunsAndTheCallerIsTold) {
    // The variables belong to the whole process, and later tests need the display, so the values
    // are kept for putting back. A variable that wasn't set isn't recorded and stays unset.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
            unsetenv(name);
        }
    std::string why;
    // The check and the runner are tested separately: the first has to give a reason in words, the
    // second a result code of its own.
    EXPECT_FALSE(render::DisplayAvailable(&why));
    EXPECT_NE(why.find("no display"), std::string::npos);
    EXPECT_EQ(render::RunWindowed(Options(1)), render::kNoWindow);
    // The last argument lets setenv replace a value that is already there. The expectations above
    // aren't fatal, so this line is reached even when one of them fails.
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace
