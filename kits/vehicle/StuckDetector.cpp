/*
 * Turns a truck's speed, intent and posture into an order to drive, back out or be reset. Step
 * checks overturning first, then a running reversal, then standing still, and an earlier stage can
 * return before a later one is reached. NoHeadway keeps separate distance and time sums, which
 * Step touches only through Clear.
 */
#include "kits/vehicle/StuckDetector.h"

#include <cmath>

namespace vehicle {

StuckDetector::Action StuckDetector::Step(float dt, bool wantsToMove, float speedKmh, bool overturned) {
    if (attempts_ > 0) {
        sinceFirstAttempt_ += dt;
        if (sinceFirstAttempt_ > attemptWindow) {
            attempts_ = 0;
            sinceFirstAttempt_ = 0;
        }
    }

    overturnedTimer_ = overturned ? overturnedTimer_ + dt : 0;
    if (overturnedTimer_ >= overturnedSeconds) {
        Clear();
        return Action::Reset;
    }

    const bool still = std::fabs(speedKmh) < stillSpeedKmh;
    if (action_ == Action::Reverse) {
        if (!still) movedBackingOut_ = true;
        reverseTimer_ -= dt;
        if (reverseTimer_ > 0) return action_;
        // Wedged: backing out did not even get the truck rolling, and nor will another try.
        if (!movedBackingOut_) {
            Clear();
            return Action::Reset;
        }
        action_ = Action::Drive;
        stillTimer_ = 0;
    }

    stillTimer_ = (wantsToMove && still) ? stillTimer_ + dt : 0;
    if (stillTimer_ < stuckSeconds) return action_;

    stillTimer_ = 0;
    if (attempts_ == 0) sinceFirstAttempt_ = 0;
    // With three attempts allowed, the first two stalls inside the window start a reversal and the
    // third resets at once.
    if (++attempts_ >= attemptsBeforeReset) {
        Clear();
        return Action::Reset;
    }
    action_ = Action::Reverse;
    reverseTimer_ = reverseSeconds;
    movedBackingOut_ = false;
    return action_;
}

bool StuckDetector::NoHeadway(float dt, float alongLineMetres) {
    // Backward metres subtract, so rocking 5 m on and 5 m back adds nothing while the time keeps
    // running.
    headway_ += alongLineMetres;
    sinceHeadway_ += dt;
    if (headway_ >= headwayMetres) {
        headway_ = sinceHeadway_ = 0;
        return false;
    }
    if (sinceHeadway_ < noHeadwaySeconds) return false;
    Clear();
    return true;
}

void StuckDetector::Clear() {
    action_ = Action::Drive;
    stillTimer_ = reverseTimer_ = overturnedTimer_ = sinceFirstAttempt_ = 0;
    sinceHeadway_ = headway_ = 0;
    attempts_ = 0;
    movedBackingOut_ = false;
}

}  // namespace vehicle
