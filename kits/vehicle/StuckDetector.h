#pragma once

namespace vehicle {

// Notices an AI truck that cannot get on: pressing the throttle without moving (against a
// wall, wedged on a kerb) or lying on its side. It first backs the truck out; when that keeps
// failing, when backing out does not move the truck at all (hung up on a barrier with its
// wheels spinning), or when the truck has turned over, it asks for a reset to the last
// waypoint, so no truck stands still for more than a few seconds. A truck
// that keeps moving and still gets nowhere along its line (rocking against a wall, pushing
// sideways along a barrier) is put back too.
class StuckDetector {
public:
    enum class Action { Drive, Reverse, Reset };

    float stuckSeconds = 1.2f;     // throttle held without moving for this long -> reverse
    float reverseSeconds = 1.6f;   // how long to back out
    int attemptsBeforeReset = 3;   // reversals within `attemptWindow` before a reset
    float attemptWindow = 12.0f;
    float overturnedSeconds = 2.0f;
    float stillSpeedKmh = 3.0f;
    float noHeadwaySeconds = 10.0f;  // this long without getting `headwayMetres` on -> reset
    float headwayMetres = 15.0f;

    // One step: whether the driver wants to move, its speed, and whether the truck is on its
    // side or roof. Returns what to do in this step; Reset is returned once.
    Action Step(float dt, bool wantsToMove, float speedKmh, bool overturned);
    // One step's way along the truck's line in metres (negative: backwards). True once, when
    // the truck has gone too long without headway.
    bool NoHeadway(float dt, float alongLineMetres);
    void Clear();

    Action action() const { return action_; }
    int attempts() const { return attempts_; }

private:
    Action action_ = Action::Drive;
    float stillTimer_ = 0, reverseTimer_ = 0, overturnedTimer_ = 0, sinceFirstAttempt_ = 0;
    bool movedBackingOut_ = false;
    int attempts_ = 0;
    float sinceHeadway_ = 0, headway_ = 0;
};

}  // namespace vehicle
