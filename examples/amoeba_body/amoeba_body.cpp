// One amoeba of fixed genes and seed, grown by moving the device clock from its first sphere to
// ten. At each stage the amoeba is drawn headless as the player sees it (the skinned outline, the
// eyes, the nucleus and the mitochondria) and written as a PNG:
//
//   amoeba_body [output-folder] [--lines] [--check]
//
// The files are stage-01.png (one sphere), stage-04.png (four), stage-05.png ... stage-10.png.
// --lines draws the spheres and anchors as circles and the joints as lines over the body;
// --check reads each picture back and fails unless the body colour lies inside the body, the
// background outside it, the eye whites on the head and the nucleus inside.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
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
#include "engine/render/texture_2d.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/body/nucleus_script.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/playground/item_behaviors.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;
constexpr int kCirclePoints = 24;
constexpr float kFrameTime = 1.0f / 60.0f;
// Run before each picture. The device clock gains these seconds as well, so they count towards the
// next sphere's date.
constexpr float kSettleSeconds = 3.0f;

// Builds on the base genes and replaces their eyePupilRadius of 0.5. The body colour has to stay
// far from the camera's background for CheckPicture to tell them apart: here their Distance is
// 0.33 + 0.40 + 0.83 = 1.56, well over the 0.45 within which a pixel counts as body.
GeneticsValues ExampleGenes() {
    GeneticsValues genes = amoeba_scene::BaseGenes();
    genes.eyeBlinkRate = 0.5f;
    genes.eyePupilRadius = 0.22f;
    genes.relativeEyeToNoseDistance = 1.0f;
    genes.headPointiness = 0.4f;
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.eyelidDarknessFactor = 0.6f;
    genes.bodyColor = Float4(0.43f, 0.51f, 1.0f, 1.0f);
    genes.eyePupilColor = Float4(0.05f, 0.05f, 0.1f, 1.0f);
    return genes;
}

// Draws the body as lines, rebuilt every frame after physics: a circle per sphere and anchor, a
// line per distance joint and spring.
class BodyLines final : public engine::Component {
public:
    engine::Ref<AmoebaMaker> maker;

    // Hands out line renderers by a running index: spheres first, then anchors, joints and
    // springs. The index rises only for references that still resolve, so the slots in use have no
    // gaps, and one renderer may show a circle in one frame and a joint in the next.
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
        // An entry may have no anchor joint, and an anchor joint no spring, so both are tested
        // before the spring's ends are read.
        for (const auto& info : m->amoebaSpheresInfo)
            if (info->anchorToSphereJoint)
                if (engine::SpringJoint2D* spring = info->anchorToSphereJoint->springJoint.get())
                    Line(used++, spring->worldAnchor(), spring->worldConnectedAnchor(),
                         {0.55f, 0.85f, 0.55f, 1});
        // Renderers are kept for reuse. Those past this frame's count still hold points of an
        // earlier frame, which would stay in the picture if not emptied: with 30 made and 28 used,
        // numbers 28 and 29 are cleared.
        for (size_t i = used; i < lines.size(); ++i) lines[i]->positions.clear();
    }

private:
    // Makes renderers up to the index when it is first asked for and returns the same one from
    // then on. The line objects hang under this component's object, not under the amoeba, so the
    // body's own children stay as they are.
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
    // Takes the world scale as the diameter: a scale of 1.6 gives a circle of radius 0.8. The 24
    // points lie 15 degrees apart and stop at 345, and loop closes the gap back to the first, so
    // no point is repeated.
    void Circle(size_t index, const engine::Transform& t, engine::Color color) {
        engine::LineRenderer& line = Renderer(index);
        const Vector3 c = t.position();
        const float r = t.lossyScale().x * 0.5f;
        line.positions.resize(kCirclePoints);
        for (int k = 0; k < kCirclePoints; ++k) {
            const float a = 2 * kPi * float(k) / float(kCirclePoints);
            line.positions[size_t(k)] = c + Vector3(std::cos(a) * r, std::sin(a) * r, 0);
        }
        // Set on each call, as the same renderer may have been an open line a frame earlier; Line
        // sets it back for the same reason.
        line.loop = true;
        line.colorGradient = engine::Gradient::FromTo(color, color);
    }
    void Line(size_t index, Vector2 a, Vector2 b, engine::Color color) {
        engine::LineRenderer& line = Renderer(index);
        // The camera stands at z = -10, so -0.1 puts the line a little nearer to it than a body
        // lying at z = 0.
        line.positions = {Vector3(a, -0.1f), Vector3(b, -0.1f)};
        line.loop = false;
        line.colorGradient = engine::Gradient::FromTo(color, color);
    }
    std::vector<engine::LineRenderer*> lines;
};

