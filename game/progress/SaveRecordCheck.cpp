/*
 * Repairs a loaded record field by field and collects a note for each change. Repair takes
 * counters, cars, arenas and selections in turn, all adding to one list of notes. Cars and arenas
 * are matched to the template by index; an entry past the template's end is held to the fixed
 * bounds alone. Values are overwritten through replace, so the note and the new number cannot
 * drift apart.
 */
#include "game/progress/SaveRecordCheck.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

namespace {

using Notes = std::vector<std::string>;

// These overloads must come before replace: its values are built-in types, so the template finds
// only the text functions declared above it.
std::string text(std::int32_t value) { return std::to_string(value); }
std::string text(std::int64_t value) { return std::to_string(value); }

std::string text(float value) {
  std::ostringstream out;
  // Nine significant digits are enough to tell any two floats apart, so a value just outside a
  // bound is not shown as the bound itself.
  out.precision(9);
  out << value;
  return out.str();
}

template <class T>
void replace(T& value, T replacement, const std::string& name, Notes& notes) {
  notes.push_back(name + " " + text(value) + " is out of range; using " + text(replacement));
  value = replacement;
}

void atLeast(std::int32_t& value, std::int32_t lowest, const std::string& name, Notes& notes) {
  if (value < lowest) replace(value, lowest, name, notes);
}

// A stat of a truck: a number, not negative, and near its template value when there is one.
bool usableStat(float value, std::optional<float> reference) {
  // NaN < 0 is false, so the sign test alone would let NaN through.
  if (!std::isfinite(value) || value < 0) return false;
  if (!reference || !std::isfinite(*reference) || *reference <= 0) return true;
  // With a template value of 20 and a spread of 4, 5 to 80 is accepted, both ends included.
  return value >= *reference / SaveRecordCheck::kStatSpread && value <= *reference * SaveRecordCheck::kStatSpread;
}

void checkStat(float& value, std::optional<float> reference, const std::string& name, Notes& notes) {
  // The template's value takes the place of a bad one: with 20 there, a saved 90 becomes 20.
  // Without a finite reference it becomes 0.
  if (!usableStat(value, reference)) replace(value, reference && std::isfinite(*reference) ? *reference : 0.0f, name, notes);
}

void checkPrice(std::int32_t& value, std::optional<std::int32_t> reference, const std::string& name, Notes& notes) {
  if (value < 0) replace(value, reference && *reference >= 0 ? *reference : 0, name, notes);
}

// The 1-based number of the first entry the player may use, or 1 when all are locked.
template <class Entry>
std::int32_t firstUnlocked(const std::vector<Entry>& entries) {
  // With the first two entries locked and the third open, i is 2 and the result is 3.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].isLocked) return static_cast<std::int32_t>(i) + 1;
  return 1;
}

// A 1-based selection into a list: one of its entries, else the first unlocked one.
template <class Entry>
void selectWithin(std::int32_t& selected, const std::vector<Entry>& entries, const std::string& name, Notes& notes) {
  if (entries.empty()) return;  // nothing to choose from: the template has none either
  // 0 would pass the size comparison, so the lower bound needs its own test; the cast comes after
  // it and never sees a negative number.
  if (selected >= 1 && static_cast<std::size_t>(selected) <= entries.size()) return;
  replace(selected, firstUnlocked(entries), name, notes);
}

std::string entry(const char* list, std::size_t i, const char* member) {
  return std::string(list) + "[" + std::to_string(i) + "]." + member;
}

}  // namespace

std::vector<std::string> SaveRecordCheck::Repair(PlayerDataSerializeable& record, const Limits& limits) {
  Notes notes;
  repairCounts(record, notes);
  repairCars(record.CarsList, limits.cars, notes);
  repairArenas(record, limits.arenas, notes);
  repairSelections(record, limits.ladderLevels, notes);
  return notes;
}

// Balances and counters only ever grow from a new record's values.
void SaveRecordCheck::repairCounts(PlayerDataSerializeable& record, Notes& notes) {
  atLeast(record.PlayerGold, 0, "PlayerGold", notes);
  atLeast(record.PlayerCash, 0, "PlayerCash", notes);
  atLeast(record.NitrosCount, 0, "NitrosCount", notes);
  atLeast(record.Rank, 1, "Rank", notes);
  atLeast(record.xpoints, 0, "xpoints", notes);
  atLeast(record.multiplayerLevel, 0, "multiplayerLevel", notes);
}

