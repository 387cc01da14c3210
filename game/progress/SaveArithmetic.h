#pragma once
// Sums and products on the save record's 32-bit numbers. A saved number may be anything a
// file held, so none of this may overflow: products are taken in 64 bits, and balances stop at
// the ends of their range instead of wrapping round.

#include <cstdint>

#include "game/progress/PlayerDataSerializeable.h"

class SaveArithmetic {
 public:
  static constexpr std::int32_t kExperiencePerRank = 500;

  // More experience than Rank x 500: the next rank is due (the main menu shows it).
  static bool RankUpDue(const PlayerDataSerializeable& record);
  // value += amount, held within the 32-bit range.
  static void Add(std::int32_t& value, std::int64_t amount);
};
