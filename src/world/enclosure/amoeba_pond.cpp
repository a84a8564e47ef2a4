/*
 * Runs the pond screen, where the player drags baby amoebas from an enclosure into two vials and
 * goes on to name them and choose an enclosure. The pond and the vials are seen by different
 * cameras, so a drag moves the amoeba into the vials camera's space on touch down and back again
 * if it is let go outside a vial. Touch handlers record drags in draggingAmoebas, and letting go
 * puts an entry in animatingAmoebas, which the physics step eases to its final scale and place.
 * The contents of the vials decide the state of the next button, the hints and the hand
 * animations. Start must create the vials before laying them out, and must fill canvases before
 * ShowCanvas indexes it.
 */
#include "world/enclosure/amoeba_pond.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/shell/input/amoeba_touch.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/shell/screens/wait_panel.h"
#include "base/ui/effects/animated_hand_ui.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/enclosure/enclosure_maker.h"

namespace {

// Clamping t lets callers pass speed times time step unchecked: a slow frame with speed 10 and
// step 0.2 gives t = 2, which lands exactly on b instead of overshooting it.
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// The result is squared, so thresholds must be squared too: the 0.01 used by the animations below
// means a distance of 0.1 units.
float SqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Passes null through, so callers can chain it onto a reference whose amoeba may already be gone
// and test just the result.
AmoebaMaker* MakerOf(AmoebaController* controller) {
    return controller ? controller->amoebaMaker() : nullptr;
}

}  // namespace

// Falls back to the main camera when the screen has none of its own. The result can still be null,
// and callers check for that before projecting points.
engine::Camera* AmoebaPond::PondCamera() const {
    if (engine::Camera* own = pondCamera.get()) return own;
    return CameraManager::main();
}

// ---- Engine steps

void AmoebaPond::Awake() {
    ScreenBase::Awake();
    enclosureMaker = gameObject().GetComponentInChildren<EnclosureMaker>(true);
    if (engine::ui::InputField* left = leftVialNameField.get())
        leftVialNameFieldRectTransform = &engine::ui::RectTransform::Of(left->gameObject());
    if (engine::ui::InputField* right = rightVialNameField.get())
        rightVialNameFieldRectTransform = &engine::ui::RectTransform::Of(right->gameObject());
    if (engine::ui::Button* b = finishedButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::OnPondDonePressed);
    if (engine::ui::Button* b = cancelPondButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::OnPondCancelPressed);
    if (engine::ui::Button* b = nameFinishedButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::OnNameDonePressed);
    if (engine::ui::Button* b = randomLeftNameButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::RandomLeftName);
    if (engine::ui::Button* b = randomRightNameButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::RandomRightName);
    if (engine::ui::Button* b = nameCancelButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::OnNameCancelPressed);
    if (engine::ui::Button* b = enclosureCancelButton.get())
        b->onClick.AddListener(*this, &AmoebaPond::OnEnclosureCancelPressed);
    // The index is captured by value because the listener runs long after the loop has ended; a
    // captured reference to i would dangle.
    for (size_t i = 0; i < enclosureButtons.size(); ++i)
        if (engine::ui::Button* b = enclosureButtons[i].get())
            b->onClick.AddListener([this, i] { OnEnclosureButtonPressed(int(i)); });
    for (engine::ui::InputField* field : {leftVialNameField.get(), rightVialNameField.get()})
        if (field) field->onValueChanged.AddListener(*this, &AmoebaPond::OnNameInputFieldChanged);
}

void AmoebaPond::Start() {
    ScreenBase::Start();
    // A preloaded screen stops here with screenStarted_ still false, so Update and FixedUpdate
    // stay idle and no vials, amoebas or events are produced.
    if (isPreloading) return;
    screenStarted_ = true;
    caughtTwoAmoebasForFirstTime = false;
    namingScreenEneteredForFirstTime = false;
    selectEnclosureEnteredForFirstTime = false;
    dateOfBirth = engine::DateTime::Now();
    CreateVials();
    // No animation here: the new vials must appear in place rather than glide in from where they
    // were instantiated.
    LayoutVials(false);
    UpdateGenderIcon();
    SetupEnclosurePrices();
    // The order must match the Canvases values, since ShowCanvas uses the same number as array
    // index and as enum value.
    canvases = {pondCanvas, nameCanvas, selectEnclosureCanvas};
    TouchCamera* found = gameObject().GetComponentInParent<TouchCamera>(true);
    if (!found)
        if (engine::Camera* main = CameraManager::main())
            found = main->gameObject().GetComponentInParent<TouchCamera>(true);
    touchCamera = found;
    if (TouchCamera* camera = touchCamera.get()) camera->ResetPosition();
    ShowCanvas(Canvases::PondCanvas);
    // Amoebas that already exist under the screen need a touch listener as well; RecreateAmoebas
    // adds one to those it creates itself.
    if (AmoebaMaster* master = gameObject().GetComponentInChildren<AmoebaMaster>(true))
        for (AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
            if (AmoebaMaker* maker =
                    info ? MakerOf(dynamic_cast<AmoebaController*>(info->amoebaController)) : nullptr)
                ListenToAmoeba(*maker);
    CreateDragTutorial();
    SendEvent("PondEventEntered");
    // Needs both vials in position, because the hands' end points are taken from them.
    LayoutHands();
    if (AnimatedHandUI* hand = leftHand.get()) hand->BeginAnimation();
    if (AnimatedHandUI* hand = rightHand.get()) hand->StopAnimation();
    RecreateAmoebas();
    AdjustForBannerAds(true);
}

void AmoebaPond::OnDestroy() {
    HideWaitPanel();
    ScreenBase::OnDestroy();
}

void AmoebaPond::Update() {
    ScreenBase::Update();
    if (isPreloading || !screenStarted_) return;
    // Called each frame but cheap: it returns at once unless the screen size or the canvas
    // changed. It runs before AnimateVials so that a new target starts to move in the same frame.
    LayoutVials(true);
    AnimateVials();
    UpdateHands();
    PopulatePrices(false);
    // Back goes one step at a time, from enclosure choice to names, from names to pond, and from
    // the pond out of the screen. It is ignored while another screen is on top or the wait panel
    // shows.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() && !WaitPanelShowing()) {
        switch (currentCanvas) {
            case Canvases::PondCanvas:
                // Back obeys the cancel button: if that is missing or disabled, the player cannot
                // leave the pond this way either.
                if (engine::ui::Button* cancel = cancelPondButton.get(); cancel && cancel->interactable())
                    OnPondCancelPressed();
                break;
            case Canvases::NameCanvas:
                ShowCanvas(Canvases::PondCanvas);
                break;
            case Canvases::SelectEnclosureCanvas:
                ShowNameScreen();
                break;
            default:
                break;
        }
    }
}

