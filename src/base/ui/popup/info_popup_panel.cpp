/*
 * Measures, places, animates and closes a popup panel. A placement first calls ForceRebuildLayout
 * to size the panel to its rows, then works out a top-left corner in view pixels, applies the
 * margins asked for and writes the corners. An arrow is drawn after that, since it starts from the
 * final rectangle, and enter animations also follow placement, taking the placed position as their
 * goal. Update looks for presses outside the panel before it steps the animations. The arrow is
 * not a child of the panel, so the panel shows, hides and destroys it itself.
 */
#include "base/ui/popup/info_popup_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/shell/input/camera_manager.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "base/ui/popup/arrow_maker.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_row.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/services.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;
using engine::Rect;
using engine::Vector2;

// ---- Units

float InfoPopupPanel::ViewWidth() {
    return float(CameraManager::mainPixelWidth());
}

float InfoPopupPanel::ViewHeight() {
    return float(CameraManager::mainPixelHeight());
}

// Zero without a screen manager or a banner, so the placements subtract it without a test.
float InfoPopupPanel::ViewTopPadding() {
    ScreenManager* screens = ScreenManager::Manager();
    const ScreenBannerAd* banner = screens ? screens->mainBannerAd() : nullptr;
    return banner ? banner->BannerAdHeight() : 0.0f;
}

// Gives the rectangle in view pixels with the origin at the lower left. The position relative to
// the canvas is divided by the canvas scale and shifted by half the view, because the canvas's
// position stands for the view's centre; the pivot's share of the size then leads to the
// lower-left corner. Example: 200 wide, pivot 0.5, 100 right of the centre at scale 1 in a
// 1000-pixel view gives 100 + 500 - 100 = 500.
Rect InfoPopupPanel::RectTransformScreenCoords(const ui::RectTransform& rt) {
    Vector2 size(rt.rect().width, rt.rect().height);
    engine::Vector3 world = rt.transform().position();
    Vector2 p(world.x, world.y);
    Vector2 s(1.0f);
    if (const ui::Canvas* canvas = ui::Canvas::Of(rt.gameObject())) {
        engine::Vector3 canvasPosition = canvas->transform().position();
        p -= Vector2(canvasPosition.x, canvasPosition.y);
        engine::Vector3 scale = canvas->transform().lossyScale();
        // A zero scale counts as 1 to keep the division below defined.
        s = Vector2(scale.x != 0.0f ? scale.x : 1.0f, scale.y != 0.0f ? scale.y : 1.0f);
    }
    Vector2 pivot = rt.pivot();
    return Rect(p.x / s.x + ViewWidth() * 0.5f - size.x * pivot.x,
                p.y / s.y + ViewHeight() * 0.5f - size.y * pivot.y, size.x, size.y);
}

// ---- Set-up and reading

void InfoPopupPanel::InitialPopulateMembers() {
    // The kept rectangle marks the set-up as done. Until contents is assigned the call does
    // nothing and the next one tries again, which is why many methods start with it.
    if (contentsRT_) return;
    engine::GameObject* c = contents.get();
    if (!c) return;
    contentsRT_ = &ui::RectTransform::Of(*c);
    verticalLayout_ = c->GetComponent<ui::VerticalLayoutGroup>();
    if (ui::VerticalLayoutGroup* group = verticalLayout_.get()) {
        // The paddings on all four sides are fractions of the view's height, cut to whole pixels.
        // They are worked out once, so a later change of the view's size does not alter them.
        float h = ViewHeight();
        group->padding = ui::RectOffset{int(contentLeftPaddingFrac * h), int(contentRightPaddingFrac * h),
                                        int(contentTopPaddingFrac * h), int(contentBottomPaddingFrac * h)};
    }
    canvas_ = gameObject().GetComponentInParent<ui::Canvas>(true);
    // The panel's size comes only from measuring.
    if (auto* fitter = c->GetComponent<ui::ContentSizeFitter>()) fitter->setEnabled(false);
}

ui::RectTransform& InfoPopupPanel::rectTransform() {
    if (!rectTransform_) rectTransform_ = &ui::RectTransform::Of(gameObject());
    return *rectTransform_;
}

InfoRow* InfoPopupPanel::AddRow() {
    InitialPopulateMembers();
    engine::GameObject* c = contents.get();
    if (!c) return nullptr;
    // Rows go under contents and not directly under the panel, because ForceRebuildLayout measures
    // the children of contents.
    engine::GameObject* row = engine::Templates::Instantiate(rowPrefab, &c->transform());
    if (!row) return nullptr;
    row->transform().SetAsLastSibling();
    return row->GetComponent<InfoRow>();
}

float InfoPopupPanel::PanelWidth() {
    InitialPopulateMembers();
    // This is the size last laid out, so after a change of rows ForceRebuildLayout must run before
    // the width or height is read.
    return contentsRT_ ? contentsRT_->rect().width : 0.0f;
}

