// The playground's hints: the first tutorial, the event hints queued by flags, the general hints
// at growing intervals, the item hint of a new item, and the per-frame scheduler that shows at
// most one of them.

#include <algorithm>

#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/ui/layout/panel_collapser.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"
#include "world/care/poo_item.h"
#include "world/enclosure/enclosure_event_manager.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_links.h"
#include "world/playground/playground_placement.h"
#include "world/playground/transient_playground_items.h"

namespace {

// An unset link counts as a no, so a condition asked through here is false until someone installs
// the link. Callers that ask the negated question therefore get a yes from an unset link.
bool Linked(const std::function<bool()>& link) {
    return link && link();
}

}  // namespace

// Makes a panel and records it as the current one. The scheduler's other rules rely on that
// record, since a non-null currentTutorialPanel holds back further hints. Returns null without a
// tutorial manager or when the manager shows nothing, so callers check before they touch the
// panel.
TutorialPopupPanel* AmoebaPlayground::ShowHint(std::string_view entry, std::shared_ptr<engine::Sprite> icon) {
    TutorialManager* tutorials = TutorialManager::Manager();
    // Without a container of its own the panel hangs under the playground's transform.
    engine::Transform* parent = tutorialsContainer.get();
    if (!parent) parent = &transform();
    if (!tutorials) return nullptr;
    // The callback can run after the playground is gone, so it holds a Ref and checks it instead
    // of capturing a bare this.
    engine::Ref<AmoebaPlayground> self(this);
    TutorialPopupPanel* panel = tutorials->ShowTutorial(
        entry, *parent, std::move(icon),
        [self](InfoPopupPanel& p) {
            if (AmoebaPlayground* playground = self.get()) playground->OnDismissTutorialPanel(p);
        },
        true, false);
    // A null result is stored too, which leaves the playground free for the next hint.
    currentTutorialPanel = panel;
    // Top centre is the starting position. Callers that want the panel beside a button or in the
    // middle of the screen move it after this returns.
    if (panel) panel->SetPositionTopCenterOfScreen(true);
    return panel;
}

// Without a target the panel keeps the position that ShowHint gave it.
void AmoebaPlayground::PlaceBeside(TutorialPopupPanel& panel, engine::ui::RectTransform* target) {
    if (!target) return;
    panel.SetPositionOnRight(*target, std::nullopt, InfoPopupPanel::VerticalAlignment::Center,
                             InfoPopupPanel::ArrowEndpointPosition::Default,
                             InfoPopupPanel::ArrowEndpointPosition::Default);
}

bool AmoebaPlayground::ShowsHint() const {
    return currentTutorialPanel.get() != nullptr;
}

// ---- Preparation

void AmoebaPlayground::PrepareInitialTutorial() {
    TutorialManager* tutorials = TutorialManager::Manager();
    const bool homeComplete = !tutorials || tutorials->IsComplete("PlaygroundHomeScreen");
    const bool fromPond = !inheritInfo.empty();
    // The new-owner step depends on the pond alone, the other steps on the home screen hint being
    // complete. A player who has finished the tutorial and comes from the pond with new amoebas
    // thus sees just the new-owner step. With no manager the home screen counts as complete, and
    // the ordinary steps are dropped.
    std::erase_if(initialTutorialOrder, [&](const std::string& step) {
        if (step == "PlaygroundNewOwner") return !fromPond;
        return homeComplete;
    });
    initialTutorialWhenReady = !initialTutorialOrder.empty();
}