void AmoebaPond::FixedUpdate() {
    if (isPreloading || !screenStarted_) return;
    // Amoebas are eased in the physics step with its fixed time, while the vials are eased per
    // frame in Update.
    AnimateAmoebas(engine::Time::fixedDeltaTime());
}

// ---- Vials

void AmoebaPond::CreateVials() {
    // Builds the left vial (index 0) and the right one (index 1). If a prefab cannot be
    // instantiated or lacks the vial component, that slot stays empty, which is why the other
    // methods test each slot before using it.
    engine::Camera* camera = vialsCamera.get();
    for (int i = 0; i < 2; ++i) {
        // As children of the vials camera the vials follow it when it moves; without that camera
        // they hang under this screen.
        engine::GameObject* object =
            engine::Templates::Instantiate(vialPrefab, camera ? &camera->transform() : &transform());
        if (!object) continue;
        AmoebaVial* vial = object->GetComponent<AmoebaVial>();
        if (!vial) {
            engine::Log::Info("ERROR: vialPrefab does not have an AmoebaVial component.");
            continue;
        }
        if (camera) vial->setCam(camera);
        if (engine::CircleCollider2D* collider = vial->vialCollider.get())
            collider->gameObject().setLayer(vialsLayer);
        vial->onLongPress.AddListener(*this, &AmoebaPond::OnVialLongPress);
        vial->setShowGender(false);
        object->SetActive(true);
        vials[size_t(i)] = vial;
    }
}

// Expects index 0 or 1 and does not check it. Null means either an empty vial or a slot without a
// vial, and callers treat both as free.
AmoebaMaker* AmoebaPond::VialAmoeba(int index) const {
    AmoebaVial* vial = vials[size_t(index)].get();
    return vial ? vial->containedAmoeba() : nullptr;
}

int AmoebaPond::NumberOfAmoebasInVials() const {
    return (VialAmoeba(0) ? 1 : 0) + (VialAmoeba(1) ? 1 : 0);
}

bool AmoebaPond::FinishedButtonUsable() const {
    return NumberOfAmoebasInVials() >= minimumAmoebas;
}

