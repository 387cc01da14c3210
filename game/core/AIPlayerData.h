#pragma once
#include <string>

// Identity of one bot: display name, two-letter country code, and whether it came from the
// player's rival countries.
struct AIPlayerData {
    std::string aiName;
    std::string aiCountry;
    bool isRival = false;
};
