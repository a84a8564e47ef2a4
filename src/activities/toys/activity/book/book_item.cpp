/*
 * Runs the open book: it turns touches, or an amoeba's calls, into one page turn at a time and
 * lays out the sprites that show it. Start measures the page and opens a spread, and StartTurning,
 * ContinueTurning and EndTurning then only record where the dragged corner should go, as fractions
 * of the spread. UpdateTurn eases the drawn corner towards that target each frame, and LayoutCurl
 * derives the places of the turned page, mask and shadow from it. After the release isDragging
 * stays set while the page settles by itself. The spread changes only when SelectPage runs at the
 * end of that animation.
 */
#include "activities/toys/activity/book/book_item.h"

#include <algorithm>
#include <cmath>

#include "activities/toys/activity/book/read_book_behavior.h"
#include "base/geometry/geometry_2d.h"
#include "base/shell/constants/global_values.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/input/touch_camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"
#include "world/playground/amoeba_playground.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Vector3 forward{0, 0, 1}, back{0, 0, -1};
constexpr float radToDeg = 57.29577951308232f;

// A vector too short to have a direction gives zero instead of a division by almost nothing;
// LayoutCurl tests for that zero to give up on a fold.
Vector3 Normalised(Vector3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : Vector3(0.0f);
}

void SetActive(const BookItem::SpriteRef& sprite, bool active) {
    if (engine::SpriteRenderer* s = sprite.get())
        if (s->gameObject().activeSelf() != active) s->gameObject().SetActive(active);
}

// The z of `position` is dropped: a part's depth comes from its parent slot, and that depth
// decides what is drawn over what.
void PlaceLocal(const BookItem::SpriteRef& sprite, Vector3 position, float degrees) {
    engine::SpriteRenderer* s = sprite.get();
    if (!s) return;
    s->transform().setLocalPosition(Vector3(position.x, position.y, 0));
    s->transform().setLocalRotation(engine::QuaternionAngleAxis(degrees, forward));
}

}  // namespace

// ---- Start and frames

void BookItem::Start() {
    PlaygroundItem::Start();
    // The left page's picture sets the size for the whole book. Without it both sizes stay 0, and
    // GetDragFracPosition then puts every point outside the spread.
    if (engine::SpriteRenderer* left = leftPageFull.get(); left && left->sprite) {
        const Vector3 size = left->sprite->bounds().size();
        const Vector3 scale = left->transform().localScale();
        pageWidth = size.x * scale.x;
        pageHeight = size.y * scale.y;
    }
    // The shadows are placed from pageWidth, so this has to follow the measuring above.
    LayoutShadow(leftPageFullShadow.get(), true);
    LayoutShadow(prevPageStillShadow.get(), true);
    LayoutShadow(rightPageFullShadow.get(), false);
    LayoutShadow(nextPageStillShadow.get(), false);
    // Eight pages give 8 / 2 - 1 = 3, which SelectPage rounds down to the spread of pages 2 and 3.
    // With no pages the -1 is clamped to 0.
    SelectPage(int(pages.size()) / 2 - 1);
    ReserveStencil();
}

void BookItem::Update() {
    PlaygroundItem::Update();
    // Outside the playground nobody routes touches to the book: it reads the mouse itself.
    if (!amoebaMaster()) {
        const int mouse = GlobalValues::mouseButtonID;
        const Vector2 at = engine::Input::mousePosition();
        // Down and up are tested before held, so the frame of a press or release reports Began or
        // Ended and not Moved.
        if (engine::Input::GetMouseButtonDown(0))
            HandleTouch(mouse, engine::TouchPhase::Began, at);
        else if (engine::Input::GetMouseButtonUp(0))
            HandleTouch(mouse, engine::TouchPhase::Ended, at);
        else if (engine::Input::GetMouseButton(0))
            HandleTouch(mouse, engine::TouchPhase::Moved, at);
    }
    // Runs after the input, so a corner moved in this frame is already used for this frame's
    // layout.
    UpdateTurn();
}

void BookItem::ReserveStencil() {
    AmoebaPlayground* playground = amoebaPlayground();
    if (!playground) {
        engine::Log::Error("Playground not available");
        return;
    }
    const int block = playground->ReserveStencilLayerBlock(stencilLayersRequired);
    // References move by the difference between the blocks, which keeps their offsets within the
    // block. Going from block 0 to block 6, the curl mask's 1 becomes 7, and so does the 1 its
    // pages test for.
    const int shift = block - firstStencilLayer;
    for (engine::SpriteRenderer* sprite : StencilSprites())
        if (engine::Material* material = sprite->material()) material->stencil.reference += shift;
    // Remembered as the new base, so that another call would shift from here and not from the
    // template's block again.
    firstStencilLayer = block;
}

