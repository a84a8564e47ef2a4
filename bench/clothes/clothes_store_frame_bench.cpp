// A steady frame of the store on its Clothes tab against one on its Items tab, in the same run,
// on a headless 1280 x 720 screen. One store holds both: 40 toys on the Items tab, and on the
// Clothes tab 40 clothes items in the top-level list, three amoebas of the player in their vials
// and six try-ons in the cart (two on each amoeba), every picture at hand (the rows' previews and
// the try-ons' composites).
//
// BM_StoreFrameOnItems, the reference: one whole frame (the frame steps of every component, the
//   interface laid out and everything drawn) with the Items tab shown.
// BM_StoreFrameOnClothes: the same frame with the Clothes tab shown: the lists' and rows' polling,
//   the cart entries' icon checks, the stage moving its three cameras onto their slots, the three
//   vials' coins spinning over their pictures, and the vial cameras' pictures, whose copies hold
//   still by then, kept as they are.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/ads/advertising_manager.h"
#include "activities/clothes/amoeba_group_presenter.h"
#include "activities/clothes/clothes_body_links.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/online/image_cache.h"
#include "amoeba_scene.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/input/input_module.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_stats.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/life/screens/amoeba_vial.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRows = 40;
constexpr int kAmoebas = 3;
constexpr int kTryOnsPerAmoeba = 2;

std::shared_ptr<engine::Sprite> Picture(engine::Color32 color, int size = 128) {
    auto texture = engine::Texture2D::Create(size, size);
    texture->Fill(color);
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f}, 1.0f,
                                  engine::SpriteMeshType::FullRect);
}

// The store with both tabs filled, its Clothes tab's stage built on three saved amoebas.
struct StoreScene {
    amoeba_scene::LocalPlayer player{amoeba_scene::TemporaryDataFolder("clothes-store-bench"), false};
    std::unique_ptr<amoeba_scene::AmoebaScene> scene;
    StoreScreen* store = nullptr;
    ClothesScreenOrganizer* organizer = nullptr;
    std::vector<std::shared_ptr<ClothesInfo>> items;
    std::string failure;

    StoreScene() {
        scene = std::make_unique<amoeba_scene::AmoebaScene>(5);
        if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
            failure = "no headless drawing";
            return;
        }
        engine::Screen::SetResolution(kWidth, kHeight);
        scene->engine->RequireModule<engine::InputModule>();
        scene->engine->RequireModule<engine::RenderModule>();
        ClothesBodyLinks::Connect();
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        cameraObject.AddComponent<engine::Camera>().orthographicSize = 5;