// Works out where the vials belong on the current canvas and returns true if it did so, false if
// nothing had changed or there is no vials camera. With animate set it just stores targets for
// AnimateVials.
bool AmoebaPond::LayoutVials(bool animate) {
    int width = CameraManager::mainPixelWidth(), height = CameraManager::mainPixelHeight();
    if (width <= 0 || height <= 0) {
        width = engine::Screen::width();
        height = engine::Screen::height();
    }
    // Size and canvas together are the key of the last layout. AdjustedForBannerAds clears this
    // key to force a new one.
    if (width == layoutForScreenWidth && height == layoutForScreenHeight &&
        currentCanvas == layoutForScreenCanvas)
        return false;
    // Leaving before the key is stored means the layout is tried again on the next call, once a
    // camera exists.
    engine::Camera* camera = vialsCamera.get();
    if (!camera) return false;
    // The name fields' corners are read further down, so the canvases must have their final layout
    // now and not at the end of the frame.
    for (const auto& canvas : canvases)
        if (engine::ui::Canvas* c = canvas.get())
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(
                engine::ui::RectTransform::Of(c->gameObject()));
    layoutForScreenCanvas = currentCanvas;
    layoutForScreenWidth = width;
    layoutForScreenHeight = height;
    // A and B are the bottom corners of the view in world units, and r is vialRadiusFrac of its
    // width. For a view 10 units wide and a fraction of 0.2, r is 2.
    const engine::Vector3 A = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 B = camera->ViewportToWorldPoint({1.0f, 0.0f, 0.0f});
    const engine::Vector3 C = camera->ViewportToWorldPoint({vialRadiusFrac, 0.0f, 0.0f});
    const float r = std::hypot(C.x - A.x, C.y - A.y);
    const engine::Vector3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    const float vialZ = camera->transform().position().z + 30.0f;
    std::array<engine::Vector3, 2> targets;
    if (currentCanvas == Canvases::PondCanvas || currentCanvas == Canvases::None) {
        for (const auto& vial : vials)
            if (AmoebaVial* v = vial.get()) v->SetRadius(r);
        // A fraction of 0 makes the vial just touch the screen edge, and larger values push that
        // share of the radius outside. With r = 2 and a fraction of 0.25 the centre is 1.5 units
        // from the edge, so 0.5 units are cut off.
        targets[0] = A + right * ((1.0f - vialHorizontalFracPosition) * r) +
                     up * ((1.0f - vialBottomFracPosition) * r);
        targets[1] = B - right * ((1.0f - vialHorizontalFracPosition) * r) +
                     up * ((1.0f - vialBottomFracPosition) * r);
        // The tutorial's anchor rectangle is laid over the left vial, as fractions of the screen.
        // Clamping to 0..1 leaves out the part of the vial that is off screen.
        if (engine::ui::RectTransform* spot = vialPlacementForTutorial.get()) {
            const engine::Vector3 low = camera->WorldToScreenPoint(targets[0] - engine::Vector3(r, r, 0.0f));
            const engine::Vector3 high = camera->WorldToScreenPoint(targets[0] + engine::Vector3(r, r, 0.0f));
            const float x0 = std::clamp(low.x / float(width), 0.0f, 1.0f),
                        x1 = std::clamp(high.x / float(width), 0.0f, 1.0f);
            const float y0 = std::clamp(low.y / float(height), 0.0f, 1.0f),
                        y1 = std::clamp(high.y / float(height), 0.0f, 1.0f);
            const float h = y1 - y0;
            // Trims the rectangle at bottom and top. With y0 = 0.1, y1 = 0.5 and a shrink fraction
            // of 0.1, h is 0.4 and the anchors become 0.14 and 0.46.
            spot->setAnchorMin({x0, y0 + shrinkVialPlacementForTutorialFrac * h});
            spot->setAnchorMax({x1, y1 - shrinkVialPlacementForTutorialFrac * h});
        }
    } else {
        const std::array<engine::ui::RectTransform*, 2> fields = {leftVialNameFieldRectTransform.get(),
                                                                  rightVialNameFieldRectTransform.get()};
        for (int i = 0; i < 2; ++i) {
            AmoebaVial* vial = vials[size_t(i)].get();
            // A vial whose name field is missing keeps its present place.
            targets[size_t(i)] = vial ? vial->transform().position() : engine::Vector3(0.0f);
            engine::ui::RectTransform* field = fields[size_t(i)];
            if (!field) continue;
            // The field's corners in pixels, then in the vials camera's world.
            const auto corners = field->GetWorldCorners();
            const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(field->gameObject());
            // Stays null for an overlay canvas, whose corners are used as screen pixels directly;
            // other canvases need their camera to project the corners first.
            engine::Camera* canvasCamera = nullptr;
            if (canvas && canvas->renderMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
                canvasCamera = canvas->worldCamera ? canvas->worldCamera.get() : CameraManager::main();
            const auto toWorld = [&](const engine::Vector3& p) {
                const engine::Vector3 screen = canvasCamera ? canvasCamera->WorldToScreenPoint(p) : p;
                return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
            };
            const engine::Vector3 lowLeft = toWorld(corners[0]), topLeft = toWorld(corners[1]),
                                  lowRight = toWorld(corners[3]);
            const engine::Vector3 bottomCentre = (lowLeft + lowRight) * 0.5f;
            const float fieldHeight = std::abs(topLeft.y - lowLeft.y);
            // The centre lies one radius plus a gap below the field, so the top of the vial ends
            // shiftBelowNameFrac of the field's height under it.
            targets[size_t(i)] = bottomCentre - up * (r + shiftBelowNameFrac * fieldHeight);
        }
    }
    for (int i = 0; i < 2; ++i) {
        AmoebaVial* vial = vials[size_t(i)].get();
        if (!vial) continue;
        // Sets the depth for both layouts, 30 units from the camera along z, replacing whatever
        // depth the projections above gave.
        targets[size_t(i)].z = vialZ;
        if (animate) {
            vialAnimationTargets[size_t(i)] = targets[size_t(i)];
        } else {
            vial->transform().setPosition(targets[size_t(i)]);
            // Drops a target left from an earlier animated layout; otherwise AnimateVials would
            // pull the vial away from the place just set.
            vialAnimationTargets[size_t(i)].reset();
        }
        // The vial's amoeba sits in its middle again.
        if (vial->containedAmoeba()) vial->CenterAmoeba();
    }
    return true;
}

void AmoebaPond::AnimateVials() {
    // Each frame covers a share of the remaining way, so the vials slow down as they arrive. With
    // speed 5 and a frame of 0.02 s the share is 0.1, and a gap of 1 unit becomes 0.9, then 0.81.
    const float t = vialAnimationSpeed * engine::Time::deltaTime();
    for (int i = 0; i < 2; ++i) {
        AmoebaVial* vial = vials[size_t(i)].get();
        auto& target = vialAnimationTargets[size_t(i)];
        if (!vial || !target) continue;
        engine::Vector3 p = Lerp(vial->transform().position(), *target, t);
        // Such easing never quite arrives, so within 0.1 units the vial snaps to its target and
        // the target is cleared, which ends the animation.
        if (SqrDistance(p, *target) < 0.01f) {
            p = *target;
            target.reset();
        }
        vial->transform().setPosition(p);
    }
}

void AmoebaPond::PutAmoebaInVial(AmoebaMaker* amoeba, int vialIndex) {
    AmoebaVial* vial = vials[size_t(vialIndex)].get();
    if (!vial) return;
    // The previous occupant is released first, so a vial holds at most one amoeba.
    if (vial->containedAmoeba()) FreeAmoebaInVial(vialIndex);
    vial->SetContainedAmoeba(amoeba, false, false);
}

void AmoebaPond::FreeAmoebaInVial(int vialIndex) {
    if (AmoebaVial* vial = vials[size_t(vialIndex)].get()) vial->SetContainedAmoeba(nullptr, true, false);
}

bool AmoebaPond::IsAmoebaPlacedInVial(const AmoebaController* controller) const {
    if (!controller) return false;
    for (const auto& vial : vials)
        if (AmoebaVial* v = vial.get())
            if (AmoebaMaker* held = v->containedAmoeba(); held && held->amoebaController() == controller)
                return true;
    return false;
}

// An unknown vial is logged and answered with 0, which is also the left vial's index, so pass a
// vial taken from the vials array, as VialAtWorldPoint returns.
int AmoebaPond::GetIndexOfVial(const AmoebaVial* vial) const {
    for (int i = 0; i < 2; ++i)
        if (vial && vials[size_t(i)].get() == vial) return i;
    engine::Log::Error("Could not find fial");
    return 0;
}

// Compares x and y and ignores depth, so the point must be in the vials camera's world. A point
// exactly on the rim counts as inside, and where two vials overlap the left one wins.
AmoebaVial* AmoebaPond::VialAtWorldPoint(engine::Vector3 point) const {
    for (const auto& vial : vials) {
        AmoebaVial* v = vial.get();
        if (!v) continue;
        const engine::Vector3 centre = v->transform().position();
        const float dx = point.x - centre.x, dy = point.y - centre.y, radius = v->WorldRadius();
        if (dx * dx + dy * dy <= radius * radius) return v;
    }
    return nullptr;
}

// Recomputes the highlight from the drag entries, so a vial stays lit as long as at least one
// finger holds an amoeba over it.
void AmoebaPond::UpdateVials() {
    for (const auto& vial : vials) {
        AmoebaVial* v = vial.get();
        if (!v) continue;
        bool hovered = false;
        for (const DragAmoebaEntry& entry : draggingAmoebas)
            if (entry.onVial.get() == v) hovered = true;
        v->SelectVial(hovered);
    }
}

// ---- Canvases

void AmoebaPond::ShowCanvas(Canvases canvas) {
    // Switches one canvas on and the others off. It touches activation alone; the vials move to
    // their new places when the next Update sees that currentCanvas changed.
    for (int i = 0; i < int(Canvases::NumCanvases); ++i)
        if (engine::ui::Canvas* c = canvases[size_t(i)].get()) c->gameObject().SetActive(i == int(canvas));
    currentCanvas = canvas;
    if (engine::Transform* babies = pondBabiesContainer.get())
        babies->gameObject().SetActive(canvas == Canvases::PondCanvas);
    if (engine::Camera* camera = vialsCamera.get())
        camera->gameObject().SetActive(canvas != Canvases::SelectEnclosureCanvas);
    UpdateFinishedButton();
    if (AmoebaTouch* touch = gameObject().GetComponentInChildren<AmoebaTouch>(true))
        touch->filterOutTouchesOverUI = canvas != Canvases::NameCanvas;
    if (canvas == Canvases::SelectEnclosureCanvas) {
        // The flags keep each entry event to one per opening of the screen, even if the player
        // goes back and forth; Start clears them.
        if (!selectEnclosureEnteredForFirstTime) SendEvent("PondEventSelectEnclosureEntered");
        selectEnclosureEnteredForFirstTime = true;
    } else if (canvas == Canvases::NameCanvas) {
        if (engine::ui::Canvas* c = nameCanvas.get()) c->setSortingOrder(0);
        if (!namingScreenEneteredForFirstTime) SendEvent("PondEventAmoebaNamesEntered");
        namingScreenEneteredForFirstTime = true;
    } else if (canvas == Canvases::PondCanvas) {
        RecreateVisibleTutorials();
    }
}

// Called whenever the vials' contents or the canvas may have changed. Besides the button it drives
// both hints: the drag hint goes for good with the first amoeba, and the next hint appears once
// two are caught.
void AmoebaPond::UpdateFinishedButton() {
    const int count = NumberOfAmoebasInVials();
    if (count >= 1 && !dragTutorialDestroyed_) {
        // This latch also stops CreateDragTutorial from bringing the hint back after the vial is
        // emptied again.
        dragTutorialDestroyed_ = true;
        if (TutorialPopupPanel* panel = dragTutorialPanel.get()) engine::Destroy(panel->gameObject());
        dragTutorialPanel = nullptr;
    }
    if (engine::ui::Button* next = finishedButton.get()) next->setInteractable(count >= minimumAmoebas);
    if (count >= 2 && !reachedTwoOnce_) {
        reachedTwoOnce_ = true;
        CreatePressNextTutorial();
        if (!caughtTwoAmoebasForFirstTime) SendEvent("PondEventTwoAmoebasCaught");
        caughtTwoAmoebasForFirstTime = true;
    }
    // The hint is hidden rather than destroyed, so it returns if the player takes an amoeba out
    // and puts it back.
    if (TutorialPopupPanel* panel = pressNextTutorialPanel.get())
        panel->gameObject().SetActive(count >= 2 && currentCanvas == Canvases::PondCanvas);
}

void AmoebaPond::UpdateGenderIcon() {
    engine::ui::Image* icon = genderIcon.get();
    if (!icon) return;
    // With several fingers down, the icon follows the amoeba picked up last. One dragged out of a
    // vial still belongs to that vial until it is let go, so it shows no icon.
    AmoebaMaker* held = draggingAmoebas.empty() ? nullptr : MakerOf(draggingAmoebas.back().controller.get());
    const bool show = held && !IsAmoebaPlacedInVial(held->amoebaController());
    icon->gameObject().SetActive(show);
    if (show)
        if (AssetManager* assets = AssetManager::Manager())
            icon->sprite = assets->GetGenderIcon(int(held->GetGender()));
}

// ---- Hints and hands

void AmoebaPond::CreateDragTutorial() {
    if (dragTutorialDestroyed_ || dragTutorialPanel) return;
    TutorialManager* tutorials = TutorialManager::Manager();
    engine::ui::RectTransform* container = tutorialsContainer.get();
    if (!tutorials || !container) return;
    dragTutorialPanel = tutorials->ShowTutorial(
        TutorialManager::TutorialEntry::PondDragAmoebas, container->transform(), nullptr,
        [this](InfoPopupPanel&) { dragTutorialPanel = nullptr; }, true);
    if (TutorialPopupPanel* panel = dragTutorialPanel.get())
        if (engine::ui::RectTransform* spot = vialPlacementForTutorial.get())
            panel->SetPositionAbove(*spot, std::nullopt, InfoPopupPanel::HorizontalAlignment::Center,
                                    InfoPopupPanel::ArrowEndpointPosition::RightOfBottomEdge,
                                    InfoPopupPanel::ArrowEndpointPosition::Default);
}

void AmoebaPond::CreatePressNextTutorial() {
    if (pressNextTutorialPanel) return;
    TutorialManager* tutorials = TutorialManager::Manager();
    engine::ui::RectTransform* container = tutorialsContainer.get();
    if (!tutorials || !container) return;
    hasShownNextTutorial = true;
    pressNextTutorialPanel = tutorials->ShowTutorial(
        TutorialManager::TutorialEntry::PondPressNext, container->transform(), nullptr,
        [this](InfoPopupPanel&) { pressNextTutorialPanel = nullptr; }, true);
    if (TutorialPopupPanel* panel = pressNextTutorialPanel.get()) {
        if (InfoMultiLineText* text = panel->mainText.get()) text->AlignTextCenter();
        if (engine::ui::Button* next = finishedButton.get())
            panel->SetPositionBelow(engine::ui::RectTransform::Of(next->gameObject()),
                                    InfoPopupPanel::HorizontalAlignment::Center,
                                    InfoPopupPanel::ArrowEndpointPosition::Default);
    }
}

// The panels are placed once, when they are created, so after a layout change they are built anew.
// Hidden panels are left alone, and rebuilding would make them visible.
void AmoebaPond::RecreateVisibleTutorials() {
    if (TutorialPopupPanel* panel = dragTutorialPanel.get(); panel && panel->gameObject().activeSelf()) {
        engine::Destroy(panel->gameObject());
        // Must be cleared before the create call, which returns early while the reference is set.
        dragTutorialPanel = nullptr;
        CreateDragTutorial();
    }
    if (TutorialPopupPanel* panel = pressNextTutorialPanel.get(); panel && panel->gameObject().activeSelf()) {
        engine::Destroy(panel->gameObject());
        pressNextTutorialPanel = nullptr;
        CreatePressNextTutorial();
    }
}

void AmoebaPond::LayoutHands() {
    engine::Camera* camera = PondCamera();
    if (!vials[0] || !vials[1]) {
        engine::Log::Error("Incorrect number of vials for hand animations");
        return;
    }
    engine::Camera* vialCamera = vialsCamera.get();
    if (!camera || !vialCamera) return;
    // Start and end points go through different cameras because the pond and the vials live in
    // different worlds; screen pixels are what they have in common.
    const engine::Vector3 leftStart = camera->ViewportToScreenPoint({0.4f, 0.33f, 0.0f});
    const engine::Vector3 rightStart = camera->ViewportToScreenPoint({0.6f, 0.33f, 0.0f});
    if (AnimatedHandUI* hand = leftHand.get())
        hand->SetPoints(leftStart, vialCamera->WorldToScreenPoint(vials[0]->transform().position()));
    if (AnimatedHandUI* hand = rightHand.get())
        hand->SetPoints(rightStart, vialCamera->WorldToScreenPoint(vials[1]->transform().position()));
}

void AmoebaPond::UpdateHands() {
    const bool leftEmpty = !VialAmoeba(0), rightEmpty = !VialAmoeba(1);
    const bool onPond = currentCanvas == Canvases::PondCanvas;
    const auto drive = [](AnimatedHandUI* hand, bool animate) {
        if (!hand) return;
        // Checking IsAnimating first matters because this runs each frame; starting again every
        // time would hold the hand at its first position.
        if (animate && !hand->IsAnimating()) hand->BeginAnimation();
        if (!animate && hand->IsAnimating()) hand->StopAnimation();
    };
    // One hand at a time: the left one shows until the left vial is filled, then the right one
    // until the right vial is.
    drive(leftHand.get(), onPond && leftEmpty);
    drive(rightHand.get(), onPond && !leftEmpty && rightEmpty);
}

// ---- Amoebas

void AmoebaPond::ListenToAmoeba(AmoebaMaker& amoeba) {
    TouchHandler* handler = amoeba.gameObject().GetComponent<TouchHandler>();
    if (!handler) handler = &amoeba.gameObject().AddComponent<TouchHandler>();
    // Removing first keeps the listener registered once, even if the same amoeba is passed here
    // again.
    handler->RemoveListener(*this);
    handler->AddListener(*this);
}

// Replaces the amoebas swimming in the pond with new ones. Those in vials survive and count
// towards maxAmoebas.
void AmoebaPond::RecreateAmoebas() {
    for (const auto& amoeba : amoebas) {
        AmoebaMaker* maker = amoeba.get();
        if (!maker || IsAmoebaPlacedInVial(maker->amoebaController())) continue;
        if (BehaviorManager* behaviours = maker->behaviorManager())
            behaviours->EndActiveAndSelfEndedBehaviors();
        engine::DestroyImmediate(maker->gameObject());
    }
    amoebas.clear();
    for (int i = 0; i < 2; ++i)
        if (AmoebaMaker* kept = VialAmoeba(i)) amoebas.emplace_back(kept);
    // True for an amoeba that was destroyed or is no longer listed. Drags and animations of such
    // amoebas are dropped, so no later step works on them.
    const auto gone = [this](AmoebaController* controller) {
        AmoebaMaker* maker = MakerOf(controller);
        return !maker || std::none_of(amoebas.begin(), amoebas.end(),
                                      [&](const engine::Ref<AmoebaMaker>& a) { return a.get() == maker; });
    };
    std::erase_if(draggingAmoebas, [&](const DragAmoebaEntry& e) { return gone(e.controller.get()); });
    std::erase_if(animatingAmoebas, [&](const AnimationEntry& e) { return gone(e.controller.get()); });
    UpdateGenderIcon();
    const int n = maxAmoebas - int(amoebas.size());
    EnclosureMaker* walls = enclosureMaker.get();
    // The ring's radius is 0.3 of half the shorter inner side: walls of 20 by 10 give 1.5. Without
    // walls it is 0 and the amoebas start at the same point.
    const float radius = walls ? std::min(walls->InnerWidth(), walls->InnerHeight()) * 0.5f * 0.3f : 0.0f;
    engine::Transform* container = pondBabiesContainer.get();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* object = engine::Templates::Instantiate(amoebaPrefab, container);
        if (!object) continue;
        AmoebaMaker* maker = object->GetComponent<AmoebaMaker>();
        if (!maker) {
            engine::DestroyImmediate(*object);
            continue;
        }
        // Babies of the pond are not kept: the playground makes the chosen two anew.
        maker->doNotSerialize = true;
        maker->doNotUpdateServer = true;
        // Spreads the new amoebas evenly round a circle. With maxAmoebas at 6 and two kept in
        // vials, n is 4 and they stand at 0, 90, 180 and 270 degrees. If n is 0 the loop does not
        // run, so nothing is divided by zero.
        const float a = float(i) * 2.0f * std::numbers::pi_v<float> / float(n);
        object->transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
        object->transform().setLocalPosition({std::cos(a) * radius, std::sin(a) * radius, 0.0f});
        ListenToAmoeba(*maker);
        object->SetActive(true);
        amoebas.emplace_back(maker);
    }
    for (const auto& vial : vials)
        if (AmoebaVial* v = vial.get()) v->SelectVial(false);
}