std::vector<engine::SpriteRenderer*> BookItem::StencilSprites() const {
    std::vector<engine::SpriteRenderer*> sprites;
    for (const SpriteRef* ref : {&leftPageFull, &rightPageFull, &pageCurled, &nextPageStill, &prevPageStill,
                                 &leftPageFullShadow, &rightPageFullShadow, &nextPageStillShadow,
                                 &prevPageStillShadow, &curlShadow, &curlMask, &backMask, &clearMask})
        if (engine::SpriteRenderer* sprite = ref->get()) sprites.push_back(sprite);
    return sprites;
}

// ---- Pages

std::shared_ptr<engine::Sprite> BookItem::PageAt(int index) const {
    if (pages.empty()) return nullptr;
    return pages[size_t(std::clamp(index, 0, int(pages.size()) - 1))];
}

void BookItem::ShowPage(const SpriteRef& sprite, int index) {
    if (engine::SpriteRenderer* s = sprite.get()) s->sprite = PageAt(index);
}

// Opens the spread that holds `page`, odd or even: 5 gives left page 4 and right page 5. The still
// pages get the pictures that a turn would uncover, 7 on the right and 2 on the left. At either
// end of the book the still page keeps its old picture, as CanTurn refuses a turn that way.
void BookItem::SelectPage(int page) {
    const int count = int(pages.size());
    const int p = std::clamp(page, 0, std::max(0, count - 1));
    currentLeftPage = p & ~1;
    ShowPage(leftPageFull, currentLeftPage);
    ShowPage(rightPageFull, p | 1);
    if ((p | 1) < count - 2) ShowPage(nextPageStill, (p | 1) + 2);
    if (currentLeftPage >= 2) ShowPage(prevPageStill, currentLeftPage - 2);
    UpdateTurn();
}

// With eight pages the left page can reach 6. A forward turn is allowed from 4 (4 < 5) but not
// from 6, and a backward one from anywhere but 0.
bool BookItem::CanTurn(bool leftPage) const {
    if (IsTurning()) return false;
    return leftPage ? currentLeftPage != 0 : currentLeftPage < int(pages.size()) - 3;
}

void BookItem::StartTurning(Vector3 worldPos, bool leftPage, bool fromUserTouch) {
    if (!CanTurn(leftPage)) return;
    // A user's turn starts at the target speed of 10. An amoeba's starts at 15 and loses 2 per
    // second in UpdateTurn, reaching 10 after 2.5 seconds.
    turnSpeed = fromUserTouch ? turnSpeedTarget : amoebaStartTurnSpeed;
    isDragging = true;
    isDraggingLeftPage = leftPage;
    dragCurrentFracPosition = GetDragFracPosition(worldPos);
    isDraggingFromTop = dragCurrentFracPosition.y >= 0.5f;
    // The drawn corner starts at rest on the page's outer edge, top or bottom, and UpdateTurn
    // eases it to the finger, so the page doesn't jump to a touch in its middle.
    dragUseFracPosition = Vector2(leftPage ? 0.0f : 1.0f, isDraggingFromTop ? 1.0f : 0.0f);
    // The curl shows the reverse of the lifted sheet. With pages 2 and 3 open, lifting the left
    // one shows 1 and lifting the right one shows 4.
    ShowPage(pageCurled, leftPage ? currentLeftPage - 1 : currentLeftPage + 2);
}

void BookItem::ContinueTurning(Vector3 worldPos) {
    // Once the page has been let go its target is fixed, and further moves must not pull it away.
    if (isDragging && !isAutoAnimating) dragCurrentFracPosition = GetDragFracPosition(worldPos);
}

// Returns the left page that will be open once the page has settled; currentLeftPage itself still
// holds the old spread until then. Without a turn under way it is simply the current one.
int BookItem::EndTurning(Vector3 worldPos, bool /*fromUserTouch*/) {
    if (!IsTurning()) return currentLeftPage;
    dragCurrentFracPosition = GetDragFracPosition(worldPos);
    return EndDrag();
}

