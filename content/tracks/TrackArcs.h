#pragma once
#include <vector>

#include "content/tracks/TrackLayout.h"
#include "engine/math/Vector3.h"

namespace content {

// Places on a closed centre line by their distance along it from its first point (the start
// line), wrapping round the lap: the point, the road's heading, and places beside the line.
class TrackArcs {
public:
    explicit TrackArcs(const std::vector<engine::Vector3>& loop);

    float lap() const { return arc_.empty() ? 0 : arc_.back(); }
    engine::Vector3 pointAt(float at) const;
    engine::Vector3 directionAt(float at) const;
    // `side` metres to the right of the line, facing the way the road is driven.
    TrackLayout::Place placeAt(float at, float side) const;
    // How much the road turns between two distances (degrees, 0 for a straight).
    float turnBetween(float from, float to) const;

private:
    const std::vector<engine::Vector3>& loop_;
    std::vector<float> arc_;
};

}  // namespace content
