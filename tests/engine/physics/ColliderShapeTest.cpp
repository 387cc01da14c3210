/*
 * Measures each collider's real extent in two ways: a ray's travelled distance places a surface,
 * and the height at which a dropped body rests gives its size below the origin. Rays can measure
 * straight after a setter, while dropped bodies need enough steps to fall and settle. After a
 * component is passed to Destroy, one frame runs before its absence is relied on. Log checks clear
 * the sink first, so that a message found there comes from the calls under test.
 */
#include "engine/core/LogSink.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using ColliderShapes = PhysicsTest;

// How far a ray from `from` along `direction` travels before it hits something (-1: nothing).
float RayDistance(const Vector3& from, const Vector3& direction) {
    RaycastHit hit;
    return Physics::Raycast(from, direction, hit, 1000, Physics::AllLayers) ? hit.distance : -1;
}

// A flat grid of `cells` x `cells` squares of `size` metres, centred on the origin at y = 0.
std::shared_ptr<const CollisionMesh> Grid(int cells, float size) {
    auto mesh = std::make_shared<CollisionMesh>();
    float half = cells * size / 2;
    // Both loops include `cells` itself, as a row of n squares has n + 1 corners: Grid(16, 4) has
    // 17 x 17 vertices from -32 to 32.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh->vertices.push_back({x * size - half, 0, z * size - half});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            int i = z * (cells + 1) + x;
            int below = i + cells + 1;
            // Both triangles wind so that their cross product points to +y. With one cell the
            // corners are 0 to 3 and the triangles {0, 2, 1} and {1, 2, 3}.
            mesh->triangles.insert(mesh->triangles.end(), {i, below, i + 1, i + 1, below, below + 1});
        }
    return mesh;
}

TEST_F(ColliderShapes, TrackMeshCarriesBodiesAndStopsRays) {
    GameObject* track = Create("track");
    track->transform().setPosition({0, 2, 0});
    track->AddComponent<MeshCollider>()->setMesh(Grid(16, 4));
    GameObject* crate = Crate("crate", {3, 6, 3});
    GameObject* ball = Ball("ball", {-5, 4, 7});
    Steps(120);
    EXPECT_NEAR(crate->transform().position().y, 2.5f, 0.03f);
    EXPECT_NEAR(ball->transform().position().y, 2.5f, 0.03f);
    EXPECT_NEAR(RayDistance({10, 12, -10}, Vector3::down()), 10, 1e-3);
    EXPECT_NEAR(RayDistance({10, -3, -10}, Vector3::up()), 5, 1e-3);  // both faces stop rays
    EXPECT_EQ(RayDistance({40, 12, 0}, Vector3::down()), -1);         // off the edge
}

TEST_F(ColliderShapes, BadMeshIsRefusedWithAnError) {
    GameObject* track = Create("track");
    auto* mesh = track->AddComponent<MeshCollider>();
    LogSink::Clear();
    // Three vertices allow the indices 0 to 2, so 3 is refused. The second call fails on its count
    // instead: two indices make no whole triangle.
    mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
    EXPECT_TRUE(LogSink::Contains("refers to vertex 3 of 3"));
    mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
    EXPECT_TRUE(LogSink::Contains("not a multiple of 3"));
    EXPECT_EQ(mesh->mesh(), nullptr);
    Steps(1);
    EXPECT_EQ(mesh->bulletShape(), nullptr);
    EXPECT_EQ(RayDistance({0.2f, 5, 0.2f}, Vector3::down()), -1);
}