// Chooses the side on which the page lands. A page released on its own half falls back with
// direction 0; at the middle or beyond it goes over. With left page 2 open, the right page
// released at x = 0.3 gets target 0 and direction 1, so the result is 4.
int BookItem::EndDrag() {
    isAutoAnimating = true;
    autoAnimatingDirection = 0;
    const float fx = dragCurrentFracPosition.x;
    float target;
    if (isDraggingLeftPage) {
        target = 0;
        if (fx >= 0.5f) {
            target = 1;
            autoAnimatingDirection = -1;
        }
    } else {
        target = 1;
        if (fx <= 0.5f) {
            target = 0;
            autoAnimatingDirection = 1;
        }
    }
    // The target is a corner of the spread at the same top or bottom edge as the drag, so the page
    // ends flat.
    dragCurrentFracPosition = Vector2(target, isDraggingFromTop ? 1.0f : 0.0f);
    return currentLeftPage + 2 * autoAnimatingDirection;
}

// ---- Places

Vector3 BookItem::GetCenterBottom() const {
    return transform().TransformPoint(Vector3(0, -pageHeight / 2, 0));
}

Vector3 BookItem::GetLeftPageBottom() const {
    return transform().TransformPoint(Vector3(-pageWidth / 2, -pageHeight / 2, 0));
}

Vector3 BookItem::GetRightPageBottom() const {
    return transform().TransformPoint(Vector3(pageWidth / 2, -pageHeight / 2, 0));
}

Vector3 BookItem::GetReadingDirection() const {
    return transform().up();
}

Vector3 BookItem::GetRightDirection() const {
    return transform().right();
}

// ---- Geometry

float BookItem::SpriteWidth(const engine::SpriteRenderer* sprite) {
    // Despite the name this is half the width, in the parent's units. LayoutShadow and LayoutCurl
    // count on the half when they set a sprite's edge against a line.
    if (!sprite || !sprite->sprite) return 0;
    return sprite->sprite->bounds().size().x / 2 * sprite->transform().localScale().x;
}

float BookItem::SpriteHeight(const engine::SpriteRenderer* sprite) {
    if (!sprite || !sprite->sprite) return 0;
    return sprite->sprite->bounds().size().y / 2 * sprite->transform().localScale().y;
}

Vector2 BookItem::GetDragFracPosition(Vector3 worldPos) const {
    // A book without pages has no spread: every point lies outside it.
    if (pageWidth <= 0 || pageHeight <= 0) return Vector2(-1.0f);
    const Vector3 local = transform().InverseTransformPoint(worldPos);
    // The book's origin is the middle of the spread, so x runs from -pageWidth to pageWidth and y
    // over half a page height each way. For a page of 12 by 16, local (6, -8) becomes (0.75, 0).
    // Results are not clamped: a finger off the book gives values below 0 or above 1.
    return Vector2((local.x + pageWidth) / (2 * pageWidth), (local.y + pageHeight / 2) / pageHeight);
}

void BookItem::ShowTurning(bool show) {
    SetActive(curlMask, show);
    SetActive(pageCurled, show);
    SetActive(curlShadow, show);
}

void BookItem::LayoutShadow(engine::SpriteRenderer* spineShadow, bool leftPage) {
    if (!spineShadow) return;
    const engine::Transform* parent = spineShadow->transform().parent();
    const float parentScale = parent ? parent->localScale().x : 1.0f;
    const float half = SpriteWidth(spineShadow) * parentScale;
    // Sets the shadow's edge on the page's spine side. For a page 12 wide and a shadow 3 wide, the
    // left page's shadow is centred at 6 - 1.5 = 4.5 and ends at 6, the page's right edge.
    const float x = leftPage ? pageWidth / 2 - half : half - pageWidth / 2;
    spineShadow->transform().setLocalPosition(Vector3(x, 0, 0));
    if (!spineShadow->gameObject().activeSelf()) spineShadow->gameObject().SetActive(true);
}

