/*
 * Slides a panel between its open position at x 0 and a place one panel width to the side, and
 * turns or swaps an arrow image to match. Toggling changes the state, fires the begin event and
 * saves the preference; PlacePanel then does the moving and fires the end event on arrival.
 * Requests made before Start are kept and carried out there.
 */
#include "base/ui/layout/panel_collapser.h"

#include <algorithm>
#include <cmath>

#include "base/ui/ui_links.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/ui/layout_rebuilder.h"

namespace ui = engine::ui;

void PanelCollapser::Awake() {
    if (ui::Image* image = collapseExpandImage.get()) collapseExpandImageTransform = &image->rectTransform();
}

void PanelCollapser::ToggleCollapseExpand(bool triggerAnalytics) {
    if (!hasStarted) {
        // The wish is stored without touching the state, so no event fires before Start.
        expandWhenStarted = !_expanded;
        return;
    }
    bool wasExpanded = _expanded;
    _expanded = !_expanded;
    // Lets PlacePanel fire the end event again for this new move.
    hasReachedDestination = false;
    if (wasExpanded)
        onBeginCollapse.Invoke();
    else
        onBeginExpand.Invoke();
    if (triggerAnalytics) {
        if (expandAnalyticsEventID.empty() || collapseAnalyticsEventID.empty())
            engine::Log::Error("triggerAnalytics set to true but expand or collapse event IDs not set: " +
                               expandAnalyticsEventID + ", " + collapseAnalyticsEventID);
        else
            UiLinks::CustomEvent(_expanded ? expandAnalyticsEventID : collapseAnalyticsEventID);
    }
    ChooseArrowSprite();
    if (!preferenceKey.empty()) engine::Preferences::SetInt(preferenceKey, _expanded ? 1 : 0);
}

void PanelCollapser::Expand(bool triggerAnalytics) {
    if (!hasStarted) {
        expandWhenStarted = true;
        return;
    }
    if (!_expanded) ToggleCollapseExpand(triggerAnalytics);
}

void PanelCollapser::Collapse(bool triggerAnalytics) {
    if (!hasStarted) {
        expandWhenStarted = false;
        return;
    }
    if (_expanded) ToggleCollapseExpand(triggerAnalytics);
}

void PanelCollapser::ForceExpanded(bool animated) {
    // Before Start this call records the wish to expand, and PlacePanel returns at once.
    if (!_expanded) ToggleCollapseExpand(false);
    PlacePanel(!animated);
}

float PanelCollapser::PositionFrac() const {
    const ui::RectTransform* rt = collapseRectTransform.get();
    if (!rt) return 0.0f;
    // The sign makes the result 0 when open and 1 when collapsed, on either side: a 300 wide panel
    // going left, at x -150, gives -150 / -300 = 0.5.
    float width = rt->rect().width * (collapseToLeft ? -1.0f : 1.0f);
    return width != 0.0f ? rt->anchoredPosition().x / width : 0.0f;
}

void PanelCollapser::Start() {
    hasStarted = true;
    // An earlier request outranks the saved preference, which in turn outranks the default.
    if (expandWhenStarted) {
        if (*expandWhenStarted != _expanded) ToggleCollapseExpand(false);
    } else {
        bool wanted = defaultExpanded;
        if (!preferenceKey.empty())
            wanted = engine::Preferences::GetInt(preferenceKey, defaultExpanded ? 1 : 0) != 0;
        // Going through the toggle also fires the begin event and, with a preference key, saves
        // the state.
        if (wanted != _expanded) ToggleCollapseExpand(false);
    }
    if (startStateAnalyticsEventID.empty()) {
        engine::Log::Error("Start state analytics event ID not specified");
    } else {
        // Sent after the state is settled, so it reports what the panel starts with.
        UiLinks::EventData data{{"ParameterValue", engine::AnalyticsValue(int64_t(_expanded ? 1 : 0))}};
        UiLinks::CustomEvent(startStateAnalyticsEventID, &data);
    }
    // PlacePanel reads the panel's width to find the collapsed position, so the layout must be
    // rebuilt before it.
    if (ui::RectTransform* rt = collapseRectTransform.get())
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    ChooseArrowSprite();
    PlacePanel(true);
}

void PanelCollapser::ChooseArrowSprite() {
    // When flipping is on, the sprite stays the same and PlacePanel mirrors it instead.
    if (animateImageByFlipping) return;
    if (ui::Image* image = collapseExpandImage.get())
        image->sprite = _expanded ? collapseSprite : expandSprite;
}

void PanelCollapser::PlacePanel(bool immediate) {
    if (!hasStarted) return;
    if (ui::RectTransform* rt = collapseRectTransform.get()) {
        engine::Vector2 position = rt->anchoredPosition();
        float x0 = position.x;
        float width = rt->rect().width;
        // A 300 wide panel rests at -300 when collapsed to the left and at 300 to the right.
        float target = _expanded ? 0.0f : (collapseToLeft ? -width : width);
        // Without immediate, one call covers a share of the remaining way, capped at the whole of
        // it, so reaching the target takes repeated calls.
        float x = immediate
                      ? target
                      : x0 + (target - x0) * std::min(1.0f, engine::Time::deltaTime() * collapseExpandSpeed);
        if (std::abs(x - target) <= snapToPositionThreshold) {
            x = target;
            if (!hasReachedDestination) {
                // Set before the event, so a listener that toggles the panel can clear it for the
                // next move. Later calls still follow a changed width without firing again.
                hasReachedDestination = true;
                if (_expanded)
                    onEndExpand.Invoke();
                else
                    onEndCollapse.Invoke();
            }
        }
        if (x != x0) rt->setAnchoredPosition({x, position.y});
    }
    if (animateImageByFlipping) {
        // Covers an image that was assigned after Awake.
        if (!collapseExpandImageTransform)
            if (ui::Image* image = collapseExpandImage.get())
                collapseExpandImageTransform = &image->rectTransform();
        if (ui::RectTransform* arrow = collapseExpandImageTransform.get()) {
            engine::Vector3 scale = arrow->transform().localScale();
            // The arrow is mirrored through its x scale, shrinking through 0 on the way from 1 to
            // -1 at a speed of its own.
            float target = _expanded ? 1.0f : -1.0f;
            float value =
                immediate ? target
                          : scale.x + (target - scale.x) *
                                          std::min(1.0f, engine::Time::deltaTime() * collapseExpandFlipSpeed);
            if (std::abs(value - target) <= snapToScaleXThreshold) value = target;
            if (value != scale.x) arrow->transform().setLocalScale({value, scale.y, scale.z});
        }
    }
}
