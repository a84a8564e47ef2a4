// The playground's hints over the visits of a player who hides each one as it comes: a hint seen
// once, and the notice of a badge already shown, do not come back on a later visit, whether the
// player went home and came back or started the program again; and the hints come spaced, the
// lower ones never within 5 seconds of the last hint's coming or going, the general ones no
// sooner than 0, 20, 45 and then 55 seconds after the previous general one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "aim_at_items.h"
#include "base/shell/screens/dialog_box.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "visit_again.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::ListedRow;
using game_run::PlaygroundInFront;

// The general hints, in the order the playground offers them.
const std::vector<std::string> generalHints = {"PlaygroundInteractable",
                                               "PlaygroundBuyManyItems",
                                               "PlaygroundMiniGames",
                                               "PlaygroundFood",
                                               "PlaygroundPoo",
                                               "PlaygroundFreeCoins",
                                               "PlaygroundGoodInteraction",
                                               "PlaygroundFacebookToBabysit",
                                               "PlaygroundCoinsMood",
                                               "PlaygroundGIFRecordingReminder"};

bool General(const std::string& entry) {
    return std::find(generalHints.begin(), generalHints.end(), entry) != generalHints.end();
}

// The hints that wait 5 seconds after the last one: the visitors' and the messages', then the
// general ones.
bool WaitsItsTurn(const std::string& entry) {
    static const std::set<std::string> visitors = {
        "PlaygroundInsectSwarm", "PlaygroundStrayHummingBird", "PlaygroundStrayBloppoBird",
        "PlaygroundZorks",       "PlaygroundGiftBox",          "PlaygroundHabibaSnail",
        "PlaygroundMiniSnail",   "PlaygroundButterfly",        "PlaygroundUserMessage"};
    return visitors.count(entry) > 0 || General(entry);
}

TutorialPopupPanel* OpenHint() {
    AmoebaPlayground* playground = PlaygroundInFront();
    return playground ? playground->currentTutorialPanel.get() : nullptr;
}

// The button that puts the open hint away (its Hide or OK, or Next> on a step of the first
// tutorial), once it shows whole.
engine::ui::Button* ClosingButtonSeen() {
    TutorialPopupPanel* hint = OpenHint();
    if (!hint) return nullptr;
    for (engine::ui::Button* button : hint->gameObject().GetComponentsInChildren<engine::ui::Button>(false)) {
        const std::string label = DialogBox::LabelOf(button);
        if ((label == "Hide" || label == "OK" || label == "Next>") &&
            game_run::Seen(button->gameObject(), 0.95f))
            return button;
    }
    return nullptr;
}

// A hint as the player met it: when it came and when the player hid it, in engine time (the
// game's seconds since its start, with the time scale), and on the device's clock when it came.
struct Met {
    std::string entry;
    double cameAt = 0;
    engine::DateTime cameOn;
    double hiddenAt = std::numeric_limits<double>::quiet_NaN();
};

std::ostream& operator<<(std::ostream& out, const Met& met) {
    return out << met.entry << " at " << met.cameAt << " s, hidden at " << met.hiddenAt << " s";
}

// The hints of one stretch of play, in the order they came.
struct Stretch {
    std::vector<Met> met;

    std::set<std::string> Entries() const {
        std::set<std::string> entries;
        for (const Met& each : met) entries.insert(each.entry);
        return entries;
    }
};

// The player plays on for `seconds` of the device's clock and puts each hint away as soon as its
// button shows whole; what came meanwhile.
Stretch PlayHidingEachHint(GameRun& run, double seconds) {
    Stretch stretch;
    const engine::DateTime end = run.Now() + engine::TimeSpan::FromSeconds(seconds);
    engine::Ref<TutorialPopupPanel> known;
    const auto look = [&] {
        TutorialPopupPanel* hint = OpenHint();
        if (hint && hint != known.get())
            stretch.met.push_back({hint->tutorialEntry, engine::Time::time(), run.Now()});
        known = hint;
    };
    while (run.Now() < end) {
        run.FramesUntil(
            [&] {
                look();
                return ClosingButtonSeen() != nullptr || run.Now() >= end;
            },
            int(seconds * 60) + 60);
        engine::ui::Button* button = ClosingButtonSeen();
        if (!button) break;
        const engine::Rect box =
            engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(button->gameObject()));
        if (!run.Play("down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
                      "\nwait 3\n"))
            break;
        // The finger lifts on the next frame, which closes the hint; the script runs one frame on.
        run.Play("up 0\n");
        const double liftedAt = engine::Time::time() - double(engine::Time::deltaTime());
        if (!stretch.met.empty() && OpenHint() != known.get()) stretch.met.back().hiddenAt = liftedAt;
        look();
    }
    return stretch;
}

