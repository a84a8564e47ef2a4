/*
 * Projects a scene mesh through a camera into the rectangle of an image view and emits it as
 * interface geometry. Show sets the three references that PopulateMesh later reads, and
 * PopulateMesh works from the mesh's current transform whenever it is called. If one of the
 * references is empty, it emits nothing.
 */
#include "world/amoeba/life/screens/world_mesh_overlay.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_mesh.h"

void WorldMeshOverlay::PopulateMesh(engine::ui::UiMesh& mesh) const {
    const engine::MeshFilter* filter = source.get();
    const engine::Camera* cam = camera.get();
    const engine::ui::RawImage* shown = view.get();
    if (!filter || !cam || !shown || !filter->gameObject().activeInHierarchy() || !filter->sharedMesh) return;
    const engine::Mesh& drawn = *filter->sharedMesh;
    const float width = float(cam->targetWidth()), height = float(cam->targetHeight());
    const engine::Rect uv = shown->uvRect;
    // All four sizes are divisors in the mapping below.
    if (width <= 0.0f || height <= 0.0f || uv.width <= 0.0f || uv.height <= 0.0f) return;
    // A point of the camera's picture, in pixels, lies where the view shows that pixel.
    const engine::Rect area = rectTransform().rect();
    const engine::Matrix4x4 toWorld = filter->transform().localToWorldMatrix();
    const auto& vertices = drawn.vertices();
    const auto& colors = drawn.colors();
    // The target may already hold vertices, so the mesh's indices are shifted by their count: with
    // 4 present, index 0 becomes 4.
    const auto first = uint32_t(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const engine::Vector3 world(toWorld * engine::Vector4(vertices[i], 1.0f));
        const engine::Vector3 pixel = cam->WorldToScreenPoint(world);
        // Pixel 150 of a 200 wide picture is at 0.75; a uv starting at 0.5 and 0.5 wide makes that
        // u = 0.5, the middle of the area. Points outside the uv part fall outside the area and
        // are not clipped here.
        const float u = (pixel.x / width - uv.x) / uv.width, v = (pixel.y / height - uv.y) / uv.height;
        const engine::Color color = i < colors.size() ? colors[i].ToColor() : engine::Color::white();
        mesh.AddVertex({area.x + u * area.width, area.y + v * area.height}, {0.0f, 0.0f}, color);
    }
    for (int submesh = 0; submesh < drawn.subMeshCount(); ++submesh) {
        const auto& indices = drawn.GetIndices(submesh);
        for (size_t k = 0; k + 2 < indices.size(); k += 3)
            mesh.AddTriangle(first + indices[k], first + indices[k + 1], first + indices[k + 2]);
    }
}

WorldMeshOverlay& WorldMeshOverlay::Show(engine::MeshFilter& source, engine::Camera& camera,
                                         engine::ui::RawImage& view) {
    if (auto* renderer = source.GetComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
    // A view has one overlay: a second call for the same view points it at the new source in place
    // of the old.
    WorldMeshOverlay* overlay = view.gameObject().GetComponentInChildren<WorldMeshOverlay>(true);
    if (!overlay) {
        engine::GameObject& object = engine::ui::FillChild(view.gameObject(), "WorldMeshOverlay");
        overlay = &object.AddComponent<WorldMeshOverlay>();
        overlay->raycastTarget = false;
    }
    overlay->source = engine::Ref<engine::MeshFilter>(source);
    overlay->camera = engine::Ref<engine::Camera>(camera);
    overlay->view = engine::Ref<engine::ui::RawImage>(view);
    return *overlay;
}
