/*
 * Turns a track layout into scene objects under one root: collision meshes for the road and walls,
 * separate meshes for what is seen, the ground, the routes and the marked places. Both kinds of
 * mesh take their edges from the layout's widthAt and acrossAt, so what is seen lines up with what
 * is driven on. The centre line is treated as a closed loop, the last point joining the first.
 * PassesOverRoad finds the bridges, which decides where walls get a deck, where banks drop
 * straight down and where pillars may stand. BuildSky is a separate call that adds the sun and the
 * air.
 */
#include "content/tracks/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/looks/MeshBuilder.h"
#include "content/looks/MeshChunks.h"
#include "content/looks/ProceduralTextures.h"
#include "content/tracks/TrackGuides.h"
#include "content/tracks/TrackScenery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/physics/MeshCollider.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A bridge's approaches stand on pillars this far either side of the crossing (points).
constexpr size_t kApproach = 30;
constexpr float kKerbWidth = 1.0f;
constexpr float kTextureRepeat = 8.0f;  // metres of road per asphalt tile
constexpr size_t kChunkPoints = 24;     // centre-line points (about 100 m) a drawn stretch

// The corners go round the face in order and the split runs from a to c. Their direction decides
// which side the face looks to, so reversing them turns it over.
void quad(std::vector<int>& tris, int a, int b, int c, int d) { tris.insert(tris.end(), {a, b, c, a, c, d}); }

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

// Height is left out, so a bridge and the road under it count as close together; callers test the
// height difference on their own.
float flatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The inner and outer foot of the wall on one side (-1 left, +1 right) at a point.
struct WallFoot {
    Vector3 inner, outer;
};
// The thickness is added outside the road's edge, so the full width stays free to drive. With a
// width of 12 and a thickness of 0.5, side -1 asks acrossAt for -6 and steps another 0.5 to the
// left.
WallFoot wallFoot(const TrackLayout& t, size_t i, float side) {
    Vector3 inner = t.acrossAt(i, side * t.widthAt(i) / 2);
    return {inner, inner + t.rightAt(i) * (side * t.wallThickness)};
}

engine::MeshRenderer* meshView(engine::Scene& scene, const char* name, engine::Transform* root,
                               std::shared_ptr<engine::Mesh> mesh) {
    auto* view = scene.CreateGameObject(name, root)->AddComponent<engine::MeshRenderer>();
    view->mesh = std::move(mesh);
    return view;
}

// The asphalt between the walls, one row of vertices per point and a last row that repeats
// the first, so the texture runs on round the lap without a seam.
void addRoadView(engine::Scene& scene, const TrackLayout& t, engine::Transform* root) {
    const size_t n = t.centerLine.size();
    std::vector<Vector3> v, normals;
    std::vector<engine::Vector2> uv;
    std::vector<int> tris;
    float arc = 0;
    for (size_t k = 0; k <= n; ++k) {
        size_t i = k % n;
        // On the extra last row i is 0 again, so this adds the closing stretch from the last point
        // to the first and arc ends as the whole lap.
        if (k > 0) arc += Vector3::Distance(t.centerLine[k - 1], t.centerLine[i]);
        const float half = t.widthAt(i) / 2;
        Vector3 left = t.acrossAt(i, -half), right = t.acrossAt(i, half);
        // Along crossed with across gives the surface normal, banking included. Its sign depends
        // on the order of the two, so it is turned over when it points down.
        Vector3 up = Vector3::Cross(t.tangentAt(i), right - left).normalized();
        if (up.y < 0) up = up * -1.0f;
        v.insert(v.end(), {left + up * 0.01f, right + up * 0.01f});
        normals.insert(normals.end(), {up, up});
        uv.insert(uv.end(), {{0, arc / kTextureRepeat}, {1, arc / kTextureRepeat}});
    }
    // Row k holds its left vertex at 2k and its right one at 2k + 1. No wrap is needed because the
    // repeated row n is there to join to; RoadMesh has no such row and wraps its index instead.
    for (int k = 0; k < static_cast<int>(n); ++k) quad(tris, 2 * k, 2 * k + 2, 2 * k + 3, 2 * k + 1);
    auto mesh = engine::Mesh::Create("Road");
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(tris));
    auto* view = meshView(scene, "RoadView", root, mesh);
    view->material.texture = textures::Asphalt();
    // The asphalt's faint blue comes from the material: the picture itself stays grey.
    view->material.color = {1, 1, 1.04f, 1};
}

