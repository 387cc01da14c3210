#pragma once
#include "engine/core/Component.h"

// The combat controller of a truck: missiles, machine gun, hits and the remote calls between
// clients. (Its weapons, damage and remote calls are built in this folder.)
class PlayerManager : public engine::Component {
public:
    bool isLocalPlayer = false;
};