void SaveRecordCheck::repairCars(std::vector<PlayerCar>& cars, const std::vector<PlayerCar>& templates, Notes& notes) {
  for (std::size_t i = 0; i < cars.size(); ++i) {
    PlayerCar& car = cars[i];
    const PlayerCar* t = i < templates.size() ? &templates[i] : nullptr;
    // Yields the template's value of a member, or nothing when this car has no template, which
    // leaves just the fixed checks.
    auto of = [t](auto member) { return t ? std::optional(t->*member) : std::nullopt; };
    checkPrice(car.UnlockPrice, of(&PlayerCar::UnlockPrice), entry("CarsList", i, "UnlockPrice"), notes);
    checkPrice(car.UpgradePrice, of(&PlayerCar::UpgradePrice), entry("CarsList", i, "UpgradePrice"), notes);
    atLeast(car.UpgradeLevel, 0, entry("CarsList", i, "UpgradeLevel"), notes);
    checkStat(car.Speed, of(&PlayerCar::Speed), entry("CarsList", i, "Speed"), notes);
    checkStat(car.Acceleration, of(&PlayerCar::Acceleration), entry("CarsList", i, "Acceleration"), notes);
    checkStat(car.Control, of(&PlayerCar::Control), entry("CarsList", i, "Control"), notes);
    checkStat(car.N2O, of(&PlayerCar::N2O), entry("CarsList", i, "N2O"), notes);
  }
}

void SaveRecordCheck::repairArenas(PlayerDataSerializeable& record, const std::vector<PlayerEnvironment>& templates,
                                   Notes& notes) {
  for (std::size_t i = 0; i < record.envioronmentList.size(); ++i) {
    std::optional<std::int32_t> price;
    if (i < templates.size()) price = templates[i].UnlockPrice;
    checkPrice(record.envioronmentList[i].UnlockPrice, price, entry("envioronmentList", i, "UnlockPrice"), notes);
  }
  // Every arena has a best time; one that is not a time counts as none yet.
  for (std::size_t i = 0; i < record.BestTime.size(); ++i) {
    float& best = record.BestTime[i];
    if (!std::isfinite(best) || best <= 0) replace(best, kNoBestTime, "BestTime[" + std::to_string(i) + "]", notes);
  }
  if (record.BestTime.size() < record.envioronmentList.size()) {
    // The cast picks the 64-bit text overload; a plain size_t would fit several of them equally
    // well.
    notes.push_back("BestTime has " + text(static_cast<std::int64_t>(record.BestTime.size())) + " entries for " +
                    text(static_cast<std::int64_t>(record.envioronmentList.size())) + " arenas; the others have none yet");
    // The list only grows here: 3 times for 5 arenas gain two entries of 1500, while surplus times
    // stay.
    record.BestTime.resize(record.envioronmentList.size(), kNoBestTime);
  }
}

void SaveRecordCheck::repairSelections(PlayerDataSerializeable& record, int ladderLevels, Notes& notes) {
  selectWithin(record.CurrentSelectedVehicle, record.CarsList, "CurrentSelectedVehicle", notes);
  selectWithin(record.CurrentEnvironment, record.envioronmentList, "CurrentEnvironment", notes);
  if (record.SelectedControl < 0 || record.SelectedControl > 2) replace(record.SelectedControl, 0, "SelectedControl", notes);

  // The ladder is open up to LastUnlockedLevel; one past the last level means all are cleared.
  atLeast(record.LastUnlockedLevel, 1, "LastUnlockedLevel", notes);
  // With 10 levels, a saved 15 becomes 11. A ladder length of 0 is unknown and sets no upper
  // limit.
  if (ladderLevels > 0 && record.LastUnlockedLevel > ladderLevels + 1)
    replace(record.LastUnlockedLevel, ladderLevels + 1, "LastUnlockedLevel", notes);
  // This runs after LastUnlockedLevel is repaired, since that is its upper bound: with 11 there, a
  // saved 14 becomes 11.
  atLeast(record.currentSelectLevel, 1, "currentSelectLevel", notes);
  if (record.currentSelectLevel > record.LastUnlockedLevel)
    replace(record.currentSelectLevel, record.LastUnlockedLevel, "currentSelectLevel", notes);
}
