// The playground's touches (it listens but never takes a touch; a tap on an amoeba shows the
// amoeba's popup, and where the scene asks for it a tap on the floor makes a food pellet), the camera
// that follows an amoeba or an object with its popup, the status legend, the new-level check, the
// points earned while the player is active, and the tuning buttons.

#include <algorithm>
#include <cstdio>

#include "base/shell/input/camera_manager.h"
#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/input/touch_camera.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_image.h"
#include "base/ui/popup/info_popup_panel.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/care/food_capsule_item.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_links.h"
#include "world/playground/transient_playground_items.h"

// An amoeba takes precedence over the floor: a tap that finds one never makes food.
void AmoebaPlayground::HandleSingleTap(TouchHandler::TouchInfo& info) {
    if (AmoebaMaker* amoeba = GetAmoebaFromTouchInfo(info)) {
        ShowAmoebaInfoPopup(*amoeba);
        return;
    }
    Enclosure* home = GetEnclosure();
    if (!tapAddsFood || !home) return;
    engine::GameObject* background = home->GetBackground();
    // The object hit must be the floor itself, so a tap on an item or a wall adds nothing.
    if (!background || info.gameObject.get() != background) return;
    engine::Camera* camera = CameraManager::main();
    auto* pools = GetComponentInChildren<TransientPlaygroundItems>(true);
    if (!camera || !pools) return;
    const engine::Vector3 tapped =
        camera->ScreenToWorldPoint({info.touchPosition.x, info.touchPosition.y, 0.0f});
    // The pellet goes where the tap falls in the world, with depth set to 0 whatever the camera
    // returned. The pool may give no container, in which case nothing is placed or heard.
    PlaygroundItemContainer* container =
        pools->NewItem<FoodCapsuleItem>({tapped.x, tapped.y, 0.0f}, false, true);
    if (auto* pellet = container ? dynamic_cast<FoodCapsuleItem*>(container->playgroundItem.get()) : nullptr)
        pellet->PlayPlacementAudio();
}

// Compares the touched object with the root object of each live amoeba. A touch of the amoeba type
// that hits none of them gives null, as for an amoeba no longer in the list.
AmoebaMaker* AmoebaPlayground::GetAmoebaFromTouchInfo(const TouchHandler::TouchInfo& info) const {
    if (info.touchType != TouchHandler::TouchType::Amoeba) return nullptr;
    for (AmoebaMaker* amoeba : LiveAmoebas())
        if (&amoeba->gameObject() == info.gameObject) return amoeba;
    return nullptr;
}

// ---- The amoeba popup

void AmoebaPlayground::CreateAmoebaInfoPopup() {
    // Repeated calls do nothing once the popup exists. Without a registered template there is no
    // popup, and ShowAmoebaInfoPopup then ignores taps.
    if (amoebaInfoPopup || amoebaInfoPopupPrefab.empty() || !engine::Templates::Has(amoebaInfoPopupPrefab))
        return;
    engine::GameObject* canvas = playgroundCanvas.get();
    engine::Transform* parent = canvas ? &canvas->transform() : nullptr;
    engine::GameObject* object = engine::Templates::Instantiate(amoebaInfoPopupPrefab, parent);
    AmoebaInfoPopupPanel* popup = object ? object->GetComponent<AmoebaInfoPopupPanel>() : nullptr;
    if (!popup) {
        // An instance without the panel component is of no use and would otherwise stay on the
        // canvas.
        if (object) engine::Destroy(*object);
        return;
    }
    amoebaInfoPopup = popup;
    // The callback holds a ref instead of this, because the popup may be dismissed after the
    // playground is gone.
    engine::Ref<AmoebaPlayground> self(this);
    popup->onDismiss.AddListener([self](InfoPopupPanel& panel) {
        if (AmoebaPlayground* playground = self.get()) playground->OnDismissAmoebaInfoPopup(panel);
    });
    // Built once with the first amoeba, so a tap later only refills it.
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    popup->SetAmoeba(live.empty() ? nullptr : live.front(), parent);
    // Switched off after the fill, so nothing shows before the first tap; ShowAmoebaInfoPopup
    // reads activeSelf to tell whether the popup is open.
    object->SetActive(false);
}

