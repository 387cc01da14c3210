#pragma once
// One garage vehicle in the save record, in garage order.

#include <cstdint>

struct PlayerCar {
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;   // gold
  std::int32_t UpgradePrice = 0;  // cash, of the next upgrade
  std::int32_t UpgradeLevel = 0;
  float Speed = 0;
  float Acceleration = 0;
  float Control = 0;
  float N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;

  bool operator==(const PlayerCar&) const = default;
};
