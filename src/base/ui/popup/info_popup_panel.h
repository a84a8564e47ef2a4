#pragma once
// The game's one code-built popup: a panel whose content is a stack of rows of columns of
// elements added at run time. It measures that content at once, places itself beside a UI
// target, beside an object of the playground, at a fixed place on the view or at an offset in its
// parent, can draw a curved arrow from its edge to the target, slides in and out by a per-frame
// animation in game time, and is dismissed by one of its buttons, a touch outside it or a press on
// the panel.
//
// Placement works in view pixels (the main camera's viewport), origin at the lower-left corner;
// margins are fractions of the view height. The panel is anchored at its parent's lower-left
// corner, and its position (what the animations move) is its centre.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/bounds.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

class ArrowMaker;
class InfoButton;
class InfoRow;

class InfoPopupPanel : public engine::Component {
public:
    enum class ColorScheme { Dark = 0, Light = 1 };
    enum class AnimateDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
    enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
    enum class VerticalAlignment { Top = 0, Center = 1, Bottom = 2 };
    enum class ArrowEndpointPosition {
        Default = 0,
        LeftEdge = 1,
        RightEdge = 2,
        TopEdge = 3,
        BottomEdge = 4,
        RightOfBottomEdge = 5,
        ClosestPoint = 6,
        None = 7,
    };
    using DismissEvent = engine::ui::Event<InfoPopupPanel&>;

    static constexpr float controlPointLengthFrac = 0.25f;
    static constexpr float screenPaddingLeftFrac = 0.15f;
    static constexpr float screenPaddingTopFrac = 0.03f;
    static constexpr float screenPaddingRightFrac = 0.03f;
    static constexpr float screenPaddingBottomFrac = 0.03f;
    static constexpr float contentLeftPaddingFrac = 0.022f;
    static constexpr float contentRightPaddingFrac = 0.022f;
    static constexpr float contentBottomPaddingFrac = 0.022f;
    static constexpr float contentTopPaddingFrac = 0.02f;
    static constexpr float arrowStartInwardFrac = 0.005f;
    static constexpr float targetBoundsShrinkFrac = 0.7f;
    static constexpr float minSqrDistForAnimation = 0.1f;
    static constexpr float maxPixelsChangeFrac = 0.04f;

    ColorScheme colorScheme = ColorScheme::Dark;
    std::string arrowPrefab;
    engine::Ref<engine::GameObject> contents;
    std::string rowPrefab;
    engine::Ref<engine::Component> scriptParam;
    DismissEvent onDismiss;
    bool destroyWhenDismissed = true;
    bool dismissWhenClickedOutside = true;
    bool dismissWhenClickedInside = false;
    float horzPadFrac = 0.125f;
    float vertPadFrac = 0.1f;
    float animateSpeed = 10.0f;
    bool constrainAnimations = true;
    engine::Ref<InfoButton> buttonPressed;  // the button that closed the panel, or none
    float screenHorzPadFrac = 0.05f;
    float screenTopVertPadFrac = 0.05f;
    float screenBottomVertPadFrac = 0.03f;
    engine::Ref<ArrowMaker> arrow;
    bool animatingAnchoredPosition = false;
    engine::Vector2 targetAnchoredPosition{0.0f};
    bool animatingOffsets = false;
    engine::Vector2 targetOffsetMin{0.0f}, targetOffsetMax{0.0f};

    // ---- Building and reading
    InfoRow* AddRow();
    void ForceRebuildLayout();
    float PanelWidth();
    float PanelHeight();
    engine::ui::Button* FullPanelButton();
    engine::Color TextColor() const;
    engine::ui::RectTransform& rectTransform();
    void Preload();

