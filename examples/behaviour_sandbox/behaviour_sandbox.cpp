// Three amoebas in a walled box with two box obstacles and a striped ball, left to their behaviour
// managers. A sandbox behaviour (in the catalogue's "Phone" row) sends each amoeba to random
// places through its path finder, whose markers are shown: a disc at the way-point (body colour ×
// 0.7) and one at the goal (body colour). Six seconds before the end a scripted touch holds the
// ball and sends the nearest amoeba after it. Every second the behaviour of each amoeba is
// printed; the scene is drawn headless at the end, or as soon as that amoeba reaches the ball:
//
//   behaviour_sandbox [--frames N] [--seed N] [--check] [output-folder]
//
// writes behaviour_sandbox.png. With --check it fails unless the amoeba sent after the ball is at
// the ball and the picture shows the ball's stripes there.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/input/touch_handler.h"
#include "base/shell/managers/asset_folder.h"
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
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/ball_items.h"
#include "world/playground/item_behaviors.h"

namespace {

using engine::Vector3;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kHalf = 24;
constexpr float kWall = 6;  // thickness of the box's walls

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
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.eyeBlinkRate = 0.5f;
    genes.relativeEyeToNoseDistance = 1.0f;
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

// The amoeba sent after the ball has its head at the ball, and the picture shows the ball's red
// stripes around the ball's place.
bool CheckAmoebaAtBall(const engine::RenderModule& render, const engine::Camera& camera, AmoebaMaker* chaser,
                       RollingBallItem& ball) {
    AmoebaController* controller = chaser ? chaser->amoebaController() : nullptr;
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    if (!head) {
        std::fprintf(stderr, "behaviour_sandbox: no amoeba was sent after the ball\n");
        return false;
    }
    const Vector3 b = ball.transform().position(), h = head->transform().position();
    const float gap = std::hypot(b.x - h.x, b.y - h.y) - BallTemplates::plainBallRadius - head->Radius();
    std::printf("behaviour_sandbox: the chaser's head is %.2f from the ball\n", double(gap));
    if (gap > 4) {
        std::fprintf(stderr, "behaviour_sandbox: the chaser is not at the ball\n");
        return false;
    }
    auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
    if (!frame) return false;
    // Over the whole ball: a path-finder marker may sit on its middle.
    const Vector3 centre = camera.WorldToScreenPoint(b);
    const Vector3 edge = camera.WorldToScreenPoint(b + Vector3(BallTemplates::plainBallRadius, 0, 0));
    const int reach = std::max(2, int(std::ceil(std::abs(edge.x - centre.x))));
    int red = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = int(centre.x) + dx, y = int(centre.y) + dy;
            if (x < 0 || y < 0 || x >= frame->width() || y >= frame->height()) continue;
            const engine::Color c = frame->GetPixel(x, y);
            if (c.r > 0.7f && c.g < 0.4f && c.b < 0.4f) ++red;
        }
    if (red < 10) {
        std::fprintf(stderr, "behaviour_sandbox: the ball does not show in the picture (%d red pixels)\n",
                     red);
        return false;
    }
    return true;
}

}  // namespace

const char* const kUsage =
    "Usage: behaviour_sandbox [--frames N] [--seed N] [--check] [output-folder]\n"
    "  Three amoebas left to their behaviours in a walled box; a touch on the ball sends one after\n"
    "  it. Writes behaviour_sandbox.png into the folder (default: the current one).\n"
    "  --frames N  frames to run (default 1200)\n"
    "  --seed N    seed of the random generators (default 7)\n"
    "  --check     exit 1 unless the amoeba sent after the ball is at the ball\n"
    "  --help      print this text\n";

int main(int argc, char** argv) {
    int frames = 1200;
    uint64_t seed = 7;
    bool check = false;
    std::string folder = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "behaviour_sandbox: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            folder = arg;
        }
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
    BallTemplates::Register();
    ItemBehaviors::Register();
    // The phone's row, at the phone's place among the world's rows.
    BehaviorCatalogue::Add<WanderBehavior>(40, "Phone", {BehaviorManager::BehaviorTypes::playing});
#ifdef ZINDELO_ASSET_FOLDER
    if (AssetFolder::IsValidFolder(ZINDELO_ASSET_FOLDER)) AssetFolder::SetPath(ZINDELO_ASSET_FOLDER);
#endif

    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = kHalf + 2;
    camera.backgroundColor = {0.10f, 0.11f, 0.17f, 1};

    auto& playground = engine::GameObject::Create("Playground");
    playground.AddComponent<AmoebaMaster>();
    Enclosure& enclosure = playground.AddComponent<Enclosure>();
    // Thick walls, their inner faces half a unit inside ±kHalf: an amoeba that presses the ball
    // into a corner cannot squeeze it through.
    const float out = (kWall - 1) / 2, length = 2 * kHalf + 2 * kWall;
    Box(playground, {0, kHalf + out, 0}, length, kWall);
    Box(playground, {0, -kHalf - out, 0}, length, kWall);
    Box(playground, {kHalf + out, 0, 0}, kWall, length);
    Box(playground, {-kHalf - out, 0, 0}, kWall, length);
    Box(playground, {-8, 4, 0}, 6, 10);
    Box(playground, {9, -6, 0}, 10, 5);

    engine::GameObject* ballRoot =
        engine::Templates::Instantiate(BallTemplates::PlainBall, &playground.transform());
    ballRoot->transform().setPosition({6, 8, 0});
    auto* ball = ballRoot->GetComponentInChildren<RollingBallItem>();
    enclosure.NotifyChangeListeners(Enclosure::ChangeListenerType::ItemAdded, ball);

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
    const int touchFrame = std::max(1, frames - 360);
    AmoebaMaker* chaser = nullptr;
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame == touchFrame) {
            // The player's finger comes down on the ball and holds it there: the nearest amoeba
            // goes after it.
            const Vector3 at = ball->transform().position();
            chaser = ball->GetClosestAmoeba(nullptr, nullptr, false);
            // The ball's own touch handler takes the finger, as the scene's dispatcher hands it.
            if (TouchHandler* touches = ball->gameObject().GetComponent<TouchHandler>())
                touches->HandleTouchDown(3, {at.x, at.y},
                                         ball->gameObject().GetComponent<engine::Collider2D>());
            std::printf("touch on the ball\n");
        }
        clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
        engine.Step(kFrameTime);
        // The picture is taken when the amoeba reaches the ball.
        ChaseBallBehavior* chase =
            chaser ? chaser->behaviorManager()->GetBehavior<ChaseBallBehavior>() : nullptr;
        const bool atBall = chase && chase->IsRunning() && chase->numBallPokes > 0;
        if (frame % 60 == 0 || atBall) {
            std::printf("t=%3ds", frame / 60);
            for (AmoebaMaker* maker : makers) {
                BehaviorManager* manager = maker->behaviorManager();
                const auto& active = manager->activeBehaviors();
                std::printf("  %s", active.empty() ? "-" : active.front()->behavior->BehaviorName().c_str());
            }
            std::printf("\n");
        }
        if (atBall) break;
    }
    const std::string path = folder + "/behaviour_sandbox.png";
    if (!render.SaveScreenshot(path)) return 1;
    std::printf("behaviour_sandbox: wrote %s\n", path.c_str());
    bool passed = true;
    if (check) passed = CheckAmoebaAtBall(render, camera, chaser, *ball);
    engine::RenderDevice::Close();
    return passed ? 0 : 1;
}
