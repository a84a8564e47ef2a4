/*
 * Keeps a stack of screens per group and decides which of them are active, enabled and in control
 * of the camera, frame rate and banner. Creation copies a template; when the copy wakes, it
 * registers itself through AddActiveScreen, which retires the screens below and tells the new one
 * it is entering. PopScreen reverses this. Dialogs and wait panels go through the same path with
 * extra set-up afterwards. Screen callbacks may destroy screens or change a stack, so the code
 * holds handles and iterates over copies. A preload routine makes throwaway copies that stay off
 * the stacks.
 */
#include "base/shell/screens/screen_manager.h"

#include <algorithm>
#include <typeinfo>

#include "base/shell/input/in_store_display_gate.h"
#include "base/shell/managers/singleton_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/loading_panel.h"
#include "base/shell/screens/playground_screen_base.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/shell/screens/screen_banner_ad.h"
#include "base/shell/screens/screen_base.h"
#include "base/shell/screens/screen_links.h"
#include "base/shell/screens/screen_view.h"
#include "base/shell/screens/wait_panel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The component of `copy` that corresponds to `original` on the object it was copied from.
ScreenBase* Counterpart(const GameObject& copy, const ScreenBase& original) {
    // Copies are expected to list their components in the same order, so the same index is tried
    // first; this tells apart two screens of one type on an object. If the index does not fit, the
    // first component of exactly the same type is taken, or null if there is none.
    const auto& from = original.gameObject().components();
    const auto& to = copy.components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == &original) {
            auto* screen = dynamic_cast<ScreenBase*>(to[i].get());
            if (screen && typeid(*screen) == typeid(original)) return screen;
        }
    for (auto* screen : copy.GetComponents<ScreenBase>())
        if (typeid(*screen) == typeid(original)) return screen;
    return nullptr;
}

}  // namespace

ScreenManager::ScreenManager() : screenGroupData_(2) {}

ScreenManager::ScreenGroupData& ScreenManager::Group(ScreenGroup group) {
    size_t index = size_t(group);
    // A group beyond the initial two gets default data on first use, so callers need not create
    // groups.
    if (index >= screenGroupData_.size()) screenGroupData_.resize(index + 1);
    return screenGroupData_[index];
}

void ScreenManager::Prune(ScreenGroupData& data) {
    // Handles of destroyed screens stay in the list until pruned; pruning first makes the size and
    // the last entry refer to live screens only.
    std::erase_if(data.activeScreens, [](const Ref<ScreenBase>& ref) { return !ref; });
}

GameObject& ScreenManager::TemplateHolder() {
    if (!templateHolder_) {
        GameObject& holder = GameObject::Create("ScreenTemplates", &transform());
        // Under a switched-off holder, templates are inactive in the hierarchy while keeping their
        // own active flag, which CreateActiveScreen reads and passes on to the copy.
        holder.SetActive(false);
        templateHolder_ = holder;
    }
    return *templateHolder_.get();
}

GameObject* ScreenManager::AddTemplateObject(std::string_view templateName) {
    return engine::Templates::Instantiate(templateName, &TemplateHolder().transform());
}

ScreenBase* ScreenManager::AddScreenTemplate(std::string_view templateName) {
    GameObject* root = AddTemplateObject(templateName);
    return root ? AddScreenTemplate(*root) : nullptr;
}

ScreenBase* ScreenManager::AddScreenTemplate(GameObject& root) {
    // The object is moved under the holder before it is checked, so one without a screen stays
    // there but is not listed as a template.
    root.transform().SetParent(&TemplateHolder().transform(), false);
    auto* screen = root.GetComponent<ScreenBase>();
    if (!screen) {
        engine::Log::Error("Screen template " + root.name() + " carries no screen");
        return nullptr;
    }
    screenPrefabs.emplace_back(screen);
    return screen;
}

ScreenBannerAd* ScreenManager::mainBannerAd() const {
    return ScreenLinks::mainBannerAd ? ScreenLinks::mainBannerAd() : nullptr;
}

