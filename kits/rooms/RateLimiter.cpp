/*
 * Refills the bucket only when asked, by the time passed: at rate 10, half a second adds 5 units.
 */
#include "kits/rooms/RateLimiter.h"

#include <algorithm>

namespace rooms {

bool RateLimiter::Allow(double now, double cost) {
    if (!started_) {
        started_ = true;
        last_ = now;
    }
    if (now > last_) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = now;
    }
    if (tokens_ < cost) return false;
    tokens_ -= cost;
    return true;
}

}  // namespace rooms
