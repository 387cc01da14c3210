/*
 * Turns simple solids into lists of vertices, normals, colours and triangle indices, then hands
 * the lists to a mesh. Boxes, cylinders and cones are broken down into Quad and Triangle calls,
 * and only those two append to the lists. The first three lists grow together, so one index names
 * a corner's position, normal and colour. Faces share no corners, which lets each keep its own
 * normal and look flat.
 */
#include "content/looks/MeshBuilder.h"

#include <cmath>

#include "engine/graphics/Mesh.h"

namespace content {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The normal comes from a, b and c, so all four corners should lie in one plane. If it points away
// from `outward`, swapping b and d reverses the winding and the normal is turned to match. Callers
// may go round the face either way, but must not cross the corners.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color colour, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (Vector3::Dot(n, outward) < 0) {
        std::swap(b, d);
        n = n * -1.0f;
    }
    const int base = vertexCount();
    for (const Vector3& p : {a, b, c, d}) {
        vertices_.push_back(p);
        normals_.push_back(n);
        colours_.push_back(colour);
    }
    // Splits the face along the a-c diagonal: with 8 vertices already stored, the indices are 8,
    // 9, 10 and 8, 10, 11.
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color colour, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    if (Vector3::Dot(n, outward) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    const int base = vertexCount();
    for (const Vector3& p : {a, b, c}) {
        vertices_.push_back(p);
        normals_.push_back(n);
        colours_.push_back(colour);
    }
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Box(Vector3 centre, Vector3 size, Color colour, Quaternion rotation) {
    Box2(centre, size, colour, colour, rotation);
}

void MeshBuilder::Box2(Vector3 centre, Vector3 size, Color sides, Color top, Quaternion rotation) {
    const Vector3 h = size * 0.5f;
    auto corner = [&](float x, float y, float z) { return centre + rotation * Vector3{x * h.x, y * h.y, z * h.z}; };
    const Vector3 ax = rotation * Vector3::right(), ay = rotation * Vector3::up(), az = rotation * Vector3::forward();
    // +x, -x, +z, -z, +y, -y
    Quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), sides * 0.92f, ax);
    Quad(corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), sides * 0.92f, ax * -1.0f);
    Quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), sides, az);
    Quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), sides, az * -1.0f);
    Quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), top, ay);
    Quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), top * 0.6f, ay * -1.0f);
}

void MeshBuilder::Cylinder(Vector3 centre, float radius, float height, Color colour, int segments, Quaternion rotation,
                           bool caps) {
    const Vector3 up = rotation * Vector3::up();
    const Vector3 top = centre + up * (height / 2), bottom = centre - up * (height / 2);
    // Offset from the axis at step k. Ten segments are 36 degrees apart, and k = segments comes
    // round to the start, closing the ring.
    auto rim = [&](int k) {
        float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        return rotation * Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
    };
    for (int k = 0; k < segments; ++k) {
        Vector3 r0 = rim(k), r1 = rim(k + 1);
        // Points out through the middle of the side face. With two segments r0 and r1 would cancel
        // out, so use at least three.
        Vector3 mid = (r0 + r1).normalized();
        Quad(bottom + r0, top + r0, top + r1, bottom + r1, colour, mid);
        if (!caps) continue;
        Triangle(top, top + r0, top + r1, colour * 1.05f, up);
        Triangle(bottom, bottom + r1, bottom + r0, colour * 0.7f, up * -1.0f);
    }
}

void MeshBuilder::Cone(Vector3 base, float radius, float height, Color colour, int segments) {
    const Vector3 tip = base + Vector3{0, height, 0};
    for (int k = 0; k < segments; ++k) {
        float a0 = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
        Vector3 r0{std::cos(a0) * radius, 0, std::sin(a0) * radius}, r1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // The side's normal rises by radius / height: radius 2 and height 4 give 0.5 up for one
        // outward. The height must not be zero.
        Vector3 out = (r0 + r1).normalized() + Vector3{0, radius / height, 0};
        // a little darker on one side, so a crown reads as round in flat light
        Triangle(base + r0, tip, base + r1, colour * (0.85f + 0.15f * std::cos(a0)), out);
    }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build(const std::string& name) const {
    auto mesh = engine::Mesh::Create(name);
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetColors(colours_);
    mesh->SetTriangles(triangles_);
    return mesh;
}

}  // namespace content