void ScreenManager::Awake() {
    // An instance that is not accepted as the singleton stops here and sets up no preloading.
    if (!AwakeSingleton()) return;
    screensToPreload_.clear();
    for (auto& ref : screenPrefabs)
        if (ScreenBase* screen = ref.get(); screen && screen->preload) screensToPreload_.push_back(ref);
    initialTotalScreensToPreload_ = int(screensToPreload_.size());
    CheckTemplates();
    isSingletonLoaded = false;
    // The share of start-up progress grows with the work: 5 screens weigh 3.5. With none to
    // preload the weight is 1 and the percentage starts at 100.
    singletonLoadingWeight =
        initialTotalScreensToPreload_ > 0 ? 0.7f * float(initialTotalScreensToPreload_) : 1.0f;
    singletonLoadingPercentComplete = initialTotalScreensToPreload_ > 0 ? 0.0f : 100.0f;
}

void ScreenManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(PreloadScreens());
}

void ScreenManager::Update() {
    auto* loader = SingletonManager::Manager();
    // Until loading has finished, open screens are not adjusted from here; each one adjusts itself
    // once when it wakes.
    if (loader && loader->hasFullyLoaded()) AdjustForBannerAds();
}

void ScreenManager::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
}

// Collects and logs templates that allow ads but name no area to shrink, since on those a banner
// would change no anchors.
void ScreenManager::CheckTemplates() {
    templatesWithoutBannerAreas_.clear();
    for (auto& ref : screenPrefabs) {
        ScreenBase* screen = ref.get();
        if (!screen || !screen->allowAds || !screen->bannerAdAdjustRectTransforms.empty()) continue;
        templatesWithoutBannerAreas_.push_back(screen->gameObject().name());
        engine::Log::Error("Screen template " + screen->gameObject().name() +
                           " allows ads but lists no areas to adjust for the banner ad");
    }
}

// Works in passes, one per frame. A pass with templates left first destroys the copies of the pass
// before, then makes new ones until its time budget is spent. An empty list marks the singleton as
// loaded.
engine::Routine ScreenManager::PreloadScreens() {
    while (!CanPreload) co_await engine::NextFrame{};
    while (true) {
        if (screensToPreload_.empty()) {
            isSingletonLoaded = true;
            singletonLoadingPercentComplete = 100.0f;
            co_return;
        }
        for (auto& ref : preloadingScreens_)
            if (ScreenBase* copy = ref.get()) engine::Destroy(copy->gameObject());
        preloadingScreens_.clear();

        engine::Log::Error("PRELOADING SCREENS");
        engine::Stopwatch watch;
        // Screens waking inside Instantiate read this flag and stay off the stacks. It must be
        // lowered before the routine yields, or a real screen created between passes would be
        // taken for a preloading copy.
        instantiatingPreloadScreens_ = true;
        int made = 0;
        while (!screensToPreload_.empty()) {
            Ref<ScreenBase> templateRef = screensToPreload_.back();
            screensToPreload_.pop_back();
            ScreenBase* screenTemplate = templateRef.get();
            if (!screenTemplate) continue;
            engine::Log::Error("Preloading " + screenTemplate->gameObject().name());
            GameObject& copy = engine::Instantiate(screenTemplate->gameObject());
            if (ScreenBase* screen = Counterpart(copy, *screenTemplate)) {
                screen->isPreloading = true;
                preloadingScreens_.emplace_back(screen);
            }
            ++made;
            // Both conditions must hold, so a pass makes at least minScreensToPreload copies even
            // when the first one uses up the time. Templates that are gone do not count.
            if (made >= minScreensToPreload && watch.ElapsedMilliseconds() >= double(msToPreloadPerFrame))
                break;
        }
        instantiatingPreloadScreens_ = false;
        // With 4 screens in total and 1 left, this gives (1 - 1/4) * 100 = 75.
        singletonLoadingPercentComplete =
            initialTotalScreensToPreload_ > 0
                ? (1.0f - float(screensToPreload_.size()) / float(initialTotalScreensToPreload_)) * 100.0f
                : 100.0f;
        co_await engine::NextFrame{};
    }
}

