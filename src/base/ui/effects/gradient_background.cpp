#include "base/ui/effects/gradient_background.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

void GradientBackground::Start() {
    auto* filter = gameObject().GetComponent<engine::MeshFilter>();
    if (!filter) return;
    // The filter's own copy, which it releases with itself.
    engine::Mesh& mesh = filter->mesh();
    if (mesh.vertexCount() < 4) return;
    std::vector<engine::Color> colors(size_t(mesh.vertexCount()), engine::Color(0, 0, 0, 0));
    // A quad's vertex order: lower left, upper right, lower right, upper left.
    colors[0] = bottomLeftColor;
    colors[1] = topRightColor;
    colors[2] = bottomRightColor;
    colors[3] = topLeftColor;
    mesh.SetColors(colors);
}
