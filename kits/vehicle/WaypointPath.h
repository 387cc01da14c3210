#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace vehicle {

// A driving line through ordered points, open or closed (a lap). Plain geometry for the AI:
// where a truck is along the line, and what lies a given distance ahead of it.
class WaypointPath {
public:
    // Where a position falls on the line: on segment `segment` (from point `segment` to the
    // next one) at fraction `t`, at `point`, `distance` metres from point 0 along the line.
    struct Place {
        int segment = 0;
        float t = 0;
        engine::Vector3 point;
        float distance = 0;
    };

    WaypointPath() = default;
    WaypointPath(std::vector<engine::Vector3> points, bool closed);

    int pointCount() const { return static_cast<int>(points_.size()); }
    int segmentCount() const;
    bool closed() const { return closed_; }
    float length() const { return length_; }
    const engine::Vector3& point(int index) const { return points_[wrap(index)]; }
    const std::vector<engine::Vector3>& points() const { return points_; }

    // The nearest place on the line. With a hint (the segment found last time) only a window
    // of segments around it is searched, so following a truck costs O(1) per step; pass -1
    // to search the whole line.
    Place Project(const engine::Vector3& position, int hintSegment = -1, int window = 3) const;
    // The place `metres` further along the line (wrapping on a closed line, stopping at the end
    // of an open one).
    Place Advance(const Place& from, float metres) const;
    // Unit direction of a segment, flattened onto the ground.
    engine::Vector3 Direction(int segment) const;
    // Largest change of heading (degrees) between `from` and the place `metres` ahead: how
    // sharp the coming bend is.
    float TurnAhead(const Place& from, float metres) const;
    int wrap(int index) const;

private:
    float segmentLength(int segment) const { return segmentLengths_[static_cast<size_t>(segment)]; }

    std::vector<engine::Vector3> points_;
    std::vector<float> segmentLengths_;
    std::vector<float> startDistance_;  // distance along the line at the start of each segment
    std::vector<engine::Vector3> directions_;  // of each segment, flattened
    bool closed_ = true;
    float length_ = 0;
};

}  // namespace vehicle