int ScreenManager::NumActiveScreen(ScreenGroup group) {
    auto& data = Group(group);
    Prune(data);
    return int(data.activeScreens.size());
}

std::vector<ScreenBase*> ScreenManager::GetAllActiveScreens(ScreenGroup group) {
    auto& data = Group(group);
    Prune(data);
    std::vector<ScreenBase*> screens;
    for (auto& ref : data.activeScreens) screens.push_back(ref.get());
    return screens;
}

ScreenBase* ScreenManager::GetCurrentScreen(ScreenGroup group) {
    auto& data = Group(group);
    Prune(data);
    return data.activeScreens.empty() ? nullptr : data.activeScreens.back().get();
}

bool ScreenManager::IsTopmostScreen(const ScreenBase* screen, bool neverInDemoMode) {
    // Topmost is judged within the screen's own group only, so one screen per group can be topmost
    // at the same time.
    if (!screen || GetCurrentScreen(screen->screenGroup) != screen) return false;
    if (neverInDemoMode && InStoreDisplayGate::InDisplayMode()) return false;
    return true;
}

ScreenBase* ScreenManager::CreateActiveScreen(ScreenGroup group, ScreenBase& screenTemplate,
                                              bool disablePreviousScreens) {
    // The camera is saved before the copy exists, because the new screen may change it as soon as
    // it registers.
    if (ScreenBase* top = GetCurrentScreen(group)) top->SaveCameraSettings();
    // Passes the choice to AddActiveScreen, which runs inside the SetActive call below when the
    // copy wakes and has no parameter for it. It goes back to true before returning, so screens
    // registering by other ways disable the one below.
    disableNonTopScreens = disablePreviousScreens;
    GameObject& templateObject = screenTemplate.gameObject();
    bool templateActive = templateObject.activeSelf();
    // The copy is made switched off, so its creation hook runs only once its group is set.
    templateObject.SetActive(false);
    GameObject& copy = engine::Instantiate(templateObject);
    Ref<ScreenBase> screen(Counterpart(copy, screenTemplate));
    // The group must be set before the copy is switched on, since registration uses it to pick the
    // stack.
    if (screen) screen->screenGroup = group;
    templateObject.SetActive(templateActive);
    copy.SetActive(templateActive);
    disableNonTopScreens = true;
    return screen.get();
}

void ScreenManager::AddActiveScreen(ScreenGroup group, ScreenBase& screen) {
    if (screen.isPreloading || instantiatingPreloadScreens_) return;
    auto& data = Group(group);
    Prune(data);
    Ref<ScreenBase> self(screen);
    // A screen already on the stack is left where it is and gets no second round of callbacks.
    if (std::find(data.activeScreens.begin(), data.activeScreens.end(), self) != data.activeScreens.end())
        return;

    bool active = screen.gameObject().activeSelf();
    Ref<ScreenBase> previous = data.activeScreens.empty() ? Ref<ScreenBase>() : data.activeScreens.back();
    // Counts up from the screen on top: above order 2 the new one gets 3, and on an empty stack 0.
    // This also configures its canvases, before the screen itself is on the stack.
    screen.setAssignedOrder(previous ? previous->assignedOrder() + 1 : 0);

    if (active && previous && previous->gameObject().activeSelf()) {
        if (screen.hidesPreviousScreen) {
            // Lower screens can still be active under one that did not hide them, so a hiding
            // screen must retire those too. The loop runs over a copy because LeavingScreen may
            // change the stack.
            auto others = data.activeScreens;
            for (auto& ref : others) {
                ScreenBase* other = ref.get();
                if (!other || ref == previous || !other->gameObject().activeSelf()) continue;
                other->LeavingScreen(true, false);
                // The handle is resolved again because LeavingScreen may have destroyed the
                // screen.
                if (ScreenBase* still = ref.get()) still->gameObject().SetActive(false);
            }
        }
        if (ScreenBase* p = previous.get()) p->LeavingScreen(screen.hidesPreviousScreen, false);
        if (ScreenBase* p = previous.get()) {
            if (screen.hidesPreviousScreen) p->gameObject().SetActive(false);
            // If the new screen does not hide the previous one, that one stays visible but its
            // component is disabled, unless the creator asked for it to stay enabled.
            if (disableNonTopScreens) p->setEnabled(false);
        }
    }
    // The callbacks above may have destroyed the new screen as well, so it must not be pushed
    // unchecked.
    if (!self) return;

    if (active) {
        data.activeScreens.push_back(self);
        // A negative size leaves the camera as it is; 0 and above replaces it. The previous
        // screen's values were saved in CreateActiveScreen.
        if (screen.forceCameraOrthographicSize >= 0)
            if (engine::Camera* camera = ScreenView::MainCamera())
                camera->orthographicSize = screen.forceCameraOrthographicSize;
        bool wasActive = screen.gameObject().activeSelf();
        screen.setEnabled(true);
        screen.gameObject().SetActive(true);
        if (self) screen.EnteringScreen(wasActive);
        ScreenChanged(group);
    } else {
        // A switched-off screen waits directly below the top (or alone on an empty stack).
        auto at = data.activeScreens.empty() ? data.activeScreens.end() : data.activeScreens.end() - 1;
        // With A and B on the stack, a switched-off C gives A, C, B: B stays current, and neither
        // EnteringScreen nor the change event fires.
        data.activeScreens.insert(at, self);
    }
}