// Thins out the list once, up front, so that the scheduler later tests just the hints that can
// still come up. The delay starts from here, hence the timer update at the end.
void AmoebaPlayground::PrepareGeneralTutorials() {
    TutorialManager* tutorials = TutorialManager::Manager();
    auto* events = GetComponentInChildren<EnclosureEventManager>(true);
    // Without an event manager the day is 0, which drops the hints with a uniqueDay of 1 or more.
    const int day = events ? events->currentUniqueDay() : 0;
    std::erase_if(generalTutorials, [&](const GeneralTutorialInfo& info) {
        return (tutorials && tutorials->IsComplete(info.tutorialId)) || info.uniqueDay > day;
    });
    // An unset coin link counts as 0 coins, and a hint about free coins needs at least 1 to
    // promise.
    if (Linked(PlaygroundLinks::shouldDisableRewardedVideos) ||
        (PlaygroundLinks::rewardedVideoCoins ? PlaygroundLinks::rewardedVideoCoins() : 0) < 1)
        RemoveGeneralTutorial("PlaygroundFreeCoins");
    if (loadAsFriendAmoebas || Linked(PlaygroundLinks::isSocialLinked))
        RemoveGeneralTutorial("PlaygroundFacebookToBabysit");
    // The reminder is left out while the full recording hint is still pending, so that the two
    // don't both come up in one visit.
    if (gifRecordingTutorialWhenReady || !Linked(PlaygroundLinks::allowGifRecordings))
        RemoveGeneralTutorial("PlaygroundGIFRecordingReminder");
    UpdateNextGeneralTutorialTime();
}

void AmoebaPlayground::RemoveGeneralTutorial(std::string_view tutorialId) {
    std::erase_if(generalTutorials,
                  [&](const GeneralTutorialInfo& info) { return info.tutorialId == tutorialId; });
}

// The wait depends on how many general hints have been shown: 0 shown takes delay 0, 1 takes delay
// 1, and from 3 on the last of the four indexes is kept, so 7 shown still takes delay 3. Callers
// must raise the counter before calling, or the old delay is used again.
void AmoebaPlayground::UpdateNextGeneralTutorialTime() {
    const int index = std::min(numberOfGeneralTutorialsShown, 3);
    nextGeneralTutorialTime =
        engine::DateTime::Now() + engine::TimeSpan::FromSeconds(double(generalTutorialDelays[size_t(index)]));
}

// ---- Conditions

bool AmoebaPlayground::HasAwardedMoodCoins() const {
    for (AmoebaMaker* amoeba : LiveAmoebas())
        if (AmoebaMonitor* monitor = amoeba->Monitor();
            monitor && monitor->CoinsAwardedForMoodThisSession() >= 1)
            return true;
    return false;
}

// One amoeba at or above the threshold is enough. An amoeba without state dynamics doesn't count
// as hungry.
bool AmoebaPlayground::HungerThresholdReachedForTutorial() const {
    for (AmoebaMaker* amoeba : LiveAmoebas())
        if (amoeba->stateDynamics &&
            amoeba->stateDynamics->GetStateValue("hun", true) >= hungerThresholdForTutorial)
            return true;
    return false;
}

bool AmoebaPlayground::HasPassedFirstGrowthSpurt() const {
    for (AmoebaMaker* amoeba : LiveAmoebas())
        if (amoeba->numberOfSpheres() >= 2) return true;
    return false;
}

// Tells whether the situation a general hint talks about exists right now. Ids that aren't named
// here have no condition and pass, so a new hint that needs one must be added to this chain.
bool AmoebaPlayground::CanShowGeneralTutorialImmediately(std::string_view tutorialID) const {
    if (tutorialID == "PlaygroundCoinsMood") return HasAwardedMoodCoins();
    if (tutorialID == "PlaygroundFood") return HungerThresholdReachedForTutorial();
    if (tutorialID == "PlaygroundPoo") {
        auto* pools = GetComponentInChildren<TransientPlaygroundItems>(true);
        return pools && pools->NumberOfActiveItems<PooItem>(false) >= numPooForTutorial;
    }
    if (tutorialID == "PlaygroundInsects")
        return Linked(PlaygroundLinks::playgroundHasActiveInsects) &&
               !Linked(EnclosureLinks::shouldDisableInsectSquashing);
    if (tutorialID == "PlaygroundFacebookToBabysit") return !Linked(PlaygroundLinks::isSocialLinked);
    if (tutorialID == "PlaygroundBabysit") return Linked(PlaygroundLinks::isSocialLinked);
    return true;
}

// Queues an item hint once per SKU. Items without a text, or with an empty one, are kept out
// because the scheduler fills the panel with that text.
void AmoebaPlayground::AddTutorialSKU(const std::string& sku) {
    if (std::find(tutorialSKUs.begin(), tutorialSKUs.end(), sku) != tutorialSKUs.end()) return;
    if (!PlaygroundLinks::itemTutorialText) return;
    const std::optional<std::string> text = PlaygroundLinks::itemTutorialText(sku);
    if (text && !text->empty()) tutorialSKUs.push_back(sku);
}

