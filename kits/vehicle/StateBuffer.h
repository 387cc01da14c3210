#pragma once
#include <deque>

#include "kits/vehicle/SyncedState.h"

namespace vehicle {

// Received states of one remote truck, and where that truck should be at a given moment.
// Playback runs a little in the past (the interpolation delay), so that two states around the
// moment are usually at hand and the truck moves between them along a curve that matches
// their velocities. When the states run out it extrapolates for a short while, then holds.
//
// The delay adapts to the network: it covers the interval between states plus how late
// states arrive, measured over recent arrivals, so 100 ms of jitter costs about 100 ms of
// delay and no stutter.
class StateBuffer {
public:
    double minDelay = 0.05;
    double maxDelay = 0.5;
    double maxExtrapolation = 0.35;  // s past the newest state before the truck stops guessing
    size_t capacity = 64;

    // Adds a state that arrived at local server-clock time `arrivalTime`. Out-of-order states
    // are put in place; duplicates and states older than what was already played are dropped.
    // Returns whether it was kept.
    bool Push(const SyncedState& state, double arrivalTime);

    // The state at `time` (server clock). False while nothing has arrived.
    bool Sample(double time, SyncedState& out) const;
    // The state to show now: Sample at now - delay. Also lets go of states no longer needed.
    bool SampleNow(double now, SyncedState& out);

    double delay() const { return delay_; }
    size_t size() const { return states_.size(); }
    bool empty() const { return states_.empty(); }
    const SyncedState& newest() const { return states_.back(); }
    void Clear();

private:
    static SyncedState Interpolate(const SyncedState& a, const SyncedState& b, double time);
    static SyncedState Extrapolate(const SyncedState& s, double seconds);
    void updateDelay(double arrivalTime, double stamp);

    std::deque<SyncedState> states_;
    double delay_ = 0.1;
    double lateness_ = 0;     // decaying maximum of (arrival - stamp - clock offset)
    double meanInterval_ = 0.05;
    double lastStamp_ = -1;
    double playedUpTo_ = -1e300;
    double bestOffset_ = 1e300;  // smallest arrival - stamp seen: transport time with no jitter
    double lastArrival_ = -1;
    double lastSampleAt_ = -1;
};

}  // namespace vehicle
