/*
 * Drives two kinds of wheel marker through single physics steps and checks what they leave in a
 * skid-mark store. Wheel() builds a truck body with one wheel, and Slide() then sets the body's
 * velocity, reports a contact to the CarWheel and steps once, so Wheel() has to come before
 * Slide(). The marker reads that contact, adds a section to the store and remembers its index in
 * lastSkidmark, where -1 means that no strip is open. A store is created before the wheel wherever
 * marks are expected.
 */
#include <gtest/gtest.h>

#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/MenuVehicleSkidMarks.h"
#include "game/presentation/SkidmarkWheel.h"
#include "game/presentation/SkidmarksManagerView.h"
#include "game/presentation/TrackSkidmarks.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/SkidmarksManager.h"

using engine::Vector3;

namespace {

// A wheel on a body that glides without gravity at a set velocity; the test says what the
// wheel touches and how it slips, as the car controller does after each physics step.
class WheelMarks : public ::testing::Test, public engine::EngineFixture {
protected:
    // Steps of 0.02 s make the expected look-ahead easy to work out: at 5 m/s two steps are 2 * 5
    // * 0.02 = 0.2 m.
    WheelMarks() { engine::Engine::get().setVirtualFrameSeconds(0.02); }
    // The engine object is shared by the whole process, so the frame length has to go back to 1/60
    // s for the fixtures that follow.
    ~WheelMarks() override { engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0); }

    template <class Marker>
    Marker* Wheel() {
        engine::GameObject* truck = Create("Truck");
        body = truck->AddComponent<engine::Rigidbody>();
        // With gravity on, the step would add a downward speed to the velocity that Slide() sets.
        body->setUseGravity(false);
        truck->AddComponent<engine::BoxCollider>();
        engine::GameObject* w = Create("Wheel", &truck->transform());
        wheel = w->AddComponent<vehicle::CarWheel>();
        // The marker goes on the same object as the CarWheel and after it, while the Rigidbody
        // sits on the parent.
        return w->AddComponent<Marker>();
    }
    // One physics step with the wheel touching the ground at `point` with these slips.
    void Slide(float forwardSlip, float sidewaysSlip, float speed, bool grounded = true,
               Vector3 point = {0, 0, 0}, Vector3 normal = {0, 1, 0}, float climb = 0) {
        body->setVelocity({0, climb, speed});
        vehicle::WheelHit hit;
        hit.point = point;
        hit.normal = normal;
        hit.forwardSlip = forwardSlip;
        hit.sidewaysSlip = sidewaysSlip;
        // The contact is reported before the step, so the marker sees this contact and this
        // velocity within the same step.
        wheel->Report(grounded, hit, 0, 0);
        Step();
    }

    engine::Rigidbody* body = nullptr;
    vehicle::CarWheel* wheel = nullptr;
};

