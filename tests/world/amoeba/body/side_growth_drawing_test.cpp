// The outline of a side-growth chain lies behind the body's own outline: where the chain's first
// sphere overlaps the body, the body's skin shows; the rest of the chain shows beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "body_test_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace body_test {
namespace {

constexpr int kSize = 128;
const engine::Color32 kSkin{255, 0, 0, 255};
const engine::Color32 kBlank{0, 255, 0, 255};

class SideGrowthDrawing : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        if (!engine::RenderDevice::IsOpen()) {
            ASSERT_TRUE(engine::RenderDevice::OpenHeadless(kSize, kSize));
        }
        engine::RenderDevice::Resize(kSize, kSize);
        game.engine().RequireModule<engine::RenderModule>();
    }
    // A skin whose body disc is red and whose corner, where the points without a texture position
    // sample it, is green.
    static std::shared_ptr<engine::Texture2D> MarkedSkin() {
        auto texture = engine::Texture2D::Create(16, 16);
        texture->Fill(kSkin);
        for (int x : {0, 1, 14, 15})
            for (int y : {0, 1, 14, 15}) texture->SetPixel(x, y, engine::Color(0, 1, 0, 1));
        texture->setFilterMode(engine::FilterMode::Point);
        texture->Apply();
        return texture;
    }
    static engine::Color32 Pixel(const engine::Texture2D& frame, const engine::Camera& camera,
                                 engine::Vector3 world) {
        const engine::Vector3 p = camera.WorldToScreenPoint(world);
        return frame.GetPixel(int(p.x), int(p.y)).ToColor32();
    }
};

TEST_F(SideGrowthDrawing, TheChainShowsBesideTheBodyAndGoesUnderIt) {
    AmoebaMaker& maker = MakeAmoebaWithGenes(TailGenes());
    AmoebaSphere& body = *maker.bodySpheres.front().get();
    game.Step(120);  // the sphere at full size, then its tail of four grown in
    ASSERT_TRUE(body.HasGrowths());
    AmoebaSphere* first = body.Growths().front().growthScript.get();
    ASSERT_NE(first, nullptr);
    AmoebaSphere* tip = first;
    while (tip->HasGrowths()) tip = tip->Growths().front().growthScript.get();
    ASSERT_NE(tip, first);

    engine::MaterialPropertyBlock block;
    block.SetTexture("_MainTex", MarkedSkin());
    maker.meshWrapper()->meshRenderer->SetPropertyBlock(block);
    auto& cameraObject = engine::GameObject::Create("Camera");
    const engine::Vector3 centre = body.transform().position();
    cameraObject.transform().setPosition({centre.x, centre.y, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 4 * body.transform().lossyScale().x;
    game.Step(1);
    auto frame = engine::RenderModule::Get().CaptureFrame(engine::TextureFormat::RGBA32);
    ASSERT_NE(frame, nullptr);

    // Halfway through the overlap of the body and the chain's first sphere, on the line between them.
    const float rBody = body.transform().lossyScale().x / 2, rFirst = first->transform().lossyScale().x / 2;
    const engine::Vector3 along = first->transform().position() - centre;
    const float d = glm::length(engine::Vector2(along.x, along.y));
    ASSERT_LT(d - rFirst, rBody * 0.8f);  // they overlap
    const float at = ((d - rFirst) + std::min(rBody, d + rFirst)) / 2;
    const engine::Vector3 overlap = centre + along * (at / d);
    const engine::Color32 under = Pixel(*frame, camera, overlap);
    EXPECT_GT(int(under.r), 150);
    EXPECT_LT(int(under.g), 50);
    // The tip hangs outside the body and shows.
    const engine::Vector3 tipAt = tip->transform().position();
    ASSERT_GT(glm::length(engine::Vector2(tipAt.x - centre.x, tipAt.y - centre.y)), rBody * 1.2f);
    const engine::Color32 shown = Pixel(*frame, camera, tipAt);
    EXPECT_GT(int(shown.g), 150);
    EXPECT_LT(int(shown.r), 50);
}

}  // namespace
}  // namespace body_test
