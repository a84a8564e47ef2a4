// The popup beside a tapped amoeba: title, info lines, "More..." and the state bars by detail
// level, and its reuse after dismissal.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../../../base/ui/popup/popup_scene.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"

namespace {

// Keeps a single popup, built from its registered template, that tests fill with SetAmoeba and may
// fill again. What it shows is read back by component type through Texts and Bars, without relying
// on object names.
class AmoebaInfoPopupTest : public popup_scene::PopupScene {
protected:
    void SetUp() override {
        PopupScene::SetUp();
        AmoebaInfoPopupPanel::RegisterTemplate();
        popup = &MakePanel<AmoebaInfoPopupPanel>(AmoebaInfoPopupPanel::TemplateName);
    }
    // The texts come in the order of the hierarchy, which is the order on the panel: title first,
    // then info lines, then "More...". The tests index into it on that footing.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto* text : popup->contents->GetComponentsInChildren<engine::ui::Text>())
            out.push_back(text->text());
        return out;
    }
    // Filling the popup builds new rows, so this list is fetched anew after each SetAmoeba and not
    // kept.
    std::vector<InfoVerticalProgress*> Bars() const {
        return popup->contents->GetComponentsInChildren<InfoVerticalProgress>();
    }
    // An amoeba's records on an object that is never switched on (its body is not built).
    AmoebaMaker& MakeAmoeba(const std::string& name) {
        auto& object = engine::GameObject::Create("Amoeba");
        object.SetActive(false);
        auto& maker = object.AddComponent<AmoebaMaker>();
        // These records are made by hand because the object never wakes to build its own; the
        // popup takes the name, the info lines and the bars from them.
        maker.traits = std::make_unique<AmoebaTraits>();
        maker.traits->traitsRawValues.name = name;
        maker.genetics = std::make_unique<AmoebaGenetics>();
        maker.stateDynamics = std::make_unique<AmoebaStateDynamics>();
        return maker;
    }
    AmoebaInfoPopupPanel* popup = nullptr;
};

// Null is a valid amoeba: the popup falls back to "No Name", keeps "More...", shows no bars and
// stays where it was, as there is nothing to stand beside.
TEST_F(AmoebaInfoPopupTest, WithoutAnAmoebaNoNameMoreAndNoBars) {
    const engine::Vector2 before = popup->rectTransform().anchoredPosition();
    popup->SetAmoeba(nullptr, &parent->transform());
    game.Step();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No Name", "More..."}));
    EXPECT_TRUE(Bars().empty());
    EXPECT_EQ(popup->rectTransform().anchoredPosition(), before);
    EXPECT_EQ(popup->scriptParam.get(), nullptr);
}

TEST_F(AmoebaInfoPopupTest, DismissingHidesAndTheSamePopupServesAgain) {
    popup->SetAmoeba(nullptr, &parent->transform());
    game.Step();
    popup->DismissPopup();
    game.Step();
    // Dismissal hides the object and does not destroy it, which is what allows the same pointer to
    // be filled again below.
    ASSERT_TRUE(popup->gameObject().activeSelf() == false);
    popup->SetAmoeba(nullptr, &parent->transform());
    game.Step();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Rebuilt from scratch: one title, not two.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"No Name", "More..."}));
}

TEST_F(AmoebaInfoPopupTest, ASecondFillMeasuresAsTheFirst) {
    AmoebaMaker& amoeba = MakeAmoeba("Ann");
    popup->SetAmoeba(&amoeba, &parent->transform());
    game.Step();
    const float first = popup->PanelHeight();
    // Guards the comparisons below, which would hold trivially between two heights of zero.
    ASSERT_GT(first, 0.0f);
    // Tapped again: the old rows are still there until the end of the frame, but not measured.
    popup->SetAmoeba(&amoeba, &parent->transform());
    // The height is compared at three moments: straight after the refill with the old rows still
    // present, after a forced layout, and after the frame that removes them. Counting old rows
    // would make the first two larger.
    EXPECT_FLOAT_EQ(popup->PanelHeight(), first);
    popup->ForceRebuildLayout();
    EXPECT_FLOAT_EQ(popup->PanelHeight(), first);
    game.Step();
    EXPECT_FLOAT_EQ(popup->PanelHeight(), first);
}

TEST_F(AmoebaInfoPopupTest, AMorePressCountsOnlyForTheShowingItClosed) {
    AmoebaMaker& amoeba = MakeAmoeba("Ann");
    int closedByButton = 0;
    // Counts the dismissals that report a pressed button, so a dismissal of the other kind leaves
    // the number alone.
    popup->onDismiss.AddListener(
        [&](InfoPopupPanel& panel) { closedByButton += panel.buttonPressed ? 1 : 0; });
    popup->SetAmoeba(&amoeba, &parent->transform());
    game.Step(30);
    InfoButton* more = popup->contents->GetComponentInChildren<InfoButton>();
    ASSERT_NE(more, nullptr);
    popup->OnButtonPressed(*more);
    EXPECT_EQ(closedByButton, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Shown again and closed by a touch elsewhere: no button closed it this time.
    popup->SetAmoeba(&amoeba, &parent->transform());
    // The popup is reused, so showing it again has to clear buttonPressed; a flag left over from
    // the first showing would raise the count to 2.
    popup->DismissPopup();
    EXPECT_EQ(closedByButton, 1);
}

TEST_F(AmoebaInfoPopupTest, BarsFollowTheDetailLevelAndHoldAtOneHundred) {
    AmoebaMaker& amoeba = MakeAmoeba("Ann");
    for (const char* key : {"moo", "hun", "str", "bor", "int", "cur", "phy", "fri", "cre", "drt"})
        amoeba.stateDynamics->amoebaStateValues.rawValues[key] = 0.5f;
    // Above the full value of 1 on purpose: 1.4 would read as 140 percent, and the bar must stop
    // at 100.
    amoeba.stateDynamics->amoebaStateValues.rawValues["moo"] = 1.4f;
    using Level = AmoebaInfoPopupPanel::DetailLevel;
    const std::pair<Level, size_t> cases[] = {{Level::Low, 4}, {Level::Medium, 4}, {Level::High, 9}};
    for (const auto& [level, expected] : cases) {
        // The level is set before SetAmoeba because the bars are chosen while the popup is being
        // filled.
        popup->popupBarDetailLevel = level;
        popup->SetAmoeba(&amoeba, &parent->transform());
        game.Step();
        const auto bars = Bars();
        EXPECT_EQ(bars.size(), expected);
        const auto mood = std::find_if(bars.begin(), bars.end(), [](auto* b) { return b->text() == "Mood"; });
        ASSERT_NE(mood, bars.end());
        EXPECT_FLOAT_EQ((*mood)->percent, 100.0f);
    }
    // Read after the loop, so this is the popup as filled at the High level; texts beyond the
    // first six are not looked at.
    const auto texts = Texts();
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[0], "Ann");
    const char* prefixes[] = {"Age: ", "Weight: ", "Length: ", "Gender: "};
    // rfind with position 0 can match at the very start alone, which makes it a starts-with test.
    // The values after the prefixes are left open.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(texts[1 + i].rfind(prefixes[i], 0), 0u) << texts[1 + i];
    EXPECT_EQ(texts[5], "More...");
    EXPECT_EQ(popup->scriptParam.get(), &amoeba);
}

}  // namespace
