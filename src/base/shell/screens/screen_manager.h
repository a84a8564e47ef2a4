#pragma once
// The stacks of screens. Each screen group (the game itself, and the parental-controls lock beside
// it) keeps its screens bottom first; the top one is in front. The manager tells screens when
// they stop and start being the top, applies the top's frame rate, orders the screens' canvases,
// shrinks screens for the banner ad, answers the back-key question, pre-instantiates the screen
// templates marked for it while the game loads, and makes the dialogs.
//
// Screen templates are switched-off screen objects kept under the manager (see AddScreenTemplate);
// creating a screen copies one. Stacks hold handles, so a screen destroyed behind the manager's
// back simply drops out.

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event.h"

namespace engine {
class GameObject;
}

class ScreenBase;
class ScreenBannerAd;
class DialogBox;
class ProgressDialogBox;
class WaitPanel;
class LoadingPanel;
class PlaygroundScreenBase;

class ScreenManager : public Singleton<ScreenManager> {
public:
    enum class ScreenGroup { Normal = 0, ParentalControls = 1 };

    struct ScreenGroupData {
        std::vector<engine::Ref<ScreenBase>> activeScreens;  // bottom first, top last
        bool forceBackPressed = false;
        bool disableBackPress = false;
    };

    using ScreenChangedEvent = engine::ui::Event<ScreenBase*>;

    static constexpr int minScreensToPreload = 15;

    ScreenManager();
    ScreenManager(const ScreenManager&) = default;

    // Template fields.
    std::vector<engine::Ref<ScreenBase>> screenPrefabs;
    bool makeCanvasesCameraSpace = true;
    engine::Ref<DialogBox> dialogBoxPrefab;
    engine::Ref<ProgressDialogBox> progressDialogBoxPrefab;
    engine::Ref<LoadingPanel> loadingPlaygroundPrefab;
    ScreenChangedEvent onScreenChanged;
    int defaultScreenFrameRate = 60;
    // Whether registering a new top switches off the per-frame updates of the screen below.
    bool disableNonTopScreens = true;

    // Makes a switched-off template object from a registered engine template (or takes `root`)
    // and keeps it under the manager. Used by the manager's own template factory.
    ScreenBase* AddScreenTemplate(std::string_view templateName);
    ScreenBase* AddScreenTemplate(engine::GameObject& root);
    // A switched-off copy of a registered engine template under the manager (dialog templates).
    engine::GameObject* AddTemplateObject(std::string_view templateName);
    // The parent of the template objects (switched off, so templates never wake).
    engine::GameObject& TemplateHolder();

    bool InstantiatingPreloadScreens() const { return instantiatingPreloadScreens_; }
    ScreenBannerAd* mainBannerAd() const;

    int NumActiveScreen(ScreenGroup group);
    std::vector<ScreenBase*> GetAllActiveScreens(ScreenGroup group);
    ScreenBase* GetCurrentScreen(ScreenGroup group);
    ScreenBase* CurrentTopmostScreen(ScreenGroup group) { return GetCurrentScreen(group); }

