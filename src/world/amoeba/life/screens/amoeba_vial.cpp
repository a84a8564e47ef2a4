/*
 * Moves an amoeba in and out of a round glass, fits the glass to a screen rectangle and turns
 * touches on it into clicks and long presses. SetContainedAmoeba is the full entry path: it
 * releases the old amoeba, adopts the new one through setContainedAmoeba, then places and pauses
 * it. Layout goes through LayoutVial to SetRadius, which rescales the collider's object, and
 * WorldRadius reads that scale back for hit tests and zoom. The touch handlers and the overlay
 * share vialSelected_, which picks the inner glass colour. Update advances two delayed jobs: the
 * opening of selection and the scaling of the tag icon.
 */
#include "world/amoeba/life/screens/amoeba_vial.h"

#include <algorithm>
#include <cmath>

#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "base/shell/managers/asset_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/screens/rotating_coin.h"
#include "world/amoeba/life/screens/screen_art.h"

namespace ui = engine::ui;

AmoebaVial::AmoebaVial(const AmoebaVial& other) = default;

// Closing takes effect at once, opening is delayed: the counter starts at 1, the first Update
// brings it to 0, and the second brings it to -1 and sets _allowVialSelection. Closing also resets
// the counter to -1, so an opening still pending is dropped.
void AmoebaVial::setAllowVialSelection(bool allow) {
    if (allow) {
        if (!_allowVialSelection) enableVialClicksNextFrame = 1;
        vialSelected_ = false;
    } else {
        _allowVialSelection = false;
        enableVialClicksNextFrame = -1;
    }
    // Touches already in progress are cancelled in both directions, so a press begun under the old
    // setting can't finish under the new one.
    CancelVialTouches();
}

void AmoebaVial::setCam(engine::Camera* camera) {
    _cam = camera;
    if (ui::Canvas* canvas = vialCanvas.get()) canvas->worldCamera = camera;
}

void AmoebaVial::setShowGender(bool show) {
    _showGender = show;
    UpdateGenderIcon();
}

// The reparenting step alone: it neither centres, pauses nor restores a position, which
// SetContainedAmoeba does around it. Null just lets the held amoeba go.
void AmoebaVial::setContainedAmoeba(AmoebaMaker* amoeba) {
    AmoebaMaker* held = _containedAmoeba.get();
    // Must run before containedAmoebaOriginalParent_ is overwritten below, because the outgoing
    // amoeba still needs its own old parent.
    if (held && held != amoeba) held->transform().SetParent(containedAmoebaOriginalParent_.get(), true);
    _containedAmoeba = amoeba;
    if (amoeba && amoeba->transform().parent() != &transform()) {
        containedAmoebaOriginalParent_ = amoeba->transform().parent();
        amoeba->transform().SetParent(amoebaContainer ? amoebaContainer.get() : &transform(), true);
    }
    UpdateGenderIcon();
}

// The collider's radius times its overall x scale, so it follows SetRadius. It is 0 without a
// collider, which the callers treat as no usable size.
float AmoebaVial::WorldRadius() const {
    const engine::CircleCollider2D* collider = vialCollider.get();
    if (!collider) return 0.0f;
    return collider->radius() * collider->transform().lossyScale().x;
}

// Finds the scale at which the icon just fits the spot's circle, keeping its proportions. With a
// spot 0.4 across and an icon now drawn 0.8 by 0.5, the factors are 0.5 and 0.8; the smaller one,
// 0.5, multiplies the current scale.
engine::Vector3 AmoebaVial::TagIconTargetLocalScale() const {
    const engine::SpriteRenderer* icon = tagIcon.get();
    const engine::CircleCollider2D* spot = tagIconCollider.get();
    if (!icon || !spot) return scaleOutTagIconTarget;
    const engine::Vector3 size = icon->bounds().size();
    const engine::Vector3 spotScale = spot->transform().lossyScale();
    const float dx = 2.0f * spot->radius() * spotScale.x;
    const float dy = 2.0f * spot->radius() * spotScale.y;
    // An icon with no drawn size gives nothing to divide by, so its present scale is kept.
    if (size.x <= 0.0f || size.y <= 0.0f) return icon->transform().localScale();
    const float f = std::min(dx / size.x, dy / size.y);
    const engine::Vector3 current = icon->transform().localScale();
    return {f * current.x, f * current.y, current.z};
}

