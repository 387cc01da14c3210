#pragma once

namespace content {

// The persistent object of the advert manager, its first-network wrapper and the games
// service, which the menu scene creates on its first entry.
inline constexpr const char* kAdvertManagerTemplate = "AdsManager";

void RegisterServiceTemplates();

// Connects the results screens, the race code and the menus to the advert manager and the
// games service (and the manager to the menus' popups).
void WireServiceHooks();

}  // namespace content
