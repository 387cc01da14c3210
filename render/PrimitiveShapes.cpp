/*
 * Builds vertex and index lists in memory for the solids, the sky dome and scene meshes. The
 * solids go through Builder, which appends vertices and turns each triangle to agree with its
 * normals, so the shape code has to get positions and normals right but not the corner order.
 * Curved shapes are rings described by a small function passed to Lathe. FromMesh bypasses Builder
 * and keeps the mesh's own triangles.
 */
#include "render/PrimitiveShapes.h"

#include <cmath>
#include <iterator>

#include "engine/graphics/Mesh.h"

namespace render {

using engine::PrimitiveType;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles; every triangle is turned so that it faces the way its
// vertices' normals point (clockwise from outside, like the scene's own meshes).
struct Builder {
    MeshData data;

    // Appends without looking for duplicates and returns the new index; the four ones at the end
    // are the white vertex colour.
    std::uint32_t Vertex(Vector3 p, Vector3 n, float u, float v) {
        data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v, 1, 1, 1, 1});
        return static_cast<std::uint32_t>(data.vertices.size() - 1);
    }
    Vector3 pos(std::uint32_t i) const {
        const RenderVertex& v = data.vertices[i];
        return {v.px, v.py, v.pz};
    }
    Vector3 normal(std::uint32_t i) const {
        const RenderVertex& v = data.vertices[i];
        return {v.nx, v.ny, v.nz};
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 face = Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a));
        // Where a ring shrinks to a point, two corners coincide and the cross product is
        // practically zero: there is no facing to test and nothing to draw.
        if (face.sqrMagnitude() < 1e-14f) return;  // pole slivers of a sphere
        // A negative dot product means the corners run the wrong way for the normals, and swapping
        // two of them reverses the triangle.
        if (Vector3::Dot(face, normal(a) + normal(b) + normal(c)) < 0) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    // The corners must be given in order round the edge, since the split runs from a to c.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // One flat face of a box: centre, two half-edges and the outward normal.
    void Face(Vector3 c, Vector3 du, Vector3 dv, Vector3 n) {
        // v is 1 on the -dv side and 0 on the +dv side. For the box's +x face this first corner is
        // (0.5, -0.5, -0.5).
        std::uint32_t a = Vertex(c - du - dv, n, 0, 1);
        std::uint32_t b = Vertex(c + du - dv, n, 1, 1);
        std::uint32_t d = Vertex(c + du + dv, n, 1, 0);
        std::uint32_t e = Vertex(c - du + dv, n, 0, 0);
        Quad(a, b, d, e);
    }

    // A band of rings around y: ring(i) gives the radius, height and normal slope at row i.
    template <class RingFn>
    void Lathe(int rows, int segments, RingFn ring) {
        // Indices count from here, because the builder may already hold other parts of the shape.
        std::uint32_t first = static_cast<std::uint32_t>(data.vertices.size());
        for (int i = 0; i <= rows; ++i) {
            float radius, y, ny;
            ring(i, radius, y, ny);
            // What is left of a unit normal once its height is ny: 1 for an upright wall, 0 at a
            // pole. The fmax keeps rounding from putting a negative number under the root.
            float side = std::sqrt(std::fmax(0.0f, 1 - ny * ny));
            // One vertex more than there are segments: the last shares the first one's place but
            // has u = 1 instead of 0, so a texture does not run backwards across the final
            // segment.
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vector3 n{std::cos(a) * side, ny, std::sin(a) * side};
                Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                       static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(rows));
            }
        }
        const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
        for (int i = 0; i < rows; ++i)
            for (int s = 0; s < segments; ++s) {
                // With 24 segments the stride is 25, so row 1, segment 2 starts at 27 and its quad
                // is 27, 28, 53, 52.
                std::uint32_t a = first + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(s);
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void Disc(float radius, float y, float facing, int segments) {
        // The disc has vertices of its own, even where it meets a cylinder's side, so that the rim
        // stays a sharp edge in the lighting. The sign of `facing` also decides the winding,
        // through Triangle.
        Vector3 n{0, facing, 0};
        std::uint32_t centre = Vertex({0, y, 0}, n, 0.5f, 0.5f);
        std::uint32_t first = static_cast<std::uint32_t>(data.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (int s = 0; s < segments; ++s)
            Triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
    }
};

constexpr int kSegments = 24;
constexpr int kCoarseSegments = 12;

}  // namespace