void ScreenManager::RemoveActiveScreen(ScreenGroup group, ScreenBase& screen) {
    auto& list = Group(group).activeScreens;
    engine::ObjectId id = screen.id();
    // Matching by id or by a dead handle removes the screen during its own destruction, whichever
    // way its handle reads by then.
    std::erase_if(list, [&](const Ref<ScreenBase>& ref) { return !ref || ref.id() == id; });
}

// Removes the given screen, or the top one for null, and brings back what it covered. Returns
// false if nothing was popped, which includes an empty stack with allowEmpty set.
bool ScreenManager::PopScreen(ScreenGroup group, ScreenBase* screen, bool allowEmpty) {
    auto& data = Group(group);
    Prune(data);
    auto& stack = data.activeScreens;
    // Without allowEmpty the last screen of a group stays, so a stack holding one screen refuses
    // the pop.
    if (stack.size() <= 1 && !allowEmpty) {
        engine::Log::Error(
            "Cannot pop a screen in ScreenGroup.Normal when only 0 or 1 screens are available.");
        return false;
    }
    Ref<ScreenBase> target(screen);
    if (screen && std::find(stack.begin(), stack.end(), target) == stack.end()) {
        engine::Log::Error("Trying to pop screen that is not active: " + ClassName(typeid(*screen)));
        return false;
    }
    Ref<ScreenBase> top = stack.empty() ? Ref<ScreenBase>() : stack.back();
    if (!screen) target = top;
    bool topPop = target == top;
    // Read now, because the target may be gone after its callbacks. Only a popped top screen that
    // hid the others hands the camera back.
    bool restoreCamera = topPop && target && target->hidesPreviousScreen;

    bool result = false;
    if (ScreenBase* popped = target.get()) {
        // Taken off the stack before LeavingScreen, so code called from there already sees the
        // stack without it.
        std::erase(stack, target);
        popped->LeavingScreen(true, true);
        if (ScreenBase* still = target.get()) engine::Destroy(still->gameObject());
        result = true;
    }

    Prune(data);
    // Popping a screen from the middle changes neither what is visible nor which screen has
    // control, so the screens below are left alone.
    if (topPop && !stack.empty()) {
        auto below = stack;
        Ref<ScreenBase> next = below.back();
        // If the new top does not hide what is below, those screens must show again, down to the
        // first one that hides the rest. With A and B hiding and C on top not hiding, B is
        // switched on and A stays off.
        if (!next->hidesPreviousScreen) {
            for (size_t i = below.size() - 1; i-- > 0;) {
                ScreenBase* s = below[i].get();
                if (!s) continue;
                s->gameObject().SetActive(true);
                if (restoreCamera) s->RestoreCameraSettings();
                if (s->hidesPreviousScreen) break;
            }
        }
        if (ScreenBase* n = next.get()) {
            if (restoreCamera) n->RestoreCameraSettings();
            // Read before switching on, so EnteringScreen can tell a screen that was merely
            // covered from one that was inactive.
            bool wasActive = n->gameObject().activeSelf();
            n->gameObject().SetActive(true);
            n->setEnabled(true);
            // Inactive screens are skipped when the banner height changes, so a returning screen
            // may still have the layout for an old height.
            n->AdjustForBannerAds(true);
            if (next) n->EnteringScreen(wasActive);
        }
    }
    ScreenChanged(group);
    return result;
}

