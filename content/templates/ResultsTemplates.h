#pragma once

namespace content {

// The results modal of room matches and its leaderboard row.
inline constexpr const char* kMultiplayerResultsTemplate = "UI/MultiplayerResults";
inline constexpr const char* kLeaderboardRowTemplate = "UI/LeaderboardRow";
void RegisterResultsTemplates();

}  // namespace content
