#pragma once
// The activity toys from the game's own templates in a walled playground on real physics (the
// behaviour fixture), with a fixed seed, the test clock and a main camera over the origin.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../../../world/amoeba/behaviour/behaviour_fixture.h"
#include "activities/toys/activity/activity_toy_templates.h"
#include "base/shell/input/camera_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"

namespace activity_test {

// A toy's walled playground seen by a main camera over the origin, `viewHalfHeight` world units
// above and below its centre, with the toys' templates registered and a fixed seed.
class ToyTest : public behaviour_test::BehaviourTest {
protected:
    explicit ToyTest(float viewHalfHeight) : viewHalfHeight_(viewHalfHeight) {}
    virtual void RegisterTemplates() = 0;
    void SetUp() override {
        if (!engine::RenderDevice::IsOpen()) {
            ASSERT_TRUE(engine::RenderDevice::OpenHeadless(1280, 720));
        }
        engine::RenderDevice::Resize(1280, 720);
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = viewHalfHeight_;
        cameraObject.AddComponent<CameraManager>();
        RegisterTemplates();
        behaviour_test::BehaviourTest::SetUp();
        engine::Random::InitState(4711);
    }
    void TearDown() override {
        behaviour_test::BehaviourTest::TearDown();
        CameraManager::Reset();
    }
    engine::Vector2 Screen(engine::Vector3 world) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // An amoeba of three spheres at `at` that does not grow (a growth spurt ends every behaviour).
    AmoebaMaker& Amoeba(engine::Vector3 at) {
        AmoebaMaker& amoeba = MakeAmoebaAt(at, 3);
        amoeba.cannotGrow = true;
        return amoeba;
    }
    // Runs frames until `done` holds or `frames` have passed.
    template <class Done>
    bool RunUntil(Done done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            game.Step();
        }
        return done();
    }
    // The next frame as the main camera draws it, also written as `name` into the folder that
    // ZINDELO_TEST_PICTURES names, when it names one.
    std::shared_ptr<engine::Texture2D> CaptureView(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name, frame->EncodeToPNG());
        return frame;
    }
    engine::Camera* camera = nullptr;

private:
    float viewHalfHeight_;
};

class ActivityTest : public ToyTest {
protected:
    ActivityTest() : ToyTest(50) {}
    void RegisterTemplates() override { ActivityToyTemplates::Register(); }
    // A toy from its template, placed in the enclosure at `at` as the objects bar places it.
    template <class Item>
    Item& MakeItem(std::string_view templateName, engine::Vector3 at = {0, 0, 0},
                   void (*prepare)(Item&) = nullptr) {
        engine::GameObject* root = engine::Templates::Instantiate(templateName, &enclosure->transform());
        EXPECT_NE(root, nullptr);
        root->transform().setPosition(at);
        Item* item = root->GetComponentInChildren<Item>(true);
        EXPECT_NE(item, nullptr);
        if (prepare) prepare(*item);
        root->SetActive(true);
        game.Step();
        enclosure->AddTransientPlaygroundItem(*item, std::string(templateName), at, false);
        // In play, as the playground's placement leaves a placed item.
        item->SetupForPlayground();
        game.Step();
        return *item;
    }
    // A short silent clip, so that a source has something to play.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::FromSamples(name, std::vector<float>(22050, 0.0f), 1, 22050);
    }
};

}  // namespace activity_test
