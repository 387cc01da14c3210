#pragma once
#include <string>

#include "engine/core/Event.h"

namespace ads {

// The events of a first-network advert object.
struct AdEvents {
    engine::Event<> loaded;
    engine::Event<const std::string&> failedToLoad;  // with the network's message
    engine::Event<> opening;                         // it covers the screen, or a banner was tapped
    engine::Event<> closed;
    engine::Event<> leftApplication;                 // the player followed it out of the game

    // Removes every listener subscribed with this owner.
    void UnsubscribeOwner(const void* owner) {
        loaded.UnsubscribeOwner(owner);
        failedToLoad.UnsubscribeOwner(owner);
        opening.UnsubscribeOwner(owner);
        closed.UnsubscribeOwner(owner);
        leftApplication.UnsubscribeOwner(owner);
    }

    void Clear() {
        loaded.Clear();
        failedToLoad.Clear();
        opening.Clear();
        closed.Clear();
        leftApplication.Clear();
    }
};

}  // namespace ads
