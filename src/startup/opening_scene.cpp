/*
 * Builds the intro's objects in code and hands them to one OpeningSequence component. Build makes
 * the camera, the contents and the canvas first, because the controller only holds references to
 * them, and leaves the controller inactive until those references are in place. The small helpers
 * each make one kind of object and return it for that wiring. Positions, delays and path points
 * given here work together with the distances and timers in OpeningSequence, so a change to one
 * side shifts when the fades and the explosion happen.
 */
#include "startup/opening_scene.h"

#include <string>

#include "base/shell/managers/asset_folder.h"
#include "base/shell/screens/loading_screen.h"
#include "base/ui/text/progressive_text.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "startup/sky_box.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/scene/amoeba_master.h"

namespace {

using engine::GameObject;
namespace ui = engine::ui;

constexpr int canvasSortingOrder = 100;
const engine::Color titleColor{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color subtitleColor{0.82f, 0.95f, 0.90f, 1.0f};
// Replaces the plain green that OpeningSequence has as its default for the fade near the target.
const engine::Color fadeOutAtTargetColor{0.42f, 0.86f, 0.45f, 1.0f};

// Where each intro amoeba floats, across the camera's view; the registry spreads them in depth.
constexpr float amoebaDeltaZ = 5;
// The row number is also the amoeba's number, so row 0 places "IntroAmoeba1". The array is sized
// by numberOfAmoebas: raising that constant without adding rows would put the extra amoebas at the
// origin.
const engine::Vector3 amoebaPlaces[OpeningScene::numberOfAmoebas] = {
    {-5.5f, -3.0f, 0}, {6.5f, 2.5f, 0}, {-9.0f, 6.5f, 0}, {12.0f, -7.0f, 0}, {14.0f, 9.0f, 0}};

GameObject& MakeCamera(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.setTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.orthographic = false;
    camera.fieldOfView = 60;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 1000;
    camera.backgroundColor = engine::Color::black();
    object.AddComponent<engine::AudioListener>();
    auto& path = object.AddComponent<CameraPathFollower>();
    path.controlPoints = OpeningScene::CameraPath();
    path.ApplyPose();
    // The sky is attached to this camera because OpeningSequence later looks for the SkyBox among
    // the camera's own components to show or hide it.
    SkyBox::AddTo(camera, AssetFolder::LoadSprite("intro/sky").sprite);
    return object;
}

// The registry and its amoebas, switched off until the opening sequence gives them their genes.
std::vector<engine::Ref<AmoebaMaker>> MakeAmoebas(GameObject& contents) {
    GameObject& registryObject = GameObject::Create("Amoebas", &contents.transform());
    auto& registry = registryObject.AddComponent<AmoebaMaster>();
    // Five amoebas share the first layer pair: they float apart and never touch.
    registry.uniqueAmoebaLayers = false;
    registry.amoebaDeltaZ = amoebaDeltaZ;
    std::vector<engine::Ref<AmoebaMaker>> amoebas;
    for (int i = 0; i < OpeningScene::numberOfAmoebas; ++i) {
        GameObject* root = engine::Templates::Instantiate(AmoebaTemplates::Root, &registryObject.transform());
        // Stops at the first root that can't be made. The list is then shorter, which the
        // controller copes with because it loops over the list's own size.
        if (!root) break;
        root->setName("IntroAmoeba" + std::to_string(i + 1));
        root->transform().setPosition(amoebaPlaces[i]);
        // Turns each amoeba 40 degrees further than the one before, so the five stand at -60, -20,
        // 20, 60 and 100 degrees.
        root->transform().setLocalEulerAngles({0, 0, 40.0f * float(i) - 60.0f});
        // The root has to be inactive when the controller starts: ActivateIntroAmoebas gives it
        // its genes first and logs an error if it finds it already on.
        root->SetActive(false);
        // The position in this list decides which genetics record the amoeba gets.
        if (auto* maker = root->GetComponent<AmoebaMaker>()) amoebas.emplace_back(maker);
    }
    return amoebas;
}

ui::Image& FadeImage(GameObject& canvas, const char* name, engine::Color color) {
    auto& image = ui::FillChild(canvas, name).AddComponent<ui::Image>();
    image.setColor(color);
    // The image fills the canvas, and the full-screen one lies over it at alpha 0 for the whole
    // intro, so it must not catch presses meant for the skip button.
    image.raycastTarget = false;
    return image;
}

ProgressiveText& TypedLine(GameObject& canvas, const char* name, engine::Vector2 from, engine::Vector2 to,
                           int size, engine::Color color) {
    GameObject& line = ui::Child(canvas, name, from, to);
    // The label starts empty; its words arrive later, when OpeningSequence calls StartNewText on
    // the component returned here.
    ui::AddLabel(line, "", {.size = size, .color = color, .alignment = ui::TextAnchor::MiddleCenter});
    return line.AddComponent<ProgressiveText>();
}

engine::AudioSource& Sound(GameObject& parent, const char* name, std::string_view clip, bool loop) {
    auto& source = GameObject::Create(name, &parent.transform()).AddComponent<engine::AudioSource>();
    source.setClip(AssetFolder::LoadClip(clip));
    source.setLoop(loop);
    // Nothing may sound by itself: the music waits for the first Update and the explosion for the
    // camera to come near the target.
    source.setPlayOnAwake(false);
    return source;
}

}  // namespace

// The numbers in a row are the title's delay, the subtitle's extra delay and the hold, in seconds.
// In the last row the subtitle starts at 0.3 + 0.5 = 0.8 and the pair then stays for 1.5 once both
// are typed.
std::vector<OpeningSequence::TextInfo> OpeningScene::Titles() {
    return {
        {"Zindelo", "Life in a drop of water", 0.2f, 0.4f, 1.0f},
        {"Tiny lives", "each grown from its own genes", 0.3f, 0.5f, 1.0f},
        {"Yours to keep", "feed them, pet them, watch them grow", 0.3f, 0.5f, 1.5f},
    };
}

// The end of the path is tied to endTargetZ and the distances in OpeningSequence. With the target
// at z 600, a camera on the axis starts the colour fade past z 300, sets off the explosion past
// 350 and is fully covered from 500. The last point, 566, is 34 units short of the target, well
// inside all three.
std::vector<CameraPathFollower::ControlPoint> OpeningScene::CameraPath() {
    return {
        {{0.0f, 0.0f, -24.0f}, {0, 0, 0}, 0.0f},   {{1.5f, 0.8f, -17.0f}, {0, 3, 2}, 3.0f},
        {{-1.0f, 0.5f, -8.0f}, {0, -2, -3}, 6.0f}, {{0.0f, 0.0f, 2.0f}, {0, 0, 0}, 7.5f},
        {{0.0f, 0.0f, 22.0f}, {0, 0, 4}, 8.5f},    {{0.0f, 0.0f, 80.0f}, {0, 0, 8}, 9.3f},
        {{0.0f, 0.0f, 230.0f}, {0, 0, 12}, 9.9f},  {{0.0f, 0.0f, 420.0f}, {0, 0, 16}, 10.4f},
        {{0.0f, 0.0f, 520.0f}, {0, 0, 18}, 10.8f}, {{0.0f, 0.0f, 556.0f}, {0, 0, 18}, 11.3f},
        {{0.0f, 0.0f, 566.0f}, {0, 0, 18}, 11.9f},
    };
}

void OpeningScene::Build(engine::Scene& scene) {
    GameObject& camera = MakeCamera(scene);

    GameObject& contents = scene.CreateObject("Contents");
    std::vector<engine::Ref<AmoebaMaker>> amoebas = MakeAmoebas(contents);
    GameObject& target = GameObject::Create("EndTarget", &contents.transform());
    target.transform().setPosition({0.0f, 0.0f, endTargetZ});

    GameObject& canvas = scene.CreateObject("IntroCanvas");
    ui::Fill(canvas);
    canvas.AddComponent<ui::Canvas>().setSortingOrder(canvasSortingOrder);
    ui::Image& subscreenFade = FadeImage(canvas, "SubscreenFade", engine::Color::black());
    ProgressiveText& title = TypedLine(canvas, "Title", {0.05f, 0.70f}, {0.95f, 0.86f}, 72, titleColor);
    ProgressiveText& subtitle =
        TypedLine(canvas, "Subtitle", {0.05f, 0.62f}, {0.95f, 0.70f}, 32, subtitleColor);
    GameObject& skip = ui::Child(canvas, "SkipButton", {0.86f, 0.04f}, {0.97f, 0.11f});
    skip.AddComponent<ui::Image>().setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.35f));
    ui::Button& skipButton = ui::AddButton(skip, "Skip", {.size = 26, .color = titleColor});
    ui::Image& fullscreenFade = FadeImage(canvas, "FullscreenFade", engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The overlay may be missing; the controller then gets a null reference, and its uses of the
    // overlay test for that.
    GameObject* overlay = engine::Templates::Instantiate(LoadingScreen::TemplateName, &canvas.transform());
    if (overlay) overlay->SetActive(false);

    // The controller is switched on last, once every reference it reads at creation is set.
    GameObject& controller = scene.CreateObject("OpeningSequence");
    controller.SetActive(false);
    auto& sequence = controller.AddComponent<OpeningSequence>();
    sequence.skyboxCamera = camera.GetComponent<engine::Camera>();
    sequence.contents = engine::Ref<GameObject>(contents);
    sequence.loadingOverlay = overlay ? overlay->GetComponent<LoadingScreen>() : nullptr;
    sequence.endTarget = engine::Ref<engine::Transform>(target.transform());
    sequence.subscreenFadeImage = engine::Ref<ui::Image>(subscreenFade);
    sequence.fullscreenFadeImage = engine::Ref<ui::Image>(fullscreenFade);
    sequence.music = engine::Ref<engine::AudioSource>(Sound(controller, "Music", "intro/music", true));
    sequence.explosion =
        engine::Ref<engine::AudioSource>(Sound(controller, "Explosion", "intro/explosion", false));
    sequence.titleText = engine::Ref<ProgressiveText>(title);
    sequence.subtitleText = engine::Ref<ProgressiveText>(subtitle);
    sequence.textInfo = Titles();
    sequence.amoebas = std::move(amoebas);
    sequence.genetics = AssetFolder::LoadTexts("intro/genetics");
    sequence.fadeOutAtTargetColor = fadeOutAtTargetColor;
    skipButton.onClick.AddListener(sequence, &OpeningSequence::OnSkipIntroPressed);
    // Awake needs contents, skyboxCamera and loadingOverlay, so assignments to these must stay
    // above this line.
    controller.SetActive(true);
}
