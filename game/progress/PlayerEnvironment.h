#pragma once
// One arena in the save record, in arena order.

#include <cstdint>

struct PlayerEnvironment {
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;  // gold
  bool isLocked = false;

  bool operator==(const PlayerEnvironment&) const = default;
};
