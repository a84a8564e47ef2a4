// One amoeba of fixed genes and seed, grown by moving the device clock from its first sphere to
// ten. At each stage the body is drawn headless (spheres and anchors as circles, the joints as
// lines) and written as a PNG:
//
//   amoeba_body [output-folder]
//
// The files are stage-01.png (one sphere), stage-04.png (four), stage-05.png ... stage-10.png.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "amoeba/body/amoeba_anchor.h"
#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_sphere.h"
#include "amoeba/body/amoeba_templates.h"
#include "amoeba/life/scene/amoeba_master.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "shell/constants/global_layers.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
constexpr int kCirclePoints = 24;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kSettleSeconds = 3.0f;

GeneticsValues ExampleGenes() {
    GeneticsValues genes;
    genes.bodyAspectRatio = 1.8f;
    genes.anchorSpacing = 0.5f;
    genes.speedMultiplier = 0.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.3f;
    genes.eyeBlinkRate = 0.5f;
    genes.eyePupilRadius = 0.5f;
    genes.relativeEyeSeparation = 0.5f;
    genes.numberOfEyes = 2;
    genes.relativeEyeToNoseDistance = 1.0f;
    genes.bodyStiffness = 0.6f;
    genes.headPointiness = 0.4f;
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    return genes;
}

// Draws the body as lines, rebuilt every frame after physics: a circle per sphere and anchor, a
// line per distance joint and spring.
class BodyLines final : public engine::Component {
public:
    engine::Ref<AmoebaMaker> maker;

    void LateUpdate() override {
        AmoebaMaker* m = maker.get();
        if (!m) return;
        size_t used = 0;
        for (const auto& ref : m->bodySpheres)
            if (AmoebaSphere* s = ref.get()) Circle(used++, *s, {0.45f, 0.60f, 1.0f, 1});
        for (const auto& ref : m->anchorSpheres)
            if (AmoebaAnchor* a = ref.get()) Circle(used++, a->transform(), {1.0f, 0.75f, 0.25f, 1});
        for (const auto& info : m->amoebaSpheresInfo)
            if (engine::DistanceJoint2D* joint = info->distanceJointToNextSphere.get())
                Line(used++, joint->worldAnchor(), joint->worldConnectedAnchor(), {0.85f, 0.90f, 1.0f, 1});
        for (const auto& info : m->amoebaSpheresInfo)
            if (info->anchorToSphereJoint)
                if (engine::SpringJoint2D* spring = info->anchorToSphereJoint->springJoint.get())
                    Line(used++, spring->worldAnchor(), spring->worldConnectedAnchor(),
                         {0.55f, 0.85f, 0.55f, 1});
        for (size_t i = used; i < lines.size(); ++i) lines[i]->positions.clear();
    }

private:
    engine::LineRenderer& Renderer(size_t index) {
        while (lines.size() <= index) {
            auto& go = engine::GameObject::Create("Line", &transform());
            auto& line = go.AddComponent<engine::LineRenderer>();
            line.startWidth = line.endWidth = 0.06f;
            lines.push_back(&line);
        }
        return *lines[index];
    }
    void Circle(size_t index, AmoebaSphere& sphere, engine::Color color) {
        Circle(index, sphere.transform(), color);
    }
    void Circle(size_t index, const engine::Transform& t, engine::Color color) {
        engine::LineRenderer& line = Renderer(index);
        const Vector3 c = t.position();
        const float r = t.lossyScale().x * 0.5f;
        line.positions.resize(kCirclePoints);
        for (int k = 0; k < kCirclePoints; ++k) {
            const float a = 2 * kPi * float(k) / float(kCirclePoints);
            line.positions[size_t(k)] = c + Vector3(std::cos(a) * r, std::sin(a) * r, 0);
        }
        line.loop = true;
        line.colorGradient = engine::Gradient::FromTo(color, color);
    }
    void Line(size_t index, Vector2 a, Vector2 b, engine::Color color) {
        engine::LineRenderer& line = Renderer(index);
        line.positions = {Vector3(a, -0.1f), Vector3(b, -0.1f)};
        line.loop = false;
        line.colorGradient = engine::Gradient::FromTo(color, color);
    }
    std::vector<engine::LineRenderer*> lines;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    auto clock = std::make_shared<engine::ManualDeviceClock>(
        engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::DateTime::SetDeviceClock(clock);
    engine::Random::InitState(20260302);
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(640, 512)) {
        std::fprintf(stderr, "amoeba_body: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    GlobalLayers::SetUpProjectLayers();
    AmoebaTemplates::Register();

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 9.0f;
    camera.backgroundColor = {0.10f, 0.11f, 0.17f, 1};

    auto& playground = engine::GameObject::Create("Playground");
    playground.AddComponent<AmoebaMaster>();
    engine::GameObject* root = engine::Templates::Instantiate(AmoebaTemplates::Root, &playground.transform());
    AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
    const GeneticsValues genes = ExampleGenes();
    maker.Inherit(&genes, nullptr);
    maker.doNotSerialize = true;  // a picture, not a saved amoeba
    root->SetActive(true);
    playground.AddComponent<BodyLines>().maker = &maker;

    auto settle = [&](float seconds) {
        for (int frame = 0; frame < int(seconds / kFrameTime); ++frame) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine.Step(kFrameTime);
        }
    };
    auto picture = [&] {
        char name[32];
        std::snprintf(name, sizeof(name), "/stage-%02d.png", maker.numberOfSpheres());
        const std::string path = folder + name;
        if (!render.SaveScreenshot(path)) return false;
        std::printf("amoeba_body: %d spheres, %d anchors: wrote %s\n", maker.numberOfSpheres(),
                    maker.numberOfAnchors(), path.c_str());
        return true;
    };

    settle(kSettleSeconds);
    if (!picture()) return 1;
    while (maker.numberOfSpheres() < 10) {
        const int before = maker.numberOfSpheres();
        const engine::DateTime due = maker.GetCreationDate(before, before + 1, maker.lastCreationDate);
        clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
        settle(kSettleSeconds);
        if (maker.numberOfSpheres() == before) {
            std::fprintf(stderr, "amoeba_body: the amoeba did not grow past %d spheres\n", before);
            return 1;
        }
        if (!picture()) return 1;
    }
    engine::RenderDevice::Close();
    return 0;
}