float InfoPopupPanel::PanelHeight() {
    InitialPopulateMembers();
    return contentsRT_ ? contentsRT_->rect().height : 0.0f;
}

ui::Button* InfoPopupPanel::FullPanelButton() {
    engine::GameObject* c = contents.get();
    return c ? c->GetComponent<ui::Button>() : nullptr;
}

// The scheme describes the panel, not its text: Light gives black text and Dark gives white.
engine::Color InfoPopupPanel::TextColor() const {
    switch (colorScheme) {
        case ColorScheme::Light:
            return engine::Color(0, 0, 0, 1);
        case ColorScheme::Dark:
            return engine::Color::white();
    }
    engine::Log::Error("Missing case for color scheme: " + std::to_string(int(colorScheme)));
    return engine::Color::white();
}

void InfoPopupPanel::Preload() {
    InitialPopulateMembers();
    if (engine::GameObject* a = engine::Templates::Instantiate(arrowPrefab, &transform()))
        engine::DestroyImmediate(*a);
    // The row is made without a parent, so it does not enter the layout of the contents while it
    // warms its own templates.
    if (engine::GameObject* row = engine::Templates::Instantiate(rowPrefab)) {
        if (auto* r = row->GetComponent<InfoRow>()) r->Preload();
        engine::DestroyImmediate(*row);
    }
}

void InfoPopupPanel::SetCorners(Vector2 lowerLeft, Vector2 upperRight) {
    ui::RectTransform& rt = rectTransform();
    // With both anchors at the parent's lower-left corner, the offsets are plain pixel distances
    // from there, so the anchors are set first.
    rt.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.setOffsetMin(lowerLeft);
    rt.setOffsetMax(upperRight);
}

// Sizes the panel to its active rows and keeps its top-left corner, so a change of height moves
// the bottom edge. The box starts at 0, 0, which already takes in the left and top padding; only
// right and bottom are added. Example: rows from 20 to 320 across and a right padding of 20 give a
// width of 320 + 20 = 340.
void InfoPopupPanel::ForceRebuildLayout() {
    InitialPopulateMembers();
    ui::RectTransform* contentsRT = contentsRT_.get();
    if (!contentsRT) return;
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*contentsRT);

    // A box from the contents' top-left corner that takes in every row, distances downward positive.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    engine::Transform& t = contentsRT->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        // Tests the row's own switch and not the state of its parents, so the rows are also
        // measured while the whole panel is hidden.
        if (!child.activeSelf()) continue;
        auto* childRT = child.GetComponent<ui::RectTransform>();
        if (!childRT) continue;
        Rect r = RectTransformCalculations::RectTransformToLocalRect(*childRT);
        for (Vector2 corner : {Vector2(r.xMin(), -r.yMin()), Vector2(r.xMax(), -r.yMax())}) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
    }
    ui::VerticalLayoutGroup* group = verticalLayout_.get();
    float width = (maxX - minX) + float(group ? group->padding.right : 0);
    float height = (maxY - minY) + float(group ? group->padding.bottom : 0);

    ui::RectTransform& rt = rectTransform();
    float left = rt.offsetMin().x;
    float top = rt.offsetMax().y;
    SetCorners({left, top - height}, {left + width, top});
    // PanelWidth and PanelHeight read the rectangle of the contents, so the measured size has to
    // be written there as well as to the panel.
    contentsRT->setSizeDelta({width, height});
}

// ---- Placement

float InfoPopupPanel::KeepLeftEdgeOnView(float x, float w, bool fixLeft, bool fixRight) const {
    float viewH = ViewHeight();
    // The right limit comes first and the left one last, so with both on, a panel too wide for the
    // view keeps its left edge in view and runs out on the right. View 1000, margin 20, w = 1100:
    // x becomes -120, then 20.
    if (fixRight) x = std::min(x, ViewWidth() - screenHorzPadFrac * viewH - w);
    if (fixLeft) x = std::max(x, screenHorzPadFrac * viewH);
    return x;
}

void InfoPopupPanel::PositionPanel(Vector2 topLeft, Vector2 size, bool fixLeft, bool fixRight, bool fixTop,
                                   bool fixBottom) {
    // The y of topLeft is the panel's top edge, measured upward from the bottom of the view.
    float y = topLeft.y, w = size.x, h = size.y;
    float x = KeepLeftEdgeOnView(topLeft.x, w, fixLeft, fixRight);
    float viewH = ViewHeight();
    if (fixTop) y = std::min(y, viewH - ViewTopPadding() - screenTopVertPadFrac * viewH);
    // Applied after the top limit and therefore stronger: a panel too high for the view keeps its
    // bottom margin and runs out at the top.
    if (fixBottom) y = std::max(y, h + screenBottomVertPadFrac * viewH);
    SetCornersAtNewPlace({x, y - h}, {x + w, y});
}

