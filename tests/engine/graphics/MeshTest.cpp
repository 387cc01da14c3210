/*
 * Checks the bookkeeping of a mesh: its version counter, its validity test and its computed
 * normals. The setters take whatever they are given, and IsValid judges afterwards whether the
 * parts fit together. The tests start from a small quad with known winding, so the expected
 * normals can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/Mesh.h"

using namespace engine;

namespace {

// A flat square on the ground, wound so that it faces up.
std::shared_ptr<Mesh> GroundQuad() {
    auto m = Mesh::Create("quad");
    m->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    // The edges 0 to 1 (+z) and 0 to 2 (+x+z) have the cross product (0, 1, 0). Reversing the
    // order of the indices would turn the normals down.
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST(Mesh, EveryChangeBumpsTheVersionSoTheCopyOnTheCardIsRenewed) {
    auto m = GroundQuad();
    unsigned seen = m->version();
    // Each call also moves the remembered version on, so it reports just the edits made since the
    // call before.
    auto changed = [&] {
        bool c = m->version() != seen;
        seen = m->version();
        return c;
    };
    m->SetColors(std::vector<Color>(4, Color::black()));
    EXPECT_TRUE(changed());
    m->SetUVs(std::vector<Vector2>(4));
    EXPECT_TRUE(changed());
    m->RecalculateNormals();
    EXPECT_TRUE(changed());
    m->Clear();
    EXPECT_TRUE(changed());
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_TRUE(m->IsValid()) << "an empty mesh draws nothing, and that is fine";
}

TEST(Mesh, PartsThatDoNotFitTogetherAreRefusedWithAReason) {
    struct Case {
        const char* what;
        void (*spoil)(Mesh&);
    };
    // The quad has four vertices, so 4 is the first index out of range, and lists of 1, 5 or 3
    // entries do not match.
    const Case cases[] = {
        {"half a triangle", [](Mesh& m) { m.SetTriangles({0, 1, 2, 0}); }},
        {"index past the end", [](Mesh& m) { m.SetTriangles({0, 1, 4}); }},
        {"negative index", [](Mesh& m) { m.SetTriangles({0, -1, 2}); }},
        {"too few normals", [](Mesh& m) { m.SetNormals({{0, 1, 0}}); }},
        {"too many colours", [](Mesh& m) { m.SetColors(std::vector<Color>(5)); }},
        {"too few coordinates", [](Mesh& m) { m.SetUVs(std::vector<Vector2>(3)); }},
    };
    for (const Case& c : cases) {
        auto m = GroundQuad();
        ASSERT_TRUE(m->IsValid());
        c.spoil(*m);
        std::string why;
        EXPECT_FALSE(m->IsValid(&why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(Mesh, RecalculatedNormalsPointOutOfTheFrontFace) {
    auto m = GroundQuad();
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 4u);
    for (const Vector3& n : m->normals()) EXPECT_EQ(n, Vector3::up());

    // A roof of two slopes meeting at a ridge: the eaves keep their slope's normal, the
    // shared ridge vertices lean between both slopes, so the ridge is shaded round.
    auto roof = Mesh::Create();
    roof->SetVertices({{-1, 0, 0}, {-1, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}});
    roof->SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5});
    roof->RecalculateNormals();
    EXPECT_EQ(roof->normals()[0], Vector3(-1, 1, 0).normalized());
    EXPECT_EQ(roof->normals()[5], Vector3(1, 1, 0).normalized());
    // Vertex 2 belongs to two triangles of the left slope and one of the right, vertex 3 the other
    // way round. Summing equal triangles gives (-1, 3) for vertex 2, a y of 3 / sqrt(10) = 0.95,
    // whereas one slope alone would give 0.71.
    EXPECT_GT(roof->normals()[2].y, 0.9f);
    EXPECT_GT(roof->normals()[3].y, 0.9f);
}

}  // namespace