void AmoebaPlayground::ShowAmoebaInfoPopup(AmoebaMaker& amoeba) {
    AmoebaInfoPopupPanel* popup = amoebaInfoPopup.get();
    if (!popup) return;
    // One panel serves all amoebas, so an open one is dismissed before it is filled for the next.
    if (popup->gameObject().activeSelf()) popup->DismissPopup();
    engine::GameObject* canvas = playgroundCanvas.get();
    popup->SetAmoeba(&amoeba, canvas ? &canvas->transform() : nullptr);
}

void AmoebaPlayground::OnDismissAmoebaInfoPopup(InfoPopupPanel& panel) {
    // Only a dismissal by the panel's button leads on to the details screen; closing it any other
    // way ends here.
    if (&panel != amoebaInfoPopup.get() || !panel.buttonPressed) return;
    if (AmoebaScreenLinks::customEvent) AmoebaScreenLinks::customEvent("PlaygroundAmoebaPopupDetailsPress");
    // The panel's scriptParam carries the amoeba. If it is empty or of another type, the cast
    // gives null and the details screen still opens, with a null amoeba.
    auto* amoeba = dynamic_cast<AmoebaMaker*>(panel.scriptParam.get());
    if (auto* details = CreateActiveScreen<AmoebaDetailsScreen>(true)) details->amoeba = amoeba;
}

// ---- Following

InfoPopupPanel* AmoebaPlayground::CreateFollowingPopup(const std::string& name, engine::Color color,
                                                       bool animateIn) {
    // An empty name falls back to the shared dark panel.
    const std::string prefab =
        followingPopupPrefab.empty() ? std::string(InfoPopupTemplates::darkPanel) : followingPopupPrefab;
    if (!engine::Templates::Has(prefab)) return nullptr;
    engine::GameObject* canvas = playgroundCanvas.get();
    engine::GameObject* object =
        engine::Templates::Instantiate(prefab, canvas ? &canvas->transform() : nullptr);
    InfoPopupPanel* popup = object ? object->GetComponent<InfoPopupPanel>() : nullptr;
    if (!popup) {
        if (object) engine::Destroy(*object);
        return nullptr;
    }
    object->transform().SetAsFirstSibling();
    // A click on the panel is how the player stops following: its dismissal reaches
    // OnDismissFollowingPopup through the listener below.
    popup->dismissWhenClickedInside = true;
    engine::Ref<AmoebaPlayground> self(this);
    popup->onDismiss.AddListener([self](InfoPopupPanel& panel) {
        if (AmoebaPlayground* playground = self.get()) playground->OnDismissFollowingPopup(panel);
    });
    object->SetActive(true);
    // Widths as well as heights are fractions of the screen height, which keeps the icon square at
    // any aspect ratio. With a height of 1000 and a fraction of 0.08, it is 80 by 80.
    const float h = float(engine::Screen::height());
    if (InfoRow* row = popup->AddRow()) {
        if (InfoColumn* icon = row->AddColumn()) {
            icon->SetHeight(h * followingPanelHeightFrac);
            icon->SetWidth(h * followingPanelHeightFrac);
            if (InfoImage* image = icon->AddImage(closePopupSprite)) image->SetImageColor(color);
        }
        if (InfoColumn* spacer = row->AddColumn()) {
            spacer->SetHeight(h * followingPanelHeightFrac);
            spacer->SetWidth(h * followingPanelIconTextSpacingFrac);
        }
        if (InfoColumn* text = row->AddColumn()) {
            text->SetHeight(h * followingPanelHeightFrac);
            text->AddSingleLineText("Following " + name, false);
        }
    }
    popup->SetPositionBottomCenterOfScreen(animateIn);
    return popup;
}

void AmoebaPlayground::StartFollowing(engine::Transform& follow, const std::string& name,
                                      engine::Color color) {
    // Asking again for the current target leaves its popup and its pause as they are.
    if (followTransform.get() == &follow) return;
    // Clears the old target first, so there is at most one followed transform and one popup.
    EndFollowingEverything();
    // This may be null when the template is missing; the transform is followed all the same,
    // without a popup.
    followingPopup = CreateFollowingPopup(name, color, true);
    followTransform = &follow;
    pauseFollowTransform = false;
}

