/*
 * Builds and runs two dialogs: one shows the state of an egg, the other how near two amoebas are
 * to laying one. Each is put together in code as a template whose builder wires the widgets into
 * the screen's references. The opener must hand over the egg or the amoebas before Start, because
 * Start turns them into texts, bar targets and ready marks a single time. After that the per-frame
 * updates handle motion, placement and the back key. Both dialogs mix canvas widgets with world
 * objects seen by a camera of their own, so the world objects have to be fitted to canvas
 * rectangles.
 */
#include "world/amoeba/life/screens/egg_details_screen.h"

#include <algorithm>
#include <cmath>

#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/constants/global_strings.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/screen_art.h"
#include "world/amoeba/life/screens/screen_text.h"

namespace ui = engine::ui;

namespace {

const engine::Color ink(0.16f, 0.2f, 0.22f, 1.0f);

// The egg: an oval a little wider at the bottom, 2 units high, its texture over the whole oval.
std::shared_ptr<engine::Mesh> EggMesh() {
    // The mesh is a triangle fan with its centre at index 0 and rim points at 1 to 49. The last
    // rim point repeats the first, so the outline closes without wrapping an index.
    constexpr int segments = 48;
    std::vector<engine::Vector3> vertices{{0, 0, 0}};
    std::vector<engine::Vector2> uvs{{0.5f, 0.5f}};
    std::vector<int> triangles;
    for (int i = 0; i <= segments; ++i) {
        const float a = float(i) / float(segments) * 6.2831853f;
        const float y = std::sin(a);
        // The last factor narrows the upper half and widens the lower one: at y = 0.5 it is 0.94,
        // at y = -0.5 it is 1.06.
        const float x = std::cos(a) * 0.75f * (1.0f - 0.12f * y);
        vertices.push_back({x, y, 0});
        uvs.push_back({x * 0.5f + 0.5f, y * 0.5f + 0.5f});
        // Rim point i sits at index i + 1, so step i joins the centre to the previous and the
        // current point; step 1 gives {0, 1, 2}. Step 0 has no previous point.
        if (i > 0) triangles.insert(triangles.end(), {0, i, i + 1});
    }
    auto mesh = engine::Mesh::Create();
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    return mesh;
}

// Gives the main camera to the first canvas that is active in the hierarchy and stops there. The
// search also returns inactive canvases, hence the skip; with no active canvas nothing changes.
void UseMainCameraForCanvas(engine::GameObject& root) {
    for (ui::Canvas* canvas : root.GetComponentsInChildren<ui::Canvas>(true)) {
        if (!canvas->gameObject().activeInHierarchy()) continue;
        canvas->worldCamera = CameraManager::main();
        return;
    }
}

// One object carries the background and the slider, with the fill and the label nested in it, so
// the caller places and drives the bar through one reference. The corners are fractions of the
// parent's area.
AnimatedSlider& AddBar(engine::GameObject& parent, engine::Vector2 min, engine::Vector2 max) {
    auto& object = ui::Child(parent, "Progress", min, max);
    object.AddComponent<ui::Image>().setColor(engine::Color(0.8f, 0.8f, 0.8f, 1));
    auto& fillArea = ui::FillChild(object, "Fill Area");
    auto& fill = ui::FillChild(fillArea, "Fill");
    auto& fillImage = fill.AddComponent<ui::Image>();
    auto& label = ui::AddLabel(ui::FillChild(object, "Label"), "{0}%", {.size = 30, .color = ink});
    auto& slider = object.AddComponent<AnimatedSlider>();
    slider.fillRect = &ui::RectTransform::Of(fill);
    // The bar's fill takes the slider's colours, from yellow when empty to green when full.
    slider.targetGraphic = &fillImage;
    // The bar reports a value and takes no input, so the player must not be able to drag it.
    slider.setInteractable(false);
    slider.setProgressText(&label);
    return slider;
}

}  // namespace

