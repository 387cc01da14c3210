#include "content/tracks/TrackScenery.h"

#include <cmath>
#include <random>

#include "content/looks/MeshBuilder.h"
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
    b.Cylinder(at + Vector3{0, 1.5f * size, 0}, 0.25f * size, 3 * size, bark, 5);
    Color tint = leaves * dice.range(0.8f, 1.15f);
    if (dice.range(0, 1) < 0.6f) {  // a pine: stacked cones
        b.Cone(at + Vector3{0, 2.2f * size, 0}, 2.2f * size, 4.5f * size, tint, 7);
        b.Cone(at + Vector3{0, 4.6f * size, 0}, 1.6f * size, 3.5f * size, tint * 1.1f, 7);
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
    int high = 3 + static_cast<int>(dice.range(0, 2.99f));
    for (int k = 0; k < high; ++k) b.Cylinder(at + Vector3{0, 0.25f + 0.5f * static_cast<float>(k), 0}, 0.6f, 0.48f, k == high - 1 ? band : rubber, 10);
}

// A stand of rising rows with a roof, its seats full of a crowd in many colours.
void grandstand(MeshBuilder& b, const Vector3& at, const Quaternion& towardsRoad, Dice& dice) {
    const Vector3 ahead = towardsRoad * Vector3::forward(), right = towardsRoad * Vector3::right();
    const float length = 40;
    const Color frame{0.5f, 0.52f, 0.56f, 1}, roof{0.75f, 0.15f, 0.12f, 1};
    const int rows = 8;
    for (int r = 0; r < rows; ++r) {
        float back = static_cast<float>(r) * 1.4f, up = 1 + static_cast<float>(r) * 0.9f;
        b.Box(at - ahead * back + Vector3{0, up / 2, 0}, {length, up, 1.4f}, frame, towardsRoad);
        // the crowd on this row: blocks of people in their colours
        for (float s = -length / 2 + 1; s < length / 2 - 1; s += 1.3f) {
            Color shirt(dice.range(0.1f, 1), dice.range(0.1f, 1), dice.range(0.1f, 1), 1);
            b.Box(at - ahead * back + right * s + Vector3{0, up + 0.45f, 0}, {0.7f, 0.9f, 0.5f}, shirt, towardsRoad);
        }
    }
    const float depth = static_cast<float>(rows) * 1.4f, top = 1 + static_cast<float>(rows) * 0.9f + 3.5f;
    for (float s : {-length / 2, 0.0f, length / 2})
        b.Box(at - ahead * (depth - 0.7f) + right * s + Vector3{0, top / 2, 0}, {0.6f, top, 0.6f}, frame, towardsRoad);
    b.Box(at - ahead * (depth / 2 - 0.7f) + Vector3{0, top, 0}, {length + 2, 0.4f, depth + 2}, roof, towardsRoad);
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

void placeTrees(MeshBuilder& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0, tries = 0; k < t.scenery.trees && tries < t.scenery.trees * 20; ++tries) {
        size_t i = dice.index(n);
        float side = dice.range(0, 1) < 0.5f ? -1.0f : 1.0f;
        Vector3 at = beside(t, i, side, dice.range(10, 70));
        if (clearance(t, at) < 8) continue;
        tree(b, at, dice.range(0.8f, 1.4f), t.look.treeLeaves, dice);
        ++k;
    }
}

void placeTyreStacks(MeshBuilder& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0, tries = 0; k < t.scenery.tyreStacks && tries < t.scenery.tyreStacks * 30; ++tries) {
        size_t i = dice.index(n);
        float bend = turn(t, i);
        if (std::fabs(bend) < 0.05f || t.centerLine[i].y > 0.5f) continue;  // the outside of bends, on the ground
        float side = bend > 0 ? 1.0f : -1.0f;
        for (int s = 0; s < 3; ++s) {
            Vector3 at = beside(t, (i + static_cast<size_t>(s)) % n, side, 1.2f + 1.3f * static_cast<float>(s % 2));
            if (clearance(t, at) < 0.6f) continue;
            tyreStack(b, at, dice);
        }
        ++k;
    }
}

void placeStands(MeshBuilder& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0; k < t.scenery.grandstands; ++k) {
        // by the start, one after another along the straight, on the side away from the bends
        size_t i = (n + static_cast<size_t>(k) * 12 + n - 6) % n;
        float side = k % 2 == 0 ? 1.0f : -1.0f;
        if (turn(t, 0) > 0) side = -side;
        Vector3 at = beside(t, i, side, 6);
        if (clearance(t, at) < 4 || t.centerLine[i].y > 0.5f) continue;
        grandstand(b, at, facing(at, t.centerLine[i]), dice);
    }
}

void placeSigns(MeshBuilder& b, const TrackLayout& t, Dice& dice) {
    const size_t n = t.centerLine.size();
    for (int k = 0; k < t.scenery.signs; ++k) {
        size_t i = (static_cast<size_t>(k) * n / static_cast<size_t>(std::max(1, t.scenery.signs)) + n / 17) % n;
        float side = turn(t, i) > 0 ? 1.0f : -1.0f;  // where drivers look: the outside of the bend
        Vector3 at = beside(t, i, side, 4);
        if (clearance(t, at) < 2.5f || t.centerLine[i].y > 0.5f) continue;
        sign(b, at, facing(at, t.centerLine[i]), dice);
    }
}
}  // namespace

void BuildScenery(engine::Scene& scene, const TrackLayout& layout, engine::Transform* root) {
    Dice dice(layout.scenery.seed);
    MeshBuilder b;
    placeTrees(b, layout, dice);
    placeTyreStacks(b, layout, dice);
    placeStands(b, layout, dice);
    placeSigns(b, layout, dice);
    if (b.empty()) return;
    scene.CreateGameObject("Scenery", root)->AddComponent<engine::MeshRenderer>()->mesh = b.Build("Scenery");
}

}  // namespace content
