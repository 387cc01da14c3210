#include "content/tracks/TrackBuilder.h"

#include "content/tracks/TrackGuides.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/MeshCollider.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace content {

namespace {
using engine::GameObject;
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

namespace {
// What the road and walls look like: the road in asphalt grey with a lighter centre, the walls
// in red and white blocks of about sixteen metres, drawn from both sides.
void addVisuals(engine::Scene& scene, const TrackLayout& layout, engine::Transform* root) {
    const auto& line = layout.centerLine;
    const int n = static_cast<int>(line.size());
    const float half = layout.width / 2, h = layout.wallHeight, th = layout.wallThickness;

    std::vector<Vector3> rv;
    std::vector<engine::Color> rc;
    std::vector<int> rt;
    const engine::Color asphalt{0.23f, 0.23f, 0.25f}, lane{0.30f, 0.30f, 0.32f};
    for (int i = 0; i < n; ++i) {
        Vector3 c = line[static_cast<size_t>(i)] + Vector3{0, 0.01f, 0};
        Vector3 r = rightOf(layout.tangentAt(static_cast<size_t>(i)));
        rv.insert(rv.end(), {c - r * half, c, c + r * half});
        rc.insert(rc.end(), {asphalt, lane, asphalt});
    }
    for (int i = 0; i < n; ++i) {
        int a = i * 3, b = ((i + 1) % n) * 3;
        quad(rt, a, b, b + 1, a + 1);
        quad(rt, a + 1, b + 1, b + 2, a + 2);
    }
    auto road = engine::Mesh::Create("Road");
    road->SetVertices(std::move(rv));
    road->SetColors(std::move(rc));
    road->SetTriangles(std::move(rt));
    road->RecalculateNormals();
    auto* roadView = scene.CreateGameObject("RoadView", root)->AddComponent<engine::MeshRenderer>();
    roadView->mesh = road;

    std::vector<Vector3> wv;
    std::vector<engine::Color> wc;
    std::vector<int> wt;
    // each face twice, front and back on vertices of their own, so both sides are lit
    auto face = [&](Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, engine::Color colour) {
        for (int side = 0; side < 2; ++side) {
            int base = static_cast<int>(wv.size());
            wv.insert(wv.end(), {p0, p1, p2, p3});
            wc.insert(wc.end(), {colour, colour, colour, colour});
            if (side == 0)
                quad(wt, base, base + 1, base + 2, base + 3);
            else
                quad(wt, base, base + 3, base + 2, base + 1);
        }
    };
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        Vector3 ci = line[static_cast<size_t>(i)], cj = line[static_cast<size_t>(j)];
        Vector3 ri = rightOf(layout.tangentAt(static_cast<size_t>(i))), rj = rightOf(layout.tangentAt(static_cast<size_t>(j)));
        engine::Color colour = (i / 4) % 2 ? engine::Color(0.85f, 0.12f, 0.1f) : engine::Color(0.92f, 0.92f, 0.9f);
        for (float side : {-1.0f, 1.0f}) {
            Vector3 ii = ci + ri * (side * half), ij = cj + rj * (side * half);
            Vector3 oi = ci + ri * (side * (half + th)), oj = cj + rj * (side * (half + th));
            Vector3 up{0, h, 0};
            face(ii, ij, ij + up, ii + up, colour);
            face(ii + up, ij + up, oj + up, oi + up, colour * 0.9f);
            face(oi, oj, oj + up, oi + up, colour * 0.8f);
        }
    }
    auto walls = engine::Mesh::Create("Walls");
    walls->SetVertices(std::move(wv));
    walls->SetColors(std::move(wc));
    walls->SetTriangles(std::move(wt));
    walls->RecalculateNormals();
    scene.CreateGameObject("WallsView", root)->AddComponent<engine::MeshRenderer>()->mesh = walls;

    // the start and finish line across the road
    GameObject* lineObj = scene.CreateGameObject("StartLine", root);
    lineObj->transform().SetPositionAndRotation(layout.finishLine.position + Vector3{0, 0.03f, 0}, layout.finishLine.rotation);
    auto* stripe = lineObj->AddComponent<engine::MeshRenderer>();
    stripe->primitive = engine::PrimitiveType::Plane;
    stripe->size = {layout.width, 1, 2.5f};
    stripe->material.color = engine::Color(0.95f, 0.95f, 0.95f);
}
}  // namespace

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
    auto* grass = ground->AddComponent<engine::MeshRenderer>();
    grass->primitive = engine::PrimitiveType::Plane;
    grass->size = {2 * g, 1, 2 * g};
    grass->center = {0, y, 0};
    grass->material.color = engine::Color(0.33f, 0.45f, 0.22f);
    addVisuals(scene, layout, root);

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
    AddTrackGuides(scene, layout, *t.root);
    return t;
}

}  // namespace content