// Swaps the held amoeba. The outgoing one is put back and unpaused while it is still held; the
// incoming one has its centre recorded before it is moved, because that is the point a later call
// restores it to. With centerInVial false it keeps its x and y and only its depth changes.
void AmoebaVial::SetContainedAmoeba(AmoebaMaker* amoeba, bool centerInVial,
                                    bool restoreCurrentAmoebaPosition) {
    if (AmoebaMaker* held = _containedAmoeba.get()) {
        if (restoreCurrentAmoebaPosition) held->CenterAmoebaAtWorldPosition(initialAmoebaCenter_, true, true);
        // Undoes the pause set at the end of this method when the amoeba came in.
        if (AmoebaController* controller = held->amoebaController()) controller->paused = false;
    }
    setContainedAmoeba(amoeba);
    UpdateVialColors();
    if (AmoebaMaker* held = _containedAmoeba.get()) {
        // Has to come before CenterAmoeba, or the recorded centre would be the vial's own and
        // restoring would move nothing back.
        initialAmoebaCenter_ = held->GetAmoebaWorldCenterPosition(false);
        if (centerInVial) {
            CenterAmoeba();
        } else {
            engine::Vector3 p = held->transform().position();
            const float containerZ =
                amoebaContainer ? amoebaContainer->position().z : transform().position().z;
            held->transform().setPosition({p.x, p.y, containerZ + amoebaZOffset});
        }
        if (AmoebaController* controller = held->amoebaController()) controller->paused = true;
    }
}

void AmoebaVial::CenterAmoeba() {
    if (AmoebaMaker* held = _containedAmoeba.get())
        held->CenterAmoebaAtWorldPosition(GetWorldCenterPositionForAmoeba(), true, true);
}

engine::Vector3 AmoebaVial::GetWorldCenterPositionForAmoeba() const {
    engine::Vector3 p = amoebaContainer ? amoebaContainer->position() : transform().position();
    p.z += amoebaZOffset;
    return p;
}

// Takes the rectangle's corners to screen pixels, then into the world of the vial's camera, and
// fits the largest square's inscribed circle there. A world rectangle 4 wide and 10 high gives
// size 4; with an own scale of 1 the radius is 2.
bool AmoebaVial::LayoutVial(engine::Camera* vialCamera, ui::RectTransform* vialLocation) {
    engine::Camera* mainCamera = CameraManager::main();
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!vialCamera || !vialLocation || !mainCamera) return false;
    const auto corners = vialLocation->GetWorldCorners();
    // A screen-space canvas lays its rectangles out in screen pixels already; a world-space one
    // is seen through the main camera.
    const ui::Canvas* canvas = ui::Canvas::Of(vialLocation->gameObject());
    const bool inPixels = canvas && canvas->screenSpace();
    auto toScreen = [&](const engine::Vector3& corner) {
        return inPixels ? engine::Vector3(corner.x, corner.y, 0.0f) : mainCamera->WorldToScreenPoint(corner);
    };
    engine::Vector3 bottomLeft = vialCamera->ScreenToWorldPoint(toScreen(corners[0]));
    engine::Vector3 topRight = vialCamera->ScreenToWorldPoint(toScreen(corners[2]));
    const float width = topRight.x - bottomLeft.x;
    const float height = topRight.y - bottomLeft.y;
    const float size = std::min(width, height);
    const float x = (bottomLeft.x + topRight.x) * 0.5f;
    // With the top edge at 5, the bottom at -5 and size 4, layoutToTop puts the centre at y 3, so
    // the glass touches the top edge; otherwise the centre is at 0.
    const float y = layoutToTop ? topRight.y - size * 0.5f : (bottomLeft.y + topRight.y) * 0.5f;
    // Both refusals come before the first change, so a false result leaves radius and position as
    // they were.
    if (size <= 0.0f) return false;
    const float ownScale = transform().lossyScale().x;
    if (ownScale == 0.0f) return false;
    SetRadius(size / ownScale * 0.5f);
    transform().setPosition({x, y, vialZPosition});
    return true;
}

// Scales the collider's object by the ratio of wanted to current world radius: at local scale 1
// and radius 1, asking for 2 sets the scale to 2. Everything parented to that object grows along.
// A current radius of 0 is left alone, since no ratio exists.
void AmoebaVial::SetRadius(float radius) {
    engine::CircleCollider2D* collider = vialCollider.get();
    const float current = WorldRadius();
    if (!collider || current == 0.0f) return;
    const float s = collider->transform().localScale().x;
    collider->transform().setLocalScale({s * radius / current, s * radius / current, 1.0f});
}