void AmoebaPlayground::EndFollowing(engine::Transform* follow) {
    // Only the current target can end the following, so an object may call this for itself without
    // stopping another's. The null test keeps a null argument from matching an empty
    // followTransform.
    if (follow && follow == followTransform.get()) EndFollowingEverything();
}

void AmoebaPlayground::EndFollowingEverything() {
    // Destroys the popup outright. OnDismissFollowingPopup empties followingPopup beforehand, so a
    // popup that is closing by itself is not destroyed here.
    if (InfoPopupPanel* popup = followingPopup.get()) engine::Destroy(popup->gameObject());
    followingPopup = nullptr;
    followTransform = nullptr;
    pauseFollowTransform = false;
}

void AmoebaPlayground::PauseFollowing(bool pause, engine::Transform* follow) {
    // A request from anything but the current target is ignored; a new target always starts
    // unpaused.
    if (follow && follow == followTransform.get()) pauseFollowTransform = pause;
}

bool AmoebaPlayground::IsFollowing(const engine::Transform* follow) const {
    return follow && follow == followTransform.get();
}

void AmoebaPlayground::OnFollowButtonPressed(int amoebaIndex) {
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    // The index counts within the live list at the moment of the press, which may have shrunk
    // since the button was set up.
    if (amoebaIndex < 0 || amoebaIndex >= int(live.size())) return;
    AmoebaMaker* amoeba = live[size_t(amoebaIndex)];
    if (amoeba->anchorSpheres.empty() || !amoeba->anchorSpheres.back()) return;
    // The last anchor sphere is followed, not the amoeba's root, so IsFollowing must be asked with
    // this same transform.
    engine::Transform& follow = amoeba->anchorSpheres.back()->transform();
    // A second press for the same amoeba switches following off.
    if (IsFollowing(&follow)) {
        EndFollowingEverything();
        return;
    }
    // White unless the genetics give a body colour.
    engine::Color color(1, 1, 1, 1);
    if (amoeba->genetics) {
        const Float4& c = amoeba->genetics->geneticsRawValues.bodyColor;
        color = engine::Color(c.x, c.y, c.z, c.w);
    }
    // Without traits the name is empty and the popup reads just "Following ".
    StartFollowing(follow, amoeba->traits ? amoeba->traits->traitsRawValues.name : "", color);
}

void AmoebaPlayground::OnDismissFollowingPopup(InfoPopupPanel& panel) {
    // A late dismissal from a replaced popup must not end the following of the new target.
    if (&panel != followingPopup.get()) return;
    followingPopup = nullptr;  // the popup goes by itself
    EndFollowing(followTransform.get());
}

float AmoebaPlayground::CurrentBottomPadding() const {
    InfoPopupPanel* popup = followingPopup.get();
    if (!popup || !popup->gameObject().activeSelf()) return 0.0f;
    const auto* rect = popup->GetComponent<engine::ui::RectTransform>();
    const float height = rect ? rect->rect().height : 0.0f;
    // Half the height above the target position is the popup's top edge if it is anchored by its
    // centre: height 80 at y 50 gives 90. Height 80 at y -60 would give -20, which becomes 0.
    // Taking the target position keeps the padding independent of where an animation has got to.
    return std::max(0.0f, height * 0.5f + popup->targetAnchoredPosition.y);
}

// ---- Status legend and levels

void AmoebaPlayground::OnStatusHelpButtonPressed() {
    // The button is a toggle. Closing comes before the gate and the tutorial manager are asked, so
    // an open legend can be closed whatever they say.
    if (DestroyStatusLegendPopupPanel()) return;
    if (!InStoreDisplayGate::AbsentOrInPlayMode()) return;
    TutorialManager* tutorials = TutorialManager::Manager();
    if (!tutorials) return;
    engine::Transform* parent = tutorialsContainer.get();
    // Without a tutorials container the legend hangs under the playground itself.
    if (!parent) parent = &transform();
    TutorialPopupPanel* legend =
        tutorials->ShowTutorial("PlaygroundSidebarLegend", *parent, nullptr, nullptr, true, false);
    // Stored even when null, so that the next press finds nothing to close and tries to show it
    // again.
    statusLegendPanel = legend;
    if (!legend) return;
    legend->horzPadFrac = statusLegendHorzPadFrac;
    GameInfoPanel* panel = gameStateInfoPanel.get();
    if (auto* rect = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr)
        legend->SetPositionOnLeft(*rect, InfoPopupPanel::VerticalAlignment::Bottom,
                                  InfoPopupPanel::ArrowEndpointPosition::None);
    legend->AnimateRightToLeftWidth();
}

