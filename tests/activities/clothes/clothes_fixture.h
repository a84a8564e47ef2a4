#pragma once
// The clothes' pictures on a headless GL device: the account (and, for a test that asks, a
// backend client), the image cache and the clothes manager on one object, picture files written into the data
// folder, and the pixels of sprites read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/image_cache.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine_test/headless_engine.h"

namespace clothes_test {

class ClothesPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::RenderDevice::IsOpen()) {
            ASSERT_TRUE(engine::RenderDevice::OpenHeadless(64, 64));
        }
        game.engine().RequireModule<engine::RenderModule>();
        engine::Preferences::ResetForTests();
        BrickClientManager::offline = Offline();
        AccountManager::restartMainScene = [] {};
        managers = &engine::GameObject::Create("Managers");
        AddBackendClient(*managers);
        managers->AddComponent<AccountManager>();
        managers->AddComponent<ImageCache>();
        manager = &managers->AddComponent<ClothesManager>();
        manager->useLocalAssets = false;
        game.Step(1);
        const nlohmann::json groups = nlohmann::json::parse(R"({"clothesGroupsVersion": 9, "groups": [
            {"groupId": "skins", "order": 0, "max": 1, "isBodyTexture": true},
            {"groupId": "hats", "order": 2, "max": 1, "isBodyTexture": false}]})");
        manager->ParseClothesGroups(&groups, false);
    }
    void TearDown() override {
        if (!managers) return;
        engine::Destroy(*managers);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
    }

    // Without a backend, unless a test talks to one: then its client comes first on the managers'
    // object, before the account that logs in through it.
    virtual bool Offline() const { return true; }
    virtual void AddBackendClient(engine::GameObject& /*object*/) {}

    // A picture file in the data folder, drawn pixel by pixel (x right, y up from the lower left).
    template <class Paint>
    std::string Picture(const std::string& name, int width, int height, Paint paint) {
        auto texture = engine::Texture2D::Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) texture->SetPixel(x, y, paint(x, y));
        const std::string path = AmoebaFile::DataRoot() + "pictures/" + name;
        engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
        const std::vector<uint8_t> png = texture->EncodeToPNG();
        EXPECT_TRUE(engine::Files::WriteAllBytes(path, png));
        return path;
    }
    std::string Solid(const std::string& name, engine::Color color, int size = 8) {
        return Picture(name, size, size, [color](int, int) { return color; });
    }

    std::shared_ptr<engine::Sprite> SolidSprite(engine::Color color, int size = 8) {
        auto texture = engine::Texture2D::Create(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) texture->SetPixel(x, y, color);
        texture->Apply();
        return engine::Sprite::Create(texture, engine::Rect(0, 0, float(size), float(size)), {0.5f, 0.5f},
                                      1.0f, engine::SpriteMeshType::FullRect);
    }

    static engine::Color32 At(const engine::Sprite& sprite, int x, int y) {
        auto* texture = dynamic_cast<engine::Texture2D*>(sprite.texture().get());
        if (!texture) return engine::Color32(0, 0, 0, 0);
        return texture->GetPixel(x, y).ToColor32();
    }

    // A catalogue item read from JSON (pictures by file path, not from atlases).
    std::shared_ptr<ClothesInfo> Item(const std::string& text) {
        auto item = std::make_shared<ClothesInfo>();
        EXPECT_TRUE(item->ParseData(nlohmann::json::parse(text))) << text;
        return item;
    }

    // Steps until `done`, at most `frames`; whether it holds.
    template <class Done>
    bool StepUntil(Done done, int frames = 30) {
        for (int i = 0; i < frames && !done(); ++i) game.Step(1);
        return done();
    }

    engine_test::HeadlessEngine game;
    engine::GameObject* managers = nullptr;
    ClothesManager* manager = nullptr;
};

}  // namespace clothes_test
