// The pickups as a player sees them in the window: a gold coin, a green crate with its red
// missile, a crate dropping in under its beam, a glowing nitro pad, and a boosting truck's
// flames.
#include <cstdlib>
#include <string>

#include "content/GameContent.h"
#include "content/templates/PickupTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/pickups/NosController.h"
#include "render/Screenshot.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;
using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

class PickupsWindow : public WindowFixture {
protected:
    // Pixels of the picture within `radius` pixels of where a world point is drawn.
    static engine::Rect Around(const Vector3& world, float radius) {
        engine::Vector3 p = engine::Camera::shown()->WorldToScreenPoint(world);
        return {p.x - radius, p.y - radius, 2 * radius, 2 * radius};
    }
};

TEST_F(PickupsWindow, CoinsCratesDropInsPadsAndFlamesLookLikeWhatTheyAre) {
    content::RegisterGameContent();
    GameObject* sun = Create("Sun");
    sun->transform().setRotation(engine::Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();
    auto* ground = Create("Ground")->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Plane, Vector3{200, 1, 200},
                                                                         Color(0.23f, 0.23f, 0.25f));
    ground->center = {0, -0.01f, 0};
    auto* floor = ground->gameObject().AddComponent<engine::BoxCollider>();
    floor->setSize({200, 2, 200});
    floor->setCenter({0, -1, 0});
    GameObject* eye = Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().setPosition({0, 5, -14});
    eye->transform().LookAt({0, 1.5f, 4});
    eye->AddComponent<engine::Camera>()->fieldOfView = 60;

    const Vector3 coinAt{-5, 0, 0}, crateAt{0, 0, 0}, dropAt{5, 0, 2}, padAt{0, 0, -7};
    engine::Prefabs::Instantiate(content::kCoinPickup, coinAt);
    engine::Prefabs::Instantiate(content::kMissileCrate, crateAt);
    engine::Prefabs::Instantiate(content::kMissileDropIn, dropAt);
    content::BuildNitroPad(scene(), nullptr)->transform().setPosition(padAt);
    // a truck side on, facing left: its flames blow out to the right
    GameObject* truck = engine::Prefabs::Instantiate("Bots/Scrapper", {8, 0.3f, 8}, engine::Quaternion::Euler(0, -90, 0));
    ASSERT_NE(truck, nullptr);
    auto* flames = truck->GetComponent<NosController>();
    ASSERT_NE(flames, nullptr);

    // The flames as while boosting (the truck itself stands still).
    flames->setEnabled(false);
    flames->nosParticles->SetActive(true);
    flames->defaultParticles->SetActive(true);

    Picture shot;
    render::WindowOptions o = Options(40);
    o.afterFrame = [&](long long frame) {
        if (frame != o.frames) return;
        shot = Grab();
        if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng("pickups-window.png", shot.width, shot.height, shot.rgb);
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    ASSERT_GT(shot.width, 0);

    EXPECT_GT(shot.Count(Around(coinAt + Vector3{0, 1.3f, 0}, 40), Color(0.95f, 0.75f, 0.2f), 0.2f), 80) << "a gold coin";
    const engine::Rect crate = Around(crateAt + Vector3{0, 1.2f, 0}, 60);
    EXPECT_GT(shot.Count(crate, Color(0.25f, 0.3f, 0.15f), 0.12f), 150) << "a green crate";
    EXPECT_GT(shot.Count(crate, Color(0.8f, 0.12f, 0.08f), 0.18f), 30) << "its red missile";
    EXPECT_GT(shot.Count(Around(dropAt + Vector3{0, 6, 0}, 40), Color(0.95f, 0.65f, 0.45f), 0.15f), 40) << "the drop-in's beam";
    EXPECT_GT(shot.Count(Around(padAt, 90), Color(0.1f, 0.75f, 1.0f), 0.25f), 150) << "the pad's glowing chevrons";
    EXPECT_GT(shot.Count(Around({12, 1.2f, 8}, 60), Color(1, 0.8f, 0.5f), 0.3f), 20) << "the truck's flames";
}

}  // namespace
