#pragma once
#include <functional>
#include <string>

namespace games {

// The player on this device as the games service knows them.
class LocalPlayer {
public:
    // Signs the player in; the callback (on the main thread, a moment later) gets whether it
    // worked. A player already signed in is answered yes at once (next frame).
    void Authenticate(std::function<void(bool success)> callback);
    bool authenticated() const { return authenticated_; }
    const std::string& userName() const { return userName_; }

private:
    friend class GamesService;
    bool authenticated_ = false;
    std::string userName_;
};

}  // namespace games