void BookItem::UpdateTurn() {
    const float W = pageWidth, H = pageHeight;
    if (!isDragging) {
        ShowTurning(false);
        for (const SpriteRef* left : {&leftPageFull, &prevPageStill})
            PlaceLocal(*left, Vector3(-W / 2, 0, 0), 0);
        for (const SpriteRef* right : {&rightPageFull, &nextPageStill})
            PlaceLocal(*right, Vector3(W / 2, 0, 0), 0);
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (turnSpeed < turnSpeedTarget)
        turnSpeed = std::min(turnSpeedTarget, turnSpeed + amoebaTurnSpeedDelta * dt);
    else if (turnSpeed > turnSpeedTarget)
        turnSpeed = std::max(turnSpeedTarget, turnSpeed - amoebaTurnSpeedDelta * dt);
    // The corner covers this share of the remaining gap in a frame: at speed 10 and 0.02 seconds,
    // a fifth. The limit of 1 keeps a long frame from overshooting the target.
    const float t = std::clamp(dt * turnSpeed, 0.0f, 1.0f);
    dragUseFracPosition += (dragCurrentFracPosition - dragUseFracPosition) * t;
    if (isAutoAnimating) {
        const Vector2 gap = dragUseFracPosition - dragCurrentFracPosition;
        // The squared gap is compared, so the page counts as landed within 0.1 of the target.
        // Easing alone would only creep closer.
        if (glm::dot(gap, gap) < 0.01f) {
            // Both flags must be cleared before SelectPage, because it calls UpdateTurn again;
            // that inner call then takes the resting branch, hides the curl and lays the pages
            // flat.
            isAutoAnimating = false;
            isDragging = false;
            SelectPage(currentLeftPage + 2 * autoAnimatingDirection);
            return;
        }
    }
    LayoutCurl(Vector2(2 * W * dragUseFracPosition.x, H * dragUseFracPosition.y));
}

// The fold of the turning page for the drawn corner at `corner` (spread coordinates).
void BookItem::LayoutCurl(Vector2 corner) {
    const float W = pageWidth, H = pageHeight;
    const bool left = isDraggingLeftPage;
    Vector3 T(corner, 0);
    // A corner at or outside the page's outer edge leaves nothing folded, so the curl is hidden
    // although the turn goes on.
    if ((left && T.x <= 0) || (!left && T.x >= 2 * W)) {
        ShowTurning(false);
        return;
    }
    const float edgeY = isDraggingFromTop ? H : 0;
    // Ends of the dragged edge in spread coordinates, whose origin is the spread's lower left
    // corner. The spine is at x = W, and the resting corner O is the end away from it.
    const Vector3 EL(left ? 0 : W, edgeY, 0), ER(left ? W : 2 * W, edgeY, 0);
    const Vector3 O = left ? EL : ER;
    // The fold line halves the way from the resting corner to the drawn one.
    const Vector3 M = (T + O) / 2.0f;
    Vector3 n = Normalised(glm::cross(T - O, forward));
    if (left) n = -n;
    Vector3 I;
    if (n == Vector3(0.0f) || !Geometry2D::LineLineIntersection(I, M, M + n, EL, ER, false)) {
        ShowTurning(false);
        return;
    }
    const Vector3 toI = Normalised(I - T);
    if (toI == Vector3(0.0f)) {
        ShowTurning(false);
        return;
    }
    ShowTurning(true);
    // Folding keeps lengths, so the edge from O to the spine lies folded from T through I, still W
    // long; S is its other end. With W = 12 and the right page's lower corner drawn from (24, 0)
    // to (12, 0), the fold stands at x = 18 and S is (24, 0).
    Vector3 S = T + toI * W;
    // The spine corner stays on the dragged edge's line.
    if ((edgeY < T.y) == (edgeY < S.y)) {
        // T and S move by the same amount, which puts S on the line and keeps the edge's length
        // and slope. With the line at 0, T.y = 5 and S.y = 2 become 3 and 0.
        const float dy = edgeY - S.y;
        T.y += dy;
        S.y += dy;
    }
    auto shift = [&](Vector3 by) {
        T += by;
        S += by;
    };
    if (left) {
        // Keeps the folded edge between the page's outer edge and the spine. T and S shift
        // together, so the page is moved but never stretched.
        if (T.x < EL.x) shift(Vector3(EL.x - T.x, 0, 0));
        if (S.x > ER.x) shift(Vector3(ER.x - S.x, 0, 0));
    } else {
        if (T.x > ER.x) shift(Vector3(ER.x - T.x, 0, 0));
        if (S.x < EL.x) shift(Vector3(EL.x - S.x, 0, 0));
    }
    // The far corner of the page's spine edge never crosses the spine.
    Vector3 d = left ? Normalised(T - S) : Normalised(S - T);
    // d is the turned picture's own right and u its up, for either page, so the picture isn't
    // mirrored.
    Vector3 u = glm::cross(d, back);
    const Vector3 F = isDraggingFromTop ? S - u * H : S + u * H;
    // Moves the whole page so that this corner lands on the end of the spine opposite the dragged
    // edge: the bottom for a drag from the top, otherwise the top.
    if ((left && F.x > W) || (!left && F.x < W))
        shift((isDraggingFromTop ? Vector3(W, 0, 0) : Vector3(W, H, 0)) - F);

    // The turned page's back.
    d = left ? Normalised(T - S) : Normalised(S - T);
    u = glm::cross(d, back);
    const float pageAngle = std::atan2(d.y, d.x) * radToDeg;
    const Vector3 L0 = left ? S : T;
    // L0 is the picture's left corner on the dragged edge. That is its lower corner in a drag from
    // the bottom and its upper one in a drag from the top, hence the step down by a page height
    // below.
    Vector3 centre = L0 + d * (W / 2) + u * (H / 2);
    if (isDraggingFromTop) centre -= u * H;
    const Vector3 origin(W, H / 2, 0);
    PlaceLocal(pageCurled, centre - origin, pageAngle);

    // Mask and shadow along the fold.
    Vector3 k = Normalised(glm::cross(T - O, forward));
    if (left) k = -k;
    float theta = std::atan2(-k.x, k.y) * radToDeg;
    if (theta < -90) theta += 180;
    if (theta > 90) theta -= 180;
    const float foldAngle = left ? theta + 180 : theta;
    Vector3 s = glm::cross(k, forward);
    // s has to point from the fold to the outer side, where the page has been lifted away. When
    // the shifts have carried T past the outer edge, T - O points the other way, and this turns s
    // back.
    if ((!left && T.x > ER.x) || (left && T.x < EL.x)) s = -s;
    if (left) s = -s;
    const Vector3 mid = (T + O) / 2.0f;
    // The mask covers only with its middle half, so a quarter of its width, half of SpriteWidth,
    // sets that band's edge on the fold. The shadow is moved by its full half width to the other
    // side, onto the turned page.
    PlaceLocal(curlMask, mid + s * (SpriteWidth(curlMask.get()) / 2) - origin, foldAngle);
    PlaceLocal(curlShadow, mid - s * SpriteWidth(curlShadow.get()) - origin, foldAngle);
}

// ---- Touches and amoebas

void BookItem::HandleTouch(int touchID, engine::TouchPhase phase, Vector2 screenPosition) {
    engine::Camera* camera = CameraManager::main();
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPosition, 0.0f));
    switch (phase) {
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            // A cancelled touch ends like a lifted finger: the page settles to the side it is
            // nearer, so a turn is never left hanging.
            EndTurning(world, false);
            break;
        case engine::TouchPhase::Moved:
            ContinueTurning(world);
            break;
        case engine::TouchPhase::Began: {
            const Vector2 frac = GetDragFracPosition(world);
            // Only a touch that begins on the spread may take the finger from the camera; later
            // moves may leave the book and still steer the page.
            if (frac.x < 0 || frac.x > 1 || frac.y < 0 || frac.y > 1) break;
            if (TouchCamera* touch = touchCamera()) touch->StealTouchID(touchID);
            StartTurning(world, frac.x <= 0.5f, true);
            break;
        }
        case engine::TouchPhase::Stationary:
            break;
    }
}

