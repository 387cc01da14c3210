#pragma once

namespace content::ui {

// Registers the kinds that the adverts' and the pause's interface data names: the reward popup,
// the advert manager's gold video, the pause panel and its control. Safe to call again.
void RegisterServiceUiKinds();

}  // namespace content::ui