void InfoPopupPanel::SetCornersAtNewPlace(Vector2 lowerLeft, Vector2 upperRight) {
    // A panel placed again while it still slides toward its earlier place would end up away from
    // where this placement puts it (and from the arrow drawn there): the new place wins, and a
    // placement that animates starts its own slide after this.
    bool wasSliding = animatingAnchoredPosition;
    animatingAnchoredPosition = false;
    animatingOffsets = false;
    SetCorners(lowerLeft, upperRight);
    // The goal must follow the new place, because UpdateAnimationTargetX and
    // UpdateAnimationTargetY measure their change from it.
    if (wasSliding) targetAnchoredPosition = rectTransform().anchoredPosition();
}

InfoPopupPanel::Side InfoPopupPanel::SideBeside(const Rect& target, float w, Side asked) const {
    // The panel keeps the view's margins. When that pushes it back over the target on the asked
    // side, it stands on the other side instead, if it clears the target there.
    float pad = horzPadFrac * ViewHeight();
    // Example: view 1000 wide, margin 20, pad 10, target from 700 to 800, w = 300, Right asked.
    // The right place, 810, is pushed back to 680 and covers the target; the left place runs from
    // 390 to 690 and clears it, so the answer is Left.
    float right = KeepLeftEdgeOnView(target.xMax() + pad, w, true, true);
    float left = KeepLeftEdgeOnView(target.xMin() - w - pad, w, true, true);
    bool clearsRight = right >= target.xMax();
    bool clearsLeft = left + w <= target.xMin();
    // The side changes only if the other one is clear; when neither clears the target, the asked
    // side stays.
    if (asked == Side::Right) return !clearsRight && clearsLeft ? Side::Left : Side::Right;
    return !clearsLeft && clearsRight ? Side::Right : Side::Left;
}

namespace {

// Gives the panel's top edge, so h is added where the panel's middle or bottom is to be aligned.
// Target from 100 to 200, h = 60: Top gives 200, Center 180 and Bottom 160.
float TopEdgeBeside(InfoPopupPanel::VerticalAlignment alignment, const Rect& r, float h) {
    using V = InfoPopupPanel::VerticalAlignment;
    switch (alignment) {
        case V::Top:
            return r.yMax();
        case V::Center:
            return (r.yMax() + r.yMin() + h) / 2.0f;
        case V::Bottom:
            return r.yMin() + h;
    }
    engine::Log::Error("Missing case for vertical alignment: " + std::to_string(int(alignment)));
    return r.yMax();
}

// Gives the panel's left edge, so w is subtracted where its middle or right is to be aligned.
// Target from 100 to 200, w = 60: Left gives 100, Center 120 and Right 140.
float LeftEdgeAlong(InfoPopupPanel::HorizontalAlignment alignment, const Rect& r, float w) {
    using H = InfoPopupPanel::HorizontalAlignment;
    switch (alignment) {
        case H::Left:
            return r.xMin();
        case H::Center:
            return (r.xMin() + r.xMax() - w) / 2.0f;
        case H::Right:
            return r.xMax() - w;
    }
    engine::Log::Error("Missing case for horizontal alignment: " + std::to_string(int(alignment)));
    return r.xMin();
}

InfoPopupPanel::ArrowEndpointPosition Or(InfoPopupPanel::ArrowEndpointPosition given,
                                         InfoPopupPanel::ArrowEndpointPosition fallback) {
    // Replaces Default alone; None and the other values pass through unchanged.
    return given == InfoPopupPanel::ArrowEndpointPosition::Default ? fallback : given;
}

}  // namespace

float InfoPopupPanel::LeftEdgeBeside(Side side, const Rect& target, float w) const {
    // The wanted place before the margins apply. The gap must be the same as in SideBeside, or the
    // side would be judged for another place than the one used.
    float pad = horzPadFrac * ViewHeight();
    return side == Side::Right ? target.xMax() + pad : target.xMin() - w - pad;
}

InfoPopupPanel::ArrowEndpointPosition InfoPopupPanel::EdgeFacingTarget(Side side) {
    // A panel to the right of the target faces it with its left edge, and the other way round.
    return side == Side::Right ? ArrowEndpointPosition::LeftEdge : ArrowEndpointPosition::RightEdge;
}

