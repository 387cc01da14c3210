#pragma once

namespace content {

// The menu scene "UIscene", where the game starts and every match returns.
inline constexpr const char* kMenuSceneName = "UIscene";
void RegisterMenuScene();

}  // namespace content
