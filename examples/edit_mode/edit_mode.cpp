// Edit mode and settling in a real enclosure, drawn headless (see README.md).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "activities/toys/insect_maker.h"
#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_module.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "stand_in_inventory/stand_in_inventory.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/enclosure/enclosure_manager.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::Vector3;

// At this size and scale the camera shows 100 units above and below its centre and 100 * 640 /
// 480, about 133, to each side, so the 120 by 90 limits in CheckItems lie inside the picture. One
// unit covers 480 / 200 = 2.4 pixels.
constexpr int kWidth = 640, kHeight = 480;
constexpr float kOrthoSize = 100.0f;

// Gives null, after a message on stderr, both when the file can't be read and when its bytes don't
// decode. The caller has to test the result before it builds a material from it.
std::shared_ptr<engine::Texture2D> LoadSprite(const std::string& name) {
    auto bytes = engine::Files::ReadAllBytes(std::string(ZINDELO_ASSET_FOLDER) + "/sprites/" + name + ".png");
    auto texture = engine::Texture2D::Create(2, 2, engine::TextureFormat::RGBA32, false);
    if (!bytes || !texture->LoadImage(*bytes)) {
        std::fprintf(stderr, "edit_mode: cannot read the sprite %s\n", name.c_str());
        return nullptr;
    }
    texture->setWrapMode(engine::TextureWrapMode::Clamp);
    texture->Apply(false);
    return texture;
}

// Every item stands inside the inner walls and no two item boxes overlap.
bool CheckItems(Enclosure& enclosure) {
    // Holds the boxes of the items that have passed so far. Each new box is compared only with
    // these, so a pair is tested once, and the final size is the number of items.
    std::vector<engine::Bounds> boxes;
    for (PlaygroundItem* item : enclosure.GetAllItemsInEnclosure()) {
        engine::Bounds box = item->CurrentBounds();
        const Vector3 p = item->transform().position();
        // The limit applies to the item's position, not to its box, so an edge may reach past 120
        // or 90 while the item still counts as inside.
        if (std::abs(p.x) > 120.0f || std::abs(p.y) > 90.0f) {
            std::printf("edit_mode: an item stands outside the walls at (%.1f, %.1f)\n", double(p.x),
                        double(p.y));
            return false;
        }
        for (const engine::Bounds& other : boxes) {
            const Vector3 a0 = box.min(), a1 = box.max(), b0 = other.min(), b1 = other.max();
            // Boxes overlap only if their ranges cross on both x and y, and contact of up to half
            // a unit is allowed. With x ranges 0 to 10 and 9.6 to 20, 9.6 < 9.5 is false and the
            // pair passes. With 9 to 20 the x test holds and y decides. Depth plays no part.
            if (a0.x < b1.x - 0.5f && b0.x < a1.x - 0.5f && a0.y < b1.y - 0.5f && b0.y < a1.y - 0.5f) {
                std::printf("edit_mode: two items overlap near (%.1f, %.1f)\n", double(p.x), double(p.y));
                return false;
            }
        }
        boxes.push_back(box);
    }
    std::printf("edit_mode: %zu items inside the walls, none overlapping\n", boxes.size());
    // The ten items of the start and the ten bought later make 20, so 21 also needs one that came
    // in another way, such as the item dragged off the bar. The lower bound also makes an empty
    // enclosure fail instead of passing with nothing to compare.
    return boxes.size() >= 21;
}

// Red ball pixels in the rows from `fromY` (bottom row 0) up to the top.
int ItemPixels(const engine::Texture2D& frame, int fromY = 0, int toY = kHeight) {
    int n = 0;
    // Samples every second row and column, so one count stands for about four pixels, and the
    // thresholds in main are in samples. `toY` itself is excluded, which lets a strip height in
    // pixels be passed directly.
    for (int y = fromY; y < toY; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            const engine::Color c = frame.GetPixel(x, y);
            // The red limit alone rejects the camera's background, whose red is 0.10. The green
            // and blue limits then keep out white, yellow and other bright colours.
            if (c.r > 0.85f && c.g < 0.45f && c.b < 0.4f) ++n;  // the red balls
        }
    return n;
}

}  // namespace

const char* const kUsage =
    "Usage: edit_mode [--seed N] [--check] [output-folder]\n"
    "  An enclosure in edit mode, an item dragged off the bar, then ten new items settled. Writes\n"
    "  edit_mode.png and settled.png into the folder (default: the current one).\n"
    "  --seed N   seed of the random generators (default 1)\n"
    "  --check    exit 1 unless the items stand inside the walls without overlapping\n"
    "  --help     print this text\n";