// The picture read back at a world point.
engine::Color PixelAt(const engine::Texture2D& frame, const engine::Camera& camera, Vector3 world) {
    // The screen point is rounded to the nearest pixel, not cut: 99.7 reads pixel 100.
    const Vector3 screen = camera.WorldToScreenPoint(world);
    return frame.GetPixel(int(std::lround(screen.x)), int(std::lround(screen.y)));
}

// Sum of the red, green and blue differences, with alpha left out: 0 for equal colours, 3 between
// black and white.
float Distance(const engine::Color& a, const engine::Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// What the player must see of the amoeba in the picture; messages for what is missing.
int CheckPicture(const engine::Texture2D& frame, const engine::Camera& camera, AmoebaMaker& maker,
                 const engine::Color& bodyColor) {
    // Counts the failures instead of stopping at the first, so one run reports all that is wrong
    // with a picture; 0 means it passed.
    int failures = 0;
    auto fail = [&](const char* what, const engine::Color& c) {
        std::fprintf(stderr, "amoeba_body: %d spheres: %s (found %.2f %.2f %.2f)\n", maker.numberOfSpheres(),
                     what, static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b));
        ++failures;
    };
    // One pixel near a corner stands for the whole background, so the camera has to leave that
    // corner free of the body at each stage.
    const engine::Color corner = frame.GetPixel(2, 2);
    if (Distance(corner, camera.backgroundColor) > 0.05f)
        fail("the background is not outside the body", corner);
    // Inside: each sphere's centre and eight points around it at three quarters of its radius; the
    // eyes and organelles cover some, the skin must show on a good part of the rest.
    int candidates = 0, bodyColoured = 0;
    for (const auto& ref : maker.bodySpheres)
        if (AmoebaSphere* sphere = ref.get()) {
            const Vector3 c = sphere->transform().position();
            const float r = sphere->transform().lossyScale().x * 0.5f;
            // k = -1 is the centre itself; 0 to 7 go round it in steps of 45 degrees, so k = 2 is
            // the point straight above. That makes nine candidates a sphere.
            for (int k = -1; k < 8; ++k) {
                const float a = float(k) * kPi / 4;
                const Vector3 at = k < 0 ? c : c + Vector3(std::cos(a), std::sin(a), 0) * (0.75f * r);
                ++candidates;
                if (Distance(PixelAt(frame, camera, at), bodyColor) < 0.45f) ++bodyColoured;
            }
        }
    // A quarter of the points is enough. Ten spheres give 90, so 23 must show the body colour (23
    // x 4 = 92) and 22 are too few (88). The message carries the share found as its red value.
    // With no spheres both counts are 0, the test does not hold and the division is not reached.
    if (bodyColoured * 4 < candidates)
        fail("the body colour does not fill the body",
             engine::Color(float(bodyColoured) / float(candidates), 0, 0, 1));
    int whites = 0;
    for (const auto& ref : maker.amoebaEyes)
        if (EyeScript* eye = ref.get()) {
            // Off the pupil, towards the lower rim of the sclera.
            const Vector3 at = eye->transform().TransformPoint(Vector3(0, -0.3f, 0));
            const engine::Color c = PixelAt(frame, camera, at);
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++whites;
        }
    // One white eye is enough, so a picture still passes when a lid covers the sampled point of
    // the other.
    if (whites == 0) fail("no eye white on the head", engine::Color(0, 0, 0, 1));
    if (NucleusScript* nucleus = maker.gameObject().GetComponentInChildren<NucleusScript>()) {
        const engine::Color c = PixelAt(frame, camera, nucleus->transform().position());
        // The pixel must differ from both colours: near the body colour, only skin shows at that
        // point; near the background, the point is not covered by the body at all.
        if (Distance(c, bodyColor) < 0.3f || Distance(c, camera.backgroundColor) < 0.1f)
            fail("the nucleus is not drawn inside the body", c);
    } else {
        fail("the amoeba has no nucleus", engine::Color(0, 0, 0, 1));
    }
    return failures;
}

}  // namespace

