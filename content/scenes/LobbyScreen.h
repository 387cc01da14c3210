#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace content {

inline constexpr const char* kPlayerRowTemplate = "PlayerListEntry";

// The arenas of online matches, in the lobby's rotation order; entry 4 is the demolition arena.
const std::vector<std::string>& OnlineArenaList();

// The template of one lobby row (name, flag, ready text and mark).
void RegisterLobbyTemplates();

// The lobby panel of the menu scene: the status line, the player rows, the bots' rows, the
// start and leave controls, the message popup and the name panel.
void BuildLobbyScreen(engine::Scene& scene);

}  // namespace content
