/*
 * Checks which control modes and behavior types the settings accept, when listeners hear of a
 * change, and how the presets compare in grip, steering help and roll.
 */
#include <gtest/gtest.h>

#include "kits/vehicle/VehicleSettings.h"

using vehicle::BehaviorType;
using vehicle::HandlingSettings;
using vehicle::MobileController;
using vehicle::VehicleSettings;

class VehicleSettingsTest : public ::testing::Test {
protected:
    // All tests reach the same settings object through Instance(), so it is reset before and after
    // each one.
    void SetUp() override { VehicleSettings::Instance().ResetToDefaults(); }
    void TearDown() override { VehicleSettings::Instance().ResetToDefaults(); }
};

TEST_F(VehicleSettingsTest, ControlModeTakesOnlyTheThreeModesAndTellsListeners) {
    auto& s = VehicleSettings::Instance();
    std::vector<MobileController> seen;
    s.mobileControllerChanged.Subscribe([&](MobileController m) { seen.push_back(m); });
    EXPECT_TRUE(s.setMobileController(2));
    EXPECT_TRUE(s.setMobileController(2));  // no change, no event
    // 3 and -1 lie just outside the accepted range; both are refused and must leave the earlier
    // mode in place.
    EXPECT_FALSE(s.setMobileController(3));
    EXPECT_FALSE(s.setMobileController(-1));
    EXPECT_EQ(s.mobileController(), MobileController::SteeringWheel);
    EXPECT_EQ(seen, std::vector<MobileController>{MobileController::SteeringWheel});
}

TEST_F(VehicleSettingsTest, PresetsShapeTheHandlingAndCustomKeepsTheTrucksOwn) {
    auto& s = VehicleSettings::Instance();
    HandlingSettings own;
    // An unusual value, so finding 0.77 again under type 5 shows that Handling passed on the
    // truck's own numbers.
    own.frontGrip = 0.77f;
    EXPECT_FALSE(s.setBehaviorType(6));
    ASSERT_TRUE(s.setBehaviorType(5));
    EXPECT_FLOAT_EQ(s.Handling(own).frontGrip, 0.77f);

    auto drift = HandlingSettings::Preset(BehaviorType::Drift, own);
    auto fun = HandlingSettings::Preset(BehaviorType::Fun, own);
    auto sim = HandlingSettings::Preset(BehaviorType::Simulator, own);
    EXPECT_LT(drift.rearGrip, drift.frontGrip);  // the tail steps out
    EXPECT_GT(fun.rearGrip, sim.rearGrip);
    EXPECT_GT(fun.steerHelper, sim.steerHelper);
    EXPECT_LT(fun.rollInfluence, sim.rollInfluence);  // harder to roll over
}
