// The amoeba viewer scene: four buttons choose one of the prepared groups of amoebas (a fresh
// random amoeba, adults, babies, kids), and the amoeba light shades their bodies; the frame time
// reads out in a text at the top and the frames per second are drawn straight on the screen.
// Headless it draws one group (the adults unless asked otherwise) and writes a picture:
//   amoeba_viewer [--group baby|child|adult] [output.png]

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "amoeba_scene.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/input/camera_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/render_device.h"
#include "engine/render/render_module.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/scene/amoeba_fps.h"
#include "world/amoeba/life/scene/amoeba_light.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/scene/main_amoeba_scene.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/item_behaviors.h"
#include "world/playground/transient_playground_items.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

constexpr int kWidth = 720, kHeight = 1280;

// The hue, from 0 to 1, moves the body from blue towards red with green held at 0.55: 0 gives
// (0.3, 0.55, 1.0), 0.5 gives (0.6, 0.55, 0.7) and 1 gives (0.9, 0.55, 0.4).
GeneticsValues Genes(float hue) {
    GeneticsValues genes;
    genes.bodyAspectRatio = 1.6f;
    genes.anchorSpacing = 0.22f;
    genes.speedMultiplier = 0.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.52f;
    genes.eyeBlinkRate = 0.5f;
    genes.eyePupilRadius = 0.25f;
    genes.eyelidDarknessFactor = 0.85f;
    genes.numberOfEyes = 2;
    genes.relativeEyeToNoseDistance = 1.0f;
    genes.bodyStiffness = 0.3f;
    genes.defaultAppendageDepth = 3;
    genes.defaultAppendageStretch = 0.4f;
    genes.defaultAppendageScaleFactor = 0.55f;
    genes.appendageRigidity = 0.5f;
    genes.bodyColor = Float4(0.3f + 0.6f * hue, 0.55f, 1.0f - 0.6f * hue, 1.0f);
    genes.eyePupilColor = Float4(0, 0, 0, 1);
    return genes;
}

// A saved amoeba of that many body spheres, for the group templates to load.
engine::Guid SaveAmoeba(int spheres, float hue) {
    // Needs at least one sphere, as the first is the one marked as the head. The storage must
    // already have its account and folder, which main sets up through LocalPlayer.
    const engine::Guid id = engine::Guid::NewGuid();
    GeneticsValues genes = Genes(hue);
    TraitsValues traits;
    traits.name = "Viewer";
    CombinedAmoebaSphereState body;
    for (int k = 0; k < spheres; ++k) {
        AmoebaFile::AmoebaSphereState sphere;
        sphere.growthScale = 0.5f;
        sphere.maxGrowthDepth = 2;
        sphere.creationDate = engine::DateTime::Now();
        // The latest date there is, so no appendage comes due on these spheres.
        sphere.appendageCreationDate = engine::DateTime::MaxValue();
        sphere.isHead = k == 0;
        body.amoebaSphereStates.push_back(sphere);
    }
    // One anchor is saved whatever the number of spheres.
    AmoebaFile::AmoebaAnchorState anchor;
    anchor.creationDate = engine::DateTime::Now();
    body.amoebaAnchorStates.push_back(anchor);
    // The records hold plain pointers to the locals above, so those must outlive the save.
    AmoebaFile::AmoebaRecords records;
    records.guid = id;
    records.genetics = &genes;
    records.traits = &traits;
    records.body = &body;
    AmoebaFile::SaveAmoeba(records, true, UploadPriority::Never);
    // Written out before the function returns, so the id handed back can be loaded at once and no
    // save is left pending when the locals go.
    AmoebaFile::FlushPendingSaves();
    return id;
}