const char* const kUsage =
    "Usage: amoeba_body [output-folder] [--lines] [--check]\n"
    "  Grows one amoeba from 1 to 10 spheres and draws each stage headless as stage-NN.png\n"
    "  into the folder (default: the current one).\n"
    "  --lines    draw the spheres, anchors and joints over the body\n"
    "  --check    check each picture; exit 1 when one is wrong\n"
    "  --help     print this text\n";

// Ends with 0 when each stage was written and passed its check, or after --help; with 1 when
// drawing, growing or a check fails; with 2 for an unknown option.
int main(int argc, char** argv) {
    std::string folder = ".";
    bool lines = false, check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lines") {
            lines = true;
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "amoeba_body: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            // Of several folder names the last one counts. The slash before the file name is added
            // in picture.
            folder = arg;
        }
    }
    // The clock and the random state are fixed before the engine is made, so whatever it starts
    // already runs on the fixed time and seed.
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
    ItemBehaviors::Register();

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
    // The genes and doNotSerialize are set before SetActive, so that whatever runs on activation
    // finds them in place.
    maker.Inherit(&genes, nullptr);
    maker.doNotSerialize = true;  // a picture, not a saved amoeba
    root->SetActive(true);
    if (lines) playground.AddComponent<BodyLines>().maker = &maker;

    // Moves the device clock, which the growth dates are compared with, and the engine by the same
    // step, clock first, so code run in a step sees the time that step ends at. The number of
    // frames is cut to a whole one; three seconds come to about 180.
    auto settle = [&](float seconds) {
        for (int frame = 0; frame < int(seconds / kFrameTime); ++frame) {
            clock->Advance(engine::TimeSpan::FromSeconds(kFrameTime));
            engine.Step(kFrameTime);
        }
    };
    // Saves the picture, then checks a second capture of the scene, not the file. No engine step
    // lies between the two, so both show the same state. As the file is written first, a picture
    // that fails its check is still there to look at. False makes main end with status 1.
    auto picture = [&] {
        char name[32];
        // Named by the spheres the amoeba really has, so numbers are skipped when one jump of the
        // clock adds several.
        std::snprintf(name, sizeof(name), "/stage-%02d.png", maker.numberOfSpheres());
        const std::string path = folder + name;
        if (!render.SaveScreenshot(path)) return false;
        if (check) {
            auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
            // The colour to look for is the one the amoeba holds, not the one ExampleGenes gave.
            const Float4& c = maker.genetics->geneticsRawValues.bodyColor;
            if (!frame || CheckPicture(*frame, camera, maker, engine::Color(c.x, c.y, c.z, 1)) > 0)
                return false;
        }
        std::printf("amoeba_body: %d spheres, %d anchors: wrote %s\n", maker.numberOfSpheres(),
                    maker.numberOfAnchors(), path.c_str());
        return true;
    };

    settle(kSettleSeconds);
    if (!picture()) return 1;
    while (maker.numberOfSpheres() < 10) {
        const int before = maker.numberOfSpheres();
        // Jumps to one second past the next sphere's date. With the date at 11:30:00 and the clock
        // at 10:00:03, the clock advances 1:29:58 and reads 11:30:01; the frames of settle then
        // let the sphere appear.
        const engine::DateTime due = maker.GetCreationDate(before, before + 1, maker.lastCreationDate);
        clock->Advance(due - engine::DateTime::Now() + engine::TimeSpan::FromSeconds(1));
        settle(kSettleSeconds);
        // Without this stop, an amoeba that no longer grows would keep the loop running for ever.
        if (maker.numberOfSpheres() == before) {
            std::fprintf(stderr, "amoeba_body: the amoeba did not grow past %d spheres\n", before);
            return 1;
        }
        if (!picture()) return 1;
    }
    engine::RenderDevice::Close();
    return 0;
}