void InfoPopupPanel::SetPositionOnRight(ui::RectTransform& target,
                                        std::optional<Vector2> overrideCenterPosition,
                                        VerticalAlignment verticalAlignment,
                                        ArrowEndpointPosition arrowStartPosition,
                                        ArrowEndpointPosition arrowEndPosition) {
    // The rows may have changed since the last layout; the two sizes read next hold only after
    // this call.
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    Rect r = RectTransformScreenCoords(target);
    // An override fixes the panel's centre, so no side is tested and the arrow starts at the left
    // edge by default. Otherwise the side found here decides both the place and the arrow's start,
    // which keeps the two in agreement.
    Side side = overrideCenterPosition ? Side::Right : SideBeside(r, w, Side::Right);
    Vector2 topLeft(LeftEdgeBeside(side, r, w), TopEdgeBeside(verticalAlignment, r, h));
    if (overrideCenterPosition)
        topLeft = {overrideCenterPosition->x - w / 2, overrideCenterPosition->y + h / 2};
    PositionPanel(topLeft, {w, h}, true, true, true, true);
    CreateArrow(target, Or(arrowStartPosition, EdgeFacingTarget(side)),
                Or(arrowEndPosition, ArrowEndpointPosition::ClosestPoint));
}

void InfoPopupPanel::SetPositionOnLeft(ui::RectTransform& target, VerticalAlignment verticalAlignment,
                                       ArrowEndpointPosition arrowStartPosition) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    Rect r = RectTransformScreenCoords(target);
    Side side = SideBeside(r, w, Side::Left);
    Vector2 topLeft(LeftEdgeBeside(side, r, w), TopEdgeBeside(verticalAlignment, r, h));
    PositionPanel(topLeft, {w, h}, true, true, true, true);
    // None must leave here: CreateArrow has no case for it and would draw an arrow from the
    // panel's middle.
    if (arrowStartPosition == ArrowEndpointPosition::None) return;
    CreateArrow(target, Or(arrowStartPosition, EdgeFacingTarget(side)), ArrowEndpointPosition::ClosestPoint);
}

void InfoPopupPanel::SetPositionAbove(ui::RectTransform& target,
                                      std::optional<Vector2> overrideCenterPosition,
                                      HorizontalAlignment horizontalAlignment,
                                      ArrowEndpointPosition arrowStartPosition,
                                      ArrowEndpointPosition arrowEndPosition) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    Rect r = RectTransformScreenCoords(target);
    // The top edge lies one panel height and one gap above the target: target top 400, h = 100 and
    // a gap of 10 give 510, so the panel's bottom is at 410. No other side is tried here, unlike
    // in the left and right placements.
    Vector2 topLeft(LeftEdgeAlong(horizontalAlignment, r, w), r.yMax() + h + vertPadFrac * ViewHeight());
    if (overrideCenterPosition)
        topLeft = {overrideCenterPosition->x - w / 2, overrideCenterPosition->y + h / 2};
    PositionPanel(topLeft, {w, h}, true, true, true, true);
    CreateArrow(target, Or(arrowStartPosition, ArrowEndpointPosition::BottomEdge),
                Or(arrowEndPosition, ArrowEndpointPosition::ClosestPoint));
}

void InfoPopupPanel::SetPositionBelow(ui::RectTransform& target, HorizontalAlignment horizontalAlignment,
                                      ArrowEndpointPosition arrowStartPosition) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    Rect r = RectTransformScreenCoords(target);
    // The panel hangs down from its top edge, so only the gap is subtracted and not the height.
    Vector2 topLeft(LeftEdgeAlong(horizontalAlignment, r, w), r.yMin() - vertPadFrac * ViewHeight());
    PositionPanel(topLeft, {w, h}, true, true, true, true);
    CreateArrow(target, Or(arrowStartPosition, ArrowEndpointPosition::TopEdge),
                ArrowEndpointPosition::ClosestPoint);
}

void InfoPopupPanel::SetPositionCenteredOnScreen(bool animateIn) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    // Centred in the part of the view below the banner: view height 1000, banner 100 and h = 300
    // give a top edge of 150 + 450 = 600, so the panel spans 300 to 600 around 450. The side
    // limits are off, which keeps a very wide panel centred too.
    PositionPanel({ViewWidth() / 2 - w / 2, h / 2 + (ViewHeight() - ViewTopPadding()) / 2}, {w, h}, false,
                  false, true, true);
    // Must follow the placement, as the slide takes the position just written as its goal.
    if (animateIn) AnimateEnterTop();
}

void InfoPopupPanel::SetPositionTopCenterOfScreen(bool animateIn) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    PositionPanel(
        {(ViewWidth() - w) / 2, ViewHeight() - ViewTopPadding() - screenTopVertPadFrac * ViewHeight()},
        {w, h}, true, true, true, true);
    if (animateIn) AnimateEnterTop();
}

void InfoPopupPanel::SetPositionBottomCenterOfScreen(bool animateIn) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    // This top edge puts the panel's bottom exactly on the bottom margin, so the bottom limit in
    // PositionPanel leaves it as it is.
    PositionPanel({(ViewWidth() - w) / 2, h + screenBottomVertPadFrac * ViewHeight()}, {w, h}, true, true,
                  true, true);
    if (animateIn) AnimateEnterBottom();
}

void InfoPopupPanel::SetPositionTopRightOfScreen(bool) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    PositionPanel({ViewWidth() - screenHorzPadFrac * ViewHeight() - w,
                   ViewHeight() - ViewTopPadding() - screenTopVertPadFrac * ViewHeight()},
                  {w, h}, true, true, true, true);
}

