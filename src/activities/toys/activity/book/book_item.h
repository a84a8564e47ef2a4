#pragma once
// The picture book lying open in the enclosure: one spread of two pages, and a page turned by a
// finger or an amoeba's head with a paper curl. The curl is no bent mesh: the turning page's back
// is a flat page picture laid over the spread where the fold reflects it, and a mask and a shadow
// turned along the fold line hide and shade either side of it. The masks write the book's own
// block of stencil values, so several books never mix their curls. A touch on the book also
// sends the nearest amoeba to read it. The book keeps nothing: it opens at its middle spread.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/touch.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

class BookItem : public PlaygroundItem {
public:
    using SpriteRef = engine::Ref<engine::SpriteRenderer>;

    static constexpr float turnSpeedTarget = 10.0f;
    static constexpr float amoebaStartTurnSpeed = 15.0f;
    static constexpr float amoebaTurnSpeedDelta = 2.0f;
    static constexpr int stencilLayersRequired = 6;
    // Within the block: the value the curl mask writes, which the uncovered pages test for.
    static constexpr int curlStencilOffset = 1;

    // Template settings.
    engine::Ref<engine::FixedJoint2D> fixedJoint;
    std::vector<std::shared_ptr<engine::Sprite>> pages;
    SpriteRef leftPageFull, rightPageFull, pageCurled, nextPageStill, prevPageStill;
    SpriteRef leftPageFullShadow, rightPageFullShadow, nextPageStillShadow, prevPageStillShadow;
    SpriteRef curlShadow, curlMask, backMask, clearMask;

    // The turn.
    bool isAutoAnimating = false;
    bool isDraggingFromTop = true;
    bool isDragging = false;
    bool isDraggingLeftPage = false;
    engine::Vector2 dragCurrentFracPosition{0.0f};
    engine::Vector2 dragUseFracPosition{0.0f};
    int autoAnimatingDirection = 0;
    int currentLeftPage = 0;
    float turnSpeed = 10.0f;
    // The template's value is the block its stencil values were authored for.
    int firstStencilLayer = 0;

    float PageWidth() const { return pageWidth; }
    float PageHeight() const { return pageHeight; }
    int CurrentLeftPage() const { return currentLeftPage; }

    // ---- Turning, positions in the world
    bool CanTurn(bool leftPage) const;
    void StartTurning(engine::Vector3 worldPos, bool leftPage, bool fromUserTouch);
    void ContinueTurning(engine::Vector3 worldPos);
    int EndTurning(engine::Vector3 worldPos, bool fromUserTouch);
    bool IsTurning() const { return isDragging || isAutoAnimating; }
    bool IsAtStartOfBook() const { return currentLeftPage == 0; }
    bool IsAtEndOfBook() const { return currentLeftPage >= int(pages.size()) - 3; }
    void SelectPage(int page);

    // ---- Reading places, in the world
    engine::Vector3 GetCenterBottom() const;
    engine::Vector3 GetLeftPageBottom() const;
    engine::Vector3 GetRightPageBottom() const;
    engine::Vector3 GetReadingDirection() const;
    engine::Vector3 GetRightDirection() const;

    // ---- Geometry
    static float SpriteWidth(const engine::SpriteRenderer* sprite);
    static float SpriteHeight(const engine::SpriteRenderer* sprite);
    engine::Vector2 GetDragFracPosition(engine::Vector3 worldPos) const;
    void ShowTurning(bool show);
    void LayoutShadow(engine::SpriteRenderer* spineShadow, bool leftPage);
    void ReserveStencil();
    void HandleTouch(int touchID, engine::TouchPhase phase, engine::Vector2 screenPosition);
    int EndDrag();
    void UpdateTurn();
    // The thirteen sprites whose stencil values move with the book's block.
    std::vector<engine::SpriteRenderer*> StencilSprites() const;

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    bool HandleTouchDown(TouchInfo& info) override;
    void HandleTouchMove(TouchInfo& info) override;
    void HandleTouchUp(TouchInfo& info) override;
    void HandleTouchCancel(TouchInfo& info) override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;
    void Start() override;
    void Update() override;

private:
    // The page picture at `index`, clamped into the array; none without pages.
    std::shared_ptr<engine::Sprite> PageAt(int index) const;
    void ShowPage(const SpriteRef& sprite, int index);
    void LayoutCurl(engine::Vector2 T);
    float pageWidth = 0;
    float pageHeight = 0;
};