// A group template: a registry and an enclosure holding amoebas side by side.
void RegisterGroup(const std::string& name, std::vector<int> spheres, bool fresh) {
    // The amoebas are saved once, here, while the function registered below runs when the group is
    // instantiated. Making a saved group again therefore loads the same amoebas, but a fresh group
    // draws new colours.
    std::vector<engine::Guid> saved;
    if (!fresh)
        for (size_t i = 0; i < spheres.size(); ++i)
            saved.push_back(SaveAmoeba(spheres[i], float(i) / float(spheres.size())));
    // Captured by copy, since the function runs after RegisterGroup has returned. saved runs
    // parallel to spheres, but is empty for a fresh group and must not be indexed then.
    engine::Templates::Register(name, [saved, spheres, fresh](GameObject& root) {
        // No item of a group passes through one amoeba in particular: like the pond's babies, the
        // amoebas share the first layer pair, so a group may hold more amoebas than there are pairs.
        root.AddComponent<AmoebaMaster>().uniqueAmoebaLayers = false;
        root.AddComponent<TransientPlaygroundItems>();
        auto& enclosureObject = GameObject::Create("Enclosure", &root.transform());
        enclosureObject.AddComponent<Enclosure>();
        // In a fresh group only the length of the list matters, not its numbers: {4} makes one
        // amoeba, not one of four spheres.
        const size_t count = spheres.size();
        for (size_t i = 0; i < count; ++i) {
            GameObject* amoeba =
                engine::Templates::Instantiate(AmoebaTemplates::Root, &enclosureObject.transform());
            auto* maker = amoeba->GetComponent<AmoebaMaker>();
            if (fresh) {
                GeneticsValues genes = Genes(engine::Random::value());
                maker->Inherit(&genes, nullptr);
            } else {
                maker->loadFromGUID = saved[i];
            }
            // Centres the row on x = 0 with 9 units between neighbours: three stand at -9, 0 and
            // 9, four at -13.5, -4.5, 4.5 and 13.5. The next line sets them at y = -5 and 5 in
            // turn, which keeps neighbours further apart.
            const float x = (float(i) - float(count - 1) / 2) * 9.0f;
            amoeba->transform().setPosition({x, float(i % 2) * 10.0f - 5.0f, 0});
            // Switched on last, when the genes or the id to load and the position are set.
            amoeba->SetActive(true);
        }
    });
}

GameObject& UiNode(const char* name, GameObject& parent) {
    auto& go = GameObject::Create(name, &parent.transform());
    // Called for its effect on the new object; the result is not needed here.
    ui::RectTransform::Of(go);
    return go;
}

ui::Text& Label(GameObject& go, const std::string& text, int size) {
    auto& t = go.AddComponent<ui::Text>();
    t.setText(text);
    t.fontSize = size;
    t.alignment = ui::TextAnchor::MiddleCenter;
    t.setColor({0.1f, 0.1f, 0.15f, 1});
    return t;
}

}  // namespace

const char* const kUsage =
    "Usage: amoeba_viewer [--group baby|child|adult] [output.png]\n"
    "  Draws a group of amoebas with the viewer's buttons headless (default: amoeba_viewer.png).\n"
    "  --group G  the group to show: baby, child or adult (default adult)\n"
    "  --help     print this text\n";

