#include "content/tracks/TrackScenery.h"

#include <cmath>
#include <random>

#include "content/looks/MeshBuilder.h"
#include "content/looks/MeshChunks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"

namespace content {

namespace {
using engine::Color;
using engine::Quaternion;
using engine::Vector3;

// Placement by the layout's seed alone.
class Dice {
public:
    explicit Dice(int seed) : gen_(static_cast<unsigned>(seed) * 7919u + 17u) {}
    float range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }
    size_t index(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(gen_); }

private:
    std::mt19937 gen_;
};

// How far a point stands from the nearest road edge (negative: on the road).
float clearance(const TrackLayout& t, const Vector3& p) {
    float best = 1e9f;
    for (size_t i = 0; i < t.centerLine.size(); ++i) {
        const Vector3& c = t.centerLine[i];
        best = std::min(best, std::hypot(p.x - c.x, p.z - c.z) - t.widthAt(i) / 2 - t.wallThickness);
    }
    return best;
}

// Which way a bend turns at a point: > 0 to the left, so its outside is on the right.
float turn(const TrackLayout& t, size_t i) {
    const size_t n = t.centerLine.size();
    Vector3 a = t.tangentAt((i + n - 3) % n), b = t.tangentAt((i + 3) % n);
    return a.x * b.z - a.z * b.x;
}

Quaternion facing(const Vector3& from, const Vector3& to) {
    Vector3 d{to.x - from.x, 0, to.z - from.z};
    return Quaternion::LookRotation(d.normalized());
}

void tree(MeshBuilder& b, const Vector3& at, float size, Color leaves, Dice& dice) {
    const Color bark{0.35f, 0.24f, 0.14f, 1};
    b.Cylinder(at + Vector3{0, 1.5f * size, 0}, 0.25f * size, 3 * size, bark, 4, Quaternion::identity(), false);
    Color tint = leaves * dice.range(0.8f, 1.15f);
    if (dice.range(0, 1) < 0.6f) {  // a pine: stacked cones
        b.Cone(at + Vector3{0, 2.2f * size, 0}, 2.2f * size, 4.5f * size, tint, 6);
        b.Cone(at + Vector3{0, 4.6f * size, 0}, 1.6f * size, 3.5f * size, tint * 1.1f, 6);
    } else {  // a broadleaf: a rough ball of boxes
        for (int k = 0; k < 3; ++k)
            b.Box(at + Vector3{dice.range(-0.8f, 0.8f) * size, (4.2f + 0.6f * static_cast<float>(k)) * size, dice.range(-0.8f, 0.8f) * size},
                  Vector3{3.2f, 2.4f, 3.2f} * size, tint * (1.0f + 0.08f * static_cast<float>(k)),
                  Quaternion::Euler(0, dice.range(0, 90), 0));
    }
}

void tyreStack(MeshBuilder& b, const Vector3& at, Dice& dice) {
    const Color rubber{0.07f, 0.07f, 0.08f, 1};
    const Color band = dice.range(0, 1) < 0.5f ? Color(0.9f, 0.1f, 0.08f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
    int high = 2 + static_cast<int>(dice.range(0, 1.99f));
    for (int k = 0; k < high; ++k)
        b.Cylinder(at + Vector3{0, 0.25f + 0.5f * static_cast<float>(k), 0}, 0.6f, 0.48f, k == high - 1 ? band : rubber, 8,
                   Quaternion::identity(), k == high - 1);
}

// A stand of rising rows under a roof, its seats full of a crowd in many colours. Each row is
// a riser and a tread, the ends close the steps, so no surface hides behind another.
void grandstand(MeshBuilder& b, const Vector3& at, const Quaternion& towardsRoad, Dice& dice) {
    const Vector3 ahead = towardsRoad * Vector3::forward(), right = towardsRoad * Vector3::right();
    const float half = 20, rowDepth = 1.4f, rise = 0.9f;
    const int rows = 8;
    const Color concrete{0.62f, 0.63f, 0.66f, 1}, roof{0.75f, 0.15f, 0.12f, 1};
    auto point = [&](float s, float back, float up) { return at + right * s - ahead * back + Vector3{0, up, 0}; };
    for (int r = 0; r < rows; ++r) {
        const float front = static_cast<float>(r) * rowDepth, low = static_cast<float>(r) * rise, high = low + rise;
        b.Quad(point(-half, front, low), point(half, front, low), point(half, front, high), point(-half, front, high),
               concrete * 0.85f, ahead);
        b.Quad(point(-half, front, high), point(half, front, high), point(half, front + rowDepth, high),
               point(-half, front + rowDepth, high), concrete, Vector3::up());
        for (float side : {-1.0f, 1.0f})
            b.Quad(point(side * half, front, 0), point(side * half, front + rowDepth, 0), point(side * half, front + rowDepth, high),
                   point(side * half, front, high), concrete * 0.7f, right * side);
        // the crowd on this row, seen from the road: a figure in its colours every 1.3 m
        for (float s = -half + 1; s < half - 1; s += 1.3f) {
            Color shirt(dice.range(0.25f, 0.9f), dice.range(0.25f, 0.9f), dice.range(0.25f, 0.9f), 1);
            Vector3 l = point(s - 0.35f, front + 0.5f, high), r2 = point(s + 0.35f, front + 0.5f, high), head{0, 0.9f, 0};
            b.Quad(l, r2, r2 + head, l + head, shirt, ahead);
        }
    }
    const float depth = static_cast<float>(rows) * rowDepth, top = static_cast<float>(rows) * rise + 3.5f;
    b.Quad(point(-half, depth, 0), point(half, depth, 0), point(half, depth, top), point(-half, depth, top), concrete * 0.6f,
           ahead * -1.0f);
    for (float s : {-half, 0.0f, half}) b.Box(point(s, depth - 0.3f, top / 2), {0.6f, top, 0.6f}, concrete * 0.8f, towardsRoad);
    b.Box(point(0, depth / 2 - 0.7f, top), {2 * half + 2, 0.4f, depth + 2}, roof, towardsRoad);
}

// A board on two legs facing the road, in one of a few sponsors' colour schemes.
void sign(MeshBuilder& b, const Vector3& at, const Quaternion& towardsRoad, Dice& dice) {
    static const Color schemes[][2] = {{{0.95f, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.12f, 1}},
                                       {{0.1f, 0.35f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}},
                                       {{0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}},
                                       {{0.1f, 0.6f, 0.25f, 1}, {0.95f, 0.85f, 0.2f, 1}}};
    const auto& scheme = schemes[dice.index(std::size(schemes))];
    const Vector3 right = towardsRoad * Vector3::right(), ahead = towardsRoad * Vector3::forward();
    const Color leg{0.3f, 0.3f, 0.32f, 1};
    for (float s : {-3.5f, 3.5f}) b.Box(at + right * s + Vector3{0, 1.5f, 0}, {0.3f, 3, 0.3f}, leg, towardsRoad);
    b.Box(at + Vector3{0, 3.8f, 0}, {9, 2.6f, 0.3f}, scheme[0], towardsRoad);
    // the sponsor's name as a stripe and a badge, in the second colour
    b.Box(at + ahead * 0.17f + Vector3{0.0f, 3.5f, 0}, {6.5f, 0.6f, 0.05f}, scheme[1], towardsRoad);
    b.Box(at + ahead * 0.17f + right * 3.6f + Vector3{0, 4.4f, 0}, {1.0f, 1.0f, 0.05f}, scheme[1], towardsRoad);
}

// A place beside the road at a centre-line point: `out` metres beyond the wall on one side.
Vector3 beside(const TrackLayout& t, size_t i, float side, float out) {
    Vector3 edge = t.centerLine[i] + t.rightAt(i) * (side * (t.widthAt(i) / 2 + t.wallThickness + out));
    return {edge.x, 0, edge.z};
}

void placeTrees(MeshChunks& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0, tries = 0; k < t.scenery.trees && tries < t.scenery.trees * 20; ++tries) {
        size_t i = dice.index(n);
        float side = dice.range(0, 1) < 0.5f ? -1.0f : 1.0f;
        Vector3 at = beside(t, i, side, dice.range(10, 70));
        if (clearance(t, at) < 8) continue;
        tree(b.at(i), at, dice.range(0.8f, 1.4f), t.look.treeLeaves, dice);
        ++k;
    }
}

void placeTyreStacks(MeshChunks& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0, tries = 0; k < t.scenery.tyreStacks && tries < t.scenery.tyreStacks * 30; ++tries) {
        size_t i = dice.index(n);
        float bend = turn(t, i);
        if (std::fabs(bend) < 0.05f || t.centerLine[i].y > 0.5f) continue;  // the outside of bends, on the ground
        float side = bend > 0 ? 1.0f : -1.0f;
        for (int s = 0; s < 2; ++s) {
            Vector3 at = beside(t, (i + static_cast<size_t>(s)) % n, side, 1.2f + 1.3f * static_cast<float>(s % 2));
            if (clearance(t, at) < 0.6f) continue;
            tyreStack(b.at(i), at, dice);
        }
        ++k;
    }
}