// The spacing of the hints of a stretch, each against the ones before it.
void ExpectSpaced(const Stretch& stretch, const std::string& visit) {
    const double delays[] = {0, 20, 45, 55};
    double lastHint = -std::numeric_limits<double>::infinity();
    int generalShown = 0;
    engine::DateTime lastGeneral;
    for (const Met& met : stretch.met) {
        if (WaitsItsTurn(met.entry)) {
            EXPECT_GE(met.cameAt - lastHint, 5.0 - 1e-6)
                << visit << ": " << met << " came within 5 s of the hint before it";
        }
        if (General(met.entry)) {
            if (generalShown > 0) {
                EXPECT_GE((met.cameOn - lastGeneral).TotalSeconds(), delays[std::min(generalShown, 3)] - 1e-3)
                    << visit << ": " << met << " came sooner than its delay after general hint number "
                    << generalShown;
            }
            ++generalShown;
            lastGeneral = met.cameOn;
        }
        lastHint = std::max(met.cameAt, std::isnan(met.hiddenAt) ? met.cameAt : met.hiddenAt);
    }
}

std::string TapOn(engine::GameObject& object) {
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
    return "down 0 " + game_run::ScriptPixel(box.x + box.width / 2, box.y + box.height / 2) +
           "\nwait 2\nup 0\nwait 2\n";
}

// Through the side bar's Home to the home screen, and back in through its list of enclosures.
bool HomeAndBack(GameRun& run, const engine::Guid& enclosure) {
    AmoebaPlayground* playground = PlaygroundInFront();
    if (!playground || !playground->homeButton.get()) return false;
    if (!run.Play(TapOn(playground->homeButton->gameObject()))) return false;
    EnclosureAmoebasListEntry* row = nullptr;
    if (!run.FramesUntil([&] { return (row = ListedRow(enclosure)) != nullptr; }, 600)) return false;
    run.Frames(30);
    if (!(row = ListedRow(enclosure)) || !run.Play(TapOn(row->gameObject()))) return false;
    return run.FramesUntil(InPlay, 900);
}

struct LaterVisit {
    std::string name;
    bool startAgain;
};

void PrintTo(const LaterVisit& visit, std::ostream* out) {
    *out << visit.name;
}

class HintsAcrossVisits : public ::testing::TestWithParam<LaterVisit> {};

TEST_P(HintsAcrossVisits, AHintSeenOnceAndABadgeNoticeDoNotComeBackOnTheNextVisit) {
    GameRun run;
    online_play::WriteLevelWithinTheFirstVisit(run.dataFolder());
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;

    // The first visit: the player hides each hint as it comes, the badge's notice among them.
    const Stretch first = PlayHidingEachHint(run, 150);
    ExpectSpaced(first, "first visit");
    const std::set<std::string> seen = first.Entries();
    ASSERT_TRUE(seen.count("ReachedNewLevel")) << "the first level's notice comes on the first visit";
    ASSERT_GE(std::count_if(seen.begin(), seen.end(), General), 3) << "the first general hints come";

    if (GetParam().startAgain) {
        ASSERT_TRUE(game_run::VisitAgain(run, enclosure));
    } else {
        ASSERT_TRUE(HomeAndBack(run, enclosure));
    }
    // Every hint seen is marked complete in the player's record (read again from the disk by the
    // program started again).
    TutorialManager* tutorials = TutorialManager::Manager();
    ASSERT_NE(tutorials, nullptr);
    for (const std::string& entry : seen) EXPECT_TRUE(tutorials->IsComplete(entry)) << entry;

    // The next visit: none of them comes back, nor the notice of the badge already shown.
    const Stretch next = PlayHidingEachHint(run, 90);
    ExpectSpaced(next, "next visit");
    for (const Met& met : next.met)
        EXPECT_FALSE(seen.count(met.entry)) << met << " came back on the next visit";
}

INSTANTIATE_TEST_SUITE_P(PlaygroundTutorials, HintsAcrossVisits,
                         ::testing::Values(LaterVisit{"HomeAndBack", false},
                                           LaterVisit{"StartedAgain", true}),
                         [](const ::testing::TestParamInfo<LaterVisit>& each) { return each.param.name; });

}  // namespace
