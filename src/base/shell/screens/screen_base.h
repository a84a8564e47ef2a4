#pragma once
// Base of every screen, dialog and modal panel. A screen registers itself with the screen manager
// when it wakes, is told when it stops and starts being the top of its stack, and removes itself
// with a pop. Subclasses call the base Awake, Start, Update and OnDestroy first from their own,
// and poll the back key in their Update:
//
//   void Update() override {
//       ScreenBase::Update();
//       if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
//   }

#include <string>
#include <vector>

#include "base/shell/screens/screen_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

class ScreenBase : public engine::Component {
public:
    using ScreenGroup = ScreenManager::ScreenGroup;

    ScreenBase() = default;
    ScreenBase(const ScreenBase&) = default;

    // Set by the manager when it creates the screen; otherwise the value it has.
    ScreenGroup screenGroup = ScreenGroup::Normal;
    bool preload = false;
    int screenFrameRate = -1;  // negative: the manager's default
    float forceCameraOrthographicSize = -1.0f;
    bool allowAds = true;
    std::vector<engine::Ref<engine::ui::RectTransform>> bannerAdAdjustRectTransforms;
    bool hidesPreviousScreen = true;
    bool isPreloading = false;  // a pre-instantiated copy: subclasses skip their own work
    bool autoConfigCanvases = true;

    void Awake() override;
    void Start() override;
    void Update() override {}
    void OnDestroy() override;

    int assignedOrder() const { return assignedOrder_; }
    void setAssignedOrder(int order);
    bool IsTopmostScreen() const;
    bool addedToScreenManager() const { return addedToScreenManager_; }
    float savedCameraOrthographicSize() const { return savedCameraOrthographicSize_; }

    virtual void LeavingScreen(bool inactivating, bool deleting);
    virtual void EnteringScreen(bool wasActive);
    virtual void SaveCameraSettings();
    virtual void RestoreCameraSettings();
    virtual void AdjustedForBannerAds(float height);

    void AdjustForBannerAds(bool callAdjustedHandler);
    void SetSortingOrder(int sortingOrder);

    template <class T>
    T* CreateActiveScreen(bool disablePreviousScreens) {
        auto* manager = ScreenManager::Manager();
        return manager ? manager->CreateActiveScreen<T>(screenGroup, disablePreviousScreens) : nullptr;
    }
    template <class T>
    T* GetActiveScreen() {
        auto* manager = ScreenManager::Manager();
        return manager ? manager->GetActiveScreen<T>(screenGroup) : nullptr;
    }
    bool PopScreen(ScreenBase* screen, bool allowEmpty);

    // Dialogs in this screen's own group.
    DialogBox* CreateSimpleDialogBox(engine::Component* owner, const std::string& message);
    DialogBox* CreateSimpleSupportDialogBox(engine::Component* owner, const std::string& message);
    DialogBox* CreateDialogBox(engine::Component* owner, const std::string& message,
                               const std::string& yesButtonText, const std::string& cancelButtonText,
                               bool disableOwner);
    ProgressDialogBox* CreateProgressDialogBox(engine::Component* owner, const std::string& message,
                                               const std::string& yesButtonText,
                                               const std::string& cancelButtonText, bool disableOwner);
    WaitPanel* CreateWaitPanel(const std::string& message);
    bool PopWaitPanel(const engine::Ref<WaitPanel>& waitPanel);
    // After a settings change: tells the player when the change waits for a connection or login.
    DialogBox* ShowChangesPendingConnectionDialog(engine::Component* owner);

private:
    friend class ScreenManager;

    void Register();

    bool addedToScreenManager_ = false;
    float savedCameraOrthographicSize_ = -1.0f;
    engine::Vector3 savedCameraPosition_{0.0f};
    engine::Quaternion savedCameraRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int assignedOrder_ = 0;
};
