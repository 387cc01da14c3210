#pragma once
#include "kits/vehicle/BrakeZonesContainer.h"

// The brake zones of one track (`brakeZones`, the zones' objects; when left empty, the
// children that carry a zone). The kit's AI drivers find it in the scene and ask it which zone
// they are in.
class AIBrakeZonesContainer : public vehicle::BrakeZonesContainer {};
