#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// The finish line of room races. It stays closed until the match manager opens it (the leader
// is four points from the end); then each truck crossing it gets the next finishing place, and
// the owner of a truck driven on this client scores 5 - place in the room. The first finisher,
// whoever it is, ends the race on this client and takes the finish camera. A truck a lap or
// more down (further than the opening reach from the end) crosses it without finishing.
class FinishPointMechanism : public engine::Component {
public:
    static constexpr float kFinishReach = 4;  // points from the end the line opens at
    int position = 1;  // the place the next finisher gets

    void OnTriggerEnter(engine::Collider& other) override;
};