void AmoebaPlayground::ShowFailedPlacementsIfRequired() {
    PlaygroundPlacement* placement = GetPlacement();
    // Assigns the flag rather than just raising it, so a call with no failed placements also
    // withdraws a hint that was still waiting.
    failedPlacementsTutorialWhenReady = placement && placement->HasFailedPlacements();
}

// Queues the hint unless squashing is disabled or the hint is complete. The scheduler asks about
// squashing again when the hint's turn comes, as the answer may have changed by then.
void AmoebaPlayground::ShowInsectSwarmTutorialWhenReady() {
    TutorialManager* tutorials = TutorialManager::Manager();
    if (Linked(EnclosureLinks::shouldDisableInsectSquashing)) return;
    if (tutorials && tutorials->IsComplete("PlaygroundInsectSwarm")) return;
    insectSwarmTutorialWhenReady = true;
}

// ---- The scheduler

void AmoebaPlayground::ShowRequiredTutorials() {
    engine::GameObject* canvas = playgroundCanvas.get();
    // These exits come before any flag is read, so a hint that is due during edit mode or behind
    // another panel is kept, not lost.
    if (hideUIOverlays_ || editMode_ || currentTutorialPanel.get() || !canvas ||
        !canvas->activeInHierarchy() || InStoreDisplayGate::InDisplayMode())
        return;
    // One thing at a time over the playground: a hint waits for the banner on the view to go.
    if (OnScreenNotifications* banners = onScreenNotifications.get(); banners && banners->ShowsBanner())
        return;
    TutorialManager* tutorials = TutorialManager::Manager();
    const bool gifAllowed = Linked(PlaygroundLinks::allowGifRecordings);

    // The flag is cleared inside ShowInitialTutorialStep, and not when the display gate turns the
    // step away, so the scheduler tries again on a later call.
    if (initialTutorialWhenReady) {
        ShowInitialTutorialStep(true);
        return;
    }
    if (wonMicrobesTutorialWhenReady) {
        wonMicrobesTutorialWhenReady = false;
        ShowHint("PlaygroundWonMicrobes");
        if (tutorials) tutorials->MarkDoesNotRequireDisplay("PlaygroundWonMicrobes");
        return;
    }
    if (gifRecordingTutorialWhenReady) {
        // The flag is used up even if the button is hidden or recording isn't allowed; the hint
        // isn't kept for a better moment.
        gifRecordingTutorialWhenReady = false;
        if (gifAllowed && AnimatedGIFButtonVisible() && tutorials &&
            !tutorials->IsComplete("PlaygroundGIFRecording"))
            if (TutorialPopupPanel* panel = ShowHint("PlaygroundGIFRecording"))
                PlaceBeside(*panel, animatedGIFPanel->GetComponent<engine::ui::RectTransform>());
        return;
    }
    // Without a ship the flag stays set and the hint waits for one, while the blocks below still
    // get their turn.
    if (alienGiftTutorialWhenReady && alienShip.get()) {
        alienGiftTutorialWhenReady = false;
        // The gift hint also stands in for the plain alien hint, which would otherwise follow
        // right after it about the same ship.
        alienTutorialWhenReady = false;
        engine::Component& ship = *alienShip.get();
        TutorialPopupPanel* panel =
            ShowHint("PlaygroundAlienGift",
                     PlaygroundLinks::alienGiftSprite ? PlaygroundLinks::alienGiftSprite(ship) : nullptr);
        // The text depends on the ship, so it replaces the entry's own text after the panel has
        // been made.
        if (panel && PlaygroundLinks::alienGiftString)
            if (InfoMultiLineText* main = panel->mainText.get())
                main->SetText(PlaygroundLinks::alienGiftString(ship));
        return;
    }
    // Unlike the gift hint, this one also waits for the ship to be active in the scene.
    if (alienTutorialWhenReady && alienShip.get() && alienShip->gameObject().activeInHierarchy()) {
        alienTutorialWhenReady = false;
        ShowHint("PlaygroundAlien");
        return;
    }
    if (showRegisterBabysitSuccessfulWhenReady) {
        showRegisterBabysitSuccessfulWhenReady = false;
        if (TutorialPopupPanel* panel = ShowHint("PlaygroundRegisterBabysit"))
            if (InfoMultiLineText* text = panel->mainText.get()) text->SetText(babysitMessage);
        return;
    }
    if (showRegisterBabysitFailureWhenReady) {
        showRegisterBabysitFailureWhenReady = false;
        ShowHint("PlaygroundRegisterBabysitFailure");
        return;
    }
    // The SKU stays at the front of the queue while its panel is open and is removed by
    // HandleTutorialPanel on dismissal. Until then the open panel keeps this block from running
    // again. With two new items queued, the second is shown after the first is dismissed.
    if (!tutorialSKUs.empty()) {
        const std::string sku = tutorialSKUs.front();
        const std::optional<std::string> text =
            PlaygroundLinks::itemTutorialText ? PlaygroundLinks::itemTutorialText(sku) : std::nullopt;
        if (!text) return;
        std::shared_ptr<engine::Sprite> icon =
            PlaygroundLinks::itemSprite ? PlaygroundLinks::itemSprite(sku, true) : nullptr;
        if (TutorialPopupPanel* panel = ShowHint("PlaygroundItem", icon))
            if (InfoMultiLineText* main = panel->mainText.get()) main->SetText(*text);
        return;
    }
    if (failedPlacementsTutorialWhenReady) {
        failedPlacementsTutorialWhenReady = false;
        PlaygroundPlacement* placement = GetPlacement();
        // Asked again because the failures may have been settled since the flag was set.
        if (placement && placement->HasFailedPlacements()) {
            std::string sku;
            // The call also fills in sku, which picks the icon. An empty sku means a hint without
            // an icon.
            const std::string text = placement->GetFailedPlacementsString(sku);
            std::shared_ptr<engine::Sprite> icon = !sku.empty() && PlaygroundLinks::itemSprite
                                                       ? PlaygroundLinks::itemSprite(sku, false)
                                                       : nullptr;
            if (TutorialPopupPanel* panel = ShowHint("PlaygroundFailedPlacement", icon))
                if (InfoMultiLineText* main = panel->mainText.get()) main->SetText(text);
            // Has to come after the text is built from the list. It runs even if no panel could be
            // shown, so the same failures aren't reported twice.
            placement->ClearFailedPlacements();
        }
        return;
    }
    if (newLevelTutorialWhenReady) {
        newLevelTutorialWhenReady = false;
        // The hint needs at least one newly notified badge. With none, or with the link unset, the
        // flag is used up silently.
        if (PlaygroundLinks::numberOfNewlyNotifiedBadges &&
            PlaygroundLinks::numberOfNewlyNotifiedBadges() >= 1)
            if (TutorialPopupPanel* panel = ShowHint("ReachedNewLevel"))
                panel->SetPositionCenteredOnScreen(true);
        return;
    }
    if (noRoomForGiftTutorialWhenReady) {
        noRoomForGiftTutorialWhenReady = false;
        ShowHint("PlaygroundNoRoomForGift",
                 PlaygroundLinks::itemSprite ? PlaygroundLinks::itemSprite("item_gift", false) : nullptr);
        return;
    }
    if (buyMoreAmoebasTutorialWhenReady) {
        buyMoreAmoebasTutorialWhenReady = false;
        ShowHint("PlaygroundBuyMoreAmoebas");
        return;
    }
    if (Linked(PlaygroundLinks::hasCoinsAndInstallsToTellUser)) {
        const std::string text = PlaygroundLinks::getGifNotifyStringAndClear
                                     ? PlaygroundLinks::getGifNotifyStringAndClear(true)
                                     : "";
        if (TutorialPopupPanel* panel = ShowHint("PlaygroundSharesInstallsAndCoins"))
            if (InfoMultiLineText* main = panel->mainText.get()) main->SetText(text);
        return;
    }
    // Hints above this line ignore the time since the last one; those below keep at least
    // minTimeBetweenTutorials apart. Leaving without a manager also lets the code below use
    // tutorials unchecked.
    if (!tutorials || !tutorials->HasElapsedSinceLastTutorialTime(minTimeBetweenTutorials)) return;

    struct FlagRule {
        bool* flag;
        const char* entry;
    };
    // Kept out of the table below because it has a condition of its own, checked at the moment of
    // showing.
    if (insectSwarmTutorialWhenReady) {
        insectSwarmTutorialWhenReady = false;
        if (!Linked(EnclosureLinks::shouldDisableInsectSquashing)) ShowHint("PlaygroundInsectSwarm");
        return;
    }
    // The row order is the priority. If the Zorks and gift box flags are both set, Zorks is shown
    // and cleared now, while the gift box flag stays set for a later call, after the minimum gap.
    // A plain flag hint without conditions can be added as one more row.
    const FlagRule rules[] = {{&strayHummingBirdTutorialWhenReady, "PlaygroundStrayHummingBird"},
                              {&strayBloppoBirdTutorialWhenReady, "PlaygroundStrayBloppoBird"},
                              {&zorksTutorialWhenReady, "PlaygroundZorks"},
                              {&giftBoxTutorialWhenReady, "PlaygroundGiftBox"},
                              {&habibaSnailTutorialWhenReady, "PlaygroundHabibaSnail"},
                              {&miniSnailTutorialWhenReady, "PlaygroundMiniSnail"},
                              {&butterflyTutorialWhenReady, "PlaygroundButterfly"}};
    for (const FlagRule& rule : rules) {
        if (!*rule.flag) continue;
        *rule.flag = false;
        ShowHint(rule.entry);
        return;
    }
    if (Linked(PlaygroundLinks::hasUnreadMessages)) {
        std::string format;
        // The entry's main text serves as the format for the message. A missing entry leaves the
        // format empty.
        if (auto found = tutorials->entries.find("PlaygroundUserMessage"); found != tutorials->entries.end())
            format = found->second.mainText;
        const std::optional<std::string> message =
            PlaygroundLinks::nextUnreadMessage ? PlaygroundLinks::nextUnreadMessage(format) : std::nullopt;
        if (!message) return;
        if (TutorialPopupPanel* panel = ShowHint("PlaygroundUserMessage"))
            if (InfoMultiLineText* main = panel->mainText.get()) main->SetText(*message);
        return;
    }
    if (generalTutorials.empty() || engine::DateTime::Now() < nextGeneralTutorialTime) return;
    auto* events = GetComponentInChildren<EnclosureEventManager>(true);
    const int day = events ? events->currentUniqueDay() : 0;
    // Takes the first hint in list order whose day has come and whose condition holds. Hints that
    // are passed over stay in the list and are tested again later.
    for (auto it = generalTutorials.begin(); it != generalTutorials.end(); ++it) {
        if (day < it->uniqueDay || !CanShowGeneralTutorialImmediately(it->tutorialId)) continue;
        // Copied because the erase below destroys the entry that the iterator points to. The
        // return at the end of the block also matters, as the loop can't go on with that iterator.
        const std::string id = it->tutorialId;
        // Counted before the next time is worked out, so after the first general hint the wait is
        // delay 1, not delay 0 again.
        ++numberOfGeneralTutorialsShown;
        generalTutorials.erase(it);
        UpdateNextGeneralTutorialTime();
        TutorialPopupPanel* panel = ShowHint(id);
        if (panel && id == "PlaygroundGIFRecordingReminder" && AnimatedGIFButtonVisible())
            PlaceBeside(*panel, animatedGIFPanel->GetComponent<engine::ui::RectTransform>());
        return;
    }
}