void AmoebaPond::AddAnimationEntry(AmoebaController* controller, engine::Vector3 targetScale,
                                   std::optional<engine::Vector3> targetPosition) {
    // An amoeba has at most one entry; a second request changes the goal of the running animation,
    // so two goals never compete. Without a target position just the scale is animated.
    for (AnimationEntry& entry : animatingAmoebas)
        if (entry.controller.get() == controller) {
            entry.targetScale = targetScale;
            entry.targetPosition = targetPosition;
            return;
        }
    animatingAmoebas.push_back({controller, targetScale, targetPosition});
}

void AmoebaPond::AnimateAmoebas(float step) {
    // Works on a copy because finished and dead entries are erased from animatingAmoebas inside
    // the loop.
    const std::vector<AnimationEntry> entries = animatingAmoebas;
    for (const AnimationEntry& entry : entries) {
        AmoebaMaker* maker = MakerOf(entry.controller.get());
        if (!maker) {
            std::erase_if(animatingAmoebas,
                          [&](const AnimationEntry& e) { return e.controller == entry.controller; });
            continue;
        }
        bool positionReached = true;
        if (entry.targetPosition) {
            engine::Transform* parent = maker->transform().parent();
            engine::Vector3 centre = maker->GetAmoebaWorldCenterPosition(true);
            // Targets are in the parent's space, so an amoeba keeps heading for the right spot
            // even if its vial moves meanwhile.
            engine::Vector3 local = parent ? parent->InverseTransformPoint(centre) : centre;
            // Depth takes its final value at once, so the distance test below measures x and y
            // alone.
            local.z = entry.targetPosition->z;
            engine::Vector3 next = Lerp(local, *entry.targetPosition, animationSpeed * step);
            if (SqrDistance(next, *entry.targetPosition) < 0.01f)
                next = *entry.targetPosition;
            else
                positionReached = false;
            maker->CenterAmoebaAtWorldPosition(parent ? parent->TransformPoint(next) : next, false, true);
        }
        bool scaleReached = true;
        engine::Vector3 scale =
            Lerp(maker->transform().localScale(), entry.targetScale, animationSpeed * step);
        if (SqrDistance(scale, entry.targetScale) < 0.01f)
            scale = entry.targetScale;
        else
            scaleReached = false;
        maker->ScaleAmoebaAndRetainPosition(scale);
        // Position and scale may arrive at different times. The entry stays until both have, and
        // the one that is done is held at its goal meanwhile.
        if (positionReached && scaleReached) {
            maker->straightenAppendages = true;
            std::erase_if(animatingAmoebas,
                          [&](const AnimationEntry& e) { return e.controller == entry.controller; });
        }
    }
}

