/*
 * Turns a shared start time into a caption for each frame: Begin arms the countdown, and Update
 * reports its end once, then stays idle until the next Begin.
 */
#include "kits/rooms/StartCountdown.h"

#include <cstdio>

namespace rooms {

bool StartCountdown::Begin(double startServerTime, double serverNow) {
    startTime_ = startServerTime;
    running_ = Remaining(serverNow) > 0;
    return running_;
}

StartCountdown::Frame StartCountdown::Update(double serverNow) {
    Frame frame;
    if (!running_) return frame;
    // Length 5, start 100 and now 101.75 leave 3.25.
    double remaining = Remaining(serverNow);
    if (remaining > 0) {
        frame.text = Caption(remaining);
        return frame;
    }
    running_ = false;
    frame.expiredNow = true;
    return frame;
}

std::string StartCountdown::Caption(double remainingSeconds) {
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", remainingSeconds);
    return std::string("Game starts in ") + number + " seconds";
}

}  // namespace rooms