// ---- The first tutorial

bool AmoebaPlayground::ShowInitialTutorialStep(bool next) {
    // Checked before the ready flag is cleared, so a refused start stays due.
    if (!InStoreDisplayGate::AbsentOrInPlayMode()) return false;
    initialTutorialWhenReady = false;
    if (initialTutorialOrder.empty()) {
        DestroyCurrentTutorialPanel();
        return false;
    }
    TutorialManager* tutorials = TutorialManager::Manager();
    TutorialPopupPanel* shown = currentTutorialPanel.get();
    const auto current =
        shown ? std::find(initialTutorialOrder.begin(), initialTutorialOrder.end(), shown->tutorialEntry)
              : initialTutorialOrder.end();
    size_t target = 0;
    if (current != initialTutorialOrder.end()) {
        const size_t i = size_t(current - initialTutorialOrder.begin());
        // Going on from the last step ends the tutorial: with four steps, i = 3 gives 4 >= 4. The
        // completion mark set here is the one PrepareInitialTutorial looks for, and the sidebar
        // gets its collapser back.
        if (next && i + 1 >= initialTutorialOrder.size()) {
            DestroyCurrentTutorialPanel();
            if (tutorials) tutorials->MarkComplete("PlaygroundHomeScreen");
            EndPermanentShowSidebarButtons();
            return false;
        }
        // Going back from step 2 gives 1, while going back from step 0 stays at 0. In that case
        // the open panel is already the right one and is left alone.
        target = next ? i + 1 : (i == 0 ? 0 : i - 1);
        StartPermanentShowSidebarButtons();
        if (target == i) return true;
    } else {
        StartPermanentShowSidebarButtons();
    }
    // The old panel must go first: ShowNewAmoebasTutorial does nothing while a current panel
    // exists.
    DestroyCurrentTutorialPanel();
    const std::string& entry = initialTutorialOrder[target];
    if (entry == "PlaygroundNewOwner") {
        ShowNewAmoebasTutorial();
        return true;
    }
    // Marked complete on showing, not on dismissal, so leaving the playground with the panel open
    // still counts the step as seen.
    if (tutorials) tutorials->MarkComplete(entry);
    if (TutorialPopupPanel* panel = ShowHint(entry))
        if (engine::ui::RectTransform* arrowTarget = GetTutorialArrowTarget(entry))
            PlaceBeside(*panel, arrowTarget);
    return true;
}