// Red and white kerbs along both edges of the road, a block every point.
void addKerbs(MeshChunks& chunks, const TrackLayout& t) {
    const size_t n = t.centerLine.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        const Color c = i % 2 ? Color(0.85f, 0.1f, 0.08f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
        MeshBuilder& b = chunks.at(i);
        for (float side : {-1.0f, 1.0f}) {
            // Each end of a block uses its own point's width, so the kerb follows a road that
            // widens or narrows. It lies inside the edge: a half width of 6 gives a strip from 6
            // in to 5.
            float hi = t.widthAt(i) / 2, hj = t.widthAt(j) / 2;
            Vector3 lift{0, 0.03f, 0};
            b.Quad(t.acrossAt(i, side * hi) + lift, t.acrossAt(j, side * hj) + lift,
                   t.acrossAt(j, side * (hj - kKerbWidth)) + lift, t.acrossAt(i, side * (hi - kKerbWidth)) + lift, c,
                   Vector3::up());
        }
    }
}

// Whether a point lies on a bridge or its approaches.
std::vector<bool> nearBridge(const std::vector<bool>& overRoad) {
    const size_t n = overRoad.size();
    std::vector<bool> near(n, false);
    // Offsets run from -30 to +30 points, the flagged point included. The indices are unsigned, so
    // n is added before kApproach is taken off; this relies on a loop of at least 30 points.
    for (size_t i = 0; i < n; ++i)
        if (overRoad[i])
            for (size_t k = 0; k <= 2 * kApproach; ++k) near[(i + n + k - kApproach) % n] = true;
    return near;
}

// The walls in blocks of two colours, and below them either a grassed bank sloping down to the
// ground or, where the road crosses over itself, a deck on pillars.
void addWalls(MeshChunks& chunks, const TrackLayout& t, const std::vector<bool>& overRoad) {
    const size_t n = t.centerLine.size();
    const Vector3 up{0, t.wallHeight, 0};
    const Color deck{0.55f, 0.54f, 0.52f, 1}, bank = t.look.ground * 0.8f;
    const std::vector<bool> approach = nearBridge(overRoad);
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        const Color c = (i / 4) % 2 ? t.look.wallA : t.look.wallB;
        // One end over the road is enough: the stretch leading onto or off the bridge needs the
        // deck as well, or a bank would start in the road below.
        const bool onPillars = overRoad[i] || overRoad[j];
        MeshBuilder& b = chunks.at(i);
        for (float side : {-1.0f, 1.0f}) {
            WallFoot a = wallFoot(t, i, side), e = wallFoot(t, j, side);
            // Points from this wall back to the road. The inner face gets it as its normal, and
            // the outer faces get its opposite.
            Vector3 toRoad = t.rightAt(i) * -side;
            b.Quad(a.inner, e.inner, e.inner + up, a.inner + up, c, toRoad);
            b.Quad(a.inner + up, e.inner + up, e.outer + up, a.outer + up, c * 0.9f, Vector3::up());
            b.Quad(a.outer + up, e.outer + up, e.outer, a.outer, c * 0.75f, toRoad * -1.0f);
            if (onPillars) {
                // The deck is 1.2 m deep. Its underside below and the pillar tops in addPillars
                // use the same depth, so change them together.
                Vector3 down{0, -1.2f, 0};
                b.Quad(a.outer, e.outer, e.outer + down, a.outer + down, deck * 0.8f, toRoad * -1.0f);
            } else if (a.outer.y > 0.2f || e.outer.y > 0.2f) {
                // the bank spreads out as the road rises, steeper beside a bridge
                auto footOf = [&](const WallFoot& w, size_t k) {
                    // The bank reaches 1.3 m out for each metre of height, up to 14 m: a foot 5 m
                    // up spreads 6.5 m, and the limit is met at about 10.8 m. Near a bridge it is
                    // 0, a sheer face that keeps clear of the road below.
                    float spread = approach[k] ? 0.0f : std::min(w.outer.y * 1.3f, 14.0f);
                    Vector3 p = w.outer + t.rightAt(k) * (side * spread);
                    // The foot ends just above the ground plane at -0.05, so no gap shows beneath
                    // the bank.
                    return Vector3{p.x, -0.02f, p.z};
                };
                b.Quad(a.outer, e.outer, footOf(e, j), footOf(a, i), bank, toRoad * -1.0f + Vector3{0, 1, 0});
            }
        }
        // Closes the deck from below, between the lower edges of its two sides, since the road
        // underneath looks up at it.
        if (onPillars) {
            WallFoot l0 = wallFoot(t, i, -1), l1 = wallFoot(t, j, -1), r0 = wallFoot(t, i, 1), r1 = wallFoot(t, j, 1);
            Vector3 down{0, -1.2f, 0};
            b.Quad(l0.outer + down, l1.outer + down, r1.outer + down, r0.outer + down, deck * 0.7f, Vector3::down());
        }
    }
}

