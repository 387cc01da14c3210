#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vehicle {

class CarController;

// Puts the player's chosen truck into a level. The game extends it (its level spawner adds
// the level's start point and reset point).
class PlayerVehicleSpawner : public engine::Component {
public:
    std::vector<std::string> selectableVehicles;  // template names, by garage index
    int selectedIndex = 0;

    // Creates the selected truck at a pose and makes it the player's: if a player truck
    // already exists, the new one takes its place (its pose; the camera's pose when the old
    // truck sits exactly at the origin, as a parked wreck does) and the old one is destroyed.
    // The truck is turned only about the vertical axis, registered with driving control and
    // its engine running; the kit camera, if any, follows it and is switched on.
    // Returns the new truck, or nullptr (logged) when the template is missing.
    CarController* Spawn(const engine::Vector3& position, const engine::Quaternion& rotation);

    // Chooses a template by index; out-of-range indices are refused (false).
    bool Select(int index);
};

}  // namespace vehicle
