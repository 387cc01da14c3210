/*
 * Turns a shared triangle mesh into a Bullet collision shape. A mesh is checked when it is set,
 * and the shape is built later, when the physics world asks for one at a given scale. Without
 * `convex` the shape reads its triangles from the shared mesh and its corners from a scaled copy,
 * so it has to keep both alive. With `convex` only the vertices count, and Bullet gets a copy of
 * them.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "engine/core/Debug.h"
#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
// The vertex and index arrays that a Bullet triangle mesh reads from; kept alive by the shape.
struct TriangleArrays {
    TriangleArrays(std::shared_ptr<const CollisionMesh> source, const Vector3& scale) : mesh(std::move(source)) {
        vertices.reserve(mesh->vertices.size() * 3);
        for (const Vector3& v : mesh->vertices) {
            vertices.push_back(v.x * scale.x);
            vertices.push_back(v.y * scale.y);
            vertices.push_back(v.z * scale.z);
        }
        // Bullet copies none of this: it keeps the raw pointers. `vertices` must therefore be
        // complete before its address is taken and must not grow afterwards, and `mesh` must be
        // held because the indices are read straight from it.
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->triangles.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->triangles.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(part, PHY_INTEGER);
    }
    std::shared_ptr<const CollisionMesh> mesh;
    std::vector<float> vertices;
    btTriangleIndexVertexArray array;
};
}  // namespace

// A Bullet triangle mesh that owns the arrays it reads (they are built before the mesh base).
class MeshCollider::TriangleShape : private TriangleArrays, public btBvhTriangleMeshShape {
public:
    TriangleShape(std::shared_ptr<const CollisionMesh> mesh, const Vector3& scale)
        : TriangleArrays(std::move(mesh), scale), btBvhTriangleMeshShape(&array, true) {}
};

MeshCollider::~MeshCollider() = default;

std::string MeshCollider::Validate(const CollisionMesh& mesh) {
    // An empty result means the mesh is usable. The texts are worded to follow "the mesh" in
    // setMesh's error, and only the first fault is reported.
    if (mesh.triangles.size() % 3 != 0)
        return "has " + std::to_string(mesh.triangles.size()) + " triangle indices, not a multiple of 3";
    for (int index : mesh.triangles)
        if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size())
            return "refers to vertex " + std::to_string(index) + " of " + std::to_string(mesh.vertices.size());
    return "";
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    if (mesh) {
        std::string fault = Validate(*mesh);
        if (!fault.empty()) {
            Debug::LogError("MeshCollider on '" + name() + "': the mesh " + fault);
            mesh.reset();
        }
    }
    // A null or refused mesh is stored as null too, so the old shape does not linger: BuildShape
    // then returns nothing and the collider stays out of the world.
    mesh_ = std::move(mesh);
    DescriptionChanged();
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    setMesh(std::make_shared<const CollisionMesh>(CollisionMesh{std::move(vertices), std::move(triangles)}));
}

void MeshCollider::setConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    DescriptionChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    if (!mesh_ || mesh_->triangles.empty()) return nullptr;
    if (!convex_) return std::make_unique<TriangleShape>(mesh_, scale);
    auto hull = std::make_unique<btConvexHullShape>();
    // With `false` the bounding box is not recomputed for each point; the single recalcLocalAabb
    // below does it once for the whole set.
    for (const Vector3& v : mesh_->vertices) hull->addPoint(ToBullet(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

// A concave mesh counts as 0. A hull whose scaled vertices span 2 by 1 by 3 gives 6, and a flat
// one gives 0.
float MeshCollider::Volume(const Vector3& scale) const {
    if (!mesh_ || mesh_->vertices.empty() || !convex_) return 0;
    // The hull's bounding box: close enough to share a body's mass between its parts.
    Vector3 lo = Vector3::Scale(mesh_->vertices[0], scale), hi = lo;
    for (const Vector3& v : mesh_->vertices) {
        lo = Vector3::Min(lo, Vector3::Scale(v, scale));
        hi = Vector3::Max(hi, Vector3::Scale(v, scale));
    }
    Vector3 d = hi - lo;
    return d.x * d.y * d.z;
}

}  // namespace engine
