#pragma once
// The stage of the clothes store: a display copy of each amoeba of the open playground in a vial
// of its own, the selected amoeba's vial in the centre slot. Each copy lives far from everything
// else with a camera of its own, and every frame each camera is moved and zoomed so that its vial
// shows exactly inside its slot of the store's interface.
//
// On the copies the player tries on variants that are not bought (try-ons) and moves bought
// clothes between amoebas. Each copy keeps a list of clothes: bought instances are the very
// objects of the owned clothes record, try-ons are the presenter's own. An instance of a list is
// worn (the copy's GUID), set aside (the empty GUID: kept, not drawn, may be worn again) or of
// another amoeba (neither drawn nor counted). The list order is the drawing order inside a group.
// Leaving the store hands the arrangement of bought clothes back to the playground and saves it.

#include <array>
#include <memory>
#include <vector>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_info.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/event.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "world/amoeba/body/amoeba_object.h"

#include "world/amoeba/body/amoeba_maker.h"
class AmoebaTouch;
class AmoebaVial;
class ScreenBase;

class AmoebaGroupPresenter : public AmoebaObject {
public:
    using AmoebaGroupPresenterEvent = engine::ui::Event<AmoebaGroupPresenter*, AmoebaMaker*>;
    using ClothesList = AmoebaClothes::InstanceList;

    static constexpr float cameraSpacing = 500.0f;
    static constexpr float cameraZ = -10.0f;
    static constexpr float vialDepthInFrontOfCamera = 50.0f;
    static constexpr float vialWorldRadius = 20.0f;
    static constexpr float cameraLerpSpeed = 7.0f;
    // How far around its vial, in vial radii, a camera draws: room for clothes that stick out.
    static constexpr float cropMargin = 1.25f;

    // One amoeba of the playground on the stage.
    struct AmoebaInfo {
        engine::Ref<AmoebaMaker> templateAmoeba;
        engine::Ref<AmoebaMaker> displayAmoeba;
        engine::Ref<AmoebaVial> vial;
        engine::Ref<engine::Camera> camera;
        std::shared_ptr<engine::Sprite> fullSkinSprite;
        ClothesInfo::ClothesVariant* loadingVariant = nullptr;
        ClothesList currentClothes;
        engine::Guid guid;
        // The camera's whole-screen view while it draws only the square around its vial.
        bool cropped = false;
        float fullViewSize = 0.0f;
        engine::Vector3 fullViewLocalPosition{0.0f};
        // Seconds until the copy holds still (negative: not counting).
        float stillIn = -1.0f;

        // The copy moves again (it is being changed) and holds still once it has rested for
        // secondsBeforeStill.
        void Wake();
        // The copy woken and centred in its vial, which moves its body.
        void CenterCopyInVial();
        // Worn instances of the group; try-ons count only when asked.
        int NumWornLastClothesInGroup(const std::string& groupId, bool includeUnboughtClothes) const;
        // Worn and set-aside instances get their list position as their sub-order.
        void RecalculateClothesOrder();
        int GetVariantSubOrder(const ClothesInfo::ClothesVariant* variant) const;
        bool RemoveTemporaryVariantWithReplacement(ClothesInfo::ClothesVariant* variant);
        // The worn body skins composited into the copy's skin, and its accessories rebuilt.
        void GenerateFullSkinSprite();
    };

    // A display copy left alone this long holds still in its vial, a picture of itself that
    // is not drawn again until something about it changes.
    static constexpr float secondsBeforeStill = 1.0f;

    // ---- Template settings
    std::string amoebaPrefab;
    std::string vialPrefab;
    std::vector<engine::Ref<engine::ui::RectTransform>> vialPositions;
    std::vector<engine::Ref<engine::ui::Text>> vialLabels;
    std::vector<engine::Ref<engine::Camera>> cameras;
    // Where the vials, the copies and the cameras live: kept at world scale 1 whatever the
    // interface's scale above it.
    engine::Ref<engine::Transform> stageRoot;
    // One whole-screen picture per camera, below the store's panels.
    std::vector<engine::Ref<engine::ui::RawImage>> cameraViews;

    AmoebaGroupPresenterEvent onSelectedAmoebaChanged;
    AmoebaGroupPresenterEvent onVialCancelPressed;

