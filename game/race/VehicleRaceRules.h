#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vehicle {
class AIController;
class CarController;
class MobileButtons;
struct DriverInputs;
}  // namespace vehicle

// The game's rules for the vehicle kit's trucks in a race scene (the levels manager brings
// one along). They plug into the kit's input overrides:
// - Auto-brake, once the player has crossed a level's finish: the touch controls give no gas
//   and brake while the truck still rolls forwards; the keyboard brakes while it moves.
// - Race over, on this client: the player's controls are locked with no gas, every bot keeps
//   to its brake-zone speed, and every truck's engine sound falls silent.
class VehicleRaceRules : public engine::Component {
public:
    static constexpr float kBrakeAboveKmh = 5;             // the car controller's speed value
    static constexpr float kTouchBrakeForwardSpeed = 1;    // units per second along the truck

    void Update() override;
    void OnDestroy() override;

    // The overrides, as the kit's controls call them each frame (touch) or physics step (keys).
    static void ModifyTouchInputs(vehicle::MobileButtons& buttons, vehicle::DriverInputs& inputs);
    static void ModifyKeyboardInputs(vehicle::CarController& car, vehicle::DriverInputs& inputs);

private:
    void watchControls(const std::vector<vehicle::CarController*>& cars);
    void applyRaceOver(const std::vector<vehicle::CarController*>& cars);
    void endRaceOver();
    void holdToBrakeZone(vehicle::AIController* driver);

    engine::Ref<vehicle::MobileButtons> buttons_;
    std::vector<engine::Ref<vehicle::CarController>> watched_;
    // What the race-over rule changed, so that a new start gives it back.
    std::vector<engine::Ref<vehicle::CarController>> muted_;
    std::vector<engine::Ref<vehicle::AIController>> braking_;
    bool raceOverApplied_ = false;
};
