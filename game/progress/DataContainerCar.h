#pragma once
// One vehicle of the defaults template, edited on the menu scene's template object.
// Same fields, names and order as PlayerCar.

#include <cstdint>

#include "engine/core/Component.h"

class DataContainerCar : public engine::Component {
 public:
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  std::int32_t UpgradePrice = 0;
  std::int32_t UpgradeLevel = 0;
  float Speed = 0;
  float Acceleration = 0;
  float Control = 0;
  float N2O = 0;
  bool isLocked = false;
  bool isFullyUpgraded = false;
};
