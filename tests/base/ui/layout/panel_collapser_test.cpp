/*
 * Follows a side panel through collapsing and expanding, and checks its position, its arrow, the
 * stored preference, the analytics events and the end callbacks together. The fixture replaces the
 * global event hook with one that records each event as text, and clears the preferences before
 * each test, since both are shared by the whole process. The collapser reads its settings when it
 * starts, so tests that need other settings ask for an inactive one, change it and then activate
 * it.
 */
#include "base/ui/layout/panel_collapser.h"

#include <gtest/gtest.h>

#include "../ui_scene.h"
#include "engine/core/preferences.h"
#include "engine/ui/image.h"

namespace {

namespace ui = engine::ui;

class PanelCollapserTest : public ui_scene::UiScene {
protected:
    void SetUp() override {
        // The base fixture is set up first, so that the hook installed below is the one that
        // stays.
        UiScene::SetUp();
        engine::Preferences::ResetForTests();
        UiLinks::customEvent = [this](std::string_view name, const UiLinks::EventData* data) {
            std::string line(name);
            if (data)
                for (const auto& [key, value] : *data)
                    line += " " + key + "=" + std::to_string(std::get<int64_t>(value));
            events.push_back(line);
        };
    }

    // A 300-wide side panel whose collapser is switched on with the object.
    PanelCollapser& MakeCollapser(bool activate = true) {
        auto& holder = MakeRect("Holder", {10, 10});
        // Inactive until every field is set, because a start with empty references or no
        // preference key would test something else.
        holder.gameObject().SetActive(false);
        auto& panel = MakeRect("Panel", {300, 500}, &holder.gameObject());
        auto& arrow =
            MakeRect("Arrow", {40, 40}, &holder.gameObject()).gameObject().AddComponent<ui::Image>();
        auto& collapser = holder.gameObject().AddComponent<PanelCollapser>();
        collapser.collapseRectTransform = &panel;
        collapser.collapseExpandImage = &arrow;
        collapser.preferenceKey = "sidebar";
        collapser.expandAnalyticsEventID = "SidebarExpand";
        collapser.collapseAnalyticsEventID = "SidebarCollapse";
        collapser.startStateAnalyticsEventID = "SidebarStart";
        collapser.onEndCollapse.AddListener([this] { ++endCollapse; });
        collapser.onEndExpand.AddListener([this] { ++endExpand; });
        panelRT = &panel;
        arrowRT = &arrow.rectTransform();
        if (activate) holder.gameObject().SetActive(true);
        return collapser;
    }

    std::vector<std::string> events;
    int endCollapse = 0, endExpand = 0;
    ui::RectTransform* panelRT = nullptr;
    ui::RectTransform* arrowRT = nullptr;
};

TEST_F(PanelCollapserTest, StoredCollapsedStartsCollapsedWithoutMoving) {
    // A stored 0 means collapsed and overrides the expanded default.
    engine::Preferences::SetInt("sidebar", 0);
    PanelCollapser& collapser = MakeCollapser();
    game.Step();
    EXPECT_FALSE(collapser.expanded());
    // The panel is 300 wide, so fully collapsed to the left is −300. A single frame has passed,
    // which leaves no time for a slide.
    EXPECT_FLOAT_EQ(panelRT->anchoredPosition().x, -300);
    EXPECT_FLOAT_EQ(collapser.PositionFrac(), 1.0f);
    EXPECT_FLOAT_EQ(arrowRT->transform().localScale().x, -1.0f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "SidebarStart ParameterValue=0");
}

TEST_F(PanelCollapserTest, CollapseBeforeStartIsTakenAtStartWithoutAnEvent) {
    PanelCollapser& collapser = MakeCollapser(false);
    // The object is still inactive here. The request must survive until the start and be stored,
    // yet only the start event is sent, although analytics are asked for.
    collapser.Collapse(true);
    collapser.gameObject().SetActive(true);
    game.Step();
    EXPECT_FALSE(collapser.expanded());
    // The fallback 7 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Preferences::GetInt("sidebar", 7), 0);
    EXPECT_EQ(events, std::vector<std::string>{"SidebarStart ParameterValue=0"});
}

TEST_F(PanelCollapserTest, ToggleSlidesOutAndReportsTheEndOnce) {
    PanelCollapser& collapser = MakeCollapser();
    game.Step();
    // Three toggles in all: collapse, back to expanded three frames later, and collapse again at
    // once. Only the last one arrives, so the end is reported once, not twice.
    collapser.ToggleCollapseExpand(true);
    game.Step(3);
    collapser.ToggleCollapseExpand(true);  // back before it arrived
    collapser.ToggleCollapseExpand(true);
    game.Advance(3.0);
    EXPECT_FLOAT_EQ(panelRT->anchoredPosition().x, -300);
    EXPECT_EQ(endCollapse, 1);
    EXPECT_EQ(engine::Preferences::GetInt("sidebar", 7), 0);
    EXPECT_EQ(events.back(), "SidebarCollapse");
    EXPECT_FLOAT_EQ(arrowRT->transform().localScale().x, -1.0f);
}

TEST_F(PanelCollapserTest, MissingEventNameLogsButStillToggles) {
    PanelCollapser& collapser = MakeCollapser();
    game.Step();
    // The toggle below collapses, and the collapse name is still set. Even so no event goes out:
    // with either name missing, both directions stay silent.
    collapser.expandAnalyticsEventID.clear();
    events.clear();
    collapser.ToggleCollapseExpand(true);
    EXPECT_FALSE(collapser.expanded());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Logged("triggerAnalytics set to true but expand or collapse event IDs not set"));
    EXPECT_EQ(engine::Preferences::GetInt("sidebar", 7), 0);
}

TEST_F(PanelCollapserTest, RightwardPanelAndForceExpanded) {
    PanelCollapser& collapser = MakeCollapser(false);
    collapser.collapseToLeft = false;
    collapser.defaultExpanded = false;
    // Without a key nothing stored can decide the state, so the default of collapsed applies.
    collapser.preferenceKey.clear();
    collapser.gameObject().SetActive(true);
    game.Step();
    // Collapsing to the right gives +300, while the fraction is 1 on either side.
    EXPECT_FLOAT_EQ(panelRT->anchoredPosition().x, 300);
    EXPECT_FLOAT_EQ(collapser.PositionFrac(), 1.0f);
    collapser.ForceExpanded(false);
    // No frame runs after the call, so the panel must be in place when it returns, and the end
    // callback must already have fired.
    EXPECT_FLOAT_EQ(panelRT->anchoredPosition().x, 0);
    EXPECT_EQ(endExpand, 1);
}

}  // namespace
