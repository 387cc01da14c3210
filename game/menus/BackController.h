#pragma once
#include "engine/core/Component.h"

// Marks the menu scene's back handling; it does nothing itself (the main menu controller reads
// the back key).
class BackController : public engine::Component {};
