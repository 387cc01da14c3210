#pragma once
#include <string>

namespace content {

// The menu scene, where the game starts and every match returns. The match manager comes back
// to "UIscene" and the pause panel to "UIScene": both names load this one scene. Its screens
// and popups are interface data (content/data/ui/menu/scene.json).
inline constexpr const char* kMenuSceneName = "UIscene";
inline constexpr const char* kMenuSceneOtherName = "UIScene";
bool IsMenuScene(const std::string& name);
void RegisterMenuScene();

}  // namespace content