// The saving of the amoebas sets the order here: LocalPlayer comes before the groups, and the
// groups are registered before the viewer that names them is switched on. Ends with 0 on success
// or --help, 1 when drawing or saving the picture fails, and 2 for a bad argument.
int main(int argc, char** argv) {
    std::string output = "amoeba_viewer.png";
    auto organisms = MainAmoebaScene::Organisms::AdultAmoebas;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --group with nothing after it fails this test and ends in the unknown option branch
        // with status 2. The fresh group can't be chosen here, only by its button.
        if (arg == "--group" && i + 1 < argc) {
            const std::string group = argv[++i];
            if (group == "baby")
                organisms = MainAmoebaScene::Organisms::BabyAmoebas;
            else if (group == "child")
                organisms = MainAmoebaScene::Organisms::ChildAmoebas;
            else if (group == "adult")
                organisms = MainAmoebaScene::Organisms::AdultAmoebas;
            else {
                std::fprintf(stderr, "amoeba_viewer: unknown group %s (baby, child or adult)\n",
                             group.c_str());
                return 2;
            }
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "amoeba_viewer: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        } else {
            output = arg;
        }
    }
    // The groups' amoebas are saved for their templates to load.
    amoeba_scene::LocalPlayer player(amoeba_scene::TemporaryDataFolder("amoeba-viewer"), false);
    engine::Random::InitState(7);

    engine::Engine engine;
    if (!engine::RenderDevice::OpenHeadless(kWidth, kHeight)) {
        std::fprintf(stderr, "amoeba_viewer: drawing is not available\n");
        return 1;
    }
    engine.RequireModule<engine::RenderModule>();
    ui::UiModule::Get();
    GlobalLayers::SetUpProjectLayers();
    AmoebaTemplates::Register();
    ItemBehaviors::Register();

    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 30;
    camera.backgroundColor = {0.85f, 0.93f, 0.88f, 1};
    cameraObject.AddComponent<CameraManager>();
    // The light the bodies are shaded by, from the upper left, brightened by the amoeba light.
    auto& lightObject = GameObject::Create("AmoebaLight");
    // The direction has length 1.149 before it is normalised, so its z becomes 0.870 and the angle
    // from +z is about 29.5 degrees. Turning +z by that about (1, 1, 0) gives (0.348, -0.348,
    // 0.870), the wanted direction. The axis fits only because x and y are opposite; another
    // direction needs an axis at right angles to both it and +z.
    const engine::Vector3 lightTravels = glm::normalize(engine::Vector3(0.4f, -0.4f, 1));
    lightObject.transform().setRotation(engine::QuaternionAngleAxis(
        glm::degrees(std::acos(lightTravels.z)), glm::normalize(engine::Vector3(1, 1, 0))));
    lightObject.AddComponent<engine::Light>();
    lightObject.AddComponent<AmoebaLight>();

    // These names are the ones given to the viewer's prefab fields below; the two must be changed
    // together. Registering the last three also saves their amoebas.
    RegisterGroup("DynamicAmoebasGroup", {4}, true);
    RegisterGroup("AdultAmoebasGroup", {9, 10, 8}, false);
    RegisterGroup("BabyAmoebasGroup", {1, 2, 1, 2}, false);
    RegisterGroup("ChildAmoebasGroup", {4, 5, 4}, false);

    // The buttons along the bottom and the frame time along the top.
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    auto& margin = UiNode("Margin", canvasObject);
    auto& marginImage = margin.AddComponent<ui::Image>();
    marginImage.setColor({0.98f, 0.86f, 0.45f, 1});
    auto& marginRect = ui::RectTransform::Of(margin);
    marginRect.setAnchors({0, 0}, {1, 0});
    marginRect.setSizeDelta({0, 150});
    // Half of the bar's height of 150, so with the pivot in its middle the bar rests on the lower
    // edge of the canvas.
    marginRect.setAnchoredPosition({0, 75});

    auto& viewerObject = GameObject::Create("Viewer");
    // Kept off until its fields and buttons are filled in, so that nothing run on activation finds
    // them empty; it is switched on just before the first step.
    viewerObject.SetActive(false);
    auto& viewer = viewerObject.AddComponent<MainAmoebaScene>();
    viewer.margin = marginImage;
    viewer.dynamicAmoebasPrefab = "DynamicAmoebasGroup";
    viewer.adultAmoebasPrefab = "AdultAmoebasGroup";
    viewer.babyAmoebasPrefab = "BabyAmoebasGroup";
    viewer.childAmoebasPrefab = "ChildAmoebasGroup";
    viewer.organismType = organisms;
    for (int i = 0; i < 4; ++i) {
        auto& buttonObject = UiNode("Button", margin);
        auto& rect = ui::RectTransform::Of(buttonObject);
        // Anchors each button at the middle of its quarter of the bar: 0.125, 0.375, 0.625 and
        // 0.875. On a canvas 720 wide a quarter is 180, so buttons of 160 leave 20 between them.
        rect.setAnchors({0.125f + 0.25f * float(i), 0.5f}, {0.125f + 0.25f * float(i), 0.5f});
        rect.setSizeDelta({160, 90});
        buttonObject.AddComponent<ui::Image>();
        auto& button = buttonObject.AddComponent<ui::Button>();
        // i is captured by value because the loop variable is gone when a click comes. viewer
        // names a component held by its game object, so the reference stays good as long as that
        // object lives.
        button.onClick.AddListener([&viewer, i] { viewer.HandleButton(i); });
        auto& label = UiNode("Text", buttonObject);
        ui::RectTransform::Of(label).Stretch();
        Label(label, "", 32);
        // Added in loop order, so a button's place in this list equals the number its click passes
        // to HandleButton.
        viewer.buttons.emplace_back(button);
    }
    auto& fpsObject = UiNode("FrameTime", canvasObject);
    auto& fpsRect = ui::RectTransform::Of(fpsObject);
    fpsRect.setAnchors({0, 1}, {1, 1});
    fpsRect.setSizeDelta({0, 60});
    fpsRect.setAnchoredPosition({0, -80});
    Label(fpsObject, "", 30);
    fpsObject.AddComponent<AmoebaFPS>();
    auto& display = cameraObject.AddComponent<AmoebaFPSDisplay>();
    display.font = engine::Font::Default();
    viewerObject.SetActive(true);

    // One and a half seconds of frames before the picture. No manual clock is set in this program,
    // so these steps move engine time but not the device clock that dates the saved amoebas.
    for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60.0f);
    auto& render = engine.RequireModule<engine::RenderModule>();
    if (!render.SaveScreenshot(output)) return 1;
    std::printf("amoeba_viewer: wrote %s\n", output.c_str());
    return 0;
}