// Pillars under a bridge and its approaches, kept off the road below.
void addPillars(MeshChunks& chunks, const TrackLayout& t, const std::vector<bool>& overRoad) {
    const size_t n = t.centerLine.size();
    const Color concrete{0.6f, 0.59f, 0.56f, 1};
    const std::vector<bool> approach = nearBridge(overRoad);
    // Every fourth point is tried, on both sides, and each pillar is dropped on its own if it does
    // not fit.
    for (size_t i = 0; i < n; i += 4) {
        if (!approach[i]) continue;
        for (float side : {-1.0f, 1.0f}) {
            Vector3 foot = wallFoot(t, i, side).inner + t.rightAt(i) * (side * 0.5f);
            float top = foot.y - 1.2f;
            // The top meets the underside of the deck. Where that is under 2 m, so the wall foot
            // is lower than 3.2 m, no pillar is built.
            if (top < 2) continue;
            // Only road more than 2 m below the pillar's top counts, which leaves out the stretch
            // it carries. With a road 12 m wide and walls of 0.5 m, the foot must stay 8.5 m from
            // the centre line.
            bool blocksRoad = false;
            for (size_t j = 0; j < n && !blocksRoad; ++j)
                blocksRoad = t.centerLine[j].y < top - 2 && flatDistance(foot, t.centerLine[j]) < t.widthAt(j) / 2 + t.wallThickness + 2;
            if (blocksRoad) continue;
            // The box is placed by its middle, so half the height as its centre stands it on y =
            // 0.
            chunks.at(i).Box({foot.x, top / 2, foot.z}, {1.6f, top, 1.6f}, concrete);
        }
    }
}

// The gantry over the start and finish: two posts and a beam with the chequered flag's colours.
void addStartGantry(MeshBuilder& b, const TrackLayout& t) {
    const Vector3 at = t.finishLine.position;
    const Vector3 right = t.finishLine.rotation * Vector3::right();
    // The posts stand beyond the outer faces of the walls, so the gantry never narrows the road.
    const float half = t.widthAt(0) / 2 + t.wallThickness + 0.8f;
    const Color post{0.2f, 0.2f, 0.22f, 1};
    for (float side : {-1.0f, 1.0f}) b.Box(at + right * (side * half) + Vector3{0, 3.5f, 0}, {0.8f, 7, 0.8f}, post, t.finishLine.rotation);
    const int squares = 16;
    for (int k = 0; k < squares; ++k) {
        // Middle of square k on a scale from -1 to 1: the first of 16 is at -0.9375 and the last
        // at 0.9375. Scaled by half, the squares fill the beam exactly from post to post.
        float s = (static_cast<float>(k) + 0.5f) / squares * 2 - 1;
        for (int row = 0; row < 2; ++row) {
            Color c = (k + row) % 2 ? Color(0.08f, 0.08f, 0.08f, 1) : Color(0.97f, 0.97f, 0.97f, 1);
            b.Box(at + right * (s * half) + Vector3{0, 6.2f + 0.7f * static_cast<float>(row), 0},
                  {2 * half / squares, 0.7f, 0.5f}, c, t.finishLine.rotation);
        }
    }
}