void InfoPopupPanel::SetPositionLeftCenterOfScreen() {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    PositionPanel({screenHorzPadFrac * ViewHeight(), h / 2 + (ViewHeight() - ViewTopPadding()) / 2}, {w, h},
                  true, false, true, true);
}

void InfoPopupPanel::SetPositionRelativeToParentTopLeft(float xDelta, float yDelta,
                                                        AnimateDirection animateDirection,
                                                        bool setAnimationTargetOnly) {
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    if (setAnimationTargetOnly) {
        targetAnchoredPosition = {(xDelta + w) / 2, (yDelta + h) / 2};
        animatingAnchoredPosition = true;
        return;
    }
    // With the limits off, the two values are used directly as the top-left corner, counted from
    // the parent's lower-left corner, and may lie outside the view.
    PositionPanel({xDelta, yDelta}, {w, h}, false, false, false, false);
    // The direction is that of the movement, so Up enters from below the view and Left from beyond
    // its right edge.
    switch (animateDirection) {
        case AnimateDirection::Up:
            AnimateEnterBottom();
            break;
        case AnimateDirection::Down:
            AnimateEnterTop();
            break;
        case AnimateDirection::Left:
            AnimateEnterRight();
            break;
        case AnimateDirection::Right:
            AnimateEnterLeft();
            break;
        case AnimateDirection::None:
            break;
    }
}

void InfoPopupPanel::SetPositionAroundWorldBounds(const engine::Bounds& bounds) {
    InitialPopulateMembers();
    ForceRebuildLayout();
    // The second pass lays the rows out again with the size that the first one wrote to the
    // contents.
    ForceRebuildLayout();
    float w = PanelWidth(), h = PanelHeight();
    engine::Camera* camera = CameraManager::main() ? CameraManager::main() : engine::Camera::main();
    // Only two thirds of the extents count, so the panel may overlap the outer part of the bounds:
    // an extent of 3 becomes 2.
    engine::Vector3 shrunk = bounds.extents / 1.5f;
    Vector2 a(0.0f), b(0.0f);
    if (camera) {
        engine::Vector3 pa = camera->WorldToScreenPoint(bounds.center - shrunk);
        engine::Vector3 pb = camera->WorldToScreenPoint(bounds.center + shrunk);
        a = {pa.x, pa.y};
        b = {pb.x, pb.y};
    }
    Vector2 m = (a + b) * 0.5f;
    float viewH = ViewHeight(), banner = ViewTopPadding();
    // About three quarters of the panel's height stand above the middle of the bounds and a
    // quarter below it.
    float y = m.y + h / 1.33f;
    // The banner's height counts twice in this limit.
    float topLimit = viewH - banner - (screenPaddingTopFrac * viewH + banner);
    if (y > topLimit) y = topLimit;
    // A panel reaching below the bottom limit is lifted until its lower edge is 0.03 of the view's
    // height above the bottom.
    if (y - h < screenPaddingBottomFrac * viewH) y = h + 0.03f * viewH;
    // The place left of the bounds is tried first, then the one to their right, then one against
    // the view's right edge. The last step keeps the left edge at 0.15 of the view's height or
    // more, even if the panel then reaches further right.
    float x = a.x - w;
    if (x < screenPaddingLeftFrac * viewH) {
        x = b.x;
        if (x + w > ViewWidth() - screenPaddingRightFrac * viewH) x = ViewWidth() - 0.03f * viewH - w;
        x = std::max(x, 0.15f * viewH);
    }
    SetCornersAtNewPlace({x, y - h}, {x + w, y});
}

// Panel and arrow are siblings, so both have to be moved to the same depth; x and y stay as they
// are.
void InfoPopupPanel::SetZPosition(float z) {
    if (ArrowMaker* a = arrow.get()) {
        engine::Vector3 p = a->transform().position();
        a->transform().setPosition({p.x, p.y, z});
    }
    engine::Vector3 p = transform().position();
    transform().setPosition({p.x, p.y, z});
}

// ---- The arrow

