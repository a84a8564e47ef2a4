// The worn clothes' per-frame and compositing costs, each against a reference measured in the
// same run.
//
// One grown-up amoeba (two eyes, fixed genes and seed) wears 64 accessories under its head
// sphere, each bound to a clothes instance whose placement is one of the local catalogue's
// three (on top of the head, over the eyes, and on top at a smaller size; their texts are copied
// below), in turn.
//
// BM_CompileAccessoryTexts, the reference: the nine placement texts of every one of the 64
//   accessories compiled anew against the wearer (576 formulas).
// BM_RepositionAccessories: one `Reposition` of every one of the 64 accessories (each evaluates
//   its nine compiled formulas over the wearer's eyes and head and sets its local transform).
//
// BM_CopySprite, the reference: one copy of a 256 x 256 picture by the clothes manager (a
//   composite of one layer, read back into a sprite of its own), the copy destroyed.
// BM_FourLayerComposite: a catalogue variant of four layers (two tinted, two through masks)
//   composited into its sprite, the previous composite destroyed.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_accessory_item.h"
#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/clothes/string_to_formula.h"
#include "activities/online/image_cache.h"
#include "amoeba_scene.h"
#include "engine/core/game_object.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

constexpr int kAccessories = 64;
constexpr int kPictureSize = 256;

// The local catalogue's placements, position, size and rotation, each x, y and z.
using PlacementTexts = std::array<const char*, 9>;
const std::array<PlacementTexts, 3> kPlacements = {{
    {"eyeFullCenterX", "eyeFullCenterY + eyeFullHeight * 2.2", "eyeFullCenterMinZ - 0.02",
     "eyeFullWidth * 1.6", "eyeFullWidth * 1.6", "1", "0", "0", "0"},
    {"eyeFullCenterX", "eyeFullCenterY", "eyeFullCenterMinZ - 0.03", "eyeFullWidth * 1.25",
     "eyeFullWidth * 1.25", "1", "0", "0", "0"},
    {"eyeFullCenterX", "eyeFullCenterY + eyeFullHeight * 2.2", "eyeFullCenterMinZ - 0.02", "eyeFullWidth",
     "eyeFullWidth", "1", "0", "0", "0"},
}};

// A square picture of two colours in stripes, uploaded.
std::shared_ptr<engine::Sprite> Picture(engine::Color32 a, engine::Color32 b) {
    auto texture = engine::Texture2D::Create(kPictureSize, kPictureSize);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x)
            texture->SetPixel(x, y, ((x / 16 + y / 16) % 2 ? a : b).ToColor());
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(kPictureSize), float(kPictureSize)),
                                  {0.5f, 0.5f}, 1.0f, engine::SpriteMeshType::FullRect);
}

// The clothes manager over the image cache on a headless device.
struct Clothes : amoeba_scene::AmoebaScene {
    ClothesManager* manager = nullptr;
    bool ready = false;

    Clothes() : AmoebaScene(11) {
        if (!engine::RenderDevice::IsOpen() && !engine::RenderDevice::OpenHeadless(64, 64)) return;
        engine->RequireModule<engine::RenderModule>();
        auto& managers = engine::GameObject::Create("Managers");
        managers.AddComponent<ImageCache>();
        manager = &managers.AddComponent<ClothesManager>();
        manager->useLocalAssets = false;
        Frames(2);
        const nlohmann::json groups = nlohmann::json::parse(R"({"clothesGroupsVersion": 1, "groups": [
            {"groupId": "hats", "order": 2, "max": 1, "isBodyTexture": false}]})");
        manager->ParseClothesGroups(&groups, false);
        ready = ClothesManager::Manager() == manager;
    }
};

// The amoeba and its 64 accessories.
struct Wearer : Clothes {
    AmoebaMaker* amoeba = nullptr;
    AmoebaSphere* head = nullptr;
    std::vector<std::shared_ptr<AmoebaClothes::ClothesInstance>> worn;
    std::vector<ClothesAccessoryItem*> items;

    Wearer() {
        if (!ready) return;
        ready = false;
        auto& world = engine::GameObject::Create("World");
        amoeba = &AddAmoeba(world.transform(), {0, 0, 0}, amoeba_scene::BaseGenes());
        GrowTo(6, 30);
        AmoebaController* controller = amoeba->amoebaController();
        head = controller ? controller->head.get() : nullptr;
        if (!head || amoeba->amoebaEyes.empty()) return;
        auto texture = engine::Texture2D::Create(kPictureSize, kPictureSize / 2);
        texture->Fill(engine::Color32(200, 30, 30, 255));
        texture->Apply();
        for (int i = 0; i < kAccessories; ++i) {
            auto instance = std::make_shared<AmoebaClothes::ClothesInstance>();
            instance->clothesId = "accessory" + std::to_string(i);
            instance->variantId = "plain";
            instance->amoebaGUID = amoeba->guid;
            instance->positioning.emplace();
            ClothesInfo::Positioning& p = *instance->positioning;
            const PlacementTexts& texts = kPlacements[size_t(i) % kPlacements.size()];
            std::string* fields[9] = {&p.equationX,         &p.equationY,         &p.equationZ,
                                      &p.equationSizeX,     &p.equationSizeY,     &p.equationSizeZ,
                                      &p.equationRotationX, &p.equationRotationY, &p.equationRotationZ};
            for (size_t f = 0; f < 9; ++f) *fields[f] = texts[f];
            p.UpdateHasEquations();  // as after reading the saved clothes
            instance->clothesTexture = texture;
            auto& object = engine::GameObject::Create(instance->FullClothesId(), &head->transform());
            auto& item = object.AddComponent<ClothesAccessoryItem>();
            item.setClothes(instance);
            if (!item.positioning || !item.spriteRenderer || !item.spriteRenderer->sprite) return;
            worn.push_back(instance);
            items.push_back(&item);
        }
        Frames(1);
        ready = true;
    }
};