// The chequered start and finish line across the road.
void addStartLine(MeshBuilder& b, const TrackLayout& t) {
    const Vector3 at = t.finishLine.position + Vector3{0, 0.04f, 0};
    const Vector3 right = t.finishLine.rotation * Vector3::right(), ahead = t.finishLine.rotation * Vector3::forward();
    const float half = t.widthAt(0) / 2;
    const int across = 20;
    const float cell = 2 * half / across;
    for (int k = 0; k < across; ++k)
        for (int row = 0; row < 2; ++row) {
            Color c = (k + row) % 2 ? Color(0.1f, 0.1f, 0.1f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
            // Row 0 starts one cell before the line and row 1 on it, so the chequers straddle the
            // finish. A road 12 m wide gives cells of 0.6 m.
            Vector3 o = at + right * (-half + cell * static_cast<float>(k)) + ahead * (cell * static_cast<float>(row - 1));
            b.Quad(o, o + ahead * cell, o + ahead * cell + right * cell, o + right * cell, c, Vector3::up());
        }
}

void addVisuals(engine::Scene& scene, const TrackLayout& t, engine::Transform* root) {
    addRoadView(scene, t, root);
    const size_t n = t.centerLine.size();
    // Kerbs and start line share one set of chunks; walls, pillars and gantry share another. Each
    // set is filled completely before its Emit.
    MeshChunks edges(n, kChunkPoints);
    addKerbs(edges, t);
    addStartLine(edges.at(0), t);
    edges.Emit(scene, root, "KerbsView");
    MeshChunks walls(n, kChunkPoints);
    // Worked out once and passed to both users, as it compares every pair of centre-line points.
    const std::vector<bool> overRoad = PassesOverRoad(t);
    addWalls(walls, t, overRoad);
    addPillars(walls, t, overRoad);
    addStartGantry(walls.at(0), t);
    walls.Emit(scene, root, "WallsView");
    BuildScenery(scene, t, root);
}

void addGround(engine::Scene& scene, const TrackLayout& t, engine::Transform* root) {
    // The ground everywhere else, a hand below the road. Two triangles rather than a huge box:
    // rays against a box thousands of metres wide come back centimetres off.
    engine::GameObject* ground = scene.CreateGameObject("Ground", root);
    const float g = 3000, y = -0.05f;
    ground->AddComponent<engine::MeshCollider>()->setMesh({{-g, y, -g}, {-g, y, g}, {g, y, g}, {g, y, -g}},
                                                          {0, 1, 2, 0, 2, 3});
    auto* grass = ground->AddComponent<engine::MeshRenderer>();
    // The drawn plane uses the same extent and height as the collider, so trucks stand on the
    // ground that is seen.
    grass->primitive = engine::PrimitiveType::Plane;
    grass->size = {2 * g, 1, 2 * g};
    grass->center = {0, y, 0};
    grass->material.color = Color::white();
    grass->material.texture = textures::Ground(t.look.ground);
    grass->material.textureScale = {2 * g / 12, 2 * g / 12};  // a tile every 12 m
}
}  // namespace

std::vector<bool> PassesOverRoad(const TrackLayout& t) {
    const size_t n = t.centerLine.size();
    std::vector<bool> over(n, false);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n && !over[i]; ++j)
            over[i] = t.centerLine[i].y - t.centerLine[j].y > 4 &&
                      flatDistance(t.centerLine[i], t.centerLine[j]) < (t.widthAt(i) + t.widthAt(j)) / 2 + 2 * t.wallThickness + 3;
    return over;
}

// Appends to both lists but counts its indices from 0, so the vertex list must be empty on entry.
void RoadMesh(const TrackLayout& t, std::vector<Vector3>& v, std::vector<int>& tris) {
    const int n = static_cast<int>(t.centerLine.size());
    for (int i = 0; i < n; ++i) {
        float half = t.widthAt(static_cast<size_t>(i)) / 2;
        v.push_back(t.acrossAt(static_cast<size_t>(i), -half));
        v.push_back(t.acrossAt(static_cast<size_t>(i), half));
    }
    for (int i = 0; i < n; ++i) {
        int a = 2 * i, b = 2 * ((i + 1) % n);
        quad(tris, a, b, b + 1, a + 1);  // up-facing in a left-handed frame
    }
}

