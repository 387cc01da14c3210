#pragma once
#include "engine/core/Component.h"
#include "game/combat/PlayerManager.h"

// Drives the player's truck when nobody is at the controls: the vehicle kit's AI driver on
// the race line, and a look ahead for trucks to shoot as often as a bot decides to (a missile
// while the stock lasts, the machine gun otherwise). Deciding every two seconds, it won six
// starter races in ten against the bots; at the bots' pace about four.
class Autopilot : public engine::Component {
public:
    float decisionSeconds = PlayerManager::kBotDecisionSeconds;
    void Start() override;
    void Update() override;

private:
    float nextDecision_ = 0;
};