    // The first screen (from the bottom) whose exact type is T, or null.
    template <class T>
    T* GetActiveScreen(ScreenGroup group) {
        for (ScreenBase* s : GetAllActiveScreens(group))
            if (auto* t = dynamic_cast<T*>(s); t && typeid(*t) == typeid(T)) return t;
        return nullptr;
    }
    // The first screen whose type is T or derives from it, or null.
    template <class T>
    T* GetActiveScreenDerivedFrom(ScreenGroup group) {
        for (ScreenBase* s : GetAllActiveScreens(group))
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    bool IsTopmostScreen(const ScreenBase* screen, bool neverInDemoMode);

    // Copies the first template whose exact type is T onto the group's stack; null when none.
    template <class T>
    T* CreateActiveScreen(ScreenGroup group, bool disablePreviousScreens) {
        for (auto& ref : screenPrefabs) {
            auto* t = dynamic_cast<T*>(ref.get());
            if (t && typeid(*t) == typeid(T))
                return dynamic_cast<T*>(CreateActiveScreen(group, *t, disablePreviousScreens));
        }
        return nullptr;
    }
    // As above for the first template of type T or one derived from it.
    template <class T>
    T* CreateActiveScreenDerivedFrom(ScreenGroup group, bool disablePreviousScreens) {
        for (auto& ref : screenPrefabs)
            if (auto* t = dynamic_cast<T*>(ref.get()))
                return dynamic_cast<T*>(CreateActiveScreen(group, *t, disablePreviousScreens));
        return nullptr;
    }

    void AddActiveScreen(ScreenGroup group, ScreenBase& screen);
    void RemoveActiveScreen(ScreenGroup group, ScreenBase& screen);
    bool PopScreen(ScreenGroup group, ScreenBase* screen, bool allowEmpty);
    void PopToFirstScreen(ScreenGroup group);
    void DeleteAllBut(ScreenGroup group, ScreenBase* screen);

    // Pushes the playground (the first template derived from PlaygroundScreenBase) with a loading
    // panel showing `messageText`; the playground wakes two frames later.
    PlaygroundScreenBase* CreatePlaygroundWithLoadingPanel(const std::string& messageText);

    void ApplyCurrentFrameRate(ScreenGroup group);
    void AdjustForBannerAds();
    void UpdateTemporaryHideBannerAd(const ScreenBase& screen);
    bool ShouldAutoConfigCanvases(ScreenGroup group);
    void AutoConfigCanvases(ScreenBase& screen);
    void AutoConfigCanvases(ScreenGroup group, engine::GameObject& object, int assignedOrder);

    static bool BackPressed(const ScreenBase* screen);
    void StartForceBackPress(ScreenGroup group, bool force) { Group(group).forceBackPressed = force; }
    void DisableBackPress(ScreenGroup group, bool disable) { Group(group).disableBackPress = disable; }
    bool IsForceBackPress(const ScreenBase* screen) {
        return Group(SafeScreenGroup(screen)).forceBackPressed;
    }
    bool IsBackPressDisabled(const ScreenBase* screen) {
        return Group(SafeScreenGroup(screen)).disableBackPress;
    }
    static ScreenGroup SafeScreenGroup(const ScreenBase* screen);

    // Dialogs (owner: the component switched off while the dialog shows; null means the top).
    DialogBox* CreateDialogBox(ScreenGroup group, engine::Component* owner, const std::string& message,
                               const std::string& yesButtonText, const std::string& cancelButtonText,
                               bool disableOwner);
    DialogBox* CreateSimpleDialogBox(ScreenGroup group, engine::Component* owner, const std::string& message);
    DialogBox* CreateSimpleSupportDialogBox(ScreenGroup group, engine::Component* owner,
                                            const std::string& message);
    ProgressDialogBox* CreateProgressDialogBox(ScreenGroup group, engine::Component* owner,
                                               const std::string& message, const std::string& yesButtonText,
                                               const std::string& cancelButtonText, bool disableOwner);
    WaitPanel* CreateWaitPanel(ScreenGroup group, const std::string& message);
    bool PopWaitPanel(const engine::Ref<WaitPanel>& waitPanel);

    void ResetSingleton() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Loading state, for tests and the loader.
    int initialTotalScreensToPreload() const { return initialTotalScreensToPreload_; }
    // Templates that allow ads but list no banner areas (also logged, while the log is on).
    const std::vector<std::string>& templatesWithoutBannerAreas() const {
        return templatesWithoutBannerAreas_;
    }
    size_t screensLeftToPreload() const { return screensToPreload_.size(); }
    const std::vector<engine::Ref<ScreenBase>>& preloadingScreens() const { return preloadingScreens_; }

private:
    ScreenGroupData& Group(ScreenGroup group);
    // Drops stack entries whose screens are gone.
    void Prune(ScreenGroupData& data);
    ScreenBase* CreateActiveScreen(ScreenGroup group, ScreenBase& screenTemplate,
                                   bool disablePreviousScreens);
    DialogBox* CreateDialogBox(ScreenGroup group, DialogBox* dialogTemplate, engine::Component* owner,
                               const std::string& message, const std::string& yesButtonText,
                               const std::string& cancelButtonText, bool disableOwner);
    void ScreenChanged(ScreenGroup group);
    void CheckTemplates();
    engine::Routine PreloadScreens();
    engine::Routine ActivatePlaygroundLater(engine::Ref<PlaygroundScreenBase> playground);

    bool instantiatingPreloadScreens_ = false;
    std::vector<ScreenGroupData> screenGroupData_;
    std::vector<engine::Ref<ScreenBase>> preloadingScreens_;
    std::vector<engine::Ref<ScreenBase>> screensToPreload_;
    std::vector<std::string> templatesWithoutBannerAreas_;
    int initialTotalScreensToPreload_ = 0;
    float adjustedWithBannerAdsHeight_ = -1.0f;
    engine::Ref<engine::GameObject> templateHolder_;
};