// Like RoadMesh, this numbers its vertices from 0 and needs an empty vertex list. The walls get no
// bottom faces.
void WallMesh(const TrackLayout& t, std::vector<Vector3>& v, std::vector<int>& tris) {
    const int n = static_cast<int>(t.centerLine.size());
    const Vector3 up{0, t.wallHeight, 0};
    // per centre-line point: 0 left outer, 1 left inner, 2 right inner, 3 right outer (feet),
    // 4..7 the same raised to the wall top
    const int per = 8;
    for (int i = 0; i < n; ++i) {
        WallFoot l = wallFoot(t, static_cast<size_t>(i), -1), r = wallFoot(t, static_cast<size_t>(i), 1);
        Vector3 pts[4] = {l.outer, l.inner, r.inner, r.outer};
        for (auto& p : pts) v.push_back(p);
        for (auto& p : pts) v.push_back(p + up);
    }
    for (int i = 0; i < n; ++i) {
        // The right wall mirrors the left, so its corners run the other way round; with the same
        // order its faces would look into the wall.
        int a = i * per, b = ((i + 1) % n) * per;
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

void BuildSky(engine::Scene& scene, const TrackLayout& t) {
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().setRotation(engine::Quaternion::Euler(t.look.sunPitch, t.look.sunYaw, 0));
    sun->AddComponent<engine::Light>()->color = Color(1.0f, 0.96f, 0.88f, 1);
    auto* air = scene.CreateGameObject("RenderSettings")->AddComponent<engine::RenderSettings>();
    air->skyTopColor = t.look.skyTop;
    air->skyHorizonColor = t.look.skyHorizon;
    // The same darkened ground colour as the banks in addWalls.
    air->groundColor = t.look.ground * 0.8f;
    air->fogColor = t.look.fog;
    air->fogDensity = t.look.fogDensity;
    // A layout with a density of 0 switches fog off altogether.
    air->fog = t.look.fogDensity > 0;
}

// BuildTrack names the bot lines through this, so code that looks one up by name should build the
// name here too.
std::string BotRouteName(size_t i) { return "BotRoute" + std::to_string(i); }

BuiltTrack BuildTrack(engine::Scene& scene, const TrackLayout& layout) {
    BuiltTrack t;
    t.root = scene.CreateGameObject(layout.name + " Track");
    engine::Transform* root = &t.root->transform();

    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    t.road = scene.CreateGameObject("Road", root);
    RoadMesh(layout, vertices, triangles);
    t.road->AddComponent<engine::MeshCollider>()->setMesh(std::move(vertices), std::move(triangles));
    // The lists were moved from, which leaves their contents unspecified. Clearing them gives
    // WallMesh the empty vertex list it counts on.
    vertices.clear();
    triangles.clear();
    t.walls = scene.CreateGameObject("Walls", root);
    WallMesh(layout, vertices, triangles);
    t.walls->AddComponent<engine::MeshCollider>()->setMesh(std::move(vertices), std::move(triangles));

    // the ground is drawn last: where the road and the walls cover it, it costs nothing
    addVisuals(scene, layout, root);
    addGround(scene, layout, root);

    t.waypoints = route(scene, "Waypoints", layout.waypoints, root);
    // Bot lines and places keep the layout's order, so index i here is index i there and also the
    // number in the object's name.
    for (size_t i = 0; i < layout.botRoutes.size(); ++i)
        t.botRoutes.push_back(route(scene, BotRouteName(i), layout.botRoutes[i], root));
    for (size_t i = 0; i < layout.spawnPoints.size(); ++i)
        t.spawnPoints.push_back(place(scene, "SpawnPoint", static_cast<int>(i), layout.spawnPoints[i], root));
    for (size_t i = 0; i < layout.botStarts.size(); ++i)
        t.botStarts.push_back(place(scene, "BotStart", static_cast<int>(i), layout.botStarts[i], root));
    for (size_t i = 0; i < layout.respawnPoints.size(); ++i)
        t.respawnPoints.push_back(place(scene, "RespawnPoint", static_cast<int>(i), layout.respawnPoints[i], root));
    // place adds the number to the name, so this object is called "FinishLine0".
    t.finishLine = place(scene, "FinishLine", 0, layout.finishLine, root);
    AddTrackGuides(scene, layout, *t.root);
    return t;
}

}  // namespace content