// Compares the farthest reach of the amoeba with the allowed part of the radius. For radius 2,
// share 0.85, offset 0.2 and a larger extent of 1.9, the reach is 2.1 against 1.7, which gives a
// zoom of about 1.24.
float AmoebaVial::ZoomToHold(float share) {
    AmoebaMaker* held = _containedAmoeba.get();
    const float radius = WorldRadius();
    if (!held || !vialCollider || radius <= 0.0f || share <= 0.0f || !held->HasBounds()) return 0.0f;
    const engine::Bounds bounds = held->GetAmoebaAndClothesBounds();
    const engine::Vector3 centre = vialCollider->transform().position();
    const float offset = std::hypot(bounds.center.x - centre.x, bounds.center.y - centre.y);
    // An outline still drawn where the amoeba stood before it entered.
    if (offset > radius) return 0.0f;
    // The body is round at its ends: the ellipse in its box, not the box's corners.
    const float reach = offset + std::max(bounds.extents.x, bounds.extents.y);
    return std::max(1.0f, reach / (share * radius));
}

// Takes the largest zoom any active vial asks for, since they share one camera. A larger
// orthographic size makes the same screen rectangle cover more world, so a new LayoutVial gives a
// bigger glass around an amoeba of unchanged size.
bool AmoebaVial::WidenCameraToHold(engine::Camera& camera, std::initializer_list<AmoebaVial*> vials) {
    // Starting from 1 makes the 0 of a vial with nothing drawn yet harmless: it can't shrink the
    // view.
    float zoom = 1.0f;
    for (AmoebaVial* vial : vials)
        if (vial && vial->gameObject().activeInHierarchy())
            zoom = std::max(zoom, vial->ZoomToHold(heldAmoebaShare));
    if (zoom <= 1.0f) return false;
    camera.orthographicSize *= zoom;
    return true;
}

void AmoebaVial::SetVialLayer(int layer) {
    if (engine::CircleCollider2D* collider = vialCollider.get()) collider->gameObject().setLayer(layer);
}

void AmoebaVial::SelectVial(bool select) {
    if (vialSelected_ == select) return;
    vialSelected_ = select;
    UpdateVialColors();
}

void AmoebaVial::UpdateVialColors() {
    if (engine::SpriteRenderer* inner = innerVial.get())
        inner->color = vialSelected_ ? selectedColor : normalColor;
}

// Shows the icon only with _showGender on and an amoeba held. It has to run again when either
// changes, which both setters do.
void AmoebaVial::UpdateGenderIcon() {
    engine::SpriteRenderer* icon = genderIcon.get();
    if (!icon) return;
    AmoebaMaker* held = _containedAmoeba.get();
    if (_showGender && held) {
        std::shared_ptr<engine::Sprite> sprite;
        if (AssetManager* assets = AssetManager::Manager())
            sprite =
                held->GetGender() == Gender::Female ? assets->femaleIcon.sprite : assets->maleIcon.sprite;
        // Falls back to the built-in mark when there is no asset manager or its icon has no
        // sprite.
        if (!sprite) sprite = ScreenArt::GenderMark(held->GetGender() == Gender::Female);
        icon->sprite = sprite;
        icon->gameObject().SetActive(true);
    } else {
        icon->gameObject().SetActive(false);
    }
}

// The loader and the cancel button need both their own flag and show, so hiding the overlay hides
// them whatever the flags say. Both error texts are switched off on each call, which also clears
// an earlier error.
void AmoebaVial::ShowBlockingOverlay(bool show, bool showLoader, bool showCancelButton) {
    if (blockingOverlay) blockingOverlay->gameObject().SetActive(show);
    if (loader) loader->SetActive(show && showLoader);
    if (errorMessageText) errorMessageText->gameObject().SetActive(false);
    if (errorMessageSubText) errorMessageSubText->gameObject().SetActive(false);
    if (cancelButton) cancelButton->gameObject().SetActive(show && showCancelButton);
    if (show) {
        CancelVialTouches();
        // Needed besides the cancel above, because HandleTouchCancel ignores the selection while
        // selection is not allowed.
        SelectVial(false);
    }
}

