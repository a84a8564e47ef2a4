#pragma once
// A mesh of a camera's world drawn with the interface, over the view that shows that camera's
// picture, where the camera would have drawn it. A small object that moves all the time (a
// spinning coin) is then not part of the picture, which stays the same, and is kept, while the
// object moves. The mesh is drawn as the camera draws it: its triangles in their own order, in
// their vertex colours, with nothing hidden by depth.

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"

class WorldMeshOverlay : public engine::ui::Graphic {
public:
    // The mesh, placed by its object's transform; nothing is drawn while its object is inactive.
    engine::Ref<engine::MeshFilter> source;
    // The camera whose picture the view shows.
    engine::Ref<engine::Camera> camera;
    // The view; the overlay fills it.
    engine::Ref<engine::ui::RawImage> view;

    void PopulateMesh(engine::ui::UiMesh& mesh) const override;

    // Draws `source` over `view` from now on: its own renderer is switched off and the view's
    // overlay (made the first time) draws it instead.
    static WorldMeshOverlay& Show(engine::MeshFilter& source, engine::Camera& camera,
                                  engine::ui::RawImage& view);
};