        auto& managers = engine::GameObject::Create("Managers");
        auto& inventory = managers.AddComponent<InventoryManager>();
        managers.AddComponent<AdvertisingManager>().RewardedVideoCoins = 10;
        managers.AddComponent<ImageCache>();
        auto& clothes = managers.AddComponent<ClothesManager>();
        clothes.useLocalAssets = false;
        clothes.CanPreload = true;
        scene->Frames(2);
        const nlohmann::json groups = nlohmann::json::parse(R"({"clothesGroupsVersion": 9, "groups": [
            {"groupId": "hats", "order": 2, "max": 1, "isBodyTexture": false},
            {"groupId": "glasses", "order": 3, "max": 1, "isBodyTexture": false}]})");
        clothes.ParseClothesGroups(&groups, false);

        for (int i = 0; i < kRows; ++i) {
            auto toy = std::make_unique<InventoryItem>();
            toy->sku = "item_bench" + std::to_string(i);
            toy->title = "Toy number " + std::to_string(i);
            toy->description = "A toy to play with.";
            toy->coinsCost = 10 * i;
            toy->showInStore = true;
            inventory.inStoreItems.push_back(toy.get());
            inventory.availableItems.push_back(std::move(toy));
        }
        // Forty clothes items, as the backend answers them, each with two variants, every preview
        // and composite at hand.
        nlohmann::json catalogue = nlohmann::json::array();
        for (int i = 0; i < kRows; ++i)
            catalogue.push_back({{"clothesId", "clothes_bench" + std::to_string(i)},
                                 {"clothesName", "Hat number " + std::to_string(100 + i)},
                                 {"groupId", i % 2 ? "glasses" : "hats"},
                                 {"category", "accessories"},
                                 {"cost", 5 + i},
                                 {"hasVariants", true},
                                 {"positioning", {{"positioningId", "ontop"}}}});
        BackendEventResponse reply;
        reply.ScriptData = {{"clothes", catalogue}};
        clothes.HandlePopulateClothesResponse(&reply);
        if (clothes.clothes.size() != size_t(kRows)) {
            failure = "the clothes items did not read";
            return;
        }
        for (const auto& item : clothes.clothes) {
            item->previewImage = std::make_shared<ClothesInfo::ImageInfo>(item.get());
            item->previewImage->sprite = Picture(engine::Color32(40, 90, 160, 255), 64);
            for (const char* id : {"red", "blue"}) {
                auto variant = std::make_shared<ClothesInfo::ClothesVariant>(item.get());
                variant->variantId = id;
                variant->variantName = id;
                variant->ClothesSprite = Picture(engine::Color32(200, 40, 40, 255));
                item->variants.push_back(variant);
            }
            items.push_back(item);
        }

        // Three amoebas of the player, saved so that their display copies are made from them.
        auto& world = engine::GameObject::Create("Playground amoebas");
        std::vector<AmoebaMaker*> amoebas;
        for (int i = 0; i < kAmoebas; ++i) {
            GeneticsValues genes = amoeba_scene::BaseGenes();
            genes.bodyColor = Float4(0.3f + 0.2f * float(i), 0.5f, 1.0f - 0.2f * float(i), 1.0f);
            amoebas.push_back(&scene->AddAmoeba(world.transform(), {float(i) * 20.0f, 0, 0}, genes));
        }
        scene->GrowTo(6, 30);
        for (AmoebaMaker* amoeba : amoebas) {
            amoeba->doNotSerialize = false;
            amoeba->SaveAmoeba(true, UploadPriority::Never);
        }
        AmoebaFile::FlushPendingSaves();

        amoeba_scene::AddScreenManager();
        StoreScreen::RegisterTemplate();
        AmoebaVial::RegisterTemplate();
        engine::GameObject* object = engine::Templates::Instantiate(StoreScreen::TemplateName);
        store = object ? object->GetComponent<StoreScreen>() : nullptr;
        organizer = store ? store->clothesScreenOrganizer.get() : nullptr;
        AmoebaGroupPresenter* stage = organizer ? organizer->presenter.get() : nullptr;
        if (!stage) {
            failure = "the store has no clothes stage";
            return;
        }
        // The stage is filled here, awake, as the playground under the store would fill it.
        stage->gameObject().SetActive(true);
        for (AmoebaMaker* amoeba : amoebas) stage->AddTemplateAmoeba(amoeba);
        stage->CreateAmoebas(nullptr);
        // The playground is under the store: its amoebas rest.
        world.SetActive(false);
        store->setCurrentStoreCategory(StoreScreen::StoreCategory::Clothes);
        scene->Frames(10);
        organizer->SelectClothesAmoeba(stage->SelectedAmoeba(), true, true);
        for (int a = 0; a < kAmoebas; ++a)
            for (int t = 0; t < kTryOnsPerAmoeba; ++t)
                stage->AddTemporaryVariantForAmoeba(
                    stage->GetAmoebaAtIndex(a), items[size_t(a * kTryOnsPerAmoeba + t)]->variants[0].get());
        organizer->RepopulateCart();
        organizer->UpdateCart();
        scene->Frames(30);
        if (organizer->NumCartItems() != kAmoebas * kTryOnsPerAmoeba) {
            failure = "the cart holds " + std::to_string(organizer->NumCartItems()) + " entries";
            return;
        }
        const GeneralList* top = organizer->clothesTopLevelList.get();
        if (!top || top->buttons.size() != size_t(kRows)) {
            failure = "the top-level list did not fill its rows";
            return;
        }
    }
    ~StoreScene() {
        if (store) engine::DestroyImmediate(store->gameObject());
        scene.reset();
        engine::RenderDevice::Close();
    }

    // Shown for a second and a half: long enough for the copies, last changed by their try-ons,
    // to hold still.
    void Show(StoreScreen::StoreCategory category) {
        store->setCurrentStoreCategory(category);
        scene->Frames(90);
    }
};

void StoreFrame(benchmark::State& state, StoreScreen::StoreCategory category, const char* label) {
    StoreScene store;
    if (!store.failure.empty()) {
        state.SkipWithError(store.failure.c_str());
        return;
    }
    store.Show(category);
    const uint64_t draws = engine::DrawStats::draws();
    for (auto _ : state) store.scene->Frames(1);
    // Draw calls a frame, to see where a change of the frame's cost comes from.
    if (state.iterations() > 0)
        state.counters["draws"] = double(engine::DrawStats::draws() - draws) / double(state.iterations());
    state.SetLabel(label);
}

void BM_StoreFrameOnItems(benchmark::State& state) {
    StoreFrame(state, StoreScreen::StoreCategory::Digital, "the Items tab with 40 toys, the reference");
}
BENCHMARK(BM_StoreFrameOnItems)->Unit(benchmark::kMicrosecond);

void BM_StoreFrameOnClothes(benchmark::State& state) {
    StoreFrame(state, StoreScreen::StoreCategory::Clothes,
               "the Clothes tab: 40 rows, three vials, six cart entries");
}
BENCHMARK(BM_StoreFrameOnClothes)->Unit(benchmark::kMicrosecond);

}  // namespace
