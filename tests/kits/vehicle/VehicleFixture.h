/*
 * Resets the engine clock, input and vehicle settings around each test and offers helpers to add
 * the player's truck, run simulated time and read a heading.
 */
#pragma once
#include <gtest/gtest.h>

#include "TruckScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"

namespace vehicle::testing {

// Each test starts from process start with one physics step per frame, a ground, and the
// kit's settings at their defaults.
class VehicleTest : public ::testing::Test, public engine::EngineFixture {
protected:
    VehicleTest() {
        engine::Engine::get().setVirtualFrameSeconds(0.02);
        VehicleSettings::Instance().ResetToDefaults();
        ground = MakeGround(scene());
    }
    ~VehicleTest() override {
        engine::Input::ResetForTests();
        VehicleSettings::Instance().ResetToDefaults();
        engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0);
    }
    // Rounds to the nearest whole step of 0.02 s, so 1.0 gives 50 steps; the added 0.5 keeps a
    // quotient such as 49.99 from being cut to 49.
    void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }
    CarController* PlayerTruck(const engine::Vector3& at = {0, 0.3f, 0}, float yaw = 0, float maxSpeed = 120) {
        CarController* car = MakeTruck(scene(), "Player", at, yaw, maxSpeed);
        VehicleSceneManager::Get()->RegisterPlayerVehicle(car);
        return car;
    }
    // Degrees from +z towards +x, between -180 and 180: a forward of (1, 0, 0) gives 90.
    static float Heading(const CarController* car) {
        engine::Vector3 f = car->transform().forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }

    engine::GameObject* ground = nullptr;
};

}  // namespace vehicle::testing