void BM_CompileAccessoryTexts(benchmark::State& state) {
    Wearer scene;
    if (!scene.ready) {
        state.SkipWithError("the amoeba or its accessories could not be made");
        return;
    }
    for (auto _ : state) {
        for (const auto& instance : scene.worn) {
            const ClothesInfo::Positioning& p = *instance->positioning;
            for (const std::string* text :
                 {&p.equationX, &p.equationY, &p.equationZ, &p.equationSizeX, &p.equationSizeY,
                  &p.equationSizeZ, &p.equationRotationX, &p.equationRotationY, &p.equationRotationZ}) {
                StringToFormula formula(*text, scene.amoeba, scene.head);
                benchmark::DoNotOptimize(formula.FormulaIsBad);
            }
        }
    }
    state.SetLabel("nine texts of each of 64 accessories compiled, the reference");
}
BENCHMARK(BM_CompileAccessoryTexts)->Unit(benchmark::kMicrosecond);

void BM_RepositionAccessories(benchmark::State& state) {
    Wearer scene;
    if (!scene.ready) {
        state.SkipWithError("the amoeba or its accessories could not be made");
        return;
    }
    for (auto _ : state) {
        for (ClothesAccessoryItem* item : scene.items) item->Reposition();
        benchmark::ClobberMemory();
    }
    // The placements put the accessories on the head, not at its centre.
    if (scene.items.front()->transform().localPosition().y == 0.0f)
        state.SkipWithError("the placement did not move the accessory");
    state.SetLabel("64 accessories repositioned");
}
BENCHMARK(BM_RepositionAccessories)->Unit(benchmark::kMicrosecond);

void BM_CopySprite(benchmark::State& state) {
    Clothes scene;
    if (!scene.ready) {
        state.SkipWithError("no clothes manager on a headless device");
        return;
    }
    const std::shared_ptr<engine::Sprite> picture = Picture({220, 40, 40, 255}, {40, 40, 220, 255});
    for (auto _ : state) {
        std::shared_ptr<engine::Sprite> copy =
            scene.manager->CopySprite(picture, engine::SpriteMeshType::FullRect);
        benchmark::DoNotOptimize(copy.get());
        if (copy && copy->texture()) copy->texture()->Destroy();
    }
    state.SetLabel("one 256 x 256 picture copied, the reference");
}
BENCHMARK(BM_CopySprite)->Unit(benchmark::kMicrosecond);

void BM_FourLayerComposite(benchmark::State& state) {
    Clothes scene;
    if (!scene.ready) {
        state.SkipWithError("no clothes manager on a headless device");
        return;
    }
    ClothesInfo item;
    const bool read =
        item.ParseData(nlohmann::json::parse(R"({"clothesId": "layered", "clothesName": "Layered",
        "groupId": "hats", "category": "accessories", "hasVariants": true,
        "variants": [{"variantId": "four",
            "positioning": {"pos": ["0", "1", "0"], "size": ["2", "2", "1"], "rotation": ["0", "0", "0"]},
            "layers": [
            {"layerId": "base", "imageInfo": {"imageId": "base"}},
            {"layerId": "stripes", "imageInfo": {"imageId": "stripes", "colorMultiplier": "#FF8040"},
             "maskInfo": {"imageId": "stripesmask"}},
            {"layerId": "band", "imageInfo": {"imageId": "band", "colorMultiplier": "#2060FFC0"}},
            {"layerId": "spots", "imageInfo": {"imageId": "spots"}, "maskInfo": {"imageId": "spotsmask"}}]}]})"));
    if (!read || item.variants.size() != 1 || item.variants[0]->layers.size() != 4) {
        state.SkipWithError("the four-layer variant did not read");
        return;
    }
    ClothesInfo::ClothesVariant& variant = *item.variants[0];
    // The layer pictures as retrieved: each its own texture.
    for (const auto& layer : variant.layers) {
        layer->imageInfo->sprite = Picture({230, 200, 60, 255}, {30, 160, 90, 200});
        if (layer->maskInfo) layer->maskInfo->sprite = Picture({255, 255, 255, 255}, {0, 0, 0, 0});
    }
    for (auto _ : state) benchmark::DoNotOptimize(variant.GenerateSpriteImmediately().get());
    if (!variant.ClothesSprite) state.SkipWithError("no composite");
    variant.ClearVariantSprite();
    state.SetLabel("a four-layer variant composited");
}
BENCHMARK(BM_FourLayerComposite)->Unit(benchmark::kMicrosecond);

}  // namespace
