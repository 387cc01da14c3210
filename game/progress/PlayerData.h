#pragma once
// The defaults template of a new save: starting balances and every vehicle and arena with
// its prices and lock state. The menu scene sets the values; these are only fallbacks.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/DataContainerCar.h"
#include "game/progress/PlayerEnvironmentDefaultData.h"

class PlayerData : public engine::Component {
 public:
  std::int32_t PlayerGold = 100;
  std::int32_t PlayerCash = 100;
  std::int32_t CurrentPlayerLevel = 1;  // not used
  std::int32_t CurrentMode = 1;         // not used
  std::int32_t NitrosCount = 0;
  std::vector<engine::Ref<DataContainerCar>> CarsList;
  std::vector<engine::Ref<PlayerEnvironmentDefaultData>> envioronmentList;
};
