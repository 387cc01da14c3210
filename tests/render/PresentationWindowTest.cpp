// The race's presentation in the window: tyre marks after a handbrake slide and the minimap's
// dots following the trucks. The start of the race runs without the window (it only waits),
// the window opens for what is looked at.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/TrackSkidmarks.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "render/Screenshot.h"
#include "tests/content/OfflineRace.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// Pixels the tyre marks darken, and how many of them lie near the newest sections on screen.
struct MarkPixels {
    // Pixels whose luma drops by at least 0.08 once the marks are drawn over the same view.
    int darkened = 0;
    // A subset of the darkened pixels: each one counts at most once, however many sections lie
    // close to it, so this never exceeds the total above.
    int nearNewMarks = 0;
};

// Brings a race past its countdowns without a window, then keeps plain pointers to the objects
// that the tests steer and inspect. The lookups can come back empty, so each test asserts the
// pointers it needs before using them.
class RacePresentation : public WindowFixture {
protected:
    void SetUp() override {
        game.EnterStadium();
        game.ThroughTheCountdowns();
        player = vehicle::VehicleSceneManager::Instance()->activePlayerVehicle.get();
        buttons = vehicle::MobileButtons::Instance();
        marks = engine::CurrentScene().FindObjectOfType<TrackSkidmarks>();
        map = engine::CurrentScene().FindObjectOfType<minimap::MiniMap>();
    }
    static void Keep(const Picture& p, const char* name) {
        if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng(name, p.width, p.height, p.rgb);
    }
    static float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    // The picture drawn with the marks against the same moment drawn without them.
    MarkPixels Darkened(int firstNewSection) {
        auto* renderer = marks->gameObject().GetComponent<engine::MeshRenderer>();
        // Both grabs happen within one call with no step of the game in between, so the trucks and
        // the camera stand still and the marks are what differs. The renderer is switched on again
        // afterwards, or the following frames would lack the marks.
        renderer->setEnabled(true);
        Picture with = Grab();
        renderer->setEnabled(false);
        Picture without = Grab();
        renderer->setEnabled(true);
        std::vector<Vector2> spots;
        const engine::Camera* cam = engine::Camera::shown();
        // The running count can pass the size of the buffer, so the index wraps: with maxMarks at
        // 1000, section 1003 is read from slot 3. If no section was laid since firstNewSection the
        // loop does nothing, and nearNewMarks stays 0.
        for (int i = firstNewSection; i < marks->numMarks; ++i) {
            Vector3 p = cam->WorldToScreenPoint(marks->skidmarks[static_cast<size_t>(i % marks->maxMarks)].pos);
            // A point behind the camera has no meaningful place on the screen, so only those with
            // positive depth are kept.
            if (p.z > 0) spots.push_back({p.x, p.y});
        }
        MarkPixels out;
        // Rows count from the bottom, as At expects, so x and y compare directly with the
        // projected points.
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                // A road luma of 0.30 that falls to 0.20 under a mark counts; a fall to 0.25 does
                // not, nor does a pixel that became brighter.
                if (Luma(without.At(x, y)) - Luma(with.At(x, y)) < 0.08f) continue;
                ++out.darkened;
                for (const Vector2& s : spots)
                    if (std::fabs(s.x - static_cast<float>(x)) < 40 && std::fabs(s.y - static_cast<float>(y)) < 40) {
                        ++out.nearNewMarks;
                        // One close section is enough; without leaving the loop here a pixel would
                        // be counted again for every overlapping section.
                        break;
                    }
            }
        Keep(with, "marks-with.png");
        return out;
    }

    // The test framework builds a new fixture for each test, so the slide and the minimap each get
    // their own race.
    contenttest::OfflineRace game{"presentation-window", 29};
    vehicle::CarController* player = nullptr;
    vehicle::MobileButtons* buttons = nullptr;
    TrackSkidmarks* marks = nullptr;
    minimap::MiniMap* map = nullptr;
};