// Tells whether a legend was still there to close. One that has already gone counts as none, so
// the help button then opens a new one at the first press.
bool AmoebaPlayground::DestroyStatusLegendPopupPanel() {
    TutorialPopupPanel* legend = statusLegendPanel.get();
    statusLegendPanel = nullptr;
    if (!legend) return false;
    engine::Destroy(legend->gameObject());
    return true;
}

void AmoebaPlayground::CheckReachedNewLevel() {
    // Both links are optional; an unset one ends the check quietly.
    if (!PlaygroundLinks::hasReachedNewLevel || !PlaygroundLinks::hasReachedNewLevel()) return;
    if (!PlaygroundLinks::markAllLevelsNotified) return;
    engine::Ref<AmoebaPlayground> self(this);
    // The answer may come after the playground has gone, hence the ref. The tutorial flag is
    // raised only on success; after a failure it is left alone, and a later check can ask again.
    PlaygroundLinks::markAllLevelsNotified([self](bool success) {
        if (AmoebaPlayground* playground = self.get(); playground && success)
            playground->newLevelTutorialWhenReady = true;
    });
}

// ---- Points

float AmoebaPlayground::CalculatePointsForAmoeba(AmoebaMaker& amoeba, float duration) {
    AmoebaStateDynamics* states = amoeba.stateDynamics.get();
    if (!states) return 0.0f;
    const float m = states->GetStateValue("moo", true);
    const float s = states->GetStateValue("str", true);
    const float b = states->GetStateValue("bor", true);
    const float u = states->GetStateValue("hun", true);
    // The weights add up to 1, with "moo" counting up and the other three counting down, so values
    // from 0 to 1 give between 0 and duration points. For example, moo 0.5, str 0.25, bor 0.5 and
    // hun 0 give 0.2 + 0.15 + 0.1 + 0.2 = 0.65, which over 10 seconds makes 6.5.
    return (0.4f * m + 0.2f * (1 - s) + 0.2f * (1 - b) + 0.2f * (1 - u)) * duration;
}

void AmoebaPlayground::AccumulatePointsOnce() {
    TouchCamera* camera = touchCamera.get();
    if (!camera) return;
    const double sinceTouch = (engine::DateTime::Now() - camera->lastTouchTime()).TotalSeconds();
    // An idle player earns nothing: once the last touch is older than the limit, the round is
    // skipped and not made up later.
    if (sinceTouch > static_cast<double>(accumulatePointsLastTouchDuration)) return;
    float sum = 0;
    for (AmoebaMaker* amoeba : LiveAmoebas())
        sum += CalculatePointsForAmoeba(*amoeba, calculateAccumulatedPointsDuration);
    // A sum of zero or less is not reported, so this never lowers the score.
    if (sum > 0 && PlaygroundLinks::addScore) PlaygroundLinks::addScore("amoeba", double(sum));
}

engine::Routine AmoebaPlayground::AccumulatePoints() {
    for (;;) {
        AccumulatePointsOnce();
        // The wait is the same duration that weights the points, so changing it alters how often
        // points come but hardly the rate per second. The first round runs before any wait.
        co_await engine::WaitSeconds{calculateAccumulatedPointsDuration};
    }
}

void AmoebaPlayground::StartPointsRoutine() {
    // Counts the start as a touch; otherwise an old touch time could make the first rounds earn
    // nothing.
    if (TouchCamera* camera = touchCamera.get()) camera->SetLastTouchTimeToNow();
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    // The handle is overwritten, so stop a running routine first: StopPointsRoutine can reach only
    // the latest one.
    pointsRoutine = StartRoutine(AccumulatePoints());
}

void AmoebaPlayground::StopPointsRoutine() {
    if (pointsRoutine) StopRoutine(pointsRoutine);
    // An empty handle makes a second stop do nothing.
    pointsRoutine = engine::RoutineHandle{};
}

// ---- Tuning buttons