void AmoebaVial::ShowErrorMessageAndBlockingOverlay(const std::string& errorMessage,
                                                    const std::string& errorSubMessage) {
    // Comes first because it hides the error texts; called after them, it would hide the message
    // just set.
    ShowBlockingOverlay(true, true, true);
    if (loader) loader->SetActive(false);
    if (ui::Text* text = errorMessageText.get()) {
        text->gameObject().SetActive(true);
        text->setText(errorMessage);
    }
    if (ui::Text* text = errorMessageSubText.get()) {
        text->gameObject().SetActive(true);
        text->setText(errorSubMessage);
    }
}

bool AmoebaVial::BlockingOverlayShown() const {
    return blockingOverlay && blockingOverlay->gameObject().activeSelf();
}

void AmoebaVial::ScaleCoin(bool scaleIn) {
    RotatingCoin* coin = rotatingCoin.get();
    if (!coin) return;
    if (scaleIn)
        coin->ScaleIn();
    else
        coin->ScaleOut();
}

// Only starts the animation, which Update then carries out. Asking to show without a sprite counts
// as hiding. A reversal halfway continues from the current scale.
void AmoebaVial::SetAndShowTagIcon(bool show, std::shared_ptr<engine::Sprite> sprite) {
    engine::SpriteRenderer* icon = tagIcon.get();
    if (!icon) return;
    icon->sprite = sprite;
    if (show && sprite) {
        if (!icon->gameObject().activeSelf()) {
            // The start scale is tiny but not zero, because TagIconTargetLocalScale works from the
            // icon's drawn size: at size zero it would return the current scale and the icon would
            // never grow.
            icon->transform().setLocalScale(scaleOutTagIconTarget);
            scaleTagIconSkipFrames_ = 1;
            icon->gameObject().SetActive(true);
        }
        scaleInTagIcon_ = true;
        scaleOutTagIcon_ = false;
    } else {
        // Armed only when shrinking begins, so repeated hide calls don't hold the animation back.
        if (!scaleOutTagIcon_) scaleTagIconSkipFrames_ = 1;
        scaleInTagIcon_ = false;
        scaleOutTagIcon_ = true;
    }
}

// Compares squared distances in the x-y plane, so depth plays no part and the rim itself counts as
// inside.
bool AmoebaVial::IsScreenPositionInVial(engine::Vector2 screenPos) const {
    const engine::Camera* camera = _cam.get();
    const engine::CircleCollider2D* collider = vialCollider.get();
    if (!camera || !collider) return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0.0f});
    const engine::Vector3 centre = collider->transform().position();
    const float dx = world.x - centre.x, dy = world.y - centre.y;
    const float r = WorldRadius();
    return dx * dx + dy * dy <= r * r;
}

bool AmoebaVial::HandleTouchDown(TouchHandler::TouchInfo& touch) {
    // Done before the selection check, so the touch camera is told of the press even while the
    // vial can't be selected.
    if (TouchCamera* camera = touchCamera_.get()) camera->StealTouchID(touch.pointerID);
    if (!_allowVialSelection) return true;
    if (ui::Canvas* canvas = vialCanvas.get(); canvas && canvas->gameObject().activeInHierarchy()) {
        ui::EventSystem& events = ui::EventSystem::current();
        engine::GameObject* selected = events.currentSelectedGameObject();
        // A press on the vial's own canvas, such as its cancel button, belongs to that control:
        // the touch is cancelled and the vial is not selected.
        if (selected && events.IsPointerOverUI(touch.touchPosition) &&
            selected->transform().IsChildOf(canvas->transform())) {
            if (TouchHandler* handler = touchHandler()) handler->CancelTouch(touch);
            return false;
        }
    }
    SelectVial(true);
    return true;
}

// Reported whether or not selection is allowed, unlike a click.
bool AmoebaVial::HandleLongPress(TouchHandler::TouchInfo&) {
    onLongPress.Invoke(this);
    return true;
}

// Sliding off the glass deselects the vial and sliding back selects it again, so the position at
// release decides whether HandleTouchUp reports a click.
void AmoebaVial::HandleTouchMove(TouchHandler::TouchInfo& touch) {
    if (_allowVialSelection) SelectVial(IsScreenPositionInVial(touch.touchPosition));
}

void AmoebaVial::HandleTouchUp(TouchHandler::TouchInfo&) {
    if (!_allowVialSelection || !vialSelected_) return;
    // Listeners run while the vial is still selected; the highlight is removed afterwards.
    onClick.Invoke(this);
    SelectVial(false);
}

