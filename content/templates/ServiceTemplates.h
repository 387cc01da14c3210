#pragma once

namespace content {

// The persistent object of the advert manager, its first-network wrapper and the games
// service, which the menu scene creates on its first entry.
inline constexpr const char* kAdvertManagerTemplate = "AdsManager";

void RegisterServiceTemplates();

// Connects the results screens and the race code to the advert manager.
void WireServiceHooks();

}  // namespace content