// Dirt is judged first, then progress, then place. The nest matters only once progress has reached
// 1, so an unready egg gets the same text in or out of the nest. For example, dirtiness 0.3 with
// progress 1.0 outside the nest gives readyButDirtyAndNotInNestMessage; the same egg at progress
// 0.9 gives dirtyMessage.
std::string EggDetailsScreen::MessageFor(const EggDetailsSource* egg) {
    if (!egg) return "";
    // The comparison is strict: a dirtiness of exactly 0.25 still counts as clean.
    const bool dirty = egg->dirtiness() > 0.25f;
    const bool ready = egg->progress() >= 1.0;
    const bool inNest = egg->eggInNest();
    if (dirty) {
        if (!ready) return dirtyMessage;
        return inNest ? readyButDirtyMessage : readyButDirtyAndNotInNestMessage;
    }
    if (!ready) return generalMessage;
    return inNest ? readyMessage : readyButNotInNest;
}

std::string EggDetailsScreen::FullMessage() const {
    // Without an egg the babysitting text is used, because MessageFor would answer with an empty
    // string.
    const std::string message = eggItem ? MessageFor(eggItem) : babySittingMessage;
    const std::string& sub = eggItem ? globalSubMessage : babySittingSubMessage;
    // The sub-message follows after a blank line. The babysitting one is empty by default, and
    // then no blank lines are left hanging under the message.
    return sub.empty() ? message : message + "\n\n" + sub;
}

void EggDetailsScreen::Awake() {
    ScreenBase::Awake();
    UseMainCameraForCanvas(gameObject());
    ScreenArt::ConnectCameraView(eggCamera.get(), eggView.get());
    if (ui::Button* b = closeButton.get()) b->onClick.AddListener(*this, &EggDetailsScreen::CloseScreen);
}

void EggDetailsScreen::Start() {
    ScreenBase::Start();
    // A preloading screen stops after the base class's part, here and in Update, so eggItem is not
    // read for it.
    if (isPreloading) return;
    Layout();
    if (ui::Image* image = readyImage.get()) image->gameObject().SetActive(EggProgress() >= 1.0);
    if (ui::Text* text = messageText.get()) text->setText(FullMessage());
    if (AnimatedSlider* slider = progressSlider.get()) {
        // The bar is emptied first so that it has a way to run up to the egg's progress, whatever
        // value the slider held before.
        slider->SetProgress(0.0f);
        slider->setTargetValue(float(EggProgress()));
    }
    if (eggItem) {
        if (auto texture = eggItem->RenderTexture(); texture && eggMeshRenderer) {
            // Reading the renderer's block back first keeps properties already set on it when the
            // texture is added. Using a block instead of the material leaves the shared material
            // unchanged.
            eggMeshRenderer->GetPropertyBlock(propertyBlock_);
            propertyBlock_.SetTexture("_MainTex", texture);
            eggMeshRenderer->SetPropertyBlock(propertyBlock_);
            // Tells OnEnable and Update that there is a block to put back. It stays false for an
            // egg without a picture, which then shows the tinted material alone.
            hasPropertyBlock_ = true;
        }
    }
}

// At the first enabling Start has not run yet, so there is no block to apply. Later enablings
// restore the stored block at once and ask Update to do it once more.
void EggDetailsScreen::OnEnable() {
    if (hasPropertyBlock_ && eggMeshRenderer) eggMeshRenderer->SetPropertyBlock(propertyBlock_);
    wasEnabled_ = true;
}

void EggDetailsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (wasEnabled_) {
        if (hasPropertyBlock_ && eggMeshRenderer) eggMeshRenderer->SetPropertyBlock(propertyBlock_);
        // Clearing the flag limits this to one repeat for each enabling. The early return above
        // leaves it set, so during preloading the repeat is put off, not lost.
        wasEnabled_ = false;
    }
    const float dt = engine::Time::deltaTime();
    // The mesh turns inside its parent, which holds the collider, so the turning does not disturb
    // the position and scale that Layout gave the parent.
    if (eggMeshRenderer) eggMeshRenderer->transform().Rotate({0.0f, eggTurnSpeed * dt, 0.0f});
    float speed = spiralSpeed;
    for (auto& star : spiralStarColliders) {
        if (engine::CircleCollider2D* collider = star.get())
            collider->transform().Rotate({0.0f, 0.0f, speed * dt});
        // The three rings turn at 7, 4.2 and 2.52. The factor is applied for a missing ring too,
        // so the rings after it keep their own speeds.
        speed *= spiralSpeedFrac;
    }
    // Requiring the topmost place keeps a back press made over another screen from closing this
    // one underneath.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) CloseScreen();
}