void ScreenManager::PopToFirstScreen(ScreenGroup group) {
    while (NumActiveScreen(group) > 1)
        if (!PopScreen(group, nullptr, false)) break;
}

// Clears the stack without LeavingScreen calls, camera restore or change event, and does not
// reactivate the kept screen. With null, no screen is kept.
void ScreenManager::DeleteAllBut(ScreenGroup group, ScreenBase* screen) {
    auto& stack = Group(group).activeScreens;
    auto copy = stack;
    Ref<ScreenBase> keep(screen);
    for (auto& ref : copy) {
        if (ref == keep) continue;
        std::erase(stack, ref);
        if (ScreenBase* other = ref.get()) engine::Destroy(other->gameObject());
    }
}

void ScreenManager::ScreenChanged(ScreenGroup group) {
    ScreenBase* top = GetCurrentScreen(group);
    if (!top) return;
    // A frame rate of 0 counts as the screen's own choice; only a negative one falls back to the
    // default.
    engine::Time::setTargetFrameRate(top->screenFrameRate >= 0 ? top->screenFrameRate
                                                               : defaultScreenFrameRate);
    // Memory is released as soon as nothing refers to it, so there is no collection to request.
    onScreenChanged.Invoke(top);
}

// Reapplies the rate without raising the change event, and unlike ScreenChanged sets the default
// for an empty group.
void ScreenManager::ApplyCurrentFrameRate(ScreenGroup group) {
    ScreenBase* top = GetCurrentScreen(group);
    engine::Time::setTargetFrameRate(top && top->screenFrameRate >= 0 ? top->screenFrameRate
                                                                      : defaultScreenFrameRate);
}

PlaygroundScreenBase* ScreenManager::CreatePlaygroundWithLoadingPanel(const std::string& messageText) {
    Ref<PlaygroundScreenBase> playground(
        CreateActiveScreenDerivedFrom<PlaygroundScreenBase>(ScreenGroup::Normal, true));
    if (!playground) return nullptr;
    if (LoadingPanel* panelTemplate = loadingPlaygroundPrefab.get()) {
        GameObject& copy = engine::Instantiate(panelTemplate->gameObject());
        if (auto* panel = copy.GetComponent<LoadingPanel>())
            if (auto* text = panel->messageText.get()) text->setText(messageText);
        // The playground receives the panel it later has to remove; the handle is checked again
        // because instantiating the panel can run other code.
        if (playground) playground->initialLoadingPanel = copy;
    }
    if (!playground) return nullptr;
    // Switched off only after creation, so a playground that registered on waking keeps its place
    // on the stack until the routine turns it on.
    playground->gameObject().SetActive(false);
    StartRoutine(ActivatePlaygroundLater(playground));
    return playground.get();
}

// Runs on the manager, since the playground is switched off meanwhile, and holds a handle because
// the playground may be destroyed during the two frames.
engine::Routine ScreenManager::ActivatePlaygroundLater(Ref<PlaygroundScreenBase> playground) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (PlaygroundScreenBase* p = playground.get()) p->gameObject().SetActive(true);
}