// ---- Catching

AmoebaPond::DragAmoebaEntry* AmoebaPond::FindEntry(const TouchHandler::TouchInfo& touch) {
    // Both the touched object and the finger must match, so another finger cannot steer or end
    // this drag. The pointer is valid until draggingAmoebas is next changed.
    for (DragAmoebaEntry& entry : draggingAmoebas)
        if (entry.colliderObject.get() == touch.gameObject.get() && entry.fingerID == touch.pointerID)
            return &entry;
    return nullptr;
}

// Starts a drag and returns true if it takes the touch. The refusals all come before anything is
// changed on the amoeba.
bool AmoebaPond::HandleTouchDown(TouchHandler::TouchInfo& touch) {
    if (currentCanvas != Canvases::PondCanvas || touch.touchType != TouchHandler::TouchType::Amoeba)
        return false;
    engine::GameObject* touched = touch.gameObject.get();
    AmoebaController* controller = touched ? touched->GetComponentInParent<AmoebaController>(true) : nullptr;
    AmoebaMaker* maker = MakerOf(controller);
    if (!maker) return false;
    // An amoeba held by one finger cannot be picked up by a second, which keeps one drag entry per
    // amoeba.
    for (const DragAmoebaEntry& entry : draggingAmoebas)
        if (entry.controller.get() == controller) return false;
    DragAmoebaEntry entry;
    entry.controller = controller;
    entry.colliderObject = touched;
    entry.fingerID = touch.pointerID;
    entry.originalZ = maker->transform().position().z;
    entry.originalScale = maker->transform().localScale();
    const bool inVial = IsAmoebaPlacedInVial(controller);
    engine::Camera* camera = inVial ? vialsCamera.get() : PondCamera();
    if (!camera) return false;
    const engine::Vector3 centre = camera->WorldToScreenPoint(maker->GetAmoebaWorldCenterPosition(true));
    // Distance in pixels from the amoeba's centre to the finger, so that it does not jump when
    // grabbed. A finger at (300, 200) on a centre at (280, 190) gives (20, 10), which
    // HandleTouchMove subtracts again.
    entry.dragOffset = engine::Vector3(touch.touchDownPosition.x, touch.touchDownPosition.y, 0.0f) -
                       engine::Vector3(centre.x, centre.y, 0.0f);
    if (BehaviorManager* behaviours = maker->behaviorManager()) behaviours->EndActiveAndSelfEndedBehaviors();
    controller->paused = true;
    draggingAmoebas.push_back(entry);
    // From here on the amoeba is dragged in the vials camera's world, which is the one
    // HandleTouchMove uses. One taken from a vial is there already.
    if (!inVial) MoveBetweenCameras(draggingAmoebas.back(), true);
    if (TouchCamera* camera2 = touchCamera.get()) camera2->StealTouchID(touch.pointerID);
    UpdateGenderIcon();
    return true;
}

