/*
 * Supplies known input for the save tests and moves whole files to and from disk with plain
 * streams, independently of the game's own save file code, so what that code reads or writes can
 * be compared with exact bytes.
 */
#pragma once
// Shared by the save tests: a scratch directory, file helpers, and a record in which
// every member differs from a new record's default.

#include "engine/testing/TempDirectory.h"
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/progress/PlayerDataSerializeable.h"

namespace progress_test {

// A fresh data directory per test, removed afterwards.
class TempDir : public engine::TempDirectory {
 public:
  TempDir() : engine::TempDirectory("gravelmaw-save") {}
  std::string file(const std::string& name) const { return path() + "/" + name; }
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed before the function returns, so a read that follows sees the
// bytes.
inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline PlayerDataSerializeable fullRecord() {
  PlayerDataSerializeable r;
  r.PlayerGold = 1234;
  r.PlayerCash = -56789;
  r.NitrosCount = 2;
  r.Rank = 3;
  r.xpoints = 1499;
  // These floats show up rounding: 1/3 is inexact, 1e-40 is below the smallest normal float and
  // 3.4028235e38 is the largest finite one.
  r.CarsList = {{1, 0, 1000, 0, 0.1f, 1.0f / 3.0f, 0.75f, -0.0f, false, false},
                {7, 2500, 4000, 5, 1e-40f, 3.4028235e38f, 0.5f, 1.0f, true, true}};
  // The layout tests count on exactly three entries here and in BestTime.
  r.envioronmentList = {{1, 0, false}, {2, 5000, true}, {3, 20000, true}};
  r.CurrentSelectedVehicle = 2;
  r.CurrentMode = 3;
  r.CurrentEnvironment = 3;
  r.SelectedControl = 2;
  r.currentSelectLevel = 7;
  r.LastUnlockedLevel = 9;
  r.isSoundOn = false;
  r.isHighQuality = true;
  r.isRemoveAds = true;
  r.BestTime = {61.25f, 1500.0f, 98.765f};
  r.LastWinCount = -3;
  r.playerName = "Zo\xc3\xab \"the\" Crusher";
  r.isPlayerNameSet = true;
  r.multiplayerLevel = 41;
  r.isNotFirstTime = true;
  r.isRateUSDone = true;
  r.countryCode = "DE";
  return r;
}

}  // namespace progress_test