void ScreenManager::AdjustForBannerAds() {
    ScreenBannerAd* banner = mainBannerAd();
    if (!banner) return;
    float height = banner->BannerAdHeight();
    // Layouts are rebuilt only when the height differs from the last one applied, which keeps this
    // per-frame call cheap.
    if (height == adjustedWithBannerAdsHeight_) return;
    adjustedWithBannerAdsHeight_ = height;
    for (auto& data : screenGroupData_) {
        auto screens = data.activeScreens;
        for (auto& ref : screens)
            if (ScreenBase* screen = ref.get(); screen && screen->gameObject().activeInHierarchy())
                screen->AdjustForBannerAds(true);
    }
}

void ScreenManager::UpdateTemporaryHideBannerAd(const ScreenBase& screen) {
    ScreenBannerAd* banner = mainBannerAd();
    if (!banner) return;
    banner->SetTemporaryHide(!screen.allowAds);
    // The banner is asked for its state again rather than relying on the value just set, and is
    // shown only if it is not hidden.
    if (!banner->TemporaryHide()) banner->ShowBannerAd(true);
}

// A single screen with autoConfigCanvases off stops the switch to camera space for its whole
// group.
bool ScreenManager::ShouldAutoConfigCanvases(ScreenGroup group) {
    if (!makeCanvasesCameraSpace) return false;
    for (ScreenBase* screen : GetAllActiveScreens(group))
        if (!screen->autoConfigCanvases) return false;
    return true;
}

void ScreenManager::AutoConfigCanvases(ScreenBase& screen) {
    if (screen.autoConfigCanvases)
        AutoConfigCanvases(screen.screenGroup, screen.gameObject(), screen.assignedOrder());
}

void ScreenManager::AutoConfigCanvases(ScreenGroup group, GameObject& object, int assignedOrder) {
    bool configure = ShouldAutoConfigCanvases(group);
    engine::Camera* mainCamera = ScreenView::MainCamera();
    for (auto* canvas : object.GetComponentsInChildren<engine::ui::Canvas>(true)) {
        using engine::ui::RenderMode;
        bool overlayWithoutCamera =
            canvas->renderMode() == RenderMode::ScreenSpaceOverlay && !canvas->worldCamera;
        bool onMainCamera =
            canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera.get() == mainCamera;
        // Only overlay canvases without a camera and those already on the main camera are
        // converted; world-space canvases and those on another camera keep their set-up.
        if (configure && (overlayWithoutCamera || onMainCamera)) {
            canvas->setRenderMode(RenderMode::ScreenSpaceCamera);
            canvas->worldCamera = mainCamera;
        }
        // Order 0 counts as not chosen: with an assigned order of 3, a canvas at 0 becomes 3 and
        // one at 7 stays. This applies even when the render mode is left alone.
        if (canvas->sortingOrder() == 0) canvas->setSortingOrder(assignedOrder);
    }
}

// The group's disableBackPress blocks the real key only; forceBackPressed still reports a press.
// Without a manager the key alone decides, and a null screen is read as the Normal group.
bool ScreenManager::BackPressed(const ScreenBase* screen) {
    ScreenManager* manager = Manager();
    ScreenGroup group = SafeScreenGroup(screen);
    if (engine::Input::backKeyPressed() && !(manager && manager->Group(group).disableBackPress)) return true;
    return manager && manager->Group(group).forceBackPressed;
}

ScreenManager::ScreenGroup ScreenManager::SafeScreenGroup(const ScreenBase* screen) {
    return screen ? screen->screenGroup : ScreenGroup::Normal;
}

