#pragma once
#include "engine/core/Component.h"

// Marks a spawn place: its object's position and rotation.
class SpawnPoint : public engine::Component {};
