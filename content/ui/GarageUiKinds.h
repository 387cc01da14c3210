#pragma once

namespace content::ui {

// Registers the garage screen's controller and its three popups' components with their fields
// and the operations their buttons call. Part of RegisterGameUiKinds.
void RegisterGarageUiKinds();

}  // namespace content::ui