bool BookItem::HandleTouchDown(TouchInfo& info) {
    PlaygroundItem::HandleTouchDown(info);
    HandleTouch(info.pointerID, engine::TouchPhase::Began, info.touchPosition);
    // The nearest amoeba is called to read on each press, whether or not a page began to turn.
    if (AmoebaMaker* closest = GetClosestAmoeba(nullptr, nullptr, false))
        ActivateBehavior(*closest, true);
    else
        engine::Log::Warning("No amoeba specified in ActivateBehavior");
    return true;
}

void BookItem::HandleTouchMove(TouchInfo& info) {
    PlaygroundItem::HandleTouchMove(info);
    HandleTouch(info.pointerID, info.touchPhase, info.touchPosition);
}

void BookItem::HandleTouchUp(TouchInfo& info) {
    PlaygroundItem::HandleTouchUp(info);
    HandleTouch(info.pointerID, engine::TouchPhase::Ended, info.touchPosition);
}

void BookItem::HandleTouchCancel(TouchInfo& info) {
    PlaygroundItem::HandleTouchCancel(info);
    HandleTouch(info.pointerID, engine::TouchPhase::Canceled, info.touchPosition);
}

bool BookItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    // Returns false when the amoeba may not use the book or has no behaviour manager; otherwise
    // the result tells whether reading replaced what it was doing.
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<ReadBookBehavior>(userInitiated, &gameObject(), true);
}

void BookItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    PlaygroundItem::SetPlaygroundPosition(position, inPlaygroundMode);
    // The joint holds the book at its connected anchor, and the template turns off the automatic
    // anchor, so it must be moved along by hand.
    if (engine::FixedJoint2D* joint = fixedJoint.get())
        joint->setConnectedAnchor(Vector2(position.x, position.y));
}