void InfoPopupPanel::CreateArrow(ui::RectTransform& target, ArrowEndpointPosition originPosition,
                                 ArrowEndpointPosition targetPosition) {
    using A = ArrowEndpointPosition;
    InitialPopulateMembers();
    // The old arrow goes at once, so the two are not shown together. The reference is cleared as
    // well, because the method can still return without a new arrow.
    if (ArrowMaker* old = arrow.get()) engine::DestroyImmediate(old->gameObject());
    arrow.reset();

    // The leftmost and the rightmost button, when there are buttons.
    std::optional<Rect> leftmost, rightmost;
    // Buttons that are switched off count too, so the arrow can be made while the panel is hidden.
    for (InfoButton* button : gameObject().GetComponentsInChildren<InfoButton>(true)) {
        Rect r = RectTransformScreenCoords(ui::RectTransform::Of(button->gameObject()));
        if (!leftmost || r.xMin() < leftmost->xMin()) leftmost = r;
        if (!rightmost || r.xMax() > rightmost->xMax()) rightmost = r;
    }

    // Made under the panel's parent, the arrow shares neither the panel's active state nor its
    // lifetime; OnEnable, OnDisable and OnDestroy pass these on.
    engine::GameObject* arrowObject = engine::Templates::Instantiate(arrowPrefab, transform().parent());
    if (!arrowObject) return;
    arrow = arrowObject->GetComponent<ArrowMaker>();
    if (!arrow) return;

    Rect p = RectTransformScreenCoords(rectTransform());
    Rect t = RectTransformScreenCoords(target);
    Vector2 tc = t.center();
    // The target's rectangle scaled about its centre. With a fraction below 1, the closest point
    // lies somewhat inside the target's edge.
    Rect shrunk(tc.x - t.width * targetBoundsShrinkFrac * 0.5f,
                tc.y - t.height * targetBoundsShrinkFrac * 0.5f, t.width * targetBoundsShrinkFrac,
                t.height * targetBoundsShrinkFrac);
    float inward = arrowStartInwardFrac * ViewWidth();

    Vector2 s, startDir;
    // The start and the direction in which the line leaves it. With buttons, a side start lies
    // halfway between the outermost button and the panel's edge, at that button's height: panel
    // edge at 100 and button edge at 140 give x = 120. Without buttons it lies a little inside the
    // edge.
    switch (originPosition) {
        case A::LeftEdge:
            s = leftmost ? Vector2((leftmost->xMin() + p.xMin()) / 2, leftmost->center().y)
                         : Vector2(p.xMin() + inward, p.center().y);
            startDir = {-1, 0};
            break;
        case A::RightEdge:
            s = rightmost ? Vector2((rightmost->xMax() + p.xMax()) / 2, rightmost->center().y)
                          : Vector2(p.xMax() - inward, p.center().y);
            startDir = {1, 0};
            break;
        case A::TopEdge:
            s = {p.center().x, p.yMax() - inward};
            startDir = {0, 1};
            break;
        case A::BottomEdge:
            s = {p.center().x, p.yMin() + inward};
            startDir = {0, -1};
            break;
        case A::RightOfBottomEdge:
            s = {p.center().x + 0.33f * p.width, p.yMin() + inward};
            startDir = {0, -1};
            break;
        // Values without a case of their own, such as ClosestPoint, start in the panel's middle
        // and head right.
        default:
            s = p.center();
            startDir = {1, 0};
            break;
    }

    Vector2 e, endDir;
    // The end and a direction pointing out of the target, so the second control point lies on the
    // outer side and the line comes in from there.
    switch (targetPosition) {
        case A::LeftEdge:
            e = {t.xMin(), tc.y}, endDir = {-1, 0};
            break;
        case A::RightEdge:
            e = {t.xMax(), tc.y}, endDir = {1, 0};
            break;
        case A::TopEdge:
            e = {tc.x, t.yMax()}, endDir = {0, 1};
            break;
        case A::BottomEdge:
            e = {tc.x, t.yMin()}, endDir = {0, -1};
            break;
        case A::RightOfBottomEdge:
            e = {tc.x + 0.33f * t.width, t.yMin()}, endDir = {0, -1};
            break;
        case A::ClosestPoint:
            // Clamping the start to the shrunk rectangle gives the rectangle's nearest point:
            // start x = 500 and a span from 100 to 300 give 300. The clamp needs its lower bound
            // first, so the target's size must not be negative.
            e = {std::clamp(s.x, shrunk.xMin(), shrunk.xMax()),
                 std::clamp(s.y, shrunk.yMin(), shrunk.yMax())};
            endDir = e - tc;
            break;
        default:
            e = tc, endDir = {0, 0};
            break;
    }

    // The control points stand off in proportion to the distance, so long and short arrows bend
    // alike: a distance of 400 and a fraction of 0.25 would give 100.
    float d = controlPointLengthFrac * std::hypot(e.x - s.x, e.y - s.y);
    float endLength = std::hypot(endDir.x, endDir.y);
    // An end at the target's centre has no direction to scale; the second control point then falls
    // on the end itself and nothing is divided by zero.
    Vector2 endUnit = endLength > 0.0f ? endDir / endLength : Vector2(0.0f);
    arrow->CreateArrow(s, s + startDir * d, e + endUnit * d, e);
    // Brings the new arrow to the panel's depth; the panel gets its own z back unchanged.
    SetZPosition(transform().position().z);
    // An arrow made for a hidden panel stays hidden until OnEnable shows it.
    arrowObject->SetActive(gameObject().activeInHierarchy());
}

// ---- Animation

