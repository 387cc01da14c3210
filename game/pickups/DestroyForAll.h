#pragma once

namespace engine {
class GameObject;
}

// Destroys a networked object on every client (its owner may), or a local one here. False,
// with a log line, when the room refuses.
bool DestroyForAll(engine::GameObject& object);