// Returns 0 for success or --help, 2 for an unknown option, and 1 when drawing, loading or saving
// fails or when --check finds a problem. The steps share one engine and one enclosure, so each
// stage starts from what the last one left.
int main(int argc, char** argv) {
    std::string folder = ".";
    uint64_t seed = 1;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A --seed at the very end has no value to read, fails this test and reaches the unknown
        // option branch. Text without leading digits is read as 0.
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "edit_mode: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            folder = arg;
        }
    }

    // The example's own player, so that the enclosure's records have a folder.
    amoeba_scene::LocalPlayer player(folder + "/edit_mode_data", true);
    // Declared after the player, so the engine is destroyed before it when main returns.
    engine::Engine engine;
    engine::Screen::SetResolution(kWidth, kHeight);
    AssetFolder::SetPath(ZINDELO_ASSET_FOLDER);
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "edit_mode: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    engine.RequireModule<engine::PhysicsModule>();
    AmoebaFile::ConnectOwnedInstanceSaver();
    // Seeded before the enclosure and its items are made, so that their random draws follow from
    // the --seed value.
    engine::Random::InitState(seed);
    GlobalLayers::SetUpProjectLayers();
    // The picture's y axis is not a direction to fall in: without this, gravity could pull the
    // items towards the lower wall.
    engine::Physics2D::setGravity({0, 0});

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kOrthoSize;
    camera.backgroundColor = {0.10f, 0.10f, 0.14f, 1};

    auto wallTexture = LoadSprite("enclosure_walls");
    if (!wallTexture) return 1;
    const int wallLayer = engine::Layers::NameToLayer(GlobalLayers::Wall);
    // The enclosure maker finds this template by name, so the string must match `wallPrefab`
    // below. The layer is captured by value because the function is kept for later use.
    engine::Templates::Register("EditModeWall",
                                [wallLayer](engine::GameObject& root) { root.setLayer(wallLayer); });

    StandInInventory inventory;
    // Only the address is handed over, so the inventory has to outlive its use through the links.
    // They are cleared at the end of main, while it still exists.
    EnclosureLinks::SetInventory(&inventory);
    EnclosureManager::RegisterModelTemplates();
    // The insects the playground's pool keeps ready, as the game registers them.
    InsectMaker::RegisterInsectItems();
    auto& managerObject = engine::GameObject::Create("EnclosureManager");
    managerObject.AddComponent<EnclosureManager>();

    // The playground: the enclosure with its walls and placement controller, and the pools.
    auto& playground = engine::GameObject::Create("Playground");
    auto& enclosureObject = engine::GameObject::Create("Enclosure", &playground.transform());
    auto& wallsObject = engine::GameObject::Create("Walls", &enclosureObject.transform());
    // Kept inactive until the prefab name, physics material, mesh filter and renderer are in
    // place, so that activation meets a finished object.
    wallsObject.SetActive(false);
    auto& walls = wallsObject.AddComponent<EnclosureMaker>();
    walls.wallPrefab = "EditModeWall";
    walls.wallPhysicsMaterial = engine::PhysicsMaterial2D{0.3f, 0.2f};
    wallsObject.AddComponent<engine::MeshFilter>();
    auto& wallRenderer = wallsObject.AddComponent<engine::MeshRenderer>();
    auto wallMaterial = engine::Material::Create("Unlit/Texture");
    wallMaterial->setMainTexture(wallTexture);
    wallRenderer.setSharedMaterial(wallMaterial);
    wallsObject.SetActive(true);
    auto& placementObject = engine::GameObject::Create("Placement", &enclosureObject.transform());
    auto& placement = placementObject.AddComponent<PlaygroundPlacement>();
    // One bit per layer: a layer numbered 8 would add 1 << 8 = 256. The enclosure takes the same
    // mask for its random positions, so both avoid items, walls and items being placed.
    placement.placeAvoidLayerMask = (1u << GlobalLayers::PlaygroundItemLayer()) | (1u << wallLayer) |
                                    (1u << engine::Layers::NameToLayer(GlobalLayers::PlacementItem));
    auto& enclosure = enclosureObject.AddComponent<Enclosure>();
    enclosure.randomPositionLayerMask = placement.placeAvoidLayerMask;
    playground.AddComponent<TransientPlaygroundItems>();

    // Ten items: the model's three and seven bought ones, settled once.
    enclosure.CreateInitialEnclosure("enclosure_basic", engine::Guid());
    const char* skus[] = {"item_ball",      "item_amoebabed", "item_ball", "item_ball",
                          "item_amoebabed", "item_ball",      "item_ball"};
    // Puts one item in the inventory, which fills `instance`, then adds that instance to the
    // enclosure. All of them go in at the same point, so spreading them out is left to the next
    // settle(). The flag is set only when an entry comes back.
    auto buy = [&](const char* sku) {
        EnclosureInventory::Instance instance;
        inventory.AddItem(sku, engine::Guid(), instance);
        if (EnclosureItem* entry = enclosure.AddPlaygroundItem(instance, Vector3(0, 0, 0), false))
            entry->requiresPlacement = true;
    };
    for (const char* sku : skus) buy(sku);
    const float frameTime = 1.0f / 60.0f;
    // Runs frames until the placement reports that it is done, but at most 600, which is ten
    // seconds of play, so a layout that never comes to rest can't hang the program. Play mode is
    // restored in either case, and one more frame lets the change take effect.
    auto settle = [&] {
        placement.SetupForPlacement(1.0f);
        for (int frame = 0; frame < 600 && !placement.HasFinishedSettlingPlacement(); ++frame)
            engine.Step(frameTime);
        placement.SetupForPlayground();
        engine.Step(frameTime);
    };
    settle();

    // Edit mode: three bought items wait on the bar; a scripted touch (the mouse) lifts the first
    // one out of the strip and drags it into the enclosure.
    for (const char* sku : {"item_ball", "item_amoebabed", "item_ball"}) {
        // Unlike buy(), this stops at the inventory and adds nothing to the enclosure, which is
        // why these items are left for the bar.
        EnclosureInventory::Instance spare;
        inventory.AddItem(sku, engine::Guid(), spare);
    }
    placement.SetupForPlacement(-1.0f);
    // The list of bar items is read only after this frame has run in edit mode.
    engine.Step(frameTime);
    auto& script = engine.RequireModule<engine::InputModule>().scripted();
    int barPixels = 0;
    if (!placement.onBarItems.empty()) {
        // Copied before the drag, because the front of the list may be another item once this one
        // has left the bar.
        const auto first = placement.onBarItems.front();
        // The start is projected with the bar's camera and the target with the main one. Both give
        // screen pixels, so one drag can cross from one view to the other. The target (-80, 55)
        // comes out near pixel (128, 372).
        const Vector3 onBar =
            placement.objectsBarCamera->WorldToScreenPoint(first->GetCurrentWorldPosition());
        const Vector3 target = camera.WorldToScreenPoint(Vector3(-80, 55, 0));
        const engine::Vector2 from{onBar.x, onBar.y}, to{target.x, target.y};
        // Press, twelve moves and release take 14 scripted frames, which the 15 engine steps below
        // cover.
        script.MouseDown(0, from).NextFrame();
        // Moves in equal twelfths: step 3 is a quarter of the way, and step 12 reaches `to`
        // exactly, so the release happens where the last move ended.
        for (int step = 1; step <= 12; ++step)
            script.MouseMove(from + (to - from) * (float(step) / 12.0f)).NextFrame();
        script.MouseUp(0, to).NextFrame();
        for (int frame = 0; frame < 15; ++frame) engine.Step(frameTime);
        std::printf("edit_mode: the dragged item is %s the bar, %zu items wait on it\n",
                    first->isInBar ? "still on" : "off", placement.onBarItems.size());
    }
    for (int frame = 0; frame < 30; ++frame) engine.Step(frameTime);
    if (!render.SaveScreenshot(folder + "/edit_mode.png")) return 1;
    // Counted now, while the bar is still shown, though it is judged only at the end. The strip is
    // a fraction of the frame height: 0.25 would give rows 0 to 119. If the capture fails, the
    // count stays 0 and --check fails.
    if (auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32))
        barPixels = ItemPixels(*frame, 0, int(float(kHeight) * placement.stripHeightFrac));
    placement.BeginSettlingPlacement(true, -1.0f);
    // Ends the placement begun above within half a second of play, finished or not, before play
    // mode returns.
    for (int frame = 0; frame < 30 && !placement.HasFinishedSettlingPlacement(); ++frame)
        engine.Step(frameTime);
    placement.SetupForPlayground();

    // Ten new items settle.
    for (int i = 0; i < 10; ++i) buy(i % 3 == 0 ? "item_amoebabed" : "item_ball");
    settle();
    for (int frame = 0; frame < 10; ++frame) engine.Step(frameTime);
    if (!render.SaveScreenshot(folder + "/settled.png")) return 1;
    std::printf("edit_mode: wrote %s/edit_mode.png and %s/settled.png (seed %llu)\n", folder.c_str(),
                folder.c_str(), static_cast<unsigned long long>(seed));
    bool passed = true;
    if (check) {
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        // A failed capture counts as no pixels, so it fails the check rather than being skipped.
        const int pixels = frame ? ItemPixels(*frame) : 0;
        std::printf("edit_mode: %d ball pixels, %d of them on the bar in edit mode\n", pixels, barPixels);
        // CheckItems stands first so that it runs and prints its finding whatever the pixel counts
        // are. The limits are in samples: 100 stand for about 400 pixels.
        passed = CheckItems(enclosure) && pixels > 100 && barPixels > 20;
    }
    EnclosureLinks::Clear();
    engine::RenderDevice::Close();
    return passed ? 0 : 1;
}
