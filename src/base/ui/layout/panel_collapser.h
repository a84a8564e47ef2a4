#pragma once
// Slides a side panel out of the screen and back in, sideways by its own width, with an arrow on
// its toggle button that mirrors or changes sprite. The last state is kept under a preference key
// set on the template; movements raise begin and end events, and the player's choices are
// reported as analytics events.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class PanelCollapser : public engine::Component {
public:
    static constexpr float collapseExpandSpeed = 5.0f;
    static constexpr float collapseExpandFlipSpeed = 10.0f;
    static constexpr float snapToPositionThreshold = 0.1f;
    static constexpr float snapToScaleXThreshold = 0.01f;

    engine::Ref<engine::ui::Image> collapseExpandImage;
    bool collapseToLeft = true;
    bool animateImageByFlipping = true;
    std::shared_ptr<engine::Sprite> collapseSprite, expandSprite;
    engine::Ref<engine::ui::RectTransform> collapseRectTransform;
    std::string preferenceKey;
    bool defaultExpanded = true;
    std::string expandAnalyticsEventID, collapseAnalyticsEventID, startStateAnalyticsEventID;
    engine::ui::Event<> onBeginExpand, onBeginCollapse, onEndExpand, onEndCollapse;

    bool hasReachedDestination = false;
    engine::Ref<engine::ui::RectTransform> collapseExpandImageTransform;
    std::optional<bool> expandWhenStarted;
    bool hasStarted = false;

    bool expanded() const { return _expanded; }
    void setExpanded(bool value) {
        if (value != _expanded) ToggleCollapseExpand(false);
    }

    void ToggleCollapseExpand(bool triggerAnalytics);
    void Expand(bool triggerAnalytics);
    void Collapse(bool triggerAnalytics);
    void ForceExpanded(bool animated);
    float PositionFrac() const;

    void Awake() override;
    void Start() override;
    void Update() override { PlacePanel(false); }

private:
    void ChooseArrowSprite();
    void PlacePanel(bool immediate);

    bool _expanded = true;
};