void InfoPopupPanel::StartPositionAnimation(Vector2 from) {
    // The present position becomes the goal, so it must be read before the panel is moved to its
    // starting point.
    targetAnchoredPosition = rectTransform().anchoredPosition();
    rectTransform().setAnchoredPosition(from);
    animatingAnchoredPosition = true;
}

void InfoPopupPanel::StartSizeAnimation(Vector2 fromMin, Vector2 fromMax) {
    ui::RectTransform& rt = rectTransform();
    // As with the position, both corners are kept as goals before the starting corners overwrite
    // them.
    targetOffsetMin = rt.offsetMin();
    targetOffsetMax = rt.offsetMax();
    rt.setOffsetMin(fromMin);
    rt.setOffsetMax(fromMax);
    animatingOffsets = true;
}

void InfoPopupPanel::AnimateEnterTop() {
    Vector2 target = rectTransform().anchoredPosition();
    // With the pivot in the middle, half a height above the view puts the panel just outside it.
    // The other enter methods do the same at their own edge.
    StartPositionAnimation({target.x, ViewHeight() + PanelHeight() / 2});
}

void InfoPopupPanel::AnimateEnterBottom() {
    Vector2 target = rectTransform().anchoredPosition();
    StartPositionAnimation({target.x, -PanelHeight() / 2});
}

void InfoPopupPanel::AnimateEnterLeft() {
    Vector2 target = rectTransform().anchoredPosition();
    StartPositionAnimation({-PanelWidth() / 2, target.y});
}

void InfoPopupPanel::AnimateEnterRight() {
    Vector2 target = rectTransform().anchoredPosition();
    StartPositionAnimation({ViewWidth() + PanelWidth() / 2, target.y});
}

void InfoPopupPanel::AnimateLeaveRight() {
    Vector2 current = rectTransform().anchoredPosition();
    // Dividing by 1.5 and not by 2 carries the panel clear of the edge: at a width of 300 and a
    // middle pivot, its centre stops 200 past the view and its left edge 50 past it. Only the goal
    // changes; the method does not dismiss the panel.
    targetAnchoredPosition = {ViewWidth() + PanelWidth() / 1.5f, current.y};
    animatingAnchoredPosition = true;
}

void InfoPopupPanel::AnimateLeaveBottom() {
    Vector2 current = rectTransform().anchoredPosition();
    targetAnchoredPosition = {current.x, -PanelHeight() / 1.5f};
    animatingAnchoredPosition = true;
}

void InfoPopupPanel::AnimateRightToLeftWidth() {
    ui::RectTransform& rt = rectTransform();
    // Starts with the left edge on the right one, so the panel opens from zero width toward the
    // left.
    StartSizeAnimation({rt.offsetMax().x, rt.offsetMin().y}, rt.offsetMax());
}

void InfoPopupPanel::AnimateLeftToRightWidth() {
    ui::RectTransform& rt = rectTransform();
    StartSizeAnimation(rt.offsetMin(), {rt.offsetMin().x, rt.offsetMax().y});
}

void InfoPopupPanel::AnimateBottomRightSize() {
    ui::RectTransform& rt = rectTransform();
    // Both starting corners are the lower-right one, so the panel grows up and to the left from a
    // point.
    Vector2 lowerLeft(rt.offsetMax().x, rt.offsetMin().y);
    StartSizeAnimation(lowerLeft, {rt.offsetMax().x, lowerLeft.y});
}

void InfoPopupPanel::UpdateAnimationTargetX(float x, bool applyImmediateDelta) {
    // x is the wanted left edge, and half the width turns it into the position of a middle pivot.
    // With the immediate change the panel jumps as far as its goal, so the way left stays the
    // same: goal 500 to 520 takes a panel at 480 to 500, still 20 short.
    float newX = x + PanelWidth() / 2;
    float delta = newX - targetAnchoredPosition.x;
    if (delta == 0.0f) return;
    targetAnchoredPosition.x = newX;
    animatingAnchoredPosition = true;
    if (applyImmediateDelta)
        rectTransform().setAnchoredPosition(rectTransform().anchoredPosition() + Vector2(delta, 0));
}

void InfoPopupPanel::UpdateAnimationTargetY(float y, bool applyImmediateDelta) {
    // y is the wanted top edge, so half the height is subtracted to reach the middle.
    float newY = y - PanelHeight() / 2;
    float delta = newY - targetAnchoredPosition.y;
    if (delta == 0.0f) return;
    targetAnchoredPosition.y = newY;
    animatingAnchoredPosition = true;
    if (applyImmediateDelta)
        rectTransform().setAnchoredPosition(rectTransform().anchoredPosition() + Vector2(0, delta));
}