void AmoebaPond::HandleTouchMove(TouchHandler::TouchInfo& touch) {
    DragAmoebaEntry* entry = FindEntry(touch);
    engine::Camera* camera = vialsCamera.get();
    AmoebaMaker* maker = entry ? MakerOf(entry->controller.get()) : nullptr;
    if (!entry || !camera || !maker) return;
    // The offset shrinks with each move, so the amoeba slides under the finger. A share of 0.1
    // turns (20, 10) into (18, 9).
    entry->dragOffset =
        Lerp(entry->dragOffset, engine::Vector3(0.0f), animationSpeed * engine::Time::deltaTime());
    engine::Vector3 point = camera->ScreenToWorldPoint(
        engine::Vector3(touch.touchPosition.x, touch.touchPosition.y, 0.0f) - entry->dragOffset);
    point.z = maker->transform().position().z;
    maker->CenterAmoebaAtWorldPosition(point, false, true);
    // The amoeba's centre decides which vial it is over, not the finger; RemoveDragEntry reads
    // this when the finger lifts.
    entry->onVial = VialAtWorldPoint(point);
    UpdateVials();
    UpdateFinishedButton();
}

void AmoebaPond::HandleTouchUp(TouchHandler::TouchInfo& touch) {
    // RemoveDragEntry needs an index, so the entry is located by address. The loop must end right
    // after, as the removal shifts the vector. A touch without an entry changes nothing.
    for (size_t i = 0; i < draggingAmoebas.size(); ++i)
        if (&draggingAmoebas[i] == FindEntry(touch)) {
            RemoveDragEntry(i);
            return;
        }
}

