#pragma once
#include "engine/graphics/MeshRenderer.h"
#include "engine/math/Vector3.h"
#include "render/RenderVertex.h"

namespace engine {
class Mesh;
}

namespace render {

// Builds the triangles of the primitive solids and converts scene meshes for the card.
class PrimitiveShapes {
public:
    // A solid of unit size (1 x 1 x 1 about the origin; the plane 1 x 1 facing up), white.
    // Capsules depend on their proportions, so they are built at their real size instead.
    // The coarse round solids (spheres, cylinders, capsules) have half the segments and fewer
    // rings: for things a few pixels across, whose many tiny triangles would cost as much to set
    // up as a wall.
    static MeshData Unit(engine::PrimitiveType type, bool coarse = false);
    static MeshData Capsule(const engine::Vector3& size, bool coarse = false);
    // The directions of a sky dome around the viewer: few rings, most of them close above and
    // below the horizon where the sky's colours change fastest, and few segments round, since
    // each large triangle costs a software renderer much and the colours between are smooth.
    static MeshData SkyDome();
    // A scene mesh: normals recalculated when it has none, white where it has no colours.
    // Empty when the mesh does not fit together.
    static MeshData FromMesh(const engine::Mesh& mesh);
};

}  // namespace render
