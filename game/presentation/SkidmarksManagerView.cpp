/*
 * Copies the kit manager's mark mesh into the renderer's engine mesh. Awake looks for both on its
 * own object and gives the renderer a mesh if it has none. LateUpdate compares the manager's mark
 * count with the count last copied and does the work only when they differ.
 */
#include "game/presentation/SkidmarksManagerView.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"

void SkidmarksManagerView::Awake() {
    manager_ = engine::Ref<vehicle::SkidmarksManager>(gameObject().GetComponent<vehicle::SkidmarksManager>());
    engine::MeshRenderer* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    renderer_ = engine::Ref<engine::MeshRenderer>(renderer);
    if (renderer && !renderer->mesh) {
        renderer->mesh = engine::Mesh::Create("Skidmarks");
        renderer->mesh->MarkDynamic();
    }
}

void SkidmarksManagerView::LateUpdate() {
    vehicle::SkidmarksManager* marks = manager_.get();
    engine::MeshRenderer* renderer = renderer_.get();
    if (!marks || !renderer || !renderer->mesh || marks->markCount() == shown_) return;
    marks->RebuildIfNeeded();
    const vehicle::SkidmarkMesh& from = marks->mesh();
    engine::Mesh& to = *renderer->mesh;
    to.SetVertices(from.vertices);
    to.SetNormals(from.normals);
    to.SetColors(from.colors);
    to.SetUVs(from.uvs);
    to.SetTriangles(from.triangles);
    // Set only after the copy, so a frame that returned early leaves the marks to a later one.
    shown_ = marks->markCount();
}
