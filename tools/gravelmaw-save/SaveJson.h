#pragma once
// The save record as JSON, for players and support: member names as keys in file order,
// lists as arrays, floats written so that they read back to the same bits.

#include <nlohmann/json.hpp>

#include "game/progress/PlayerDataSerializeable.h"

class SaveJson {
 public:
  static nlohmann::ordered_json ToJson(const PlayerDataSerializeable& record);
  // Throws std::runtime_error naming the offending key for unknown keys or wrong types.
  // Keys left out keep the value of a new record.
  static PlayerDataSerializeable FromJson(const nlohmann::ordered_json& json);
};