void AmoebaPlayground::ShowNewAmoebasTutorial() {
    // Repeats the guards of the other callers' paths, because this can be entered without
    // ShowInitialTutorialStep.
    if (currentTutorialPanel.get() || !InStoreDisplayGate::AbsentOrInPlayMode()) return;
    initialTutorialWhenReady = false;
    TutorialPopupPanel* panel = ShowHint("PlaygroundNewOwner");
    if (!panel) return;
    // The pond may have queued fewer than two amoebas: a missing one has an empty name.
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    auto nameAt = [&live](size_t i) -> std::string {
        return i < live.size() && live[i]->traits ? live[i]->traits->traitsRawValues.name : std::string();
    };
    std::string format;
    if (TutorialManager* tutorials = TutorialManager::Manager())
        if (auto found = tutorials->entries.find("PlaygroundNewOwner"); found != tutorials->entries.end())
            format = found->second.mainText;
    // Replaces {0} and {1} with the first two names in a single pass. With one amoeba called Bo,
    // "{0} and {1}" becomes "Bo and ". Inserted names aren't scanned again, so braces in a name
    // are shown as typed. Adding 2 to i, plus the loop's own step, skips the three characters of
    // the placeholder.
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            text += nameAt(0);
            i += 2;
        } else if (format.compare(i, 3, "{1}") == 0) {
            text += nameAt(1);
            i += 2;
        } else {
            text += format[i];
        }
    }
    if (InfoMultiLineText* main = panel->mainText.get()) main->SetText(text);
    panel->SetPositionCenteredOnScreen(false);
}

