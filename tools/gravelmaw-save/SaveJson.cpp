/*
 * Turns a save record into JSON and back, using the same member names in both directions. Writing
 * builds an object in a fixed key order and sends floats through a helper that keeps them short
 * and spells the non-finite ones as strings. Reading starts from a default record and walks the
 * keys the JSON has, handing each value to a checker for its type; the first one that does not fit
 * throws with the full path of its key. The two directions are separate lists of names, so a new
 * member has to go into both: one that is only written is refused on reading.
 */
#include "tools/gravelmaw-save/SaveJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back to the same float, carried as the double nearest
// to it, so that JSON prints that same short decimal. NaN and the infinities have no JSON
// number: they travel as strings.
Json floatJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char text[32];
  // Without a precision, to_chars gives the fewest digits that identify the float. It writes no
  // terminating zero, hence the string built from the range before strtod. 0.1f becomes the text
  // 0.1 and then the double 0.1, where plain widening would print 0.10000000149011612.
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Takes the full path of a key, so a message reads like "CarsList[2].Speed": expected a number. It
// does not return, so code after a failed check can count on the check having passed.
[[noreturn]] void bad(const std::string& key, const std::string& why) {
  throw std::runtime_error("\"" + key + "\": " + why);
}

std::int32_t intFrom(const Json& j, const std::string& key) {
  // The JSON type decides, not the value: 5.0 is held as floating point and refused although it is
  // whole.
  if (!j.is_number_integer()) bad(key, "expected a whole number");
  const auto v = j.get<std::int64_t>();
  // Unsigned values need this test first because one above the int64 range wraps on conversion:
  // 18446744073709551615 would sit in v as -1 and pass the check below.
  if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    bad(key, "out of the 32-bit range");
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    bad(key, "out of the 32-bit range");
  return static_cast<std::int32_t>(v);
}

// Accepts the three strings floatJson writes; other strings fall through to the number check and
// are refused. Whole numbers are taken too, so 3 reads as 3.0f.
float floatFrom(const Json& j, const std::string& key) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  if (!j.is_number()) bad(key, "expected a number");
  // Halfway between the largest float and the next power of two: anything from there on
  // would become an infinity the JSON never said.
  constexpr double kBeyondFloats = 0x1.ffffffp127;
  const double d = j.get<double>();
  // Negated so that a NaN, which compares false, is refused as well. 3.4028235e38 lies under the
  // limit and rounds to the largest float, while 3.5e38 is refused.
  if (!(std::fabs(d) < kBeyondFloats)) bad(key, "outside the range of a float");
  return static_cast<float>(d);
}

bool boolFrom(const Json& j, const std::string& key) {
  if (!j.is_boolean()) bad(key, "expected true or false");
  return j.get<bool>();
}

std::string stringFrom(const Json& j, const std::string& key) {
  if (!j.is_string()) bad(key, "expected a string");
  return j.get<std::string>();
}

// Fills fields by key with `assign(key, value)`; a key `assign` does not know is an error.
template <class Assign>
void eachKey(const Json& object, const std::string& where, Assign assign) {
  if (!object.is_object()) bad(where, "expected an object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    // Paths grow on the way down: Speed inside CarsList[2] becomes CarsList[2].Speed, while a
    // top-level key stays bare.
    const std::string key = where.empty() ? it.key() : where + "." + it.key();
    if (!assign(it.key(), it.value(), key)) bad(key, "unknown member");
  }
}

// A list's entries; null is an empty list, as the file format allows a list that is null.
const Json& arrayAt(const Json& j, const std::string& key) {
  // Static because a reference is returned: a local empty list would be gone before the caller
  // used it.
  static const Json kEmpty = Json::array();
  if (j.is_null()) return kEmpty;
  if (!j.is_array()) bad(key, "expected an array");
  return j;
}

