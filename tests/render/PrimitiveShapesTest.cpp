/*
 * Checks the triangles that PrimitiveShapes produces, both for built-in shapes and for meshes made
 * by a scene. Facing is judged throughout by the cross product of two triangle edges, whose sign
 * depends on the order of the indices. The solids go through one shared helper in full and coarse
 * detail, while the plane and the scene mesh are checked directly.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Mesh.h"
#include "render/PrimitiveShapes.h"

using engine::PrimitiveType;
using engine::Vector3;
using render::MeshData;
using render::PrimitiveShapes;

namespace {

Vector3 at(const MeshData& m, std::uint32_t i) { return {m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; }

// Every triangle of a solid around the origin turns its front outwards (clockwise seen from
// outside, as the renderer culls), and the solid stays inside its size.
void ExpectClosedOutward(const MeshData& m, Vector3 half, const char* what) {
    // An empty mesh would pass the loops below without a single check. The assertion leaves only
    // this helper, so the caller still goes on to the next solid.
    ASSERT_FALSE(m.indices.empty()) << what;
    int inward = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = at(m, m.indices[i]), b = at(m, m.indices[i + 1]), c = at(m, m.indices[i + 2]);
        Vector3 face = Vector3::Cross(b - a, c - a);
        // The triangle's centre serves as the outward direction, which works because the solids
        // are convex and surround the origin. A triangle with no area gives 0 and is counted as
        // inward too.
        if (Vector3::Dot(face, (a + b + c) / 3) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << what;
    for (const auto& v : m.vertices) {
        EXPECT_LE(std::fabs(v.px), half.x + 1e-4f) << what;
        EXPECT_LE(std::fabs(v.py), half.y + 1e-4f) << what;
        EXPECT_LE(std::fabs(v.pz), half.z + 1e-4f) << what;
    }
}

TEST(PrimitiveShapes, SolidsFaceOutwardsWithinTheirSize) {
    for (bool coarse : {false, true}) {
        SCOPED_TRACE(coarse ? "coarse" : "full");
        ExpectClosedOutward(PrimitiveShapes::Unit(PrimitiveType::Box, coarse), {0.5f, 0.5f, 0.5f}, "box");
        ExpectClosedOutward(PrimitiveShapes::Unit(PrimitiveType::Sphere, coarse), {0.5f, 0.5f, 0.5f}, "sphere");
        ExpectClosedOutward(PrimitiveShapes::Unit(PrimitiveType::Cylinder, coarse), {0.5f, 0.5f, 0.5f}, "cylinder");
        ExpectClosedOutward(PrimitiveShapes::Capsule({1, 3, 1}, coarse), {0.5f, 1.5f, 0.5f}, "tall capsule");
        // The height limit is 1 rather than half the requested height, 0.5: the round ends take
        // their radius from the width and are not squashed.
        ExpectClosedOutward(PrimitiveShapes::Capsule({2, 1, 2}, coarse), {1, 1, 1}, "capsule shorter than wide");
    }
    // the coarse round solids have half the triangles of the full ones, or fewer
    for (PrimitiveType round : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule})
        EXPECT_LE(PrimitiveShapes::Unit(round, true).indices.size() * 2, PrimitiveShapes::Unit(round).indices.size());
}

TEST(PrimitiveShapes, ThePlaneFacesUpAndSceneMeshesGetNormalsAndColours) {
    MeshData plane = PrimitiveShapes::Unit(PrimitiveType::Plane);
    ASSERT_EQ(plane.indices.size(), 6u);
    // Only the first of the two triangles is tested here.
    Vector3 face = Vector3::Cross(at(plane, plane.indices[1]) - at(plane, plane.indices[0]),
                                  at(plane, plane.indices[2]) - at(plane, plane.indices[0]));
    EXPECT_GT(face.y, 0);

    auto mark = engine::Mesh::Create("skid");
    mark->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    // The edges (0,0,1) and (1,0,0) have the cross product (0,1,0), hence the expected upward
    // normal although the mesh sets none.
    mark->SetTriangles({0, 1, 2});
    MeshData drawn = PrimitiveShapes::FromMesh(*mark);
    ASSERT_EQ(drawn.vertices.size(), 3u);
    EXPECT_NEAR(drawn.vertices[0].ny, 1, 1e-5f);
    EXPECT_EQ(drawn.vertices[2].a, 1) << "no colours: white";
    // Index 3 points past the three vertices, and the whole mesh is then expected to come back
    // without triangles.
    mark->SetTriangles({0, 1, 3});
    EXPECT_TRUE(PrimitiveShapes::FromMesh(*mark).indices.empty()) << "a broken mesh is not drawn";
}

}  // namespace
