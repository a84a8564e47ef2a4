#pragma once
// The pond where a player adopts new amoebas. Eight babies float in a small enclosure of the
// pond's own; the player drags two of them into the two vials at the lower corners of the view
// (a second camera draws the vials and every amoeba held or kept in one), names them and chooses
// the enclosure they move into, free for the first one, else bought with coins. Then the
// playground opens with the two amoebas and the pond goes away.
//
// Three canvases run the flow: the pond (next, cancel), the names (two fields with suggestions,
// done) and the enclosure selection (one button and price per offered model). The back key goes
// one step back on each and does nothing while a purchase runs.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/shell/input/touch_handler.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/date_time.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "world/enclosure/pond_links.h"

class AmoebaController;
class AmoebaMaker;
class AmoebaPlayground;
class AmoebaTouch;
class AmoebaVial;
class AnimatedHandUI;
class EnclosureMaker;
class TouchCamera;
class TutorialPopupPanel;
class WaitPanel;

class AmoebaPond : public ScreenBase, public TouchHandler::Listener {
public:
    static constexpr const char* TemplateName = "AmoebaPond";
    // Registers TemplateName: the pond's walls and camera, the vials camera, the three canvases.
    static void RegisterTemplate();

    enum class Canvases {
        None = -1,
        PondCanvas = 0,
        NameCanvas = 1,
        SelectEnclosureCanvas = 2,
        NumCanvases = 3
    };

    // One amoeba held by a finger.
    struct DragAmoebaEntry {
        engine::Ref<AmoebaController> controller;
        engine::Ref<engine::GameObject> colliderObject;
        int fingerID = 0;
        engine::Vector3 dragOffset{0.0f};
        float originalZ = 0.0f;
        engine::Vector3 originalScale{1.0f};
        engine::Ref<AmoebaVial> onVial;
    };
    // One amoeba easing to a scale and, when given, a position in its parent's space.
    struct AnimationEntry {
        engine::Ref<AmoebaController> controller;
        engine::Vector3 targetScale{1.0f};
        std::optional<engine::Vector3> targetPosition;
    };

    // ---- Template settings and fields of the pond
    engine::Ref<engine::Transform> pondBabiesContainer;
    engine::Ref<engine::Camera> vialsCamera;
    // The camera that shows the pond (the main camera when none is set).
    engine::Ref<engine::Camera> pondCamera;
    std::string vialPrefab;
    engine::Ref<engine::ui::RectTransform> tutorialsContainer;
    engine::Ref<engine::ui::Canvas> pondCanvas, nameCanvas, selectEnclosureCanvas;
    engine::Ref<engine::ui::Button> finishedButton, cancelPondButton;
    int minimumAmoebas = 2;
    int vialsLayer = 0;
    engine::Ref<engine::ui::RectTransform> vialPlacementForTutorial;
    engine::Ref<engine::ui::Image> genderIcon;
    std::string amoebaPrefab;
    int maxAmoebas = 8;
    engine::Ref<AnimatedHandUI> leftHand, rightHand;
    static constexpr float shrinkVialPlacementForTutorialFrac = 0.2f;
    engine::Ref<TutorialPopupPanel> pressNextTutorialPanel, dragTutorialPanel;
    static constexpr float vialHorizontalFracPosition = 0.096f;
    static constexpr float vialBottomFracPosition = 0.1f;
    static constexpr float vialRadiusFrac = 0.124f;
    Canvases layoutForScreenCanvas = Canvases::None;
    int layoutForScreenWidth = 0, layoutForScreenHeight = 0;
    engine::Ref<EnclosureMaker> enclosureMaker;
    Canvases currentCanvas = Canvases::None;
    static constexpr float animationSpeed = 10.0f;
    static constexpr float vialAnimationSpeed = 10.0f;
    std::array<engine::Ref<AmoebaVial>, 2> vials;
    std::array<std::optional<engine::Vector3>, 2> vialAnimationTargets;
    std::vector<engine::Ref<AmoebaMaker>> amoebas;
    bool hasShownNextTutorial = false;
    std::vector<DragAmoebaEntry> draggingAmoebas;
    std::vector<AnimationEntry> animatingAmoebas;
    engine::Ref<TouchCamera> touchCamera;
    std::array<engine::Ref<engine::ui::Canvas>, 3> canvases;
    engine::Ref<engine::ui::RectTransform> leftVialNameFieldRectTransform, rightVialNameFieldRectTransform;
    static constexpr float shiftBelowNameFrac = 0.5f;
    bool caughtTwoAmoebasForFirstTime = false;
    bool namingScreenEneteredForFirstTime = false;
    bool selectEnclosureEnteredForFirstTime = false;