// Overwrites just the members present, so a partial object is accepted and the rest keep their
// defaults. The lambda matches on the bare name and passes the full path on for messages.
PlayerCar carFrom(const Json& j, const std::string& where) {
  PlayerCar c;
  eachKey(j, where, [&](const std::string& name, const Json& v, const std::string& key) {
    if (name == "ID") c.ID = intFrom(v, key);
    else if (name == "UnlockPrice") c.UnlockPrice = intFrom(v, key);
    else if (name == "UpgradePrice") c.UpgradePrice = intFrom(v, key);
    else if (name == "UpgradeLevel") c.UpgradeLevel = intFrom(v, key);
    else if (name == "Speed") c.Speed = floatFrom(v, key);
    else if (name == "Acceleration") c.Acceleration = floatFrom(v, key);
    else if (name == "Control") c.Control = floatFrom(v, key);
    else if (name == "N2O") c.N2O = floatFrom(v, key);
    else if (name == "isLocked") c.isLocked = boolFrom(v, key);
    else if (name == "isFullyUpgraded") c.isFullyUpgraded = boolFrom(v, key);
    else return false;
    // Reached once a branch has matched; the false from the last else is what makes eachKey throw.
    return true;
  });
  return c;
}

PlayerEnvironment environmentFrom(const Json& j, const std::string& where) {
  PlayerEnvironment e;
  eachKey(j, where, [&](const std::string& name, const Json& v, const std::string& key) {
    if (name == "ID") e.ID = intFrom(v, key);
    else if (name == "UnlockPrice") e.UnlockPrice = intFrom(v, key);
    else if (name == "isLocked") e.isLocked = boolFrom(v, key);
    else return false;
    return true;
  });
  return e;
}

}  // namespace

nlohmann::ordered_json SaveJson::ToJson(const PlayerDataSerializeable& r) {
  Json cars = Json::array();
  for (const PlayerCar& c : r.CarsList) {
    // A braced list of name and value pairs becomes one JSON object, so each call adds one car.
    // The names have to match those tested in carFrom.
    cars.push_back({{"ID", c.ID}, {"UnlockPrice", c.UnlockPrice}, {"UpgradePrice", c.UpgradePrice},
                    {"UpgradeLevel", c.UpgradeLevel}, {"Speed", floatJson(c.Speed)},
                    {"Acceleration", floatJson(c.Acceleration)}, {"Control", floatJson(c.Control)},
                    {"N2O", floatJson(c.N2O)}, {"isLocked", c.isLocked}, {"isFullyUpgraded", c.isFullyUpgraded}});
  }
  Json environments = Json::array();
  for (const PlayerEnvironment& e : r.envioronmentList)
    environments.push_back({{"ID", e.ID}, {"UnlockPrice", e.UnlockPrice}, {"isLocked", e.isLocked}});
  Json times = Json::array();
  for (float t : r.BestTime) times.push_back(floatJson(t));

  // ordered_json keeps insertion order, so the order of these assignments is the order of the keys
  // in the output.
  Json j;
  j["PlayerGold"] = r.PlayerGold;
  j["PlayerCash"] = r.PlayerCash;
  j["NitrosCount"] = r.NitrosCount;
  j["Rank"] = r.Rank;
  j["xpoints"] = r.xpoints;
  j["CarsList"] = std::move(cars);
  j["envioronmentList"] = std::move(environments);
  j["CurrentSelectedVehicle"] = r.CurrentSelectedVehicle;
  j["CurrentMode"] = r.CurrentMode;
  j["CurrentEnvironment"] = r.CurrentEnvironment;
  j["SelectedControl"] = r.SelectedControl;
  j["currentSelectLevel"] = r.currentSelectLevel;
  j["LastUnlockedLevel"] = r.LastUnlockedLevel;
  j["isSoundOn"] = r.isSoundOn;
  j["isHighQuality"] = r.isHighQuality;
  j["isRemoveAds"] = r.isRemoveAds;
  j["BestTime"] = std::move(times);
  j["LastWinCount"] = r.LastWinCount;
  j["playerName"] = r.playerName;
  j["isPlayerNameSet"] = r.isPlayerNameSet;
  j["multiplayerLevel"] = r.multiplayerLevel;
  j["isNotFirstTime"] = r.isNotFirstTime;
  j["isRateUSDone"] = r.isRateUSDone;
  j["countryCode"] = r.countryCode;
  return j;
}

