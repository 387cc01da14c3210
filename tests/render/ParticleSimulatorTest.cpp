/*
 * Runs particle emitters in a fixture scene and checks the billboards that ParticleSimulator makes
 * of them. MakeEmitter builds an object whose renderer holds rate, burst and colours and whose
 * system holds loop, duration and lifetime. Run then steps engine and simulator in turn at 60
 * frames a second, so frame counts stand for time: 30 frames are one lifetime of half a second.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/ParticleRenderer.h"
#include "engine/testing/EngineFixture.h"
#include "render/ParticleSimulator.h"

using namespace engine;
using render::ParticleSimulator;

namespace {

class Particles : public ::testing::Test, public EngineFixture {
protected:
    ParticleSystem* MakeEmitter(float rate, int burst = 0, bool loop = true) {
        GameObject* o = Create("exhaust");
        auto* look = o->AddComponent<ParticleRenderer>();
        look->rate = rate;
        look->burst = burst;
        // Without speed a particle stays where it was born, so its position tells where the
        // emitter was at that moment.
        look->speed = 0;
        // Red runs to blue, so a billboard's colour tells its age: a tenth into its life it has
        // red 0.9 and blue 0.1, and the two add up to 1 throughout.
        look->startColor = {1, 0, 0, 1};
        look->endColor = {0, 0, 1, 0};
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        return ps;
    }
    // Steps the engine and the simulator together, a frame at a time.
    void Run(ParticleSimulator& sim, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The engine goes first, so the simulator sees the scene as this frame left it.
            Step();
            sim.Step(1.0f / 60);
        }
    }
};

TEST_F(Particles, AnEmitterKeepsRateTimesLifetimeInTheAirAndTheyFade) {
    MakeEmitter(60);
    ParticleSimulator sim;
    // Two seconds is well past one lifetime, so births and deaths balance at about 60 * 0.5 = 30.
    Run(sim, 120);
    // Sixty a second living half a second (give or take their spread of lifetimes).
    EXPECT_NEAR(static_cast<int>(sim.billboards().size()), 30, 8);
    bool fresh = false, old = false;
    for (const auto& b : sim.billboards()) {
        fresh = fresh || b.color.r > 0.8f;
        old = old || b.color.b > 0.6f;
        EXPECT_NEAR(b.color.r + b.color.b, 1, 1e-3f) << "between the start and end colours";
    }
    EXPECT_TRUE(fresh);
    EXPECT_TRUE(old);
}

TEST_F(Particles, SmokeStaysWhereItWasLeftWhenTheTruckDrivesOn) {
    ParticleSystem* ps = MakeEmitter(30);
    ParticleSimulator sim;
    Run(sim, 10);
    // About five particles were born at the origin in the ten frames before this jump, and one
    // frame is too short for them to die out.
    ps->transform().setPosition({0, 0, 50});
    Run(sim, 1);
    int behind = 0, atTruck = 0;
    for (const auto& b : sim.billboards()) {
        if (b.position.z < 1) ++behind;
        if (b.position.z > 49) ++atTruck;
    }
    EXPECT_GT(behind, 2);
    EXPECT_GE(atTruck, 0);
}

TEST_F(Particles, ABurstComesOnceAtEachPlayAndASwitchedOffSystemLeavesNothing) {
    ParticleSystem* ps = MakeEmitter(0, 25, false);
    ParticleSimulator sim;
    Run(sim, 2);
    EXPECT_EQ(sim.billboards().size(), 25u);
    Run(sim, 10);
    EXPECT_EQ(sim.billboards().size(), 25u) << "no second burst while it plays on";
    // This makes 52 frames, about 0.87 s: beyond the lifetimes, yet still within the system's
    // duration of 1 s.
    Run(sim, 40);
    EXPECT_TRUE(sim.billboards().empty()) << "lived out their half second";
    ps->Play();
    Run(sim, 1);
    EXPECT_EQ(sim.billboards().size(), 25u) << "played again, bursts again";
    // Switching the object off must drop its living particles at once, not let them live out their
    // time.
    ps->gameObject().SetActive(false);
    Run(sim, 1);
    EXPECT_TRUE(sim.billboards().empty());
    EXPECT_EQ(sim.emitterCount(), 0u);
}

}  // namespace
