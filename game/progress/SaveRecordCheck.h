#pragma once
// Brings a loaded save record back within the ranges the game can play with. A file that
// reads as a record may still hold numbers no game would write (an old build's bug, a damaged
// disk, an edited file): a selected truck or arena that does not exist, a negative balance, a
// speed that is not a number. Each such member is repaired on its own, with a line saying
// what was changed; every other member keeps the file's value.

#include <string>
#include <vector>

#include "game/progress/PlayerCar.h"
#include "game/progress/PlayerDataSerializeable.h"
#include "game/progress/PlayerEnvironment.h"

class SaveRecordCheck {
 public:
  // What a record is measured against: the template's entries (the garage and the arenas as
  // a new save has them) and the number of levels in the ladder (0 when not known).
  struct Limits {
    std::vector<PlayerCar> cars;
    std::vector<PlayerEnvironment> arenas;
    int ladderLevels = 0;
  };

  // A saved stat more than this many times above or below the template's value is taken for
  // damage (a fully upgraded truck is about 1.6 times its template).
  static constexpr float kStatSpread = 4;
  // Seconds kept for an arena without a time-trial time yet.
  static constexpr float kNoBestTime = 1500;

  // Repairs `record` in place; returns one line per member changed (empty: nothing was).
  static std::vector<std::string> Repair(PlayerDataSerializeable& record, const Limits& limits);

 private:
  using Notes = std::vector<std::string>;
  static void repairCounts(PlayerDataSerializeable& record, Notes& notes);
  static void repairCars(std::vector<PlayerCar>& cars, const std::vector<PlayerCar>& templates, Notes& notes);
  static void repairArenas(PlayerDataSerializeable& record, const std::vector<PlayerEnvironment>& templates,
                           Notes& notes);
  static void repairSelections(PlayerDataSerializeable& record, int ladderLevels, Notes& notes);
};
