#pragma once

// The flag pictures fetched by the setup script, registered once per test process.

#include <gtest/gtest.h>

#include <filesystem>

#include "game/lobby/CountriesFlags.h"

namespace lobbytest {

inline void RegisterFlags() {
  static const int registered = [] {
    if (!std::filesystem::exists(std::filesystem::path(GM_FLAGS_DIR) / "us.png")) return 0;
    return CountriesFlags::RegisterFlagImages(GM_FLAGS_DIR);
  }();
  ASSERT_GT(registered, 249) << "no flag pictures in " << GM_FLAGS_DIR << ": run scripts/setup.sh";
}

}  // namespace lobbytest
