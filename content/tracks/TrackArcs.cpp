/*
 * Measures a closed line once, as running distances from its first point, and answers later
 * queries from that table. Headings, side places and turn sums go back to pointAt, which wraps
 * distances round the lap, so negative ones work too. The loop is held by reference and must
 * outlive the object.
 */
#include "content/tracks/TrackArcs.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Quaternion;
using engine::Vector3;

TrackArcs::TrackArcs(const std::vector<Vector3>& loop) : loop_(loop) {
    if (loop.size() < 2) return;
    arc_.assign(loop.size() + 1, 0);
    for (size_t i = 0; i < loop.size(); ++i) arc_[i + 1] = arc_[i] + Vector3::Distance(loop[i], loop[(i + 1) % loop.size()]);
}

Vector3 TrackArcs::pointAt(float at) const {
    if (arc_.empty() || lap() <= 0) return loop_.empty() ? Vector3::zero() : loop_.front();
    at = std::fmod(at, lap());
    if (at < 0) at += lap();
    // upper_bound finds the first arc beyond the distance, so the segment starts one before it:
    // with arcs 0, 10 and 20, a distance of 10 gives index 2, then 1. The clamp covers a tiny
    // negative distance that rounds up to the full lap.
    size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), at) - arc_.begin());
    i = std::clamp<size_t>(i, 1, loop_.size()) - 1;
    const float segment = arc_[i + 1] - arc_[i];
    const float t = segment > 0 ? (at - arc_[i]) / segment : 0;
    return Vector3::LerpUnclamped(loop_[i], loop_[(i + 1) % loop_.size()], t);
}

Vector3 TrackArcs::directionAt(float at) const {
    Vector3 d = pointAt(at + 1) - pointAt(at - 1);
    d.y = 0;
    return d.sqrMagnitude() > 0 ? d.normalized() : Vector3::forward();
}

TrackLayout::Place TrackArcs::placeAt(float at, float side) const {
    const Vector3 heading = directionAt(at);
    const Vector3 right = Vector3{heading.z, 0, -heading.x}.normalized();
    return {pointAt(at) + right * side, Quaternion::LookRotation(heading)};
}

float TrackArcs::turnBetween(float from, float to) const {
    float turned = 0;
    const float step = 5;
    for (float at = from; at < to; at += step) {
        const float d = std::clamp(Vector3::Dot(directionAt(at), directionAt(std::min(at + step, to))), -1.0f, 1.0f);
        turned += std::acos(d) * 57.2957795f;
    }
    return turned;
}

}  // namespace content