    // ---- Names and the first enclosure
    engine::Ref<engine::ui::InputField> leftVialNameField, rightVialNameField;
    engine::Ref<engine::ui::Button> nameFinishedButton;
    engine::Ref<engine::GameObject> leftVialFastGrower, rightVialFastGrower;
    std::vector<engine::Ref<engine::ui::Text>> enclosurePrices;
    std::vector<std::optional<PondCatalogueItem>> enclosureInventoryItems;
    bool hasPopulatedPricesFromBackend = false;
    static constexpr const char* enclosureNotAvailableString = "N/A";
    bool allowFastGrowers = false;
    engine::Ref<WaitPanel> waitPanel;
    int freeEnclosureIndex = 0;
    std::string leftAutoGeneratedName, rightAutoGeneratedName;
    engine::DateTime dateOfBirth;
    std::string enclosureSKU;
    engine::Guid boughtEnclosureGUID;
    int enclosureButtonIndex = -1;
    // The playground that BeginPlayground opened, or none.
    engine::Ref<AmoebaPlayground> openedPlayground;

    // Buttons that only call through, bound when the screen wakes.
    engine::Ref<engine::ui::Button> randomLeftNameButton, randomRightNameButton, nameCancelButton,
        enclosureCancelButton;
    std::vector<engine::Ref<engine::ui::Button>> enclosureButtons;

    static constexpr const char* PondBackdropTemplate = "PondBackdrop";

    // ---- The pond
    void ShowCanvas(Canvases canvas);
    bool LayoutVials(bool animate);
    void PutAmoebaInVial(AmoebaMaker* amoeba, int vialIndex);
    void FreeAmoebaInVial(int vialIndex);
    bool IsAmoebaPlacedInVial(const AmoebaController* controller) const;
    int GetIndexOfVial(const AmoebaVial* vial) const;
    void DropAllAmoebas();
    void AddAnimationEntry(AmoebaController* controller, engine::Vector3 targetScale,
                           std::optional<engine::Vector3> targetPosition);
    void RecreateAmoebas();
    int NumberOfAmoebasInVials() const;
    bool FinishedButtonUsable() const;
    engine::Camera* PondCamera() const;

    void OnPondDonePressed() { ShowNameScreen(); }
    void OnPondCancelPressed();
    void OnVialLongPress(AmoebaVial* vial);

    // ---- Names and the first enclosure
    void ShowNameScreen();
    void RandomLeftName();
    void RandomRightName();
    void UpdateNameFinishedButton();
    void OnNameInputFieldChanged(const std::string& text);
    void OnNameDonePressed();
    void OnNameCancelPressed() { ShowCanvas(Canvases::PondCanvas); }
    void ShowEnclosureSelection() { ShowCanvas(Canvases::SelectEnclosureCanvas); }
    void OnEnclosureCancelPressed() { ShowNameScreen(); }
    void OnEnclosureButtonPressed(int index);
    void SetupEnclosurePrices();
    void PopulatePrices(bool force);
    void BuyItemSucceeded(const PondCatalogueItem& item, const engine::Guid& newInstance);
    void BuyItemFailed(const PondCatalogueItem& item, const std::string& reason);
    void BuyItemCancelledByUser(const PondCatalogueItem& item);
    void BeginPlayground();
    bool WaitPanelShowing() const;
    // The name of a field as it is used: cleaned and trimmed.
    static std::string FieldName(const engine::ui::InputField* field);

    // TouchHandler::Listener
    bool HandleTouchDown(TouchHandler::TouchInfo& touch) override;
    bool HandleLongPress(TouchHandler::TouchInfo&) override { return false; }
    void HandleTouchMove(TouchHandler::TouchInfo& touch) override;
    void HandleTouchUp(TouchHandler::TouchInfo& touch) override;
    void HandleTouchCancel(TouchHandler::TouchInfo& touch) override;
    void HandleSingleTap(TouchHandler::TouchInfo&) override {}
    void HandleDoubleTap(TouchHandler::TouchInfo&) override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void AdjustedForBannerAds(float height) override;
    void RestoreCameraSettings() override {}

private:
    void CreateVials();
    void UpdateFinishedButton();
    void UpdateVials();
    void UpdateGenderIcon();
    void UpdateHands();
    void LayoutHands();
    void AnimateVials();
    void AnimateAmoebas(float step);
    void CreateDragTutorial();
    void CreatePressNextTutorial();
    void RecreateVisibleTutorials();
    void MoveBetweenCameras(DragAmoebaEntry& entry, bool toVialsCamera);
    void RemoveDragEntry(size_t index);
    DragAmoebaEntry* FindEntry(const TouchHandler::TouchInfo& touch);
    AmoebaVial* VialAtWorldPoint(engine::Vector3 point) const;
    void ShowWaitPanel(const std::string& message);
    void HideWaitPanel();
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {});
    void ListenToAmoeba(AmoebaMaker& amoeba);
    AmoebaMaker* VialAmoeba(int index) const;

    bool dragTutorialDestroyed_ = false;
    bool reachedTwoOnce_ = false;
    bool screenStarted_ = false;
};
