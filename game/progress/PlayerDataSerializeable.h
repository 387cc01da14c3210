#pragma once
// The whole of the player's progress: the one record the save file holds. Members are in
// the file's order; the defaults are those of a newly made record (a fresh save replaces
// gold, cash and nitro charges from the template at once).

#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/PlayerCar.h"
#include "game/progress/PlayerEnvironment.h"

struct PlayerDataSerializeable {
  std::int32_t PlayerGold = 10000;
  std::int32_t PlayerCash = 100000;
  std::int32_t NitrosCount = 4;
  std::int32_t Rank = 1;
  std::int32_t xpoints = 0;
  std::vector<PlayerCar> CarsList;
  std::vector<PlayerEnvironment> envioronmentList;
  std::int32_t CurrentSelectedVehicle = 1;  // 1-based into CarsList
  std::int32_t CurrentMode = 1;
  std::int32_t CurrentEnvironment = 1;      // 1-based into envioronmentList and BestTime
  std::int32_t SelectedControl = 0;         // 0 touch buttons, 1 tilt, 2 steering wheel
  std::int32_t currentSelectLevel = 1;
  std::int32_t LastUnlockedLevel = 1;
  bool isSoundOn = true;
  bool isHighQuality = false;
  bool isRemoveAds = false;
  std::vector<float> BestTime;               // seconds per arena; 1500 means no time yet
  std::int32_t LastWinCount = 0;
  std::string playerName = "Player";
  bool isPlayerNameSet = false;
  std::int32_t multiplayerLevel = 0;
  bool isNotFirstTime = false;
  bool isRateUSDone = false;
  std::string countryCode;                   // two letters, empty until known

  bool operator==(const PlayerDataSerializeable&) const = default;
};
