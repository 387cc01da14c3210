#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

// One trigger of a level's chain of checkpoints. Passing one arms the next (its trigger is
// switched on) and moves the reset point; the one marked as finish ends the level for the
// player: the finish camera takes over, the player's truck brakes to a stop, and the game
// complete screen follows two seconds later. Bots that reach the finish first stop there.
// Every truck through the finish takes the next finishing place, so the ranking that decides
// the level never puts a truck that has not finished before one that has.
class CheckPoint : public engine::Component {
public:
    // An ordinary checkpoint: the next one. The finish: an object shown while the player has
    // finished and hidden once the level is complete.
    engine::Ref<engine::GameObject> nextPoint;
    bool isFinishPoint = false;
    // The reset point this checkpoint sets outside room matches.
    engine::Ref<engine::GameObject> target;

    float gameCompleteDelay = 2;

    void OnTriggerEnter(engine::Collider& other) override;
    // The level is complete: the HUD's game-complete screen.
    void GameComplete();

private:
    void finish(engine::GameObject& vehicleRoot);
    void armNextPoint();
    void takePlace(engine::GameObject& entering);

    int nextPlace_ = 1;
};
