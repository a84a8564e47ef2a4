// Three amoebas in a walled box with two box obstacles, left to their behaviour managers. A
// sandbox behaviour (in the catalogue's "Phone" row) sends each amoeba to random places through
// its path finder, whose markers are shown: a disc at the way-point (body colour × 0.7) and one at
// the goal (body colour). Every second the behaviour of each amoeba is printed; at the end the
// scene is drawn headless:
//
//   behaviour_sandbox [--frames N] [--seed N] [output-folder]
//
// writes behaviour_sandbox.png.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "amoeba/behaviour/behavior_catalogue.h"
#include "amoeba/behaviour/behavior_manager.h"
#include "amoeba/behaviour/path_finder.h"
#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "amoeba/body/amoeba_sphere.h"
#include "amoeba/body/amoeba_templates.h"
#include "amoeba/life/amoeba_genetics.h"
#include "amoeba/life/amoeba_state_dynamics.h"
#include "amoeba/life/scene/amoeba_master.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "shell/constants/global_layers.h"

namespace {

using engine::Vector3;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kHalf = 24;

// Goes to a random point of the box by the path finder's way-points, for up to 8 s.
class WanderBehavior : public BaseBehavior {
public:
    explicit WanderBehavior(BehaviorManager& manager) : BaseBehavior(manager) { SetBehaviorName("Wander"); }
    float GetSelectionWeight() override { return 1; }
    void BeginBehavior(std::shared_ptr<BehaviorSessionInfo> session) override {
        BaseBehavior::BeginBehavior(std::move(session));
        static const Vector3 goals[] = {{-18, 16, 0}, {18, -16, 0},  {-2, -4, 0},
                                        {16, 4, 0},   {-16, -10, 0}, {4, 18, 0}};
        goal = goals[engine::Random::Range(0, int(std::size(goals)))];
        if (PathFinder* finder = amoebaMaker()->pathFinder()) finder->setTarget(goal);
        StartAutoEndBehavior(8);
    }
    void Update() override {
        AmoebaController* controller = amoebaController();
        AmoebaSphere* head = controller ? controller->head.get() : nullptr;
        PathFinder* finder = amoebaMaker()->pathFinder();
        if (!head || !finder) return;
        const Vector3 to = goal - head->transform().position();
        if (to.x * to.x + to.y * to.y < 9) {
            EndBehavior();
            return;
        }
        head->MoveToTargetPosition(finder->CalculatedPathPoint(), AmoebaSphere::LocomotionStyle::Direct);
    }
    Vector3 goal{0.0f};
};

GeneticsValues Genes(float r, float g, float b) {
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
    genes.bodyColor = Float4(r, g, b, 1.0f);
    return genes;
}

void Outline(engine::GameObject& parent, Vector3 centre, float w, float h, engine::Color color) {
    auto& go = engine::GameObject::Create("Outline", &parent.transform());
    auto& line = go.AddComponent<engine::LineRenderer>();
    line.startWidth = line.endWidth = 0.3f;
    line.positions = {centre + Vector3(-w / 2, -h / 2, 0), centre + Vector3(w / 2, -h / 2, 0),
                      centre + Vector3(w / 2, h / 2, 0), centre + Vector3(-w / 2, h / 2, 0)};
    line.loop = true;
    line.colorGradient = engine::Gradient::FromTo(color, color);
}

engine::GameObject& Box(engine::GameObject& parent, Vector3 at, float w, float h) {
    auto& box = engine::GameObject::Create("Box", &parent.transform());
    box.transform().setPosition(at);
    box.AddComponent<engine::BoxCollider2D>().setSize({w, h});
    Outline(parent, at, w, h, {0.8f, 0.8f, 0.85f, 1});
    return box;
}

// Rings of the body spheres, so that the picture shows where the amoebas went.
class BodyRings final : public engine::Component {
public:
    std::vector<engine::Ref<AmoebaMaker>> makers;
    void LateUpdate() override {
        size_t used = 0;
        for (const auto& ref : makers)
            if (AmoebaMaker* m = ref.get())
                for (const auto& s : m->bodySpheres)
                    if (AmoebaSphere* sphere = s.get()) {
                        engine::LineRenderer& line = Renderer(used++);
                        const Vector3 c = sphere->transform().position();
                        const float r = sphere->transform().lossyScale().x * 0.5f;
                        line.positions.resize(16);
                        for (int k = 0; k < 16; ++k) {
                            const float a = 6.2831853f * float(k) / 16;
                            line.positions[size_t(k)] = c + Vector3(std::cos(a) * r, std::sin(a) * r, 0);
                        }
                        const Float4 colour =
                            m->genetics ? m->genetics->geneticsRawValues.bodyColor : Float4();
                        line.colorGradient = engine::Gradient::FromTo(colour, colour);
                    }
        for (size_t i = used; i < lines.size(); ++i) lines[i]->positions.clear();
    }

private:
    engine::LineRenderer& Renderer(size_t index) {
        while (lines.size() <= index) {
            auto& go = engine::GameObject::Create("Ring", &transform());
            auto& line = go.AddComponent<engine::LineRenderer>();
            line.startWidth = line.endWidth = 0.12f;
            line.loop = true;
            lines.push_back(&line);
        }
        return *lines[index];
    }
    std::vector<engine::LineRenderer*> lines;
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    uint64_t seed = 7;
    std::string folder = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            folder = arg;
    }
    auto clock = std::make_shared<engine::ManualDeviceClock>(
        engine::DateTime(2026, 3, 2, 10, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::DateTime::SetDeviceClock(clock);
    engine::Random::InitState(seed);
    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(640, 640)) {
        std::fprintf(stderr, "behaviour_sandbox: drawing is not available\n");
        return 1;
    }
    auto& render = engine.RequireModule<engine::RenderModule>();
    GlobalLayers::SetUpProjectLayers();
    AmoebaTemplates::Register();
    BehaviorCatalogue::Register<WanderBehavior>("Phone");

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kHalf + 2;
    camera.backgroundColor = {0.10f, 0.11f, 0.17f, 1};

    auto& playground = engine::GameObject::Create("Playground");
    playground.AddComponent<AmoebaMaster>();
    Box(playground, {0, kHalf, 0}, 2 * kHalf, 1);
    Box(playground, {0, -kHalf, 0}, 2 * kHalf, 1);
    Box(playground, {kHalf, 0, 0}, 1, 2 * kHalf);
    Box(playground, {-kHalf, 0, 0}, 1, 2 * kHalf);
    Box(playground, {-8, 4, 0}, 6, 10);
    Box(playground, {9, -6, 0}, 10, 5);

    auto& rings = playground.AddComponent<BodyRings>();
    const float colours[3][3] = {{0.43f, 0.51f, 1.0f}, {1.0f, 0.55f, 0.35f}, {0.45f, 0.9f, 0.5f}};
    const Vector3 starts[3] = {{-16, -14, 0}, {14, 12, 0}, {2, 16, 0}};
    std::vector<AmoebaMaker*> makers;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* root =
            engine::Templates::Instantiate(AmoebaTemplates::Root, &playground.transform());
        root->transform().setPosition(starts[i]);
        AmoebaMaker& maker = *root->GetComponent<AmoebaMaker>();
        const GeneticsValues genes = Genes(colours[i][0], colours[i][1], colours[i][2]);
        maker.Inherit(&genes, nullptr);
        maker.doNotSerialize = true;
        if (PathFinder* finder = root->GetComponent<PathFinder>()) finder->showDebugMarkers = true;
        root->SetActive(true);
        makers.push_back(&maker);
        rings.makers.emplace_back(&maker);
    }
    // Grown to five spheres, so that the body has a ring to crawl with.
    for (int step = 0; step < 4; ++step) {
        for (AmoebaMaker* maker : makers) {
            const int n = maker->numberOfSpheres();
            if (n >= 5) continue;
            const engine::DateTime due = maker->GetCreationDate(n, n + 1, maker->lastCreationDate);
            if (due > engine::DateTime::Now())
                clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
        }
        for (int f = 0; f < 30; ++f) engine.Step(kFrameTime);
    }

    // Fed, calm and happy: they choose to play (wander) between their pauses.
    for (AmoebaMaker* maker : makers)
        if (maker->stateDynamics) {
            maker->stateDynamics->SetStateValue("hun", 0);
            maker->stateDynamics->SetStateValue("str", 0);
            maker->stateDynamics->SetStateValue("moo", 1);
        }
    for (int frame = 1; frame <= frames; ++frame) {
        clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
        engine.Step(kFrameTime);
        if (frame % 60 == 0) {
            std::printf("t=%3ds", frame / 60);
            for (AmoebaMaker* maker : makers) {
                BehaviorManager* manager = maker->behaviorManager();
                const auto& active = manager->activeBehaviors();
                std::printf("  %s", active.empty() ? "-" : active.front()->behavior->BehaviorName().c_str());
            }
            std::printf("\n");
        }
    }
    const std::string path = folder + "/behaviour_sandbox.png";
    if (!render.SaveScreenshot(path)) return 1;
    std::printf("behaviour_sandbox: wrote %s\n", path.c_str());
    engine::RenderDevice::Close();
    return 0;
}