DialogBox* ScreenManager::CreateDialogBox(ScreenGroup group, DialogBox* dialogTemplate,
                                          engine::Component* owner, const std::string& message,
                                          const std::string& yesButtonText,
                                          const std::string& cancelButtonText, bool disableOwner) {
    if (!dialogTemplate) {
        engine::Log::Error("There is no dialog box template to create the dialog from");
        return nullptr;
    }
    // Must be read before the dialog is created, because afterwards the current screen would be
    // the dialog itself.
    if (!owner) owner = GetCurrentScreen(group);
    Ref<engine::Component> ownerRef(owner);
    // Creation is told not to disable the screen below; disableOwner instead decides whether the
    // owner is handed over as disableScript.
    Ref<DialogBox> dialog(dynamic_cast<DialogBox*>(CreateActiveScreen(group, *dialogTemplate, false)));
    if (!dialog) return nullptr;
    dialog->disableScript = ownerRef && disableOwner ? ownerRef : Ref<engine::Component>();
    // The dialog becomes a sibling of its owner, not a child.
    if (engine::Component* o = ownerRef.get()) dialog->transform().SetParent(o->transform().parent(), false);
    if (auto* text = dialog->messageText.get()) text->setText(message);
    if (auto* yes = dialog->buttonYes.get()) {
        // An empty text means that the dialog has no such button, which is how the simple dialog
        // ends up with OK alone.
        if (!yesButtonText.empty())
            dialog->setButtonYesText(yesButtonText);
        else
            yes->gameObject().SetActive(false);
    }
    if (auto* cancel = dialog->buttonCancel.get()) {
        if (!cancelButtonText.empty())
            dialog->setButtonCancelText(cancelButtonText);
        else
            cancel->gameObject().SetActive(false);
    }
    // A switched-off template yields a switched-off copy, so this makes the dialog wake with its
    // texts and buttons already set.
    dialog->gameObject().SetActive(true);
    return dialog.get();
}

DialogBox* ScreenManager::CreateDialogBox(ScreenGroup group, engine::Component* owner,
                                          const std::string& message, const std::string& yesButtonText,
                                          const std::string& cancelButtonText, bool disableOwner) {
    return CreateDialogBox(group, dialogBoxPrefab.get(), owner, message, yesButtonText, cancelButtonText,
                           disableOwner);
}

DialogBox* ScreenManager::CreateSimpleDialogBox(ScreenGroup group, engine::Component* owner,
                                                const std::string& message) {
    return CreateDialogBox(group, dialogBoxPrefab.get(), owner, message, "OK", "", true);
}

DialogBox* ScreenManager::CreateSimpleSupportDialogBox(ScreenGroup group, engine::Component* owner,
                                                       const std::string& message) {
    // Support takes the yes button and OK the cancel button, so the listener below belongs to
    // Support.
    DialogBox* dialog = CreateDialogBox(group, dialogBoxPrefab.get(), owner, message, "Support", "OK", true);
    if (dialog)
        if (auto* yes = dialog->buttonYes.get())
            yes->onClick.AddListener([] {
                // The link is looked up at the click, so it may be filled or cleared while the
                // dialog is open.
                if (ScreenLinks::launchSupportEmail) ScreenLinks::launchSupportEmail(false);
            });
    return dialog;
}

ProgressDialogBox* ScreenManager::CreateProgressDialogBox(ScreenGroup group, engine::Component* owner,
                                                          const std::string& message,
                                                          const std::string& yesButtonText,
                                                          const std::string& cancelButtonText,
                                                          bool disableOwner) {
    // The cast gives null when the configured template is not a progress dialog, so callers must
    // check the result.
    return dynamic_cast<ProgressDialogBox*>(CreateDialogBox(
        group, progressDialogBoxPrefab.get(), owner, message, yesButtonText, cancelButtonText, disableOwner));
}

WaitPanel* ScreenManager::CreateWaitPanel(ScreenGroup group, const std::string& message) {
    WaitPanel* panel = CreateActiveScreen<WaitPanel>(group, false);
    if (panel)
        if (auto* text = panel->messageText.get()) text->setText(message);
    return panel;
}

bool ScreenManager::PopWaitPanel(const Ref<WaitPanel>& waitPanel) {
    WaitPanel* panel = waitPanel.get();
    // A panel already popped lives on until its queued destruction; this makes a second call
    // return false without the error that PopScreen would log.
    if (!panel || panel->gameObject().isDestroyQueued()) return false;
    // As allowEmpty is false, a wait panel that is the only screen of its group is not popped.
    return PopScreen(panel->screenGroup, panel, false);
}
