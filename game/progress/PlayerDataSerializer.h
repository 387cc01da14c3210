#pragma once
// The save record in the .NET remoting binary format (MS-NRBF), as the platform's binary
// serialiser writes it: the game's library, the root class "PlayerDataSerializeable" with
// its 24 members, three generic lists with their item arrays, then the vehicle and arena
// entries. Reading finds the root by its class name and every member by its name.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/progress/PlayerDataSerializeable.h"

class PlayerDataSerializer {
 public:
  // The library name written for the game's classes (the reference checker's assembly).
  static const std::string& LibraryName();

  static std::vector<std::uint8_t> Serialize(const PlayerDataSerializeable& record);

  // The record, or nothing with the reason in `error`. Members the stream lacks keep their
  // defaults; a member of the wrong type, a list entry that is missing, or a root of
  // another class make the stream unusable.
  static std::optional<PlayerDataSerializeable> Deserialize(std::span<const std::uint8_t> bytes,
                                                            std::string& error);
};
