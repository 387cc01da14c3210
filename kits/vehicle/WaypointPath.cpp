/*
 * Computes segment lengths, start distances and flat headings once in the constructor; the queries
 * then read those tables. Project turns a position into a Place, from which Advance and TurnAhead
 * look further along the line. Segment s runs from point s to point s + 1, and on a closed line
 * the last segment returns to point 0 through the wrapping in point().
 */
#include "kits/vehicle/WaypointPath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace vehicle {

using engine::Vector3;

WaypointPath::WaypointPath(std::vector<Vector3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    int segments = segmentCount();
    segmentLengths_.resize(static_cast<size_t>(std::max(segments, 0)));
    startDistance_.resize(segmentLengths_.size());
    length_ = 0;
    for (int s = 0; s < segments; ++s) {
        // Stored before this segment is added: lengths 10 and 20 give starts 0 and 10, and a total
        // of 30.
        startDistance_[static_cast<size_t>(s)] = length_;
        float len = Vector3::Distance(points_[static_cast<size_t>(s)], point(s + 1));
        segmentLengths_[static_cast<size_t>(s)] = len;
        length_ += len;
    }
    // The drivers look at the headings of the coming segments every step.
    directions_.resize(segmentLengths_.size());
    for (int s = 0; s < segments; ++s) {
        Vector3 d = point(s + 1) - point(s);
        d.y = 0;
        Vector3 n = d.normalized();
        // A vertical or zero-length segment has no ground heading, so it gets forward to keep
        // every entry a unit vector.
        directions_[static_cast<size_t>(s)] = n.sqrMagnitude() > 0 ? n : Vector3::forward();
    }
}

int WaypointPath::segmentCount() const {
    int n = pointCount();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

int WaypointPath::wrap(int index) const {
    int n = pointCount();
    if (n == 0) return 0;
    // C++ `%` keeps the sign, hence the second step: with n = 5, index -1 gives -1, then 4.
    if (closed_) return ((index % n) + n) % n;
    return std::clamp(index, 0, n - 1);
}

WaypointPath::Place WaypointPath::Project(const Vector3& position, int hintSegment, int window) const {
    Place best;
    int segments = segmentCount();
    if (segments == 0) {
        if (pointCount() == 1) best.point = points_[0];
        return best;
    }
    int first = 0, last = segments - 1;
    // The window is used only when it is shorter than the line: the default 3 spans 7 segments, so
    // the line needs at least 8. Places outside the window cannot be found, so a truck that jumped
    // far needs a hint of -1.
    bool windowed = hintSegment >= 0 && window * 2 + 1 < segments;
    if (windowed) {
        first = hintSegment - window;
        last = hintSegment + window;
    }
    float bestSqr = engine::Mathf::Infinity;
    for (int raw = first; raw <= last; ++raw) {
        int s = closed_ ? wrap(raw) : std::clamp(raw, 0, segments - 1);
        const Vector3& a = points_[static_cast<size_t>(s)];
        Vector3 ab = point(s + 1) - a;
        float lenSqr = ab.sqrMagnitude();
        // Clamping keeps the place on the segment; a segment of almost no length uses its start
        // point and avoids the division.
        float t = lenSqr > 1e-9f ? engine::Mathf::Clamp01(Vector3::Dot(position - a, ab) / lenSqr) : 0.0f;
        Vector3 p = a + ab * t;
        float d = (position - p).sqrMagnitude();
        if (d < bestSqr) {
            bestSqr = d;
            best.segment = s;
            best.t = t;
            best.point = p;
        }
    }
    best.distance = startDistance_[static_cast<size_t>(best.segment)] + best.t * segmentLength(best.segment);
    return best;
}

WaypointPath::Place WaypointPath::Advance(const Place& from, float metres) const {
    int segments = segmentCount();
    if (segments == 0) return from;
    Place p = from;
    float remaining = std::max(metres, 0.0f);
    // Guard against a line of zero length on a closed loop.
    for (int guard = 0; guard < segments * 4 + 4; ++guard) {
        float len = segmentLength(p.segment);
        float left = (1.0f - p.t) * len;
        // With 10 m segments, going 12 m from t = 0.5 uses up the 5 m left, then 7 m of the next
        // segment, ending at t = 0.7. Segments of almost no length are stepped over, never divided
        // by.
        if (remaining <= left && len > 1e-6f) {
            p.t += remaining / len;
            break;
        }
        remaining -= left;
        if (!closed_ && p.segment == segments - 1) {
            p.t = 1;
            break;
        }
        p.segment = wrap(p.segment + 1);
        p.t = 0;
    }
    const Vector3& a = points_[static_cast<size_t>(p.segment)];
    p.point = a + (point(p.segment + 1) - a) * p.t;
    p.distance = startDistance_[static_cast<size_t>(p.segment)] + p.t * segmentLength(p.segment);
    return p;
}

Vector3 WaypointPath::Direction(int segment) const {
    if (segmentCount() == 0) return Vector3::forward();
    int s = closed_ ? wrap(segment) : std::clamp(segment, 0, segmentCount() - 1);
    return directions_[static_cast<size_t>(s)];
}

float WaypointPath::TurnAhead(const Place& from, float metres) const {
    int segments = segmentCount();
    if (segments < 2) return 0;
    Vector3 start = Direction(from.segment);
    float maxTurn = 0;
    float covered = (1.0f - from.t) * segmentLength(from.segment);
    int s = from.segment;
    // A segment counts once its start lies within `metres`, and the walk covers one lap at most.
    for (int i = 0; i < segments && covered < metres; ++i) {
        if (!closed_ && s >= segments - 1) break;
        s = wrap(s + 1);
        // Measured against the starting heading, not the previous segment: headings of 0, 30 and
        // 10 degrees give 30.
        maxTurn = std::max(maxTurn, Vector3::Angle(start, Direction(s)));
        covered += segmentLength(s);
    }
    return maxTurn;
}

}  // namespace vehicle
