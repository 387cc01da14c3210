/*
 * Turns states that arrive unevenly into a steady playback. Push keeps `states_` sorted by stamp
 * and lets updateDelay measure spacing and lateness. SampleNow derives the delay from those
 * measurements, asks Sample for the state at that past moment and discards what playback has
 * passed. `playedUpTo_` links the two ends: SampleNow advances it and Push refuses stamps at or
 * before it.
 */
#include "kits/vehicle/StateBuffer.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

using engine::Quaternion;
using engine::Vector3;

bool StateBuffer::Push(const SyncedState& state, double arrivalTime) {
    // A NaN stamp would break the sorted order that the binary searches rely on.
    if (!std::isfinite(state.serverTime) || state.serverTime <= playedUpTo_) return false;
    auto at = std::lower_bound(states_.begin(), states_.end(), state.serverTime,
                               [](const SyncedState& s, double t) { return s.serverTime < t; });
    if (at != states_.end() && std::fabs(at->serverTime - state.serverTime) < 1e-9) return false;
    states_.insert(at, state);
    while (states_.size() > capacity) states_.pop_front();
    updateDelay(arrivalTime, state.serverTime);
    return true;
}

void StateBuffer::updateDelay(double arrivalTime, double stamp) {
    // The first state has no interval, and one that arrives out of order is not counted. The mean
    // moves a tenth of the way: from 0.05 s, a 0.15 s interval makes it 0.06 s.
    if (lastStamp_ >= 0 && stamp > lastStamp_) {
        double interval = std::min(stamp - lastStamp_, 1.0);
        meanInterval_ += (interval - meanInterval_) * 0.1;
    }
    lastStamp_ = std::max(lastStamp_, stamp);

    double late = arrivalTime - stamp;
    bestOffset_ = std::min(bestOffset_, late);
    // A decaying maximum: one late state raises it at once, and it sinks slowly (50 ms per
    // second) when the network calms down.
    if (lastArrival_ >= 0) lateness_ -= std::max(arrivalTime - lastArrival_, 0.0) * 0.05;
    // Lateness sinks only when a state arrives: 0.2 s, followed one second later by a state 0.05 s
    // late, becomes 0.15 s.
    lateness_ = std::max(lateness_, late);
    lastArrival_ = arrivalTime;
}

void StateBuffer::Clear() {
    states_.clear();
    lateness_ = 0;
    meanInterval_ = 0.05;
    lastStamp_ = -1;
    // Below any real stamp, so a new sender whose stamps are earlier is not refused.
    playedUpTo_ = -1e300;
    bestOffset_ = 1e300;
    lastArrival_ = -1;
    lastSampleAt_ = -1;
    delay_ = 0.1;
}

bool StateBuffer::Sample(double time, SyncedState& out) const {
    if (states_.empty()) return false;
    if (time <= states_.front().serverTime) {
        out = states_.front();
        return true;
    }
    if (time >= states_.back().serverTime) {
        out = Extrapolate(states_.back(), std::min(time - states_.back().serverTime, maxExtrapolation));
        return true;
    }
    // The checks above leave `time` strictly between the first and last stamps, so `next` has a
    // state before it and is not the end.
    auto next = std::upper_bound(states_.begin(), states_.end(), time,
                                 [](double t, const SyncedState& s) { return t < s.serverTime; });
    out = Interpolate(*(next - 1), *next, time);
    return true;
}

bool StateBuffer::SampleNow(double now, SyncedState& out) {
    // Lateness 0.05 s and a mean interval of 0.05 s give 0.05 + 0.06 + 0.01 = 0.12 s. Samples 0.02
    // s apart move the delay by at most 0.002 s each, so going from 0.1 to 0.12 takes ten.
    double target = std::clamp(lateness_ + meanInterval_ * 1.2 + 0.01, minDelay, maxDelay);
    // Change the delay gently (time runs at most 10% faster or slower) so motion never jumps.
    static constexpr double kRate = 0.1;
    double elapsed = lastSampleAt_ >= 0 ? std::clamp(now - lastSampleAt_, 0.0, 0.1) : 0.0;
    lastSampleAt_ = now;
    double step = std::clamp(target - delay_, -kRate * elapsed, kRate * elapsed);
    if (std::fabs(target - delay_) > 0.25) step = target - delay_;  // far off: settle at once
    delay_ += step;

    double time = now - delay_;
    bool ok = Sample(time, out);
    // Keep one state before the playback moment; older ones are of no more use.
    while (states_.size() > 2 && states_[1].serverTime <= time) {
        playedUpTo_ = states_.front().serverTime;
        states_.pop_front();
    }
    return ok;
}

SyncedState StateBuffer::Interpolate(const SyncedState& a, const SyncedState& b, double time) {
    double span = b.serverTime - a.serverTime;
    float t = static_cast<float>(std::clamp((time - a.serverTime) / span, 0.0, 1.0));
    // The curve's tangents are per unit of t, not per second, so velocities are scaled by the
    // span: 20 m/s over 0.1 s counts as 2 m.
    float h = static_cast<float>(span);
    // Cubic Hermite curve through both positions with both velocities: the path bends the way
    // the truck was turning instead of cutting the corner.
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    SyncedState s = b;
    s.position = a.position * h00 + a.velocity * (h10 * h) + b.position * h01 + b.velocity * (h11 * h);
    s.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    s.velocity = Vector3::LerpUnclamped(a.velocity, b.velocity, t);
    s.angularVelocity = Vector3::LerpUnclamped(a.angularVelocity, b.angularVelocity, t);
    // Inputs switch at the halfway point and are not blended.
    s.inputs = t < 0.5f ? a.inputs : b.inputs;
    s.serverTime = time;
    return s;
}

SyncedState StateBuffer::Extrapolate(const SyncedState& s, double seconds) {
    SyncedState out = s;
    float dt = static_cast<float>(std::max(seconds, 0.0));
    out.position = s.position + s.velocity * dt;
    float spin = s.angularVelocity.magnitude();
    if (spin > 1e-4f) {
        // Radians become degrees for AngleAxis: 0.5 rad/s for 0.2 s is about 5.7 degrees. The turn
        // multiplies from the left because the angular velocity is in world axes.
        Quaternion turn = Quaternion::AngleAxis(spin * dt * 57.29578f, s.angularVelocity / spin);
        out.rotation = (turn * s.rotation).normalized();
    }
    out.serverTime = s.serverTime + seconds;
    return out;
}

}  // namespace vehicle