TEST_F(RacePresentation, AHandbrakeSlideLeavesDarkMarksOnTheRoad) {
    ASSERT_TRUE(player && buttons && marks);
    buttons->SetGas(true);
    // These steps run before the window opens, so none of the 170 frames below is spent on gaining
    // speed.
    for (int i = 0; i < 4 * 60; ++i) Step();  // up to speed down the straight
    ASSERT_GT(player->speed(), 45);

    MarkPixels before, after;
    int firstSlideSection = 0;
    render::WindowOptions o = Options(170);
    o.afterFrame = [&](long long frame) {
        if (frame == 2) {
            // Taken before the handbrake goes on, so sections from this number upwards belong to
            // the slide. The first call to Darkened therefore has no new sections to look for, and
            // only its darkened total is used.
            firstSlideSection = marks->numMarks;
            before = Darkened(firstSlideSection);
            buttons->SetHandbrake(true);
            buttons->SetRight(true);
        }
        if (frame == 92) {  // a second and a half of sliding, then let it settle
            buttons->SetHandbrake(false);
            buttons->SetRight(false);
            buttons->SetGas(false);
        }
        // Measured on the last frame, 78 frames after the controls were let go, and with the same
        // starting section as before.
        if (frame == 170) after = Darkened(firstSlideSection);
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    EXPECT_GT(marks->numMarks - firstSlideSection, 40) << "the slide laid sections";
    EXPECT_LT(before.darkened, 200) << "no marks where the slide is going to be";
    EXPECT_GT(after.darkened, before.darkened + 800);
    // With 1000 dark pixels, more than 750 must lie near the slide's sections, so a darkening
    // elsewhere in the picture cannot pass for tyre marks.
    EXPECT_GT(after.nearNewMarks, after.darkened * 3 / 4) << "the dark pixels are the slide's marks";
}

TEST_F(RacePresentation, TheMinimapsDotsFollowTheTrucks) {
    ASSERT_TRUE(player && buttons && map && map->screenArea);
    for (int i = 0; i < 3 * 60; ++i) Step();  // the player waits; the bots drive off
    struct Dot {
        Vector2 at;
        Color colour;
        bool target;
    };
    // Where the map draws each truck now.
    auto dots = [&]() {
        std::vector<Dot> out;
        engine::Rect area = *map->screenArea->ScreenRect();
        for (const auto& b : map->Blips()) {
            const Vector2 c = area.center();
            // Blip positions are fractions of half the map's size, measured from its centre: on a
            // map 200 wide centred at x 700, a position of 0.5 lands at 750.
            out.push_back({{c.x + b.position.x * area.width / 2, c.y + b.position.y * area.height / 2}, b.colour, b.isTarget});
        }
        return out;
    };
    std::vector<std::vector<Dot>> seen;
    std::vector<Picture> shots;
    render::WindowOptions o = Options(80);
    o.afterFrame = [&](long long frame) {
        if (frame != 20 && frame != 80) return;
        // Places and picture are taken in the same callback, so seen[k] describes exactly what
        // shots[k] shows.
        seen.push_back(dots());
        shots.push_back(Grab());
        Keep(shots.back(), frame == 20 ? "map-1.png" : "map-2.png");
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(seen[0].size(), 3u) << "the player's truck and two bots";
    ASSERT_EQ(seen[1].size(), seen[0].size());
    int movedAndDrawn = 0;
    // Dots are paired by index, which relies on Blips listing the trucks in the same order both
    // times.
    for (size_t i = 0; i < seen[0].size(); ++i) {
        const Dot &first = seen[0][i], &second = seen[1][i];
        if (first.target) {
            EXPECT_LT(Vector2::Distance(first.at, second.at), 1) << "the followed truck stays in the middle";
            EXPECT_TRUE(Picture::Near(shots[1].At(static_cast<int>(second.at.x), static_cast<int>(second.at.y)),
                                      second.colour, 0.06f)) << "the player's arrow, on top";
            continue;
        }
        // Each bot's dot is drawn where the bot is in both pictures (unless the other bot's dot
        // lies over it), and its place moved in between.
        bool drawnBoth = true;
        for (size_t s = 0; s < 2; ++s) {
            const Dot& d = seen[s][i];
            bool covered = false;
            // Any other dot closer than 16 pixels counts as covering, the player's included. That
            // picture is then skipped for this bot, and drawnBoth keeps its value.
            for (size_t j = 0; j < seen[s].size(); ++j)
                covered = covered || (j != i && Vector2::Distance(seen[s][j].at, d.at) < 16);
            if (covered) continue;
            drawnBoth = drawnBoth && Picture::Near(shots[s].At(static_cast<int>(d.at.x), static_cast<int>(d.at.y)), d.colour, 0.06f);
        }
        EXPECT_TRUE(drawnBoth) << "bot " << i;
        // A bot counts only if its dot shifted by more than 6 pixels over the 60 frames between
        // the pictures; one such bot is enough.
        if (drawnBoth && Vector2::Distance(first.at, second.at) > 6) ++movedAndDrawn;
    }
    EXPECT_GE(movedAndDrawn, 1) << "the bots' dots moved with them";
}

}  // namespace