void placeStands(MeshChunks& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0; k < t.scenery.grandstands; ++k) {
        // by the start, one after another along the straight, on the side away from the bends
        size_t i = (n + static_cast<size_t>(k) * 12 + n - 6) % n;
        float side = k % 2 == 0 ? 1.0f : -1.0f;
        if (turn(t, 0) > 0) side = -side;
        Vector3 at = beside(t, i, side, 10);
        if (clearance(t, at) < 8 || t.centerLine[i].y > 0.5f) continue;
        grandstand(b.at(i), at, facing(at, t.centerLine[i]), dice);
    }
}

void placeSigns(MeshChunks& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0; k < t.scenery.signs; ++k) {
        size_t i = (static_cast<size_t>(k) * n / static_cast<size_t>(std::max(1, t.scenery.signs)) + n / 17) % n;
        float side = turn(t, i) > 0 ? 1.0f : -1.0f;  // where drivers look: the outside of the bend
        Vector3 at = beside(t, i, side, 4);
        if (clearance(t, at) < 2.5f || t.centerLine[i].y > 0.5f) continue;
        sign(b.at(i), at, facing(at, t.centerLine[i]), dice);
    }
}
}  // namespace

void BuildScenery(engine::Scene& scene, const TrackLayout& layout, engine::Transform* root) {
    Dice dice(layout.scenery.seed);
    // stretches of about 100 m of the lap: the renderer leaves out the ones out of sight
    MeshChunks b(layout.centerLine.size(), 24);
    placeTrees(b, layout, dice);
    placeTyreStacks(b, layout, dice);
    placeStands(b, layout, dice);
    placeSigns(b, layout, dice);
    b.Emit(scene, root, "Scenery");
}

}  // namespace content