    // ---- Placement
    void SetPositionOnRight(engine::ui::RectTransform& target,
                            std::optional<engine::Vector2> overrideCenterPosition,
                            VerticalAlignment verticalAlignment, ArrowEndpointPosition arrowStartPosition,
                            ArrowEndpointPosition arrowEndPosition);
    void SetPositionOnLeft(engine::ui::RectTransform& target, VerticalAlignment verticalAlignment,
                           ArrowEndpointPosition arrowStartPosition);
    void SetPositionAbove(engine::ui::RectTransform& target,
                          std::optional<engine::Vector2> overrideCenterPosition,
                          HorizontalAlignment horizontalAlignment, ArrowEndpointPosition arrowStartPosition,
                          ArrowEndpointPosition arrowEndPosition);
    void SetPositionBelow(engine::ui::RectTransform& target, HorizontalAlignment horizontalAlignment,
                          ArrowEndpointPosition arrowStartPosition);
    void SetPositionCenteredOnScreen(bool animateIn);
    void SetPositionTopCenterOfScreen(bool animateIn);
    void SetPositionBottomCenterOfScreen(bool animateIn);
    void SetPositionTopRightOfScreen(bool animateIn);
    void SetPositionLeftCenterOfScreen();
    void SetPositionRelativeToParentTopLeft(float xDelta, float yDelta, AnimateDirection animateDirection,
                                            bool setAnimationTargetOnly);
    void SetPositionAroundWorldBounds(const engine::Bounds& bounds);
    static engine::Rect RectTransformScreenCoords(const engine::ui::RectTransform& rt);
    void SetZPosition(float z);

    // ---- Animation
    void AnimateEnterTop();
    void AnimateEnterBottom();
    void AnimateEnterLeft();
    void AnimateEnterRight();
    void AnimateLeaveRight();
    void AnimateLeaveBottom();
    void AnimateRightToLeftWidth();
    void AnimateLeftToRightWidth();
    void AnimateBottomRightSize();
    void UpdateAnimationTargetX(float x, bool applyImmediateDelta);
    void UpdateAnimationTargetY(float y, bool applyImmediateDelta);
    bool IsAnimating() const { return animatingAnchoredPosition || animatingOffsets; }

    // ---- Dismissal
    virtual void DismissPopup();
    bool DismissPopupIfNotAnimating();
    void OnButtonPressed(InfoButton& button);
    void OnPanelPressed();
    bool TestScreenTouch(engine::Vector2 screenPosition);

    // The view's size and the main banner's height, in pixels.
    static float ViewWidth();
    static float ViewHeight();
    static float ViewTopPadding();

    void Awake() override { InitialPopulateMembers(); }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The side of a UI target a panel stands on.
    enum class Side { Left, Right };

    void InitialPopulateMembers();
    // Keeps the panel on the view (left margin over right, bottom over top) and places it.
    // A placement sets the panel's final place: it ends any slide still running toward an earlier one.
    void PositionPanel(engine::Vector2 topLeft, engine::Vector2 size, bool fixLeft, bool fixRight,
                       bool fixTop, bool fixBottom);
    float KeepLeftEdgeOnView(float x, float w, bool fixLeft, bool fixRight) const;
    // Sets the corners of a new place, ending any animation still running toward an earlier one.
    void SetCornersAtNewPlace(engine::Vector2 lowerLeft, engine::Vector2 upperRight);
    // The asked side of the target, or the other one when the view's margins leave the panel no
    // room beside the target on the asked side but do on the other.
    Side SideBeside(const engine::Rect& target, float w, Side asked) const;
    float LeftEdgeBeside(Side side, const engine::Rect& target, float w) const;
    // The arrow of a panel beside a target starts from the panel's edge that faces the target.
    static ArrowEndpointPosition EdgeFacingTarget(Side side);
    void CreateArrow(engine::ui::RectTransform& target, ArrowEndpointPosition originPosition,
                     ArrowEndpointPosition targetPosition);
    void SetCorners(engine::Vector2 lowerLeft, engine::Vector2 upperRight);
    void StartPositionAnimation(engine::Vector2 from);
    void StartSizeAnimation(engine::Vector2 fromMin, engine::Vector2 fromMax);
    engine::Vector2 ConstrainStep(engine::Vector2 step) const;
    void StepAnimations(float frameTime);

private:
    engine::Ref<engine::ui::RectTransform> contentsRT_;
    engine::Ref<engine::ui::VerticalLayoutGroup> verticalLayout_;
    engine::Ref<engine::ui::RectTransform> rectTransform_;
    engine::Ref<engine::ui::Canvas> canvas_;
};
