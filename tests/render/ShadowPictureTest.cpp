// Shadows and walls as the window draws them: a wall built like the tracks' (each face there
// both ways round) lit at a grazing angle shows one flat colour, not stripes; and a camera that
// stands still (or trembles by a hair, as a chase camera over an idling truck does) draws the
// same picture frame after frame.
#include <memory>
#include <vector>

#include "engine/graphics/Mesh.h"
#include "tests/render/ArenaSketch.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;

namespace {

class ShadowPicture : public WindowFixture {
protected:
    // Ground, a wall across the view 8 m ahead, a truck beside it, the sun low from the left.
    void BuildScene() {
        scene().CreateGameObject("Air")->AddComponent<RenderSettings>();
        GameObject* sun = Create("Sun");
        const Vector3 rays = Vector3{0.95f, -0.3f, 0.12f}.normalized();  // nearly along the wall
        sun->transform().setRotation(Quaternion::LookRotation(rays, Vector3::up()));
        sun->AddComponent<Light>();
        AddSolid(scene(), "Ground", nullptr, PrimitiveType::Plane, {0, 0, 0}, {200, 1, 200}, {0.5f, 0.45f, 0.35f, 1});
        wall = Create("Wall")->AddComponent<MeshRenderer>();
        wall->mesh = DoubledWall({-10, 0, 8}, {10, 0, 8}, 3);
        truck = AddTruck(scene(), "Truck", {-6, 0, 2}, 20, {0.85f, 0.12f, 0.1f, 1});
        GameObject* cam = Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().setPosition({0, 1.6f, 0});
        cam->transform().LookAt(Vector3{0, 1.5f, 8});
        camera = cam->AddComponent<Camera>();
    }
    // A wall of two faces on the same corners, one each way round, on vertices of their own
    // (the way the tracks build theirs, so both sides are lit as themselves).
    static std::shared_ptr<Mesh> DoubledWall(Vector3 from, Vector3 to, float height) {
        const Vector3 up{0, height, 0};
        std::vector<Vector3> v = {from, to, to + up, from + up, from, to, to + up, from + up};
        std::vector<int> t = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
        auto mesh = Mesh::Create("Wall");
        mesh->SetVertices(std::move(v));
        mesh->SetColors(std::vector<Color>(8, Color{0.92f, 0.92f, 0.9f, 1}));
        mesh->SetTriangles(std::move(t));
        mesh->RecalculateNormals();
        return mesh;
    }
    // The middle of the wall on screen.
    engine::Rect WallMiddle() const {
        Vector3 a = camera->WorldToScreenPoint({-3, 0.8f, 8}), b = camera->WorldToScreenPoint({3, 2.4f, 8});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    MeshRenderer* wall = nullptr;
    GameObject* truck = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ShadowPicture, AFlatLitWallShowsNoStripes) {
    BuildScene();
    Picture shot = RunAndGrab(Options(3));
    Picture middle = shot.Crop(WallMiddle());
    ASSERT_GT(middle.width * middle.height, 10000);
    EXPECT_LT(middle.LuminanceVariance(), 4.0) << "stripes or cross-hatching on the wall";
}

TEST_F(ShadowPicture, AStillOrTremblingCameraDrawsTheSamePicture) {
    BuildScene();
    std::vector<Picture> frames;
    RunAndGrab(Options(6), [&](long long frame) {
        if (frame >= 3) frames.push_back(Grab());
        if (frame >= 4) {
            // an idling truck and the camera behind it move by a twentieth of a millimetre
            const float hair = frame % 2 ? 5e-5f : -5e-5f;
            truck->transform().Translate({hair, hair, 0});
            camera->transform().Translate({0, hair, hair});
        }
    });
    ASSERT_EQ(frames.size(), 4u);

    EXPECT_EQ(frames[0].Differences(frames[1]), 0) << "a still camera, frame after frame";
    // a hair's move may round a smooth shade one step the other way, nothing more
    EXPECT_EQ(frames[1].Differences(frames[2], 1), 0) << "a trembling camera";
    EXPECT_EQ(frames[2].Differences(frames[3], 1), 0);
}

}  // namespace