void AmoebaPond::HandleTouchCancel(TouchHandler::TouchInfo& touch) {
    HandleTouchUp(touch);
}

// Ends each drag as if the finger had lifted: amoebas over a vial go in, the others return to the
// pond. RemoveDragEntry erases its entry before it can return early, so the loop ends.
void AmoebaPond::DropAllAmoebas() {
    while (!draggingAmoebas.empty()) RemoveDragEntry(0);
}

// Carries an amoeba from one camera's world to the other's so that it keeps its place and size on
// screen.
void AmoebaPond::MoveBetweenCameras(DragAmoebaEntry& entry, bool toVialsCamera) {
    AmoebaMaker* maker = MakerOf(entry.controller.get());
    engine::Camera* from = toVialsCamera ? PondCamera() : vialsCamera.get();
    engine::Camera* to = toVialsCamera ? vialsCamera.get() : PondCamera();
    if (!maker || !from || !to) return;
    const engine::Vector3 screen = from->WorldToScreenPoint(maker->GetAmoebaWorldCenterPosition(true));
    engine::Vector3 point = to->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // Size on screen depends on scale divided by orthographic size. Going from a camera of size 10
    // to one of size 5 halves the scale, since 1/10 equals 0.5/5. The test avoids dividing by
    // zero.
    if (from->orthographicSize > 0.0f)
        maker->ScaleAmoebaAndRetainPosition(maker->transform().localScale() *
                                            (to->orthographicSize / from->orthographicSize));
    if (!toVialsCamera) {
        if (EnclosureMaker* walls = enclosureMaker.get()) {
            // Measured after the scaling above, so the larger half extent fits the amoeba's size
            // in the pond and keeps its whole body within the walls.
            const engine::Vector3 extents = maker->GetAmoebaBounds().extents;
            point = walls->GetWorldPositionWithinWalls(point, std::max(extents.x, extents.y));
        }
        AmoebaMaster* master = maker->amoebaMaster();
        point.z = master ? master->GetWorldZPosition(*entry.controller) : entry.originalZ;
    } else {
        point.z = 0.0f;
    }
    maker->CenterAmoebaAtWorldPosition(point, true, true);
}