void AmoebaPlayground::SetButtonText(engine::ui::Button* button, const std::string& text) {
    // A hidden button keeps its old text until an update finds it active.
    if (!button || !button->gameObject().activeSelf()) return;
    if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true)) label->setText(text);
}

namespace {

std::string TwoPlaces(float value) {
    char buffer[32];
    // A text longer than the buffer is cut short by snprintf and still terminated.
    std::snprintf(buffer, sizeof buffer, "%.2f", double(value));
    return buffer;
}

}  // namespace

void AmoebaPlayground::OnPudginessButtonPressed() {
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    // The first live amoeba decides for all; if it has no genetics, none is changed.
    if (live.empty() || !live[0]->genetics) return;
    const float p = live[0]->genetics->geneticsRawValues.pudginess;
    // Steps 0, 0.5, 1 and back to 0, with the limits halfway between so that values in between
    // join the nearest step: 0.6 counts as 0.5 and goes to 1.
    const float target = p < 0.25f ? 0.5f : p < 0.75f ? 1.0f : 0.0f;
    engine::Log::Info("Target pudginess: " + TwoPlaces(target));
    for (AmoebaMaker* amoeba : live)
        if (amoeba->genetics) amoeba->genetics->geneticsRawValues.pudginess = target;
    UpdatePudginessButton();
}

void AmoebaPlayground::OnOvereatButtonPressed() {
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    if (live.empty() || !live[0]->genetics) return;
    const float p = live[0]->genetics->geneticsRawValues.overeater;
    // The same three steps as for pudginess, and all amoebas end up with one value even if they
    // differed before.
    const float target = p < 0.25f ? 0.5f : p < 0.75f ? 1.0f : 0.0f;
    engine::Log::Info("Target overeat: " + TwoPlaces(target));
    for (AmoebaMaker* amoeba : live)
        if (amoeba->genetics) amoeba->genetics->geneticsRawValues.overeater = target;
    UpdateOvereatButton();
}

void AmoebaPlayground::OnHungerButtonPressed() {
    const std::vector<AmoebaMaker*> live = LiveAmoebas();
    if (live.empty() || !live[0]->stateDynamics) return;
    const float u = live[0]->stateDynamics->GetStateValue("hun", false);
    // Four steps: -0.25, 0, 0.5, 1 and round again. The limit -0.125 lies halfway between the
    // lowest two, so -0.25 goes to 0 while 0.1 counts as 0 and goes to 0.5. The step out of -0.25
    // relies on reading a negative value back.
    const float target = u < -0.125f ? 0.0f : u < 0.25f ? 0.5f : u < 0.75f ? 1.0f : -0.25f;
    engine::Log::Info("Target hunger: " + TwoPlaces(target));
    for (AmoebaMaker* amoeba : live)
        if (amoeba->stateDynamics) amoeba->stateDynamics->SetStateValue("hun", target);
    UpdateHungerButton();
}

void AmoebaPlayground::UpdatePudginessButton() {
    std::string text = "Pudginess:\n";
    bool first = true;
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        // Amoebas without genetics leave no gap, so the third number need not belong to the third
        // amoeba. Two values read like "0.50,1.00".
        if (!amoeba->genetics) continue;
        text += (first ? "" : ",") + TwoPlaces(amoeba->genetics->geneticsRawValues.pudginess);
        first = false;
    }
    SetButtonText(pudginessButton.get(), text);
}

void AmoebaPlayground::UpdateOvereatButton() {
    std::string text = "Overeat:\n";
    bool first = true;
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        if (!amoeba->genetics) continue;
        text += (first ? "" : ",") + TwoPlaces(amoeba->genetics->geneticsRawValues.overeater);
        first = false;
    }
    SetButtonText(overeatButton.get(), text);
}

void AmoebaPlayground::UpdateHungerButton() {
    std::string text = "Hunger:\n";
    bool first = true;
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        if (!amoeba->stateDynamics) continue;
        // Read with the same false argument as in OnHungerButtonPressed, so the label shows the
        // value from which the next press will step.
        text += (first ? "" : ",") + TwoPlaces(amoeba->stateDynamics->GetStateValue("hun", false));
        first = false;
    }
    SetButtonText(hungerButton.get(), text);
}