// Fits the egg and each star ring to the same canvas rectangle. The fit is relative to the current
// scale, so a repeated call with an unchanged rectangle multiplies by about 1 and does no harm.
void EggDetailsScreen::Layout() {
    ui::RectTransform* spot = eggPosition.get();
    if (!spot) return;
    const engine::Vector2 size = spot->rect().size();
    // Skips a rectangle whose diagonal is under 0.1. Fitting to a size of zero would set the scale
    // to zero, and each later fit would then measure a zero diameter and leave the scale alone, so
    // the egg could not grow back.
    if (size.x * size.x + size.y * size.y < 0.01f) return;
    if (eggCollider) PositionAndScaleToFit(*eggCollider, size);
    for (auto& star : spiralStarColliders)
        if (engine::CircleCollider2D* collider = star.get()) PositionAndScaleToFit(*collider, size);
}

void EggDetailsScreen::PositionAndScaleToFit(engine::CircleCollider2D& collider, engine::Vector2 size) {
    engine::Camera* camera = eggCamera ? eggCamera.get() : CameraManager::main();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform& t = collider.transform();
    // The lossy scale includes the parents' scales, so this is the circle's diameter in world
    // units.
    const float d = 2.0f * collider.radius() * t.lossyScale().x;
    // Only the difference between the two projected points counts. Under an orthographic view it
    // is the circle's size in pixels, even though the points lie far from the egg.
    const engine::Vector3 a = camera->WorldToScreenPoint({0, 0, 0});
    const engine::Vector3 b = camera->WorldToScreenPoint({d, d, 0});
    const float dx = b.x - a.x, dy = b.y - a.y;
    if (dx != 0.0f && dy != 0.0f) {
        // The smaller ratio keeps the whole circle inside the rectangle. With radius 1.4, scale 1
        // and 100 pixels per unit, dx and dy are 280; a rectangle of 700 by 420 gives ratios 2.5
        // and 1.5, so the scale becomes 1.5 and the circle 420 pixels wide.
        const float f = std::min(size.x / dx, size.y / dy);
        const engine::Vector3 s = t.localScale();
        t.setLocalScale({s.x * f, s.y * f, s.z});
    }
    // The rectangle lies on a screen-space canvas: its position is in pixels.
    const engine::Vector3 pixels = eggPosition->transform().position();
    const engine::Vector3 world = camera->ScreenToWorldPoint({pixels.x, pixels.y, 0.0f});
    // The object keeps its own z, so the distance in depth between egg and stars survives the
    // move.
    t.setPosition({world.x, world.y, t.position().z});
}

void EggDetailsScreen::CloseScreen() {
    PopScreen(nullptr, false);
}

// The egg and the stars are not children of the canvas, so a changed banner height does not move
// them along with the widgets; they have to be fitted again.
void EggDetailsScreen::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    Layout();
}

void EggDetailsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        auto& canvasObject = engine::GameObject::Create("UI", &root.transform());
        engine::GameObject& content = PlaceholderScreenLayout::Build(canvasObject, "Your Egg");
        auto& screen = root.AddComponent<EggDetailsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.eggPosition =
            &ui::RectTransform::Of(ui::Child(content, "EggPosition", {0.15f, 0.42f}, {0.85f, 0.8f}));
        screen.progressSlider = &AddBar(content, {0.1f, 0.33f}, {0.9f, 0.38f});
        screen.messageText = &ui::AddLabel(ui::Child(content, "Message", {0.06f, 0.12f}, {0.94f, 0.31f}), "",
                                           {.size = 30, .color = ink});
        auto& ready = ui::Child(content, "Ready", {0.78f, 0.7f}, {0.9f, 0.77f});
        auto& readyImage = ready.AddComponent<ui::Image>();
        readyImage.sprite = ScreenArt::ReadyMark();
        screen.readyImage = &readyImage;
        auto& closeObject = ui::Child(content, "Close", {0.3f, 0.02f}, {0.7f, 0.09f});
        closeObject.AddComponent<ui::Image>().setColor(engine::Color(0.35f, 0.55f, 0.7f, 1));
        screen.closeButton =
            &ui::AddButton(closeObject, "Close", {.size = 28, .color = engine::Color::white()});

        // The egg and its stars live far from the playground, seen by the screen's own camera.
        constexpr float eggX = -8000.0f;
        auto& cameraObject = engine::GameObject::Create("EggCamera", &root.transform());
        cameraObject.transform().setPosition({eggX, 0.0f, -50.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 5.0f;
        camera.depth = 5.0f;
        screen.eggCamera = &camera;
        screen.eggView = &ScreenArt::AddCameraView(canvasObject, camera);
        auto& eggObject = engine::GameObject::Create("Egg", &root.transform());
        eggObject.transform().setPosition({eggX, 0, -5});
        auto& eggCollider = eggObject.AddComponent<engine::CircleCollider2D>();
        // The egg's half-height is 1, so it fills about 71 percent of the fitted circle's height
        // and leaves the rim to the stars.
        eggCollider.setRadius(1.4f);
        eggCollider.setIsTrigger(true);
        auto& meshObject = engine::GameObject::Create("EggMesh", &eggObject.transform());
        meshObject.AddComponent<engine::MeshFilter>().sharedMesh = EggMesh();
        auto& renderer = meshObject.AddComponent<engine::MeshRenderer>();
        auto material = engine::Material::Create("Unlit/Texture");
        if (material) material->SetColor("_Color", engine::Color(0.98f, 0.94f, 0.82f, 1));
        renderer.sharedMaterials = {material};
        renderer.sortingOrder = 10;
        screen.eggCollider = &eggCollider;
        screen.eggMeshRenderer = &renderer;
        for (int i = 0; i < 3; ++i) {
            auto& ring = engine::GameObject::Create("Stars", &root.transform());
            ring.transform().setPosition({eggX, 0, -4});
            auto& collider = ring.AddComponent<engine::CircleCollider2D>();
            // The radii are 1.6, 1.85 and 2.1, but Layout fits each ring to the same rectangle. A
            // larger radius therefore ends in a smaller scale, which gives smaller stars and not a
            // wider ring.
            collider.setRadius(1.6f + 0.25f * float(i));
            collider.setIsTrigger(true);
            for (int k = 0; k < 5; ++k) {
                auto& star = engine::GameObject::Create("Star", &ring.transform());
                // The five stars stand 72 degrees apart and each ring starts 36 degrees further
                // on. Star 1 of ring 1 is at 0.2 + 0.1 of a turn, which is 108 degrees.
                const float a = (float(k) / 5.0f + float(i) * 0.1f) * 6.2831853f;
                const float r = collider.radius();
                star.transform().setLocalPosition({std::cos(a) * r, std::sin(a) * r, 0});
                star.transform().setLocalScale({0.12f, 0.12f, 1});
                auto& sprite = star.AddComponent<engine::SpriteRenderer>();
                sprite.sprite = ScreenArt::Star();
                sprite.sortingOrder = 11;
            }
            screen.spiralStarColliders.emplace_back(&collider);
        }
    });
}

// Age outranks skill: a young amoeba gets an empty bar even if its skill is high. An old enough
// one with skill 0.6 gets the notReady text and a target of 0.6, while a skill of 1 or more gives
// a target of exactly 1.
LayEggDetailsPanel::Readiness LayEggDetailsPanel::ReadinessFor(bool oldEnough, float skill,
                                                               const std::string& name,
                                                               const std::string& pronoun) const {
    if (!oldEnough) return {screen_text::Format(tooYoung, {name, pronoun}), 0.0f, false};
    if (skill < 1.0f) return {screen_text::Format(notReady, {name, pronoun}), skill, false};
    return {screen_text::Format(ready, {name, pronoun}), 1.0f, true};
}