TEST_F(ColliderShapes, ConvexMeshIsASolidPartOfADynamicBody) {
    Floor();
    GameObject* rock = Create("rock");
    rock->transform().setPosition({0, 3, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    // Bullet's triangle mesh shapes are for static bodies, so a mesh that is to fall needs the
    // convex form.
    hull->setConvex(true);
    // A tetrahedron standing on its base, 1 m tall.
    hull->setMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    rock->AddComponent<Rigidbody>();
    Steps(120);
    EXPECT_NEAR(rock->transform().position().y, 0, 0.05f);
}

TEST_F(ColliderShapes, SizesFollowSettingsAndScale) {
    GameObject* ball = StaticBox("ball", {0, 0, 0});
    Destroy(ball->GetComponent<BoxCollider>());
    Steps(1);
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->setRadius(1);
    EXPECT_NEAR(RayDistance({0, 10, 0}, Vector3::down()), 9, 1e-3);
    sphere->setCenter({0, 1, 0});
    EXPECT_NEAR(RayDistance({0, 10, 0}, Vector3::down()), 8, 1e-3);
    ball->transform().setLocalScale({1, 3, 2});  // a sphere takes the largest axis
    // The centre scales along its own axis to 1 x 3 and the radius by the largest factor to 1 x 3,
    // so the top is at 6.
    EXPECT_NEAR(RayDistance({0, 10, 0}, Vector3::down()), 10 - 3 - 3, 1e-3);

    GameObject* pill = Create("pill");
    pill->transform().setPosition({20, 0, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->setDirection(0);
    // Height runs from tip to tip, caps included: 4 along x reaches 2 each way from x = 20.
    capsule->setHeight(4);
    capsule->setRadius(0.5f);
    // (Bullet's rays meet rounded shapes to within a few millimetres.)
    EXPECT_NEAR(RayDistance({30, 0, 0}, Vector3::left()), 8, 0.01f);  // tip at x = 22
    EXPECT_NEAR(RayDistance({20, 10, 0}, Vector3::down()), 9.5f, 0.01f);
    LogSink::Clear();
    capsule->setDirection(3);
    EXPECT_TRUE(LogSink::Contains("direction must be 0 (x), 1 (y) or 2 (z)"));

    GameObject* crate = StaticBox("crate", {-20, 0, 0}, {2, 2, 2});
    // The new size replaces the old one: the left face moves to x = -22, 8 from the ray's start,
    // where a width of 2 would give 9.
    crate->GetComponent<BoxCollider>()->setSize({4, 2, 2});
    EXPECT_NEAR(RayDistance({-30, 0, 0}, Vector3::right()), 8, 1e-3);
}

TEST_F(ColliderShapes, CollidersJoinAndLeaveBodiesAsTheHierarchyChanges) {
    Floor();
    GameObject* cart = Crate("cart", {0, 3, 0});
    GameObject* box = StaticBox("box", {5, 3, 0});
    EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    // Put under the cart, the box becomes part of it and falls with it.
    box->transform().SetParent(&cart->transform(), true);
    // No step has run since SetParent: reparenting alone must hand the collider to the body above
    // it.
    EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    Steps(100);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.05f);
    // The body's centre of mass sits between its two boxes.
    EXPECT_NEAR(cart->GetComponent<Rigidbody>()->centerOfMass().x, 2.5f, 1e-3);

    // Without its rigid body the cart is scenery: a ball lands on it.
    Destroy(cart->GetComponent<Rigidbody>());
    // After this frame the box still hangs under the cart but has no body, so its top at y = 1
    // holds the ball's centre at 1.5.
    Steps(1);
    EXPECT_EQ(box->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    GameObject* ball = Ball("ball", {5, 4, 0});
    Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.05f);
}

TEST_F(ColliderShapes, AllBodyShapesRestOnTheFloorAtTheirSize) {
    // restingHeight is the distance from the object's origin down to the lowest point of its
    // shape.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        float restingHeight;
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.AddComponent<BoxCollider>()->setSize({1, 2, 1}); }, 1},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->setRadius(0.75f); }, 0.75f},
        {"capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->setHeight(3); }, 1.5f},
        {"offset box", [](GameObject& o) {
             auto* b = o.AddComponent<BoxCollider>();
             // The lowest point is now 1 + 0.5 below the origin; without the offset the body would
             // rest at 0.5.
             b->setCenter({0, -1, 0});
         }, 1.5f},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh engine, so the floor has to be built again.
        Engine::get().ResetForTests();
        Floor();
        GameObject* o = Create(c.name);
        o->transform().setPosition({0, 4, 0});
        c.add(*o);
        auto* body = o->AddComponent<Rigidbody>();
        body->setConstraints(RigidbodyConstraints::FreezeRotation);  // keep the capsule upright
        Steps(120);
        EXPECT_NEAR(o->transform().position().y, c.restingHeight, 0.03f) << c.name;
    }
}

}  // namespace
}  // namespace physics_test
