#include "content/tracks/TrackGuides.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tracks/BrakeZonePlan.h"
#include "content/tracks/TrackArcs.h"
#include "content/tracks/TrackLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/presentation/AIBrakeZone.h"
#include "game/presentation/AIBrakeZonesContainer.h"
#include "kits/minimap/MiniMapOutline.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// A zone follows the bend in boxes of at most this length, each turned along the road.
constexpr float kPieceLength = 8;
constexpr float kZoneHeight = 8;

// How long a piece's box must be so that it reaches the next one at the bend's outer edge:
// on a bend the outside is longer than the centre line.
float boxLength(const TrackArcs& arcs, float from, float length, float across) {
    const float turn = engine::Vector3::Angle(arcs.directionAt(from), arcs.directionAt(from + length)) * engine::Mathf::Deg2Rad;
    if (turn < 1e-3f) return length + 0.5f;
    const float outside = length / turn + across / 2;  // radius of the outer edge
    return 2 * outside * std::sin(turn / 2) + 0.5f;
}

void addBrakeZones(engine::Scene& scene, const TrackLayout& layout, GameObject& root) {
    GameObject* holder = scene.CreateGameObject("BrakeZones", &root.transform());
    auto* container = holder->AddComponent<AIBrakeZonesContainer>();
    const float across = layout.width + 2 * layout.wallThickness + 4;  // the whole road, walls and a margin
    const TrackArcs arcs(layout.centerLine);
    int count = 0;
    for (const BrakeZonePlan::Span& span : BrakeZonePlan::Plan(layout.centerLine, layout.brakeZones)) {
        const int pieces = std::max(1, static_cast<int>(std::ceil((span.to - span.from) / kPieceLength)));
        const float length = (span.to - span.from) / static_cast<float>(pieces);
        for (int i = 0; i < pieces; ++i) {
            const float middle = span.from + length * (static_cast<float>(i) + 0.5f);
            GameObject* o = scene.CreateGameObject("BrakeZone" + std::to_string(++count), &holder->transform());
            o->transform().SetPositionAndRotation(arcs.pointAt(middle) + Vector3{0, kZoneHeight / 2 - 1, 0},
                                                  engine::Quaternion::LookRotation(arcs.directionAt(middle)));
            auto* zone = o->AddComponent<AIBrakeZone>();
            zone->targetSpeed = span.targetSpeed;
            zone->size = {across, kZoneHeight, boxLength(arcs, middle - length / 2, length, across)};
            container->brakeZones.emplace_back(o);
        }
    }
}

void addMapOutline(const TrackLayout& layout, GameObject& root) {
    auto* outline = root.AddComponent<minimap::MiniMapOutline>();
    outline->points = layout.centerLine;
    outline->width = layout.width;
    outline->closed = true;
}

}  // namespace

void AddTrackGuides(engine::Scene& scene, const TrackLayout& layout, GameObject& trackRoot) {
    addBrakeZones(scene, layout, trackRoot);
    addMapOutline(layout, trackRoot);
}

}  // namespace content
