#pragma once
#include "kits/vehicle/BrakeZone.h"

// A stretch of track where the bots slow to `targetSpeed` km/h (default 50): a box round its
// object, placed on a sharp bend and the run-in before it. It is one of the vehicle kit's
// brake zones, so the kit's AI drivers keep to it as they drive through.
class AIBrakeZone : public vehicle::BrakeZone {};
