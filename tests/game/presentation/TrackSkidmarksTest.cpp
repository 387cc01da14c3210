/*
 * Feeds sections to a skid-mark store and checks the indices it returns, the ring of slots behind
 * them and the mesh built from them. AddSkidMark() takes the index of the previous section, which
 * is how a strip is chained, and marks the store as updated. The mesh follows in the next frame
 * step, so the tests call Step() between adding marks and reading vertices or quad counts. Store()
 * also attaches a renderer, which is to show the same mesh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/TrackSkidmarks.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

const Vector3 kUp{0, 1, 0};

class TrackSkidmarksTest : public ::testing::Test, public engine::EngineFixture {
protected:
    TrackSkidmarks* Store(int maxMarks = 1024) {
        engine::GameObject* o = Create("Skidmarks");
        renderer = o->AddComponent<engine::MeshRenderer>();
        auto* marks = o->AddComponent<TrackSkidmarks>();
        // The capacity is set before the first step, while the store has not started up yet.
        marks->maxMarks = maxMarks;
        return marks;
    }
    // One strip of `count` sections a metre apart along z, the first at z = `from`.
    static int Strip(TrackSkidmarks& marks, int count, float from = 0, float intensity = 1) {
        // Starting from -1 opens a new strip; each returned index is then passed on as the
        // previous one. The result is the index of the last section, so a caller can extend the
        // strip.
        int last = -1;
        for (int i = 0; i < count; ++i) last = marks.AddSkidMark({0, 0, from + static_cast<float>(i)}, kUp, intensity, last);
        return last;
    }
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(TrackSkidmarksTest, AStripOfThreeSectionsIsTwoQuadsTheFirstOfNoLength) {
    TrackSkidmarks* marks = Store();
    Step();
    int a = marks->AddSkidMark({0, 0, 0}, kUp, 0.2f, -1);
    int b = marks->AddSkidMark({0, 0, 1}, kUp, 0.5f, a);
    marks->AddSkidMark({0, 0, 2}, kUp, 0.8f, b);
    Step();

    const engine::Mesh& mesh = *marks->mesh();
    ASSERT_EQ(marks->quadCount(), 2);
    // Driving along +z with the ground's normal up, the left edge is at -x.
    const float h = 0.275f / 2, y = 0.02f;
    // The first section has no direction yet and so no edges of its own. It takes over those of
    // the second, which puts all four vertices of the first quad at z = 1. The second quad runs
    // from z = 1 to z = 2, with edges 0.1375 m either side of the centre.
    const std::vector<Vector3> vertices = {{-h, y, 1}, {h, y, 1}, {-h, y, 1}, {h, y, 1},
                                           {-h, y, 1}, {h, y, 1}, {-h, y, 2}, {h, y, 2}};
    ASSERT_EQ(mesh.vertices().size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) EXPECT_EQ(mesh.vertices()[i], vertices[i]) << "vertex " << i;
    // The first quad still carries both intensities, 0.2 at its start and 0.5 at its end, although
    // it has no length.
    const std::vector<float> alphas = {0.2f, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f, 0.8f, 0.8f};
    for (size_t i = 0; i < alphas.size(); ++i) {
        EXPECT_EQ(mesh.colors()[i], Color(0, 0, 0, alphas[i])) << "colour " << i;
        EXPECT_EQ(mesh.normals()[i], kUp);
        EXPECT_EQ(mesh.tangents()[i], Vector4(-1, 0, 0, 1));
    }
    const std::vector<Vector2> uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < uvs.size(); ++i) EXPECT_EQ(mesh.uv()[i], uvs[i]);
    // Each quad is two triangles over its own four vertices; the second repeats the pattern of the
    // first with 4 added.
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
    EXPECT_TRUE(mesh.IsValid());
}

TEST_F(TrackSkidmarksTest, IntensitiesAreCappedAtOneAndNegativeOnesRefused) {
    TrackSkidmarks* marks = Store();
    struct Case {
        float given;
        int index;  // what AddSkidMark returns
        float stored;
    };
    // The cases share one store, so their order matters: the refused -0.1 uses up no index, and
    // the 0.0 after it gets 2.
    const Case cases[] = {{1.7f, 0, 1.0f}, {0.4f, 1, 0.4f}, {-0.1f, -1, 0}, {0.0f, 2, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        int before = marks->numMarks;
        EXPECT_EQ(marks->AddSkidMark({}, kUp, c.given, -1), c.index);
        if (c.index < 0) {
            EXPECT_EQ(marks->numMarks, before) << "nothing added";
            continue;
        }
        EXPECT_FLOAT_EQ(marks->skidmarks[static_cast<size_t>(c.index)].intensity, c.stored);
    }
}

TEST_F(TrackSkidmarksTest, The1025thSectionOverwritesSlotZeroAndStripsLosingTheirStartAreNotDrawn) {
    TrackSkidmarks* marks = Store();
    Step();
    // Fills slots 0 to 1023 exactly, leaving the next section no free slot.
    int last = Strip(*marks, 1024);
    Step();
    // Just full, the strip's second quad already counts as gone: a previous index must exceed
    // numMarks - maxMarks.
    EXPECT_EQ(marks->quadCount(), 1022);

    // The return value is the running index 1024, not the slot, which is 1024 % 1024 = 0.
    EXPECT_EQ(marks->AddSkidMark({0, 0, 1024}, kUp, 1, last), 1024);
    EXPECT_EQ(marks->skidmarks[0].pos, Vector3(0, 0.02f, 1024)) << "slot 0 holds the newest section";
    EXPECT_EQ(marks->skidmarks[0].lastIndex, 1023);
    Step();
    // Sections 1 and 2 (previous indices 0 and 1) drop out; the new one joins on.
    EXPECT_EQ(marks->quadCount(), 1022);
    // Previous indices must now exceed 1025 - 1024 = 1. The oldest quad drawn belongs to section 3
    // and starts at section 2, so z = 2 is the lowest value left.
    for (const Vector3& v : marks->mesh()->vertices()) EXPECT_GT(v.z, 1.5f) << "nothing is drawn from sections 0 and 1";
}

TEST_F(TrackSkidmarksTest, TheMeshIsRebuiltOnceInAFrameWithNewMarksAndNotOtherwise) {
    TrackSkidmarks* marks = Store();
    Step();
    Strip(*marks, 5);
    EXPECT_TRUE(marks->updated);
    Step();
    EXPECT_FALSE(marks->updated);
    // Five added sections cost one rebuild, and the first step, with no marks yet, cost none.
    EXPECT_EQ(marks->rebuilds(), 1);
    unsigned version = marks->mesh()->version();
    Step(3);
    EXPECT_EQ(marks->rebuilds(), 1);
    EXPECT_EQ(marks->mesh()->version(), version) << "an unchanged mesh is not sent again";
    Strip(*marks, 2, 10);
    Step();
    EXPECT_EQ(marks->rebuilds(), 2);
    // Four quads from the strip of five and one from the strip of two; the strips are not joined.
    EXPECT_EQ(marks->quadCount(), 5);
}

TEST_F(TrackSkidmarksTest, TheStoreMovesToTheOriginAndGivesItsRendererADynamicMesh) {
    TrackSkidmarks* marks = Store();
    marks->transform().setPosition({40, 2, -7});
    Step();
    // Sections are given in world positions and go into the mesh as they are, so an object
    // standing elsewhere would draw them displaced.
    EXPECT_EQ(marks->transform().position(), Vector3::zero());
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh, marks->mesh());
    EXPECT_TRUE(renderer->mesh->isDynamic());

    // A renderer that already has a mesh keeps it.
    engine::GameObject* other = Create("Other");
    auto* own = other->AddComponent<engine::MeshRenderer>();
    // The mesh is in place before the store starts up; otherwise the store would supply its own.
    own->mesh = engine::Mesh::Create("mine");
    auto mine = own->mesh;
    other->AddComponent<TrackSkidmarks>();
    Step();
    EXPECT_EQ(own->mesh, mine);
}

TEST_F(TrackSkidmarksTest, APreviousIndexTheStoreNeverGaveOutStartsANewStrip) {
    TrackSkidmarks* marks = Store(16);
    Step();
    // Uses up indices 0 and 1, so the four sections of the loop get 2 to 5. The value 4 is
    // therefore the own index of the third one, and 99 lies beyond all of them.
    Strip(*marks, 2);
    // below -1, the section's own index, and one not given out yet
    for (int bad : {-7, -1000, 4, 99}) {
        int i = marks->AddSkidMark({5, 0, 5}, kUp, 1, bad);
        EXPECT_EQ(marks->skidmarks[static_cast<size_t>(i)].lastIndex, -1) << bad;
    }
    Step();
    EXPECT_EQ(marks->quadCount(), 1) << "only the first strip's quad";
}

TEST_F(TrackSkidmarksTest, AMarkThatDidNotMoveHasNoWidthRatherThanABrokenEdge) {
    TrackSkidmarks* marks = Store();
    Step();
    int a = marks->AddSkidMark({1, 0, 1}, kUp, 1, -1);
    // Two sections at one point give no direction of travel, hence no sideways vector. The edges
    // collapse onto the centre, 0.02 above the ground, instead of turning into NaN.
    marks->AddSkidMark({1, 0, 1}, kUp, 1, a);
    Step();
    for (const Vector3& v : marks->mesh()->vertices()) EXPECT_EQ(v, Vector3(1, 0.02f, 1));
}

}  // namespace
