/*
 * Clears the parent on waking, with the world placement kept.
 */
#include "game/presentation/parentnull.h"

#include "engine/core/Transform.h"

void parentnull::Awake() { transform().SetParent(nullptr, true); }