// Keys may come in any order. The two text members also take null, which becomes an empty string;
// null for a number or a flag fails in its checker.
PlayerDataSerializeable SaveJson::FromJson(const nlohmann::ordered_json& json) {
  PlayerDataSerializeable r;
  eachKey(json, "", [&](const std::string& name, const Json& v, const std::string& key) {
    if (name == "PlayerGold") r.PlayerGold = intFrom(v, key);
    else if (name == "PlayerCash") r.PlayerCash = intFrom(v, key);
    else if (name == "NitrosCount") r.NitrosCount = intFrom(v, key);
    else if (name == "Rank") r.Rank = intFrom(v, key);
    else if (name == "xpoints") r.xpoints = intFrom(v, key);
    else if (name == "CarsList") {
      // Emptied first so that the entries replace a new record's list instead of being appended to
      // it. Null or [] therefore gives an empty list, while leaving the key out keeps the default.
      r.CarsList.clear();
      // arrayAt checks the type before v[i] is used and gives size 0 for null, so a null v is not
      // indexed. The index goes into the path, counted from 0.
      for (std::size_t i = 0; i < arrayAt(v, key).size(); ++i) r.CarsList.push_back(carFrom(v[i], key + "[" + std::to_string(i) + "]"));
    } else if (name == "envioronmentList") {
      r.envioronmentList.clear();
      for (std::size_t i = 0; i < arrayAt(v, key).size(); ++i)
        r.envioronmentList.push_back(environmentFrom(v[i], key + "[" + std::to_string(i) + "]"));
    } else if (name == "CurrentSelectedVehicle") r.CurrentSelectedVehicle = intFrom(v, key);
    else if (name == "CurrentMode") r.CurrentMode = intFrom(v, key);
    else if (name == "CurrentEnvironment") r.CurrentEnvironment = intFrom(v, key);
    else if (name == "SelectedControl") r.SelectedControl = intFrom(v, key);
    else if (name == "currentSelectLevel") r.currentSelectLevel = intFrom(v, key);
    else if (name == "LastUnlockedLevel") r.LastUnlockedLevel = intFrom(v, key);
    else if (name == "isSoundOn") r.isSoundOn = boolFrom(v, key);
    else if (name == "isHighQuality") r.isHighQuality = boolFrom(v, key);
    else if (name == "isRemoveAds") r.isRemoveAds = boolFrom(v, key);
    else if (name == "BestTime") {
      // Times go through floatFrom, so the strings for NaN and the infinities are valid entries
      // here.
      r.BestTime.clear();
      for (std::size_t i = 0; i < arrayAt(v, key).size(); ++i) r.BestTime.push_back(floatFrom(v[i], key + "[" + std::to_string(i) + "]"));
    } else if (name == "LastWinCount") r.LastWinCount = intFrom(v, key);
    else if (name == "playerName") r.playerName = v.is_null() ? std::string() : stringFrom(v, key);
    else if (name == "isPlayerNameSet") r.isPlayerNameSet = boolFrom(v, key);
    else if (name == "multiplayerLevel") r.multiplayerLevel = intFrom(v, key);
    else if (name == "isNotFirstTime") r.isNotFirstTime = boolFrom(v, key);
    else if (name == "isRateUSDone") r.isRateUSDone = boolFrom(v, key);
    else if (name == "countryCode") r.countryCode = v.is_null() ? std::string() : stringFrom(v, key);
    else return false;
    return true;
  });
  return r;
}