// The vial and the display copy are created under the enclosing screen, or under the panel if
// there is none. Each part is optional: without a source amoeba there is no copy, and the texts
// and the bar are still filled in.
void LayEggDetailsPanel::Start() {
    AmoebaMaker* source = templateAmoeba.get();
    ScreenBase* screen = gameObject().GetComponentInParent<ScreenBase>(true);
    engine::Transform* under = screen ? &screen->transform() : &transform();
    if (engine::GameObject* object = engine::Templates::Instantiate(vialPrefab, under)) {
        if (AmoebaVial* made = object->GetComponent<AmoebaVial>()) {
            vial = made;
            made->setShowGender(false);
            made->layoutToTop = false;
            if (vialCamera) made->setCam(vialCamera.get());
            made->LayoutVial(vialCamera.get(), vialPosition.get());
        }
    }
    if (source) {
        if (engine::GameObject* object = engine::Templates::Instantiate(amoebaPrefab, under)) {
            if (AmoebaMaker* copy = object->GetComponent<AmoebaMaker>()) {
                copy->SetAsDisplayAmoeba();
                // The display mark and the GUID are set before the copy is activated, so they are
                // in place when it loads itself from the source's records.
                copy->loadFromGUID = source->guid;
                object->SetActive(true);
                if (AmoebaMeshWrapper* wrapper = copy->meshWrapper()) wrapper->CopyAllSkinSettings(*source);
                // The sibling index keeps the copies of the two panels apart until they are put
                // into their vials: index 2 gives x = 4000, index 3 gives 4500.
                const float x = 3000.0f + 500.0f * float(transform().GetSiblingIndex());
                object->transform().setPosition({x, 3000.0f, 0.0f});
                displayAmoeba = copy;
            }
        }
    }
    if (AnimatedSlider* slider = progressSlider.get()) slider->SetProgress(0.0f);
    float skill = 0.0f;
    // An unset link and an amoeba without the behaviour both end as skill 0, which yields the
    // notReady text once the amoeba is old enough.
    if (source && EggScreenLinks::layEggSkillLevel)
        skill = EggScreenLinks::layEggSkillLevel(*source).value_or(0.0f);
    const std::string name = source && source->traits ? source->traits->traitsRawValues.name : "";
    const bool female =
        source && source->genetics && source->genetics->geneticsRawValues.gender == Gender::Female;
    const std::string pronoun(female ? GlobalStrings::FemalePronoun : GlobalStrings::MalePronoun);
    // The copy is built from the source's own records on its first frame, so until then the source
    // answers for it: the same body, grown as far.
    const bool oldEnough = source && source->IsOldEnoughToLayEgg();
    const Readiness readiness = ReadinessFor(oldEnough, skill, name, pronoun);
    if (ui::Text* text = messageText.get()) text->setText(readiness.message);
    if (AnimatedSlider* slider = progressSlider.get()) slider->setTargetValue(readiness.target);
    if (ui::Image* image = readyImage.get()) image->gameObject().SetActive(readiness.ready);
}

// Waits until the vial has started and the copy exists, then puts the copy in once. The screen's
// Update reads amoebaPlaced too and leaves this vial out of the camera's widening until then.
void LayEggDetailsPanel::Update() {
    if (amoebaPlaced) return;
    AmoebaVial* v = vial.get();
    if (v && v->hasStarted() && displayAmoeba) {
        v->SetContainedAmoeba(displayAmoeba.get(), true, false);
        amoebaPlaced = true;
    }
}

void LayEggDetailsPanel::OnRectTransformDimensionsChange() {
    // The size can change before Start has made the vial, hence the check.
    if (AmoebaVial* v = vial.get()) v->LayoutVial(vialCamera.get(), vialPosition.get());
}

// A null amoeba hides the panel. The panel reads templateAmoeba in its Start, so a later change of
// amoeba does not rebuild the vial, the copy or the texts.
void LayEggDetailsScreen::setLeftAmoeba(AmoebaMaker* amoeba) {
    if (LayEggDetailsPanel* panel = leftPanel.get()) {
        panel->templateAmoeba = amoeba;
        panel->gameObject().SetActive(amoeba != nullptr);
    }
}

void LayEggDetailsScreen::setRightAmoeba(AmoebaMaker* amoeba) {
    if (LayEggDetailsPanel* panel = rightPanel.get()) {
        panel->templateAmoeba = amoeba;
        panel->gameObject().SetActive(amoeba != nullptr);
    }
}