void AmoebaPond::RemoveDragEntry(size_t index) {
    if (index >= draggingAmoebas.size()) return;
    // A copy, because the erase on the next line would leave a reference pointing at another entry
    // or past the end.
    DragAmoebaEntry entry = draggingAmoebas[index];
    draggingAmoebas.erase(draggingAmoebas.begin() + std::ptrdiff_t(index));
    AmoebaController* controller = entry.controller.get();
    AmoebaMaker* maker = MakerOf(controller);
    // If the amoeba died during the drag, removing its entry is all there is to do.
    if (!maker) return;
    controller->paused = false;
    // An amoeba dragged out of a vial stayed registered there during the drag; it has to leave
    // now, or it could end up in both vials.
    for (int i = 0; i < 2; ++i)
        if (VialAmoeba(i) == maker) FreeAmoebaInVial(i);
    if (AmoebaVial* target = entry.onVial.get()) {
        const int vialIndex = GetIndexOfVial(target);
        // Read before the vial is emptied, as this is how the displaced amoeba is found.
        AmoebaMaker* other = target->containedAmoeba();
        FreeAmoebaInVial(vialIndex);
        if (other && other != maker) {
            // The amoeba that was in the vial goes back to the pond, small at its centre, and grows.
            other->ScaleAmoebaAndRetainPosition({0.01f, 0.01f, 0.01f});
            engine::Vector3 origin =
                pondBabiesContainer ? pondBabiesContainer->position() : engine::Vector3(0.0f);
            AmoebaMaster* master = other->amoebaMaster();
            AmoebaController* otherController = other->amoebaController();
            origin.z = master && otherController ? master->GetWorldZPosition(*otherController) : origin.z;
            other->CenterAmoebaAtWorldPosition(origin, true, true);
            if (otherController) AddAnimationEntry(otherController, {1.0f, 1.0f, 1.0f}, std::nullopt);
        }
        PutAmoebaInVial(maker, vialIndex);
        // The target is the origin of the amoeba's parent, so it eases from where it was dropped
        // to the middle.
        AddAnimationEntry(controller, {1.0f, 1.0f, 1.0f}, engine::Vector3(0.0f));
    } else {
        // The animation first runs in a later physics step, so it starts from the scale that
        // MoveBetweenCameras sets next and grows or shrinks to full size.
        AddAnimationEntry(controller, {1.0f, 1.0f, 1.0f}, std::nullopt);
        MoveBetweenCameras(entry, false);
    }
    // The entry is gone and the vials may have changed, so highlight, icon and button are all
    // worked out again.
    UpdateVials();
    UpdateGenderIcon();
    UpdateFinishedButton();
}

// ---- Buttons, banner, back

void AmoebaPond::OnPondCancelPressed() {
    PopScreen(nullptr, false);
}

void AmoebaPond::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    EnclosureMaker* walls = enclosureMaker.get();
    TouchCamera* camera = touchCamera.get();
    // The banner's height is converted to world units at the camera's largest zoom-out and added
    // above the walls. A height of 0 takes the extra space away again.
    if (walls && camera)
        walls->setExpandTop(height > 0.0f ? camera->ScreenToWorldHeight(height, camera->cameraMaxOrthoSize)
                                          : 0.0f);
    RecreateVisibleTutorials();
    // Clears the key that LayoutVials compares. A width of 0 matches no real screen, so the call
    // below lays out anew even though size and canvas are the same.
    layoutForScreenCanvas = Canvases::None;
    layoutForScreenWidth = 0;
    layoutForScreenHeight = 0;
    LayoutVials(false);
}

void AmoebaPond::SendEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    // Preloading must not count as a visit, so nothing is reported then. Without a customEvent
    // hook the event is silently dropped.
    if (isPreloading) return;
    if (PondLinks::customEvent) PondLinks::customEvent(name, parameters);
}
