#pragma once

namespace rooms {

// Token bucket: `rate` units per second refill up to `burst`. A peer's messages and bytes
// are each run through one; what does not fit is dropped.
class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}

    // Takes `cost` units at time `now` (seconds) if they are there.
    bool Allow(double now, double cost = 1.0);

private:
    double rate_;
    double burst_;
    double tokens_;
    double last_ = 0;
    bool started_ = false;
};

}  // namespace rooms
