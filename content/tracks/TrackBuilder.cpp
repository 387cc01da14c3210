#include "content/tracks/TrackBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace content {

namespace {
using engine::Vector3;

Vector3 rightOf(const Vector3& heading) { return Vector3{heading.z, 0, -heading.x}.normalized(); }

void quad(std::vector<int>& tris, int a, int b, int c, int d) {
    tris.insert(tris.end(), {a, b, c, a, c, d});
}

engine::GameObject* place(engine::Scene& scene, const char* name, int i, const TrackLayout::Place& p,
                          engine::Transform* parent) {
    engine::GameObject* o = scene.CreateGameObject(std::string(name) + std::to_string(i), parent);
    o->transform().SetPositionAndRotation(p.position, p.rotation);
    return o;
}

vehicle::WaypointsContainer* route(engine::Scene& scene, const std::string& name, const std::vector<Vector3>& points,
                                   engine::Transform* parent) {
    engine::GameObject* o = scene.CreateGameObject(name, parent);
    auto* c = o->AddComponent<vehicle::WaypointsContainer>();
    for (const Vector3& p : points) c->AddWaypoint(p);
    c->closedLoop = true;
    return c;
}
}  // namespace

void TrackMesh(const TrackLayout& layout, std::vector<Vector3>& v, std::vector<int>& tris) {
    const auto& line = layout.centerLine;
    const int n = static_cast<int>(line.size());
    const float half = layout.width / 2, h = layout.wallHeight, th = layout.wallThickness;
    // per centre-line point: 0 left outer, 1 left inner, 2 right inner, 3 right outer (ground),
    // 4..7 the same raised to the wall top
    const int per = 8;
    for (int i = 0; i < n; ++i) {
        Vector3 c = line[static_cast<size_t>(i)];
        Vector3 r = rightOf(layout.tangentAt(static_cast<size_t>(i)));
        Vector3 pts[4] = {c - r * (half + th), c - r * half, c + r * half, c + r * (half + th)};
        for (auto& p : pts) v.push_back(p);
        for (auto& p : pts) v.push_back(p + Vector3{0, h, 0});
    }
    for (int i = 0; i < n; ++i) {
        int a = i * per, b = ((i + 1) % n) * per;
        quad(tris, a + 1, b + 1, b + 2, a + 2);  // road (up-facing in a left-handed frame)
        // left wall: inner face, top, outer face
        quad(tris, a + 1, a + 5, b + 5, b + 1);
        quad(tris, a + 5, a + 4, b + 4, b + 5);
        quad(tris, a + 4, a + 0, b + 0, b + 4);
        // right wall
        quad(tris, a + 2, b + 2, b + 6, a + 6);
        quad(tris, a + 6, b + 6, b + 7, a + 7);
        quad(tris, a + 7, b + 7, b + 3, a + 3);
    }
}

BuiltTrack BuildTrack(engine::Scene& scene, const TrackLayout& layout) {
    BuiltTrack t;
    t.root = scene.CreateGameObject(layout.name + " Track");
    engine::Transform* root = &t.root->transform();

    t.road = scene.CreateGameObject("Road", root);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    TrackMesh(layout, vertices, triangles);
    t.road->AddComponent<engine::MeshCollider>()->setMesh(std::move(vertices), std::move(triangles));

    // The ground everywhere else, a hand below the road. Two triangles rather than a huge box:
    // rays against a box thousands of metres wide come back centimetres off.
    engine::GameObject* ground = scene.CreateGameObject("Ground", root);
    const float g = 3000, y = -0.05f;
    ground->AddComponent<engine::MeshCollider>()->setMesh({{-g, y, -g}, {-g, y, g}, {g, y, g}, {g, y, -g}},
                                                          {0, 1, 2, 0, 2, 3});

    t.waypoints = route(scene, "Waypoints", layout.waypoints, root);
    for (size_t i = 0; i < layout.botRoutes.size(); ++i)
        t.botRoutes.push_back(route(scene, "BotRoute" + std::to_string(i), layout.botRoutes[i], root));
    for (size_t i = 0; i < layout.spawnPoints.size(); ++i)
        t.spawnPoints.push_back(place(scene, "SpawnPoint", static_cast<int>(i), layout.spawnPoints[i], root));
    for (size_t i = 0; i < layout.botStarts.size(); ++i)
        t.botStarts.push_back(place(scene, "BotStart", static_cast<int>(i), layout.botStarts[i], root));
    for (size_t i = 0; i < layout.respawnPoints.size(); ++i)
        t.respawnPoints.push_back(place(scene, "RespawnPoint", static_cast<int>(i), layout.respawnPoints[i], root));
    t.finishLine = place(scene, "FinishLine", 0, layout.finishLine, root);
    return t;
}

}  // namespace content