// ---- Reactions

void AmoebaPlayground::OnDismissTutorialPanel(InfoPopupPanel& panel) {
    if (auto* tutorial = dynamic_cast<TutorialPopupPanel*>(&panel)) HandleTutorialPanel(*tutorial, true);
}

void AmoebaPlayground::OnDismissEditorTutorialPanel(InfoPopupPanel& panel) {
    engine::Destroy(panel.gameObject());
}

// Forgets the panel before destroying it, so ShowsHint is false at once and a new hint may follow
// in the same call. Returns whether there was a panel to remove.
bool AmoebaPlayground::DestroyCurrentTutorialPanel() {
    TutorialPopupPanel* panel = currentTutorialPanel.get();
    currentTutorialPanel = nullptr;
    if (!panel) return false;
    engine::Destroy(panel->gameObject());
    return true;
}

// Decides what follows a dismissed hint. A step of the first tutorial closed without its action
// button leads to the neighbouring step; otherwise the action, if pressed, opens the place the
// hint spoke of, and the panel is then closed. A new hint with an action button needs a branch
// here, or the button just closes it.
void AmoebaPlayground::HandleTutorialPanel(TutorialPopupPanel& panel, bool next) {
    const std::string entry = panel.tutorialEntry;
    const bool action = panel.ActionPressed();
    const bool initialStep = std::find(initialTutorialOrder.begin(), initialTutorialOrder.end(), entry) !=
                             initialTutorialOrder.end();
    if (!action && initialStep) {
        ShowInitialTutorialStep(next);
        return;
    }
    if (entry == "PlaygroundItem") {
        // Removes the SKU whose hint was open, whether or not the action was pressed, and so lets
        // the next queued item come up.
        if (!tutorialSKUs.empty()) tutorialSKUs.erase(tutorialSKUs.begin());
    } else if (action) {
        if (entry == "PlaygroundScanCodes" || entry == "PlaygroundHomeScreen" ||
            entry == "PlaygroundFacebookToBabysit") {
            OnCloseButtonPressed();
        } else if (entry == "PlaygroundEdit") {
            OnEditButtonPressed();
        } else if (entry == "PlaygroundShop") {
            ShowStoreScreen("");
        } else if (entry == "PlaygroundWonMicrobes") {
            // Goes to edit mode from the playground canvas alone; on another canvas the press just
            // closes the hint.
            if (currentCanvas == Canvases::Playground) OnEditButtonPressed();
        } else if (entry == "PlaygroundPictures") {
            ShowCanvas(Canvases::Capture);
        } else if (entry == "PlaygroundPoo") {
            ShowStoreScreen("item_toilet");
        } else if (entry == "PlaygroundStrayHummingBird") {
            ShowStoreScreen("item_hummingbirdfeeder");
        } else if (entry == "PlaygroundInsects" || entry == "PlaygroundInsectSwarm" ||
                   entry == "PlaygroundStrayBloppoBird") {
            ShowStoreScreen("item_birdnest");
        } else if (entry == "PlaygroundFood") {
            ShowStoreScreen("item_foodpizza");
        } else if (entry == "PlaygroundHabibaSnail" || entry == "PlaygroundMiniSnail") {
            ShowStoreScreen("item_snail");
        } else if (entry == "PlaygroundCoinsMood" || entry == "PlaygroundInteractable" ||
                   entry == "PlaygroundFreeCoins" || entry == "PlaygroundBuyManyItems") {
            ShowStoreScreen("");
        } else if (entry == "PlaygroundMiniGames") {
            // Set before the close so that the choice is in place when the exit to the home screen
            // runs.
            showPanelWhenExitingToHomeScreen = int(AmoebaHomeScreen::Panels::MiniGamesList);
            OnCloseButtonPressed();
        } else if (entry == "PlaygroundBuyMoreAmoebas") {
            if (PlaygroundLinks::showAmoebaPond) PlaygroundLinks::showAmoebaPond();
            // The playground itself is destroyed here, so the method returns at once instead of
            // going on to the panel handling below.
            engine::Destroy(gameObject());
            return;
        }
    }
    if (!initialStep) DestroyCurrentTutorialPanel();
}