void AmoebaVial::HandleTouchCancel(TouchHandler::TouchInfo&) {
    if (_allowVialSelection && vialSelected_) SelectVial(false);
}

void AmoebaVial::CancelVialTouches() {
    if (TouchHandler* handler = gameObject().GetComponent<TouchHandler>()) handler->CancelAllTouches();
}

void AmoebaVial::Awake() {
    ShowBlockingOverlay(false, true, true);
}

// Finishes a tag animation that was cut short: a growing icon jumps to its full scale, a shrinking
// one is hidden. The flags are then cleared so that Update doesn't resume it.
void AmoebaVial::OnEnable() {
    if (engine::SpriteRenderer* icon = tagIcon.get()) {
        if (scaleInTagIcon_)
            icon->transform().setLocalScale(TagIconTargetLocalScale());
        else if (scaleOutTagIcon_)
            icon->gameObject().SetActive(false);
    }
    scaleInTagIcon_ = scaleOutTagIcon_ = false;
    scaleTagIconSkipFrames_ = 0;
}

void AmoebaVial::Start() {
    touchCamera_ = gameObject().GetComponentInParent<TouchCamera>(true);
    // A camera given through setCam earlier wins; the search through the parents is only the
    // fallback.
    if (!_cam) {
        if (engine::Camera* camera = gameObject().GetComponentInParent<engine::Camera>(true)) _cam = camera;
    }
    if (ui::Canvas* canvas = vialCanvas.get()) canvas->worldCamera = _cam;
    started_ = true;
    if (AmoebaMaker* early = _containedAmoeba.get()) {
        // Cleared first so that an amoeba assigned before Start enters as a newcomer and isn't
        // also handled as the outgoing one.
        _containedAmoeba = nullptr;
        SetContainedAmoeba(early, true, false);
    }
    if (TouchHandler* handler = gameObject().GetComponent<TouchHandler>()) handler->AddListener(*this);
    UpdateGenderIcon();
}

void AmoebaVial::Update() {
    if (enableVialClicksNextFrame >= 0) {
        --enableVialClicksNextFrame;
        if (enableVialClicksNextFrame < 0) _allowVialSelection = true;
    }
    if (!scaleInTagIcon_ && !scaleOutTagIcon_) return;
    if (scaleTagIconSkipFrames_ >= 1) {
        --scaleTagIconSkipFrames_;
        return;
    }
    engine::SpriteRenderer* icon = tagIcon.get();
    if (!icon) return;
    const engine::Vector3 target = scaleInTagIcon_ ? TagIconTargetLocalScale() : scaleOutTagIconTarget;
    const engine::Vector3 current = icon->transform().localScale();
    // The share of the remaining way covered this frame: 0.05 s gives 0.4. From 0.125 s upward it
    // is held at 1, so a long frame lands on the target and doesn't overshoot.
    const float t = std::clamp(engine::Time::deltaTime() * tagIconScaleSpeed, 0.0f, 1.0f);
    const engine::Vector3 next = current + (target - current) * t;
    const engine::Vector3 step = next - current;
    // Compares the squared step, so a step shorter than 0.1 ends the animation exactly on the
    // target; easing by shares alone would only keep approaching it.
    if (step.x * step.x + step.y * step.y + step.z * step.z < 0.01f) {
        icon->transform().setLocalScale(target);
        scaleInTagIcon_ = scaleOutTagIcon_ = false;
    } else {
        icon->transform().setLocalScale(next);
    }
}

void AmoebaVial::RegisterTemplate() {
    engine::Templates::Register(TemplateName, BuildTemplate);
}

