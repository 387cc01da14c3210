/*
 * Feeds sections of a skid mark into a manager of fixed capacity and checks the quad mesh built
 * from them. Each call returns an index that the caller hands to the next one, which chains
 * sections into a strip; -1 starts a new strip. The mesh changes only on a rebuild, so a test
 * steps the scene or calls RebuildIfNeeded before reading it.
 */
#include <gtest/gtest.h>

#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/SkidmarksManager.h"

using engine::Vector3;
using vehicle::SkidmarksManager;

class SkidmarksManagerTest : public ::testing::Test, public engine::EngineFixture {
protected:
    SkidmarksManager* Make(int maxMarks) {
        auto* o = Create("Skidmarks");
        // The capacity is assigned inside the construction bracket, so the component already has
        // it when construction ends.
        scene().BeginConstruction();
        auto* m = o->AddComponent<SkidmarksManager>();
        m->maxMarks = maxMarks;
        scene().EndConstruction();
        return m;
    }
};

TEST_F(SkidmarksManagerTest, AStripOfSectionsBecomesQuadsAcrossTheDirectionOfTravel) {
    auto* marks = Make(16);
    const Vector3 up{0, 1, 0};
    int last = -1;
    for (int i = 0; i < 3; ++i) last = marks->AddSkidMark({0, 0, float(i)}, up, 0.5f, last);
    EXPECT_EQ(last, 2);
    Step();
    const auto& mesh = marks->mesh();
    ASSERT_EQ(mesh.quadCount(), 2);
    // The quads join the sections in order (z 0..1, then 1..2), markWidth wide along x, lifted.
    EXPECT_NEAR(mesh.vertices[0].z, 0, 1e-5);
    EXPECT_NEAR(mesh.vertices[2].z, 1, 1e-5);
    // Each quad owns four vertices, two per section, so 2 and 4 are the same corner of the shared
    // middle section.
    EXPECT_EQ(mesh.vertices[2], mesh.vertices[4]);
    EXPECT_NEAR(mesh.vertices[4].z, 1, 1e-5);
    EXPECT_NEAR(mesh.vertices[6].z, 2, 1e-5);
    EXPECT_NEAR(std::fabs(mesh.vertices[6].x - mesh.vertices[7].x), marks->markWidth, 1e-5);
    EXPECT_NEAR(mesh.vertices[6].y, marks->groundOffset, 1e-6);
    EXPECT_FLOAT_EQ(mesh.colors[6].a, 0.5f);
    EXPECT_EQ(mesh.triangles.size(), 12u);
}

TEST_F(SkidmarksManagerTest, IntensityIsCappedAndNegativeIsRefused) {
    auto* marks = Make(16);
    EXPECT_EQ(marks->AddSkidMark({}, {0, 1, 0}, -0.1f, -1), -1);
    EXPECT_EQ(marks->markCount(), 0);
    // A lone section yields no quad and so no colours; the second one makes colors[0] readable.
    int a = marks->AddSkidMark({}, {0, 1, 0}, 1.7f, -1);
    marks->AddSkidMark({0, 0, 1}, {0, 1, 0}, 1.7f, a);
    marks->RebuildIfNeeded();
    EXPECT_FLOAT_EQ(marks->mesh().colors[0].a, 1.0f);
}

TEST_F(SkidmarksManagerTest, OverwrittenSectionsNoLongerJoinTheStrip) {
    auto* marks = Make(4);
    int last = -1;
    for (int i = 0; i < 4; ++i) last = marks->AddSkidMark({0, 0, float(i)}, {0, 1, 0}, 1, last);
    marks->RebuildIfNeeded();
    EXPECT_EQ(marks->mesh().quadCount(), 3);
    EXPECT_FALSE(marks->mesh().vertices.empty());
    // The fifth section overwrites slot 0; the section that pointed at it is unlinked now.
    last = marks->AddSkidMark({0, 0, 4}, {0, 1, 0}, 1, last);
    // Indices keep counting past the capacity: 4 lands in slot 4 % 4 = 0.
    EXPECT_EQ(last, 4);
    marks->RebuildIfNeeded();
    EXPECT_EQ(marks->mesh().quadCount(), 3);
    // Chaining to a section that is gone starts a new strip instead of a stray quad.
    marks->AddSkidMark({9, 0, 9}, {0, 1, 0}, 1, 0);
    marks->RebuildIfNeeded();
    // Sections 2 to 5 survive, and only 2-3 and 3-4 are still joined.
    EXPECT_EQ(marks->mesh().quadCount(), 2);
}