Vector2 InfoPopupPanel::ConstrainStep(Vector2 step) const {
    if (!constrainAnimations) return step;
    // The limit holds for each axis and each step. Its floor of 1 pixel keeps a tiny view or
    // fraction from stopping the movement.
    float limit = std::max(maxPixelsChangeFrac * ViewWidth(), 1.0f);
    return {std::clamp(step.x, -limit, limit), std::clamp(step.y, -limit, limit)};
}

void InfoPopupPanel::StepAnimations(float frameTime) {
    // A stopped clock gives a zero step, which would count as arrived and snap: stand still instead.
    if (frameTime <= 0.0f) return;
    // Each frame covers a share of the way left, so the panel slows as it arrives; the cap at 1
    // keeps a long frame from overshooting. Frame time 0.02 and speed 10 give 0.2: with 100 pixels
    // left the step is 20 before ConstrainStep.
    float k = std::min(1.0f, frameTime * animateSpeed);
    ui::RectTransform& rt = rectTransform();
    if (animatingAnchoredPosition) {
        Vector2 cur = rt.anchoredPosition();
        Vector2 step = ConstrainStep((targetAnchoredPosition - cur) * k);
        // Compares the squared length of the step, not the distance left. Once the step is short
        // enough the panel takes the goal exactly, which ends the approach.
        if (glm::dot(step, step) < minSqrDistForAnimation) {
            rt.setAnchoredPosition(targetAnchoredPosition);
            animatingAnchoredPosition = false;
        } else {
            rt.setAnchoredPosition(cur + step);
        }
    }
    if (animatingOffsets) {
        Vector2 curMin = rt.offsetMin(), curMax = rt.offsetMax();
        Vector2 stepMin = ConstrainStep((targetOffsetMin - curMin) * k);
        Vector2 stepMax = ConstrainStep((targetOffsetMax - curMax) * k);
        // A corner that has arrived gives a zero step from then on, so it stays done while the
        // other one still moves.
        bool minDone = glm::dot(stepMin, stepMin) < minSqrDistForAnimation;
        bool maxDone = glm::dot(stepMax, stepMax) < minSqrDistForAnimation;
        rt.setOffsetMin(minDone ? targetOffsetMin : curMin + stepMin);
        rt.setOffsetMax(maxDone ? targetOffsetMax : curMax + stepMax);
        if (minDone && maxDone) animatingOffsets = false;
    }
}

// ---- Dismissal and the frame step

bool InfoPopupPanel::TestScreenTouch(Vector2 screenPosition) {
    InitialPopulateMembers();
    if (!dismissWhenClickedOutside) return false;
    if (RectTransformScreenCoords(rectTransform()).Contains(screenPosition)) return false;
    // True means that this press closed the popup. A press inside the panel, or one during an
    // animation, gives false.
    return DismissPopupIfNotAnimating();
}

bool InfoPopupPanel::DismissPopupIfNotAnimating() {
    // A request during an animation is dropped and not stored, so the caller has to ask again
    // later.
    if (IsAnimating()) return false;
    DismissPopup();
    return true;
}

void InfoPopupPanel::DismissPopup() {
    InitialPopulateMembers();
    // The listeners run before the object is destroyed, so they can still read the panel and its
    // buttonPressed.
    onDismiss.Invoke(*this);
    if (destroyWhenDismissed) engine::Destroy(gameObject());
}

void InfoPopupPanel::OnButtonPressed(InfoButton& button) {
    // Set before the dismissal because the listeners run inside it. If the dismissal is refused
    // the button is cleared again, so that a later close by other means does not report it.
    buttonPressed = &button;
    if (!DismissPopupIfNotAnimating()) buttonPressed.reset();
}

void InfoPopupPanel::OnPanelPressed() {
    if (dismissWhenClickedInside) DismissPopupIfNotAnimating();
}

void InfoPopupPanel::Update() {
    // The first press that closes the popup ends the method, so a second press in the same frame
    // does not call the listeners again and a closed panel is not moved. Mouse buttons are read
    // off mobile platforms only, touches on both.
    if (dismissWhenClickedOutside) {
        if (!engine::Services::Get().device().isMobilePlatform()) {
            if (engine::Input::GetMouseButtonDown(0) || engine::Input::GetMouseButtonDown(1))
                if (TestScreenTouch(engine::Input::mousePosition())) return;
        }
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.phase == engine::TouchPhase::Began && TestScreenTouch(touch.position)) return;
        }
    }
    StepAnimations(engine::Time::deltaTime());
}

void InfoPopupPanel::OnEnable() {
    if (ArrowMaker* a = arrow.get()) a->gameObject().SetActive(true);
}

void InfoPopupPanel::OnDisable() {
    if (ArrowMaker* a = arrow.get()) a->gameObject().SetActive(false);
}

void InfoPopupPanel::OnDestroy() {
    // Nothing else ties the arrow's life to the panel's, so without this it would stay on the
    // screen after the panel is gone.
    if (ArrowMaker* a = arrow.get()) engine::Destroy(a->gameObject());
}
