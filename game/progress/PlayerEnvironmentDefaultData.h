#pragma once
// One arena of the defaults template. Same fields as PlayerEnvironment.

#include <cstdint>

#include "engine/core/Component.h"

class PlayerEnvironmentDefaultData : public engine::Component {
 public:
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  bool isLocked = false;
};
