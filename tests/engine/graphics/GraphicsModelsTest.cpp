/*
 * Checks which camera, light, renderer and settings object the engine picks from those in a scene,
 * and where a camera puts world points on the screen. The tests build objects through the fixture,
 * then enable, deactivate or destroy them and ask the static lookups again. Those lookups must
 * answer from the present state: many are repeated with no Step in between, so an answer cached
 * until the next frame would fail. Where several objects qualify, creation order, tag or depth
 * decides.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Screen.h"

using namespace engine;

namespace {

class GraphicsModels : public ::testing::Test, public EngineFixture {
protected:
    // The tag goes on the object before the camera is added, so the camera carries it from its
    // first moment.
    Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
        GameObject* o = Create(name);
        o->tag = tag;
        return o->AddComponent<Camera>();
    }
};

TEST_F(GraphicsModels, MainCameraPrefersTheTaggedOneAndSkipsCamerasThatAreOff) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* overview = MakeCamera("overview");
    EXPECT_EQ(Camera::main(), overview) << "without a tagged camera the first enabled one sees the scene";

    Camera* chase = MakeCamera("chase", "MainCamera");
    Camera* spare = MakeCamera("spare", "MainCamera");
    // Two cameras now bear the tag, and the one created first wins.
    EXPECT_EQ(Camera::main(), chase);

    // A camera can drop out in two ways, by its own switch or through its inactive object, and the
    // lookup must respect both. With both tagged cameras out, it falls back to the untagged one.
    chase->setEnabled(false);
    EXPECT_EQ(Camera::main(), spare);
    spare->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), overview);

    // The spare's object is still inactive, so chase is the one tagged camera to come back.
    chase->setEnabled(true);
    EXPECT_EQ(Camera::main(), chase);
    Destroy(&chase->gameObject());
    EXPECT_EQ(Camera::main(), overview) << "a camera marked for destruction leaves at once";
    Step();
    EXPECT_EQ(Camera::main(), overview);
}

TEST_F(GraphicsModels, AllCamerasAreOrderedByDepth) {
    Camera* hud = MakeCamera("hud");
    hud->depth = 5;
    Camera* world = MakeCamera("world");
    world->depth = -1;
    Camera* mirror = MakeCamera("mirror");
    // The mirror keeps its default depth, which has to lie between -1 and 5. Creation order was
    // hud, world, mirror, so the expected list can come only from sorting.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{world, mirror, hud}));
}

TEST_F(GraphicsModels, TheDeepestCameraIsOnScreenAndTheMainOneAmongEquals) {
    EXPECT_EQ(Camera::shown(), nullptr);
    Camera* chase = MakeCamera("chase", "MainCamera");
    Camera* spare = MakeCamera("spare");
    EXPECT_EQ(Camera::shown(), chase);
    Camera* intro = MakeCamera("intro");
    intro->depth = 1;
    EXPECT_EQ(Camera::shown(), intro) << "the start's fly-by covers the chase view";
    intro->setEnabled(false);
    EXPECT_EQ(Camera::shown(), chase);
    chase->setEnabled(false);
    EXPECT_EQ(Camera::shown(), spare);
}

TEST_F(GraphicsModels, WorldPointsLandOnTheScreenWhereTheCameraSeesThem) {
    Screen::SetResolution(1280, 720);
    Camera* cam = MakeCamera("cam", "MainCamera");
    cam->fieldOfView = 90;  // the edge of the picture is as far sideways as ahead, times the aspect
    cam->transform().setPosition({0, 2, -10});

    Vector3 ahead = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(ahead.x, 640, 0.01f);
    EXPECT_NEAR(ahead.y, 360, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);

    // Half of the 90 degree field is 45 degrees, so 10 units ahead the view reaches 10 up, from y
    // 2 to 12, and 10 * 16 / 9 = 17.8 sideways. Screen y therefore grows upwards from the bottom.
    Vector3 topRight = cam->WorldToScreenPoint({10 * 1280.0f / 720.0f, 12, 0});
    EXPECT_NEAR(topRight.x, 1280, 0.1f);
    EXPECT_NEAR(topRight.y, 720, 0.1f);

    cam->transform().setEulerAngles({0, 90, 0});  // now looking along +x: the point is to the left
    // The point shares the camera's x, so its depth along the new view direction is 0. Dividing by
    // such a depth gives no exact pixel, hence the test asks just for the side.
    Vector3 left = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_LT(left.x, 0);
    EXPECT_NEAR(left.z, 0, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint({-5, 2, -10}).z, 0) << "behind the camera";
}

TEST_F(GraphicsModels, TheSunIsTheFirstEnabledDirectionalLight) {
    EXPECT_EQ(Light::sun(), nullptr);
    Light* lamp = Create("lamp")->AddComponent<Light>();
    lamp->type = Light::Type::Point;
    EXPECT_EQ(Light::sun(), nullptr);
    Light* sun = Create("sun")->AddComponent<Light>();
    Light* moon = Create("moon")->AddComponent<Light>();
    EXPECT_EQ(Light::sun(), sun);
    sun->setEnabled(false);
    EXPECT_EQ(Light::sun(), moon);
    // The list takes lights of other types too, in creation order, and leaves out the disabled
    // sun.
    EXPECT_EQ(Light::ActiveLights(), (std::vector<Light*>{lamp, moon}));
}

TEST_F(GraphicsModels, OnlyEnabledRenderersOfActiveObjectsAreDrawn) {
    GameObject* truck = Create("truck");
    auto* body = truck->AddComponent<MeshRenderer>(PrimitiveType::Box, Vector3{2, 1.5f, 5}, Color::red());
    auto* wheel = Create("wheel", &truck->transform())->AddComponent<MeshRenderer>();
    auto* pad = Create("pad")->AddComponent<MeshRenderer>();
    EXPECT_EQ(body->material.color, Color::red());
    EXPECT_EQ(MeshRenderer::ActiveRenderers(), (std::vector<MeshRenderer*>{body, wheel, pad}));

    truck->SetActive(false);  // its wheel goes with it
    EXPECT_EQ(MeshRenderer::ActiveRenderers(), (std::vector<MeshRenderer*>{pad}));
    truck->SetActive(true);
    pad->setEnabled(false);
    // This destroys the renderer component and not its object, and it must leave the list before a
    // Step has run.
    Destroy(wheel);
    std::vector<MeshRenderer*> drawn = MeshRenderer::ActiveRenderers();
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front(), body);
}

TEST_F(GraphicsModels, TheSceneSettingsHoldUntilTheirObjectGoes) {
    EXPECT_EQ(RenderSettings::active(), nullptr);
    auto* dusk = Create("dusk")->AddComponent<RenderSettings>();
    dusk->fogDensity = 0.02f;
    ASSERT_EQ(RenderSettings::active(), dusk);
    Destroy(&dusk->gameObject());
    Step();
    EXPECT_EQ(RenderSettings::active(), nullptr);
    // The defaults stay readable with no settings in the scene, and the 0.02 given to dusk must
    // not have leaked into them.
    EXPECT_FLOAT_EQ(RenderSettings::defaults().fogDensity, RenderSettings().fogDensity);
}

}  // namespace