MeshData PrimitiveShapes::Unit(PrimitiveType type, bool coarse) {
    const int segments = coarse ? kCoarseSegments : kSegments;
    const int rings = coarse ? 8 : 16;
    Builder b;
    switch (type) {
        case PrimitiveType::Box:
            // Each face brings its own four vertices, 24 in all, because the normals differ at the
            // shared corners.
            b.Face({0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {1, 0, 0});
            b.Face({-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0}, {-1, 0, 0});
            b.Face({0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            b.Face({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0});
            b.Face({0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
            b.Face({0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Sphere:
            b.Lathe(rings, segments, [rings](int i, float& r, float& y, float& ny) {
                float polar = kPi * static_cast<float>(i) / static_cast<float>(rings);  // from the bottom pole up
                // With 16 rings, row 0 is the bottom pole (ny -1, radius 0), row 8 the equator
                // (radius 0.5) and row 16 the top pole.
                ny = -std::cos(polar);
                r = 0.5f * std::sin(polar);
                y = 0.5f * ny;
            });
            break;
        case PrimitiveType::Cylinder:
            // A single band with level normals makes the side; the two discs close it.
            b.Lathe(1, segments, [](int i, float& r, float& y, float& ny) {
                r = 0.5f;
                y = i == 0 ? -0.5f : 0.5f;
                ny = 0;
            });
            b.Disc(0.5f, 0.5f, 1, segments);
            b.Disc(0.5f, -0.5f, -1, segments);
            break;
        case PrimitiveType::Capsule:
            // One wide and two high gives radius 0.5 and a straight part 1 high.
            return Capsule({1, 2, 1}, coarse);
        case PrimitiveType::Plane: {
            // One-sided: there are no triangles facing down.
            Vector3 up{0, 1, 0};
            std::uint32_t a = b.Vertex({-0.5f, 0, -0.5f}, up, 0, 1);
            std::uint32_t c = b.Vertex({0.5f, 0, -0.5f}, up, 1, 1);
            std::uint32_t d = b.Vertex({0.5f, 0, 0.5f}, up, 1, 0);
            std::uint32_t e = b.Vertex({-0.5f, 0, 0.5f}, up, 0, 0);
            b.Quad(a, c, d, e);
            break;
        }
    }
    return b.data;
}

MeshData PrimitiveShapes::SkyDome() {
    // elevations in degrees from the nadir to the zenith
    static constexpr float kElevations[] = {-90, -25, -8, -2, 0, 2, 6, 14, 30, 55, 90};
    // Eleven elevations bound ten bands.
    constexpr int rows = static_cast<int>(std::size(kElevations)) - 1;
    Builder b;
    b.Lathe(rows, 12, [](int i, float& r, float& y, float& ny) {
        const float e = kElevations[i] * kPi / 180;
        // A dome of radius 1, so each position is itself a direction from the viewer.
        r = std::cos(e);
        y = std::sin(e);
        // Turning the normal's height round makes Builder wind the triangles towards the inside.
        ny = -y;  // seen from inside
    });
    return b.data;
}

MeshData PrimitiveShapes::Capsule(const Vector3& size, bool coarse) {
    // Round ends of the width's radius; a capsule shorter than it is wide is a sphere.
    const float rx = 0.5f * std::fabs(size.x), rz = 0.5f * std::fabs(size.z);
    // The wider of the two directions sets the radius; 0.5 stands in when both are zero, to avoid
    // dividing by zero below.
    const float radius = std::fmax(rx, rz) > 0 ? std::fmax(rx, rz) : 0.5f;
    // Half the straight part: size (1, 3, 1) has radius 0.5 and half = 1, reaching from -1.5 to
    // 1.5. Size (1, 0.5, 1) gives half = 0 and stays 1 high.
    const float half = std::fmax(0.5f * std::fabs(size.y) - radius, 0.0f);
    const float sx = rx / radius, sz = rz / radius;
    Builder b;
    const int rows = coarse ? 8 : 16;  // half of them per end
    // The extra row repeats the equator: with 16 rows, rows 8 and 9 share a radius but sit at
    // -half and +half, and the band between them is the straight side. When half is 0 that band
    // has no area and Triangle drops it.
    b.Lathe(rows + 1, coarse ? kCoarseSegments : kSegments, [&](int i, float& r, float& y, float& ny) {
        // rows 0..rows/2 the lower end (pole to equator), the rest the upper end (equator to pole)
        bool upper = i > rows / 2;
        int k = upper ? i - 1 : i;
        float polar = kPi * static_cast<float>(k) / static_cast<float>(rows);
        ny = -std::cos(polar);
        r = radius * std::sin(polar);
        y = radius * ny + (upper ? half : -half);
    });
    // The shape was built round; this narrows it to an ellipse. Size (2, 4, 1) has radius 1, so x
    // keeps its scale and z is halved.
    for (RenderVertex& v : b.data.vertices) {
        v.px *= sx;
        v.pz *= sz;
    }
    return b.data;
}

MeshData PrimitiveShapes::FromMesh(const engine::Mesh& mesh) {
    MeshData out;
    if (!mesh.IsValid()) return out;
    const auto& vertices = mesh.vertices();
    const auto& colors = mesh.colors();
    const auto& uv = mesh.uv();
    // A copy, so that missing normals can be filled in without touching the mesh.
    std::vector<Vector3> normals = mesh.normals();
    if (normals.empty()) {
        normals.assign(vertices.size(), Vector3::zero());
        const auto& t = mesh.triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // Left at its full length, so that larger triangles weigh more in the normals of the
            // vertices they share.
            Vector3 face = Vector3::Cross(vertices[t[i + 1]] - vertices[t[i]], vertices[t[i + 2]] - vertices[t[i]]);
            for (int k = 0; k < 3; ++k) normals[t[i + k]] += face;
        }
        // A vertex used by no triangle, or whose faces cancel out, has no direction to normalise
        // and points up.
        for (auto& n : normals) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3::up();
    }
    out.vertices.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Colours and texture coordinates are looked up by vertex index, so each array must be
        // either empty or as long as the vertices.
        engine::Color c = colors.empty() ? engine::Color::white() : colors[i];
        float u = uv.empty() ? 0 : uv[i].x, v = uv.empty() ? 0 : uv[i].y;
        out.vertices.push_back({vertices[i].x, vertices[i].y, vertices[i].z, normals[i].x, normals[i].y, normals[i].z, u,
                                v, c.r, c.g, c.b, c.a});
    }
    // The triangles keep their order and winding; nothing is turned to match the normals here.
    out.indices.assign(mesh.triangles().begin(), mesh.triangles().end());
    return out;
}

}  // namespace render
