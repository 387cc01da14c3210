#pragma once
#include <string>

namespace rooms {

// The arithmetic of the start countdown, apart from any component: it runs from a start
// time on the room's server clock, so every client reaches zero at the same moment.
class StartCountdown {
public:
    explicit StartCountdown(double lengthSeconds = 5.0) : length_(lengthSeconds) {}

    void setLength(double seconds) { length_ = seconds; }
    double length() const { return length_; }

    // A new start time (re)starts the countdown; false when it has already run out.
    bool Begin(double startServerTime, double serverNow);
    bool running() const { return running_; }
    double Remaining(double serverNow) const { return length_ - (serverNow - startTime_); }

    // One frame: the caption to show ("" once over) and whether it ran out in this frame.
    struct Frame {
        std::string text;
        bool expiredNow = false;
    };
    Frame Update(double serverNow);

    // "Game starts in 3.25 seconds".
    static std::string Caption(double remainingSeconds);

private:
    double length_;
    double startTime_ = 0;
    bool running_ = false;
};

}  // namespace rooms
