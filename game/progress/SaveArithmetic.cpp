#include "game/progress/SaveArithmetic.h"

#include <algorithm>
#include <limits>

bool SaveArithmetic::RankUpDue(const PlayerDataSerializeable& record) {
  return static_cast<std::int64_t>(record.Rank) * kExperiencePerRank < record.xpoints;
}

void SaveArithmetic::Add(std::int32_t& value, std::int64_t amount) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  // Both terms fit in 33 bits, so their 64-bit sum cannot overflow before the clamp.
  amount = std::clamp(amount, lowest - highest, highest - lowest);
  value = static_cast<std::int32_t>(std::clamp(value + amount, lowest, highest));
}
