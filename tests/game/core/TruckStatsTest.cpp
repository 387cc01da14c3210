// What a garage truck's saved stats make of the match truck: the starting truck's stats are the
// vehicle kit's standard truck, each stat raises only its own part of the drive, and a save's
// nonsense never leaves a truck without pull or grip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Rigidbody.h"
#include "engine/testing/EngineFixture.h"
#include "game/core/TruckStats.h"
#include "game/progress/PlayerCar.h"
#include "kits/vehicle/CarController.h"

namespace {

class TruckStatsTest : public ::testing::Test, public engine::EngineFixture {
protected:
    // Each call builds a separate truck, so nothing applied to one carries over to the next. Both
    // components are in place before Apply runs, and the results are read back from the
    // controller.
    vehicle::CarController& Truck(const PlayerCar& stats) {
        engine::GameObject* o = Create("Truck");
        o->AddComponent<engine::Rigidbody>();
        auto* car = o->AddComponent<vehicle::CarController>();
        TruckStats::Apply(*o, stats);
        return *car;
    }
    // The baseline for the other tests; it has to match the kit's defaults for the first test to
    // hold.
    static PlayerCar Standard() {
        PlayerCar c;
        c.Speed = 120;
        c.Acceleration = 20;
        c.Control = 55;
        c.N2O = 50;
        return c;
    }
};

TEST_F(TruckStatsTest, TheStartingTrucksStatsAreTheKitsStandardTruck) {
    vehicle::CarController& car = Truck(Standard());
    const vehicle::TruckSetup standard;
    EXPECT_FLOAT_EQ(car.maxSpeed, 120);
    EXPECT_FLOAT_EQ(car.setup.engineTorque, standard.engineTorque);
    EXPECT_FLOAT_EQ(car.setup.maxSteerDegrees, standard.maxSteerDegrees);
    EXPECT_FLOAT_EQ(car.setup.nitroPower, standard.nitroPower);
    EXPECT_FLOAT_EQ(car.setup.tireGrip, 1.0825f);
}

TEST_F(TruckStatsTest, EachStatRaisesOnlyItsOwnPartOfTheDrive) {
    struct Drive {
        float top, torque, grip, steer, nitro;
    };
    // Copies the five results out by value, so two trucks can be compared without keeping their
    // controllers.
    auto drive = [&](const PlayerCar& stats) {
        vehicle::CarController& c = Truck(stats);
        return Drive{c.maxSpeed, c.setup.engineTorque, c.setup.tireGrip, c.setup.maxSteerDegrees, c.setup.nitroPower};
    };
    const Drive base = drive(Standard());
    struct Case {
        // A pointer to member lets one loop raise a different stat in each case.
        float PlayerCar::*stat;
        // Handling stands for two results, since Control is expected to raise both grip and
        // steering.
        bool top, torque, handling, nitro;
    };
    const Case cases[] = {{&PlayerCar::Speed, true, false, false, false},
                          {&PlayerCar::Acceleration, false, true, false, false},
                          {&PlayerCar::Control, false, false, true, false},
                          {&PlayerCar::N2O, false, false, false, true}};
    for (const Case& c : cases) {
        PlayerCar raised = Standard();
        // Speed goes from 120 to 132, for example, while the other three stats stay at the
        // baseline.
        raised.*c.stat *= 1.1f;  // one upgrade's worth of one stat
        const Drive d = drive(raised);
        EXPECT_EQ(d.top > base.top, c.top);
        EXPECT_EQ(d.torque > base.torque, c.torque);
        EXPECT_EQ(d.grip > base.grip, c.handling);
        EXPECT_EQ(d.steer > base.steer, c.handling);
        EXPECT_EQ(d.nitro > base.nitro, c.nitro);
        // Torque must scale in proportion, not merely rise: Acceleration going from 20 to 22 gives
        // a ratio of 1.1, and the other stats leave it at 1.
        EXPECT_FLOAT_EQ(d.torque / base.torque, c.torque ? 1.1f : 1.0f) << "the engine pulls in step with the stat";
    }
}

TEST_F(TruckStatsTest, ASavesNonsenseLeavesAWorkingTruck) {
    // Negative, zero, not-a-number and infinite values fail in different ways: a plain lower limit
    // may let NaN through, and only an upper limit stops infinity.
    for (float bad : {-50.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        PlayerCar stats;
        stats.Speed = stats.Acceleration = stats.Control = stats.N2O = bad;
        vehicle::CarController& car = Truck(stats);
        for (float v : {car.maxSpeed, car.setup.engineTorque, car.setup.tireGrip, car.setup.maxSteerDegrees, car.setup.nitroPower}) {
            EXPECT_TRUE(std::isfinite(v)) << bad;
            EXPECT_GT(v, 0) << bad;
        }
        // Beyond being positive, top speed has a floor of 30 and steering a ceiling of 45 degrees,
        // whichever bad value came in.
        EXPECT_GE(car.maxSpeed, 30) << bad;
        EXPECT_LE(car.setup.maxSteerDegrees, 45) << bad;
    }
}

}  // namespace