    std::vector<engine::Ref<engine::ui::RectTransform>> initialVialPositions;
    bool createdAmoebas = false;
    bool allowOnlyOneTemporaryVariantPerGroup = true;
    std::vector<std::shared_ptr<AmoebaInfo>> amoebaInfo;
    std::array<engine::Vector3, 4> worldCorners{};

    // ---- Filling and the stage
    bool PopulateFromPlayground(AmoebaMaker* initialCentralAmoeba);
    void AddTemplateAmoeba(AmoebaMaker* amoeba);
    void CreateAmoebas(AmoebaMaker* initialCentralAmoeba);
    void PositionCamerasAndAmoebas(bool animated);
    int CenterVialIndex() const { return int(initialVialPositions.size()) / 2; }
    int SelectedAmoebaIndex() const;
    AmoebaMaker* SelectedAmoeba() const;
    void SelectAmoeba(AmoebaMaker* amoeba, bool positionImmediately);
    void UpdateVialLabels();
    void HandleVialClick(AmoebaVial* vial);
    void EnableVialClicks(bool enable);
    AmoebaMaker* GetAmoebaAtIndex(int amoebaIndex) const;
    AmoebaInfo* GetAmoebaInfo(const AmoebaMaker* amoeba) const;
    AmoebaInfo* GetAmoebaInfo(const engine::Guid& amoebaGUID) const;

    // ---- Try-ons
    bool CanModifyAmoeba(const AmoebaMaker* amoeba) const;
    bool StartedLoadingVariant(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant);
    bool CanceledLoadingVariant(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant);
    bool FinishedLoadingVariant(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant);
    bool UserRequestedCancel(AmoebaMaker* amoeba);
    void CancelAllLoadingVariantsAndClothes();
    bool AddTemporaryVariantForAmoeba(AmoebaMaker* amoeba, ClothesInfo::ClothesVariant* variant);
    bool AddTemporaryVariantForAmoeba(const engine::Guid& amoebaGUID, ClothesInfo::ClothesVariant* variant);
    bool RemoveTemporaryVariantForAmoeba(const engine::Guid& amoebaGUID,
                                         ClothesInfo::ClothesVariant* variant);
    // The try-ons of that amoeba's list in list order; none past the last amoeba.
    std::optional<std::vector<ClothesInfo::ClothesVariant*>> GetAllUnboughtVariants(int amoebaIndex) const;
    int GetVariantSubOrder(const ClothesInfo::ClothesVariant* variant, const engine::Guid& amoebaGuid) const;

    // ---- Bought clothes and the playground
    bool AddBoughtClothesForAmoeba(const engine::Guid& amoebaGUID,
                                   const std::shared_ptr<AmoebaClothes::ClothesInstance>& clothes,
                                   bool regenerateSprite);
    bool RemoveBoughtClothesForAmoeba(const engine::Guid& amoebaGUID,
                                      const std::shared_ptr<AmoebaClothes::ClothesInstance>& clothes);
    void RecalculateAllClothesOrders();
    void RepopulateLastClothes();
    void AssignPlaygroundClothes();
    void DeleteAllClothes();
    void Cleanup();

    // ---- Vial decorations
    void ShowVialBlocker(bool show, AmoebaMaker* amoeba);
    void ShowVialErrorMessage(AmoebaMaker* amoeba);
    void ShowVialCoin(bool show, AmoebaMaker* amoeba);
    void ShowVialCoins(const std::vector<AmoebaMaker*>& amoebas);

    // The text under a vial whose try-on ended without a picture.
    static std::string LoadErrorSubMessage();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    AmoebaInfo* InfoOfIndex(int index) const;
    int IndexOf(const AmoebaMaker* amoeba) const;
    ScreenBase* OwningScreen();
    static bool IsBought(const AmoebaClothes::ClothesInstance& instance) {
        return instance.temporaryVariant() == nullptr;
    }
    static int GroupLimit(const std::string& groupId);

    void CropCameraToVial(AmoebaInfo& info, engine::ui::RawImage* view);
    void UncropCamera(AmoebaInfo& info);
    engine::Transform& StageTransform();
    void KeepStageUnscaled();

    engine::Vector2 lastRectSize_{-1.0f};
    bool touchLimited_ = false;
    engine::Ref<AmoebaTouch> limitedTouch_;
    unsigned previousTouchLayerMask_ = ~0u;
};