void AmoebaPlayground::ShowStoreScreen(const std::string& sku) {
    if (PlaygroundLinks::openStore) PlaygroundLinks::openStore(*this, sku);
}

// Entries without a button of their own give null, and their panel stays at the top centre.
engine::ui::RectTransform* AmoebaPlayground::GetTutorialArrowTarget(std::string_view tutorialEntry) const {
    if (tutorialEntry == "PlaygroundEdit") return editButton.get();
    if (tutorialEntry == "PlaygroundShop") return storeButton.get();
    if (tutorialEntry == "PlaygroundPictures") return socialButton.get();
    if (tutorialEntry == "PlaygroundHomeScreen") return homeButton.get();
    return nullptr;
}

// Keeps the sidebar buttons in view during the first tutorial, whose arrows point at them. The
// collapser is expanded first and then switched off, since once off it should stay in the expanded
// state until EndPermanentShowSidebarButtons turns it on again.
void AmoebaPlayground::StartPermanentShowSidebarButtons() {
    if (PanelCollapser* collapser = sidebarButtonsCollapser.get()) {
        collapser->ForceExpanded(false);
        collapser->gameObject().SetActive(false);
    }
}

void AmoebaPlayground::EndPermanentShowSidebarButtons() {
    if (PanelCollapser* collapser = sidebarButtonsCollapser.get()) collapser->gameObject().SetActive(true);
}
