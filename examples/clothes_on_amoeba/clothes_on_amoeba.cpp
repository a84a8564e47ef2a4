// Clothes on an amoeba: a grown-up amoeba dressed in clothes of the local catalogue, a body skin
// drawn into its skin and accessories placed on its head by their formulas, as the game's clothes
// manager composites, buys and puts them on. Headless it writes one picture:
//   clothes_on_amoeba [--wear CLOTHES-VARIANT]... [output.png]
// (by default the mint stripes, the top hat with the red band and the round glasses, into
// clothes_on_amoeba.png).

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_body_links.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/online/image_cache.h"
#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"

namespace {

// The camera below takes the larger of the two body extents as its half-height, which fits both
// axes only while the picture is at least as wide as it is tall. At 360 by 720 the view would be
// half as wide as it is high, and a broad amoeba could lose its sides.
constexpr int kWidth = 720, kHeight = 720;

const char* const kUsage =
    "Usage: clothes_on_amoeba [--wear CLOTHES-VARIANT]... [output.png]\n"
    "  Draws a grown-up amoeba dressed in clothes of the local catalogue (default: clothes_on_amoeba.png).\n"
    "  --wear ID  clothes to wear, as the catalogue's id and variant id, once for each (default:\n"
    "             clothes_stripes-mint, clothes_tophat-red and clothes_glasses-round)\n"
    "  --help     print this text\n";

// Walks the catalogue in order and returns the first variant whose full id equals the given text
// exactly, or null when none does. Each item's variants are populated just before they are read.
// The pointer is borrowed: the item's own list keeps the variant.
ClothesInfo::ClothesVariant* Find(ClothesManager& manager, const std::string& fullId) {
    for (const auto& item : manager.clothes) {
        item->PopulateVariants(nullptr);
        for (const auto& variant : item->variants)
            if (variant->FullId() == fullId) return variant.get();
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string output = "clothes_on_amoeba.png";
    std::vector<std::string> wear;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--wear" && i + 1 < argc) {
            // Taken only when a value follows. A trailing --wear falls through to the next branch
            // and ends as an unknown option with status 2.
            wear.push_back(argv[++i]);
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "clothes_on_amoeba: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            output = arg;
        }
    }
    // The defaults stand in for an empty list only, so a single --wear replaces all three rather
    // than adding to them.
    if (wear.empty()) wear = {"clothes_stripes-mint", "clothes_tophat-red", "clothes_glasses-round"};
    // Declared before the scene, so it is destroyed after it and outlives the amoeba and managers.
    amoeba_scene::LocalPlayer player(amoeba_scene::TemporaryDataFolder("clothes-on-amoeba"), false);
    amoeba_scene::AmoebaScene scene;
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "clothes_on_amoeba: drawing is not available\n");
        return 1;
    }
    scene.engine->RequireModule<engine::RenderModule>();
    GlobalLayers::SetUpProjectLayers();
    ClothesBodyLinks::Connect();

    // The managers the clothes need: the image cache for the atlases, and the clothes manager,
    // allowed to pre-load at once.
    auto& managers = engine::GameObject::Create("Managers");
    managers.AddComponent<ImageCache>();
    auto& clothes = managers.AddComponent<ClothesManager>();
    clothes.CanPreload = true;
    scene.Frames(2);
    clothes.PopulateClothes();

    auto& world = engine::GameObject::Create("World");
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    AmoebaMaker& amoeba = scene.AddAmoeba(world.transform(), {0, 0, 0}, genes);
    scene.GrowTo(6, 30);
    for (const std::string& id : wear) {
        ClothesInfo::ClothesVariant* variant = Find(clothes, id);
        if (!variant) {
            std::fprintf(stderr, "clothes_on_amoeba: the local catalogue has no %s\n", id.c_str());
            return 2;
        }
        // The callback reports through these two flags, whether it runs inside the call or during
        // a later frame. The wait ends at the first report or after 120 frames; a timeout leaves
        // both false and so takes the same error path as a reported failure.
        bool made = false, failed = false;
        variant->GenerateSprite(
            [&](ClothesInfo::ClothesVariant*, bool success) { (success ? made : failed) = true; });
        for (int frame = 0; frame < 120 && !made && !failed; ++frame) scene.Frames(1);
        if (!made) {
            std::fprintf(stderr, "clothes_on_amoeba: the pictures of %s could not be made\n", id.c_str());
            return 1;
        }
        clothes.amoebaClothes.AddClothesVariant(variant, amoeba.guid, 0, false);
    }
    // Called once after the loop, when every chosen variant has been added under this amoeba's
    // guid.
    amoeba.LoadWornClothesFromInventory();

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    // Measured after dressing, so that a hat counts towards the framing. It is not measured again,
    // so movement during the last 30 frames has to fit in the margin.
    const engine::Bounds bounds = amoeba.GetAmoebaAndClothesBounds();
    cameraObject.transform().setPosition({bounds.center.x, bounds.center.y, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half-height of the view with a 30% margin: extents of 4 by 5 give 6.5, leaving 1.5 units
    // free above and below and 2.5 at each side.
    camera.orthographicSize = std::max(bounds.extents.x, bounds.extents.y) * 1.3f;
    camera.backgroundColor = {0.93f, 0.9f, 0.82f, 1};
    scene.Frames(30);
    if (!scene.engine->RequireModule<engine::RenderModule>().SaveScreenshot(output)) return 1;
    std::printf("clothes_on_amoeba: wrote %s\n", output.c_str());
    return 0;
}