void LayEggDetailsScreen::Awake() {
    ScreenBase::Awake();
    UseMainCameraForCanvas(gameObject());
    ScreenArt::ConnectCameraView(vialCamera.get(), vialView.get());
    if (ui::Button* b = closeButton.get()) b->onClick.AddListener(*this, &LayEggDetailsScreen::CloseScreen);
}

void LayEggDetailsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // Both vials are drawn by one camera: it widens until the larger amoeba fits its vial.
    LayEggDetailsPanel* left = leftPanel.get();
    LayEggDetailsPanel* right = rightPanel.get();
    // Yields null for a missing panel or one whose amoeba is not in its vial yet, so callers have
    // one test for both.
    const auto placed = [](LayEggDetailsPanel* panel) {
        return panel && panel->amoebaPlaced ? panel->vial.get() : nullptr;
    };
    if (vialCamera && AmoebaVial::WidenCameraToHold(*vialCamera, {placed(left), placed(right)})) {
        for (LayEggDetailsPanel* panel : {left, right})
            if (AmoebaVial* v = placed(panel)) {
                // The wider view changes how many world units the vial's rectangle covers, so the
                // vial is laid out again first and the amoeba is then centred in the new layout.
                v->LayoutVial(vialCamera.get(), panel->vialPosition.get());
                v->CenterAmoeba();
            }
    }
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) CloseScreen();
}

void LayEggDetailsScreen::CloseScreen() {
    PopScreen(nullptr, false);
}

void LayEggDetailsScreen::RegisterTemplate() {
    // The panels create their vials by template name, so that template is registered along with
    // this one.
    AmoebaVial::RegisterTemplate();
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        auto& canvasObject = engine::GameObject::Create("UI", &root.transform());
        engine::GameObject& content = PlaceholderScreenLayout::Build(canvasObject, "Laying Eggs");
        auto& screen = root.AddComponent<LayEggDetailsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        auto& cameraObject = engine::GameObject::Create("VialCamera", &root.transform());
        cameraObject.transform().setPosition({-7000.0f, 0.0f, -50.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = 20.0f;
        camera.clearFlags = engine::CameraClearFlags::Depth;
        camera.depth = 5.0f;
        screen.vialCamera = &camera;
        screen.vialView = &ScreenArt::AddCameraView(canvasObject, camera);
        for (int side = 0; side < 2; ++side) {
            // The left panel spans 0.03 to 0.48 and the right one 0.52 to 0.97, which leaves equal
            // margins at both sides.
            const float x0 = side == 0 ? 0.03f : 0.52f;
            auto& panelObject =
                ui::Child(content, side == 0 ? "Left" : "Right", {x0, 0.12f}, {x0 + 0.45f, 0.8f});
            auto& panel = panelObject.AddComponent<LayEggDetailsPanel>();
            panel.vialCamera = &camera;
            panel.vialPosition = &ui::RectTransform::Of(ui::Child(panelObject, "Vial", {0, 0.45f}, {1, 1}));
            panel.progressSlider = &AddBar(panelObject, {0.05f, 0.36f}, {0.95f, 0.42f});
            panel.messageText =
                &ui::AddLabel(ui::Child(panelObject, "Message", {0.02f, 0.0f}, {0.98f, 0.34f}), "",
                              {.size = 26, .color = ink});
            auto& ready = ui::Child(panelObject, "Ready", {0.8f, 0.88f}, {0.98f, 0.98f});
            auto& readyImage = ready.AddComponent<ui::Image>();
            readyImage.sprite = ScreenArt::ReadyMark();
            panel.readyImage = &readyImage;
            panel.amoebaPrefab = std::string(AmoebaTemplates::Root);
            panel.vialPrefab = AmoebaVial::TemplateName;
            (side == 0 ? screen.leftPanel : screen.rightPanel) = &panel;
        }
        auto& closeObject = ui::Child(content, "Close", {0.3f, 0.02f}, {0.7f, 0.09f});
        closeObject.AddComponent<ui::Image>().setColor(engine::Color(0.35f, 0.55f, 0.7f, 1));
        screen.closeButton =
            &ui::AddButton(closeObject, "Close", {.size = 28, .color = engine::Color::white()});
    });
}