TEST_F(WheelMarks, ASlidingWheelMarksAheadOfItsContactWithItsSlipAsDarkness) {
    auto* marks = Create("Skidmarks")->AddComponent<TrackSkidmarks>();
    auto* w = Wheel<SkidmarkWheel>();
    w->carRigid = engine::Ref<engine::Rigidbody>(body);
    // One step before the first slide lets the wheel start up with its body already assigned.
    Step();
    struct Case {
        const char* what;
        float forward, sideways, speed;
        bool grounded;
        float intensity;  // -1: no mark, the strip ends
    };
    // The expected darkness is |forward| / 2.5 + |sideways| / 2. Wheel spin of 0.6 gives 0.24, and
    // the combined case gives 1.0 / 2.5 + 0.8 / 2 = 0.8. The signs of the slips do not matter.
    const Case cases[] = {
        {"wheel spin", 0.6f, 0, 5, true, 0.6f / 2.5f},
        {"sideways slide", 0, -0.3f, 5, true, 0.15f},
        {"both", -1.0f, 0.8f, 12, true, 0.4f + 0.4f},
        {"gripping", 0.4f, 0.2f, 5, true, -1},
        {"sliding at walking pace", 0, 0.6f, 1, true, -1},
        {"in the air", 0.9f, 0.9f, 5, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a strip of its own instead of joining the mark of the case before.
        w->lastSkidmark = -1;
        int before = marks->numMarks;
        // The contact stays at z = 4 while the speed varies, so the mark is due at 4.2 for 5 m/s
        // and at 4.48 for 12 m/s.
        Slide(c.forward, c.sideways, c.speed, c.grounded, {3, 0, 4});
        if (c.intensity < 0) {
            EXPECT_EQ(marks->numMarks, before);
            EXPECT_EQ(w->lastSkidmark, -1);
            continue;
        }
        ASSERT_EQ(marks->numMarks, before + 1);
        EXPECT_EQ(w->lastSkidmark, before);
        // The count before the step is the index of the new section, and also its slot as long as
        // the store has not wrapped round.
        const TrackSkidmarks::markSection& s = marks->skidmarks[static_cast<size_t>(before)];
        EXPECT_NEAR(s.intensity, c.intensity, 1e-5f);
        // two steps of travel ahead of the contact, lifted off the ground
        EXPECT_NEAR(s.pos.z, 4 + 2 * c.speed * 0.02f, 1e-3f);
        EXPECT_NEAR(s.pos.y, marks->groundOffset, 1e-5f);
    }
}

TEST_F(WheelMarks, SlowingToWalkingPaceEndsTheStripAndTheNextSlideStartsAnother) {
    auto* marks = Create("Skidmarks")->AddComponent<TrackSkidmarks>();
    auto* w = Wheel<SkidmarkWheel>();
    w->carRigid = engine::Ref<engine::Rigidbody>(body);
    Step();
    // The contacts are a metre apart whatever the speed, because the reported point is independent
    // of the body's position.
    for (int i = 0; i < 3; ++i) Slide(0, 0.5f, 8, true, {0, 0, static_cast<float>(i)});
    ASSERT_EQ(marks->numMarks, 3);
    EXPECT_EQ(marks->skidmarks[0].lastIndex, -1);
    EXPECT_EQ(marks->skidmarks[2].lastIndex, 1) << "one strip, each section chained to the one before";

    // The slip is the same as before, so only the drop in speed can end the strip.
    Slide(0, 0.5f, 0.9f);
    EXPECT_EQ(marks->numMarks, 3) << "no marks at 1 m/s or less";
    EXPECT_EQ(w->lastSkidmark, -1);
    Slide(0, 0.5f, 8, true, {0, 0, 10});
    EXPECT_EQ(marks->skidmarks[3].lastIndex, -1) << "a new strip";

    // Landing from a bump, the mark still lies on the ground, ahead along it.
    Slide(0, 0.5f, 8, true, {0, 0, 20}, {0, 1, 0}, -4);
    // The body falls at 4 m/s here. Used whole, its velocity would put the mark 2 * 4 * 0.02 =
    // 0.16 m too low; only the part along the ground counts, which gives z = 20.32.
    EXPECT_EQ(marks->skidmarks[4].pos, Vector3(0, marks->groundOffset, 20 + 2 * 8 * 0.02f));
}

TEST_F(WheelMarks, WithoutAStoreTheWheelSaysSoAndMarksNothing) {
    auto* w = Wheel<SkidmarkWheel>();
    w->carRigid = engine::Ref<engine::Rigidbody>(body);
    Step();
    EXPECT_TRUE(engine::LogSink::Contains("No skid-mark object found"));
    // Slip and speed are well inside the marking range, so only the absent store keeps
    // lastSkidmark at -1.
    Slide(0, 0.9f, 10);
    EXPECT_EQ(w->lastSkidmark, -1);
}

TEST_F(WheelMarks, AShownTrucksWheelsMarkTheKitsStoreWhereTheyTouchTheFloor) {
    engine::GameObject* store = Create("Skidmarks");
    auto* renderer = store->AddComponent<engine::MeshRenderer>();
    auto* kit = store->AddComponent<vehicle::SkidmarksManager>();
    store->AddComponent<SkidmarksManagerView>();
    auto* w = Wheel<MenuVehicleSkidMarks>();
    Step();
    // The test assigns no store; the wheel has found the kit's one by itself.
    ASSERT_EQ(w->skidmarks.get(), kit);

    // Rolling without slip, standing on a slope: full-strength marks on the slope's surface.
    const Vector3 slope = Vector3(0.3f, 1, 0).normalized();
    // Zero slip would leave nothing with SkidmarkWheel, but this marker draws at full strength
    // whenever the wheel is grounded.
    for (int i = 0; i < 3; ++i) Slide(0, 0, 3, true, {0, 0, static_cast<float>(i)}, slope);
    EXPECT_EQ(kit->markCount(), 3);
    EXPECT_FLOAT_EQ(w->totalSlip, 1);
    // Three sections make two quads, since the first has no earlier one to join.
    ASSERT_EQ(kit->mesh().quadCount(), 2);
    for (const engine::Color& c : kit->mesh().colors) EXPECT_FLOAT_EQ(c.a, 1);
    const Vector3 lifted = slope * kit->groundOffset;
    // Each quad has four vertices, so 6 and 7 are the left and right end of the second quad's far
    // edge. Their midpoint is the centre of the third mark, with no look-ahead although the truck
    // moves at 3 m/s.
    const Vector3 mid = (kit->mesh().vertices[6] + kit->mesh().vertices[7]) * 0.5f;
    EXPECT_EQ(mid, Vector3(0, 0, 2) + lifted) << "on the contact point, lifted along the ground's normal";
    // The view hands the marks to the renderer's mesh.
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->vertices(), kit->mesh().vertices);
    EXPECT_EQ(renderer->mesh->triangles(), kit->mesh().triangles);

    Slide(0, 0, 3, false);
    EXPECT_EQ(w->lastSkidmark, -1) << "a wheel in the air ends its strip";
    EXPECT_EQ(kit->markCount(), 3);
}

}  // namespace