// Glass carries the collider that SetRadius scales, so the rim, icons and overlay below it resize
// together. AmoebaContainer hangs from the root instead, so resizing the glass doesn't stretch the
// amoeba.
void AmoebaVial::BuildTemplate(engine::GameObject& root) {
    root.AddComponent<TouchHandler>();
    auto& vial = root.AddComponent<AmoebaVial>();

    auto& glass = engine::GameObject::Create("Glass", &root.transform());
    auto& collider = glass.AddComponent<engine::CircleCollider2D>();
    // A unit radius lets the children be placed in fractions of the glass: 0.62 along both axes
    // lies about 0.88 from the centre, inside the rim.
    collider.setRadius(1.0f);
    collider.setIsTrigger(true);
    auto& rim = glass.AddComponent<engine::SpriteRenderer>();
    rim.sprite = ScreenArt::VialRim();
    rim.sortingOrder = 0;
    auto& innerObject = engine::GameObject::Create("InnerVial", &glass.transform());
    innerObject.transform().setLocalPosition({0, 0, 1.0f});
    auto& inner = innerObject.AddComponent<engine::SpriteRenderer>();
    inner.sprite = ScreenArt::VialGlass();
    inner.sortingOrder = -1;

    auto& container = engine::GameObject::Create("AmoebaContainer", &root.transform());

    auto& genderObject = engine::GameObject::Create("GenderIcon", &glass.transform());
    // The icons' depth of -6 lies beyond the amoeba's offset of -5, and the overlay's -7 beyond
    // both. SetRadius keeps the z scale at 1, so this order holds at any size.
    genderObject.transform().setLocalPosition({0.62f, -0.62f, -6.0f});
    genderObject.transform().setLocalScale({0.25f, 0.25f, 1.0f});
    auto& gender = genderObject.AddComponent<engine::SpriteRenderer>();
    gender.sortingOrder = 2;
    genderObject.SetActive(false);

    auto& spot = engine::GameObject::Create("TagIconSpot", &glass.transform());
    spot.transform().setLocalPosition({-0.62f, 0.62f, -6.0f});
    auto& spotCollider = spot.AddComponent<engine::CircleCollider2D>();
    spotCollider.setRadius(0.2f);
    spotCollider.setIsTrigger(true);
    auto& tagObject = engine::GameObject::Create("TagIcon", &spot.transform());
    auto& tag = tagObject.AddComponent<engine::SpriteRenderer>();
    tag.sortingOrder = 2;
    tagObject.SetActive(false);

    auto& overlayObject = engine::GameObject::Create("BlockingOverlay", &glass.transform());
    overlayObject.transform().setLocalPosition({0, 0, -7.0f});
    auto& overlay = overlayObject.AddComponent<engine::CircleCollider2D>();
    overlay.setRadius(1.0f);
    auto& shade = overlayObject.AddComponent<engine::SpriteRenderer>();
    shade.sprite = ScreenArt::VialGlass();
    shade.color = engine::Color(0, 0, 0, 0.6f);
    shade.sortingOrder = 3;
    auto& loaderObject = engine::GameObject::Create("Loader", &overlayObject.transform());
    loaderObject.transform().setLocalScale({0.4f, 0.4f, 1.0f});
    auto& spinner = loaderObject.AddComponent<engine::SpriteRenderer>();
    spinner.sprite = ScreenArt::Loader();
    spinner.sortingOrder = 4;

    auto& canvasObject = engine::GameObject::Create("VialCanvas", &overlayObject.transform());
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.setRenderMode(ui::RenderMode::WorldSpace);
    auto& canvasRect = ui::RectTransform::Of(canvasObject);
    canvasRect.setSizeDelta({200, 200});
    // 200 units at 0.01 make the canvas 2 by 2, the full width of the unit glass.
    canvasRect.transform().setLocalScale({0.01f, 0.01f, 1.0f});
    auto& message = ui::AddLabel(ui::Child(canvasObject, "Error", {0.1f, 0.55f}, {0.9f, 0.8f}), "",
                                 {.size = 18, .color = engine::Color::white()});
    auto& subMessage = ui::AddLabel(ui::Child(canvasObject, "ErrorSub", {0.1f, 0.35f}, {0.9f, 0.55f}), "",
                                    {.size = 12, .color = engine::Color::white()});
    auto& cancelObject = ui::Child(canvasObject, "Cancel", {0.3f, 0.1f}, {0.7f, 0.3f});
    cancelObject.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 0.85f));
    auto& cancel = ui::AddButton(cancelObject, "Cancel", {.size = 14});

    vial.vialCollider = &collider;
    vial.innerVial = &inner;
    vial.amoebaContainer = &container.transform();
    vial.genderIcon = &gender;
    vial.tagIcon = &tag;
    vial.tagIconCollider = &spotCollider;
    vial.blockingOverlay = &overlay;
    vial.loader = &loaderObject;
    vial.errorMessageText = &message;
    vial.errorMessageSubText = &subMessage;
    vial.cancelButton = &cancel;
    vial.vialCanvas = &canvas;
}
