#pragma once
// The page of one amoeba: its name as the title, a vial with a still copy of it, four lines of
// facts (age, weight, length, gender), a row of vertical bars of its state values and a strip of
// up to five thumbnails of the gallery entries that show it. Buttons lead to renaming, to the
// clothes store and back. The opener sets `amoeba` to the live amoeba right after creating the
// screen.

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/records/amoeba_state_values.h"
#include "base/records/genetics_values.h"
#include "base/records/traits_values.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/component.h"
#include "engine/core/guid.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"

class AmoebaMaker;
class AmoebaVial;

// One thumbnail of the strip: the gallery entry it shows (none for none), its caption and its
// press event.
class AmoebaMediaSlot : public engine::Component {
public:
    std::any entry;
    bool clickable = true;
    engine::ui::Event<AmoebaMediaSlot*> onClicked;
    engine::Ref<engine::ui::Text> caption;
    engine::Ref<engine::ui::Button> button;
    // The entry's picture inside the slot's white frame, and what it is drawn from.
    engine::Ref<engine::ui::Image> picture;
    std::shared_ptr<engine::Texture2D> texture;

    bool HasEntry() const { return entry.has_value(); }
    // The picture of the entry, or none without one.
    void ShowPicture();
    std::string Text() const { return caption ? caption->text() : std::string(); }
    // The caption; hidden when empty.
    void SetText(const std::string& text);

    void Awake() override;

private:
    void Pressed();
};

class AmoebaDetailsScreen : public ScreenBase {
public:
    using DetailLevel = AmoebaStateDynamics::AmoebaStateInfo::DetailLevel;

    static constexpr const char* TemplateName = "AmoebaDetailsScreen";
    static constexpr const char* StateBarTemplateName = "AmoebaDetailsStateBar";
    static constexpr const char* MediaSlotTemplateName = "AmoebaDetailsMediaSlot";
    // Registers the screen, its state bar and its thumbnail.
    static void RegisterTemplate();

    static constexpr float scaleProgressBarFont = 0.8f;
    static constexpr float minMediaSpacingFrac = 0.01953125f;
    static constexpr float maxMediaSpacingFrac = 0.0390625f;
    static constexpr float mediaAspectRatio = 1.0f;
    static constexpr float barWidthFrac = 0.2f;
    static constexpr float barSpacingFrac = 0.65f;

    // Template fields.
    std::string amoebaPrefab;       // template name of the display amoeba
    std::string mediaEntryPrefab;   // template name of a thumbnail
    std::string progressBarPrefab;  // template name of a state bar
    std::string vialPrefab;         // template name of the vial
    engine::Ref<engine::ui::RectTransform> vialLocation;
    engine::Ref<engine::Camera> vialCamera;
    engine::Ref<engine::ui::RawImage> vialView;  // shows what the vial camera draws
    engine::Ref<engine::ui::Text> noMediaText;
    engine::Ref<engine::ui::HorizontalLayoutGroup> mediaEntriesLayout;
    engine::Ref<engine::ui::HorizontalLayoutGroup> barEntriesLayout;
    engine::Ref<engine::ui::Text> screenTitle;
    std::vector<engine::Ref<engine::ui::Text>> textEntries;
    engine::Ref<engine::ui::Button> changeNameButton;
    engine::Ref<engine::ui::Button> changeClothesButton;
    engine::Ref<engine::ui::Button> backButton;
    bool hideTextureOverlays = false;

    int maxMediaEntries = 5;
    float mediaEntriesAngle = 12.0f;
    DetailLevel barDetailLevel = DetailLevel::Medium;
    bool alwaysCreateDisplayAmoebaFromScratch = true;
    std::array<std::string, 2> noMediaFormats{
        "Once {0} starts creating media they will show up here.\nTry giving {1} a drawing book so {2} can "
        "make "
        "some paintings.",
        "Once {0} starts creating media they will show up here.\nTry taking some pictures of {1} and share "
        "them "
        "with your friends."};

    // Run-time fields.
    engine::Ref<AmoebaMaker> amoeba;  // the live amoeba, cleared when a copy is shown
    engine::Ref<AmoebaMaker> originalAmoeba;
    engine::Guid amoebaGUID;
    std::string amoebaName;
    std::optional<AmoebaStateValues> amoebaStateValues;
    std::optional<GeneticsValues> amoebaGenetics;
    std::optional<TraitsValues> amoebaTraits;
    bool isFemale = false;
    engine::Ref<engine::Transform> amoebaInitialParent;
    engine::Ref<AmoebaVial> vial;
    engine::Ref<AmoebaMaker> displayAmoeba;
    bool amoebaPlaced = false;
    std::vector<engine::Ref<AmoebaMediaSlot>> mediaEntries;
    int numberOfUsedMediaEntries = 0;
    bool hasMoreButton = false;

    void OnBackButtonPressed();
    void ShowChangeNameScreen();
    void ShowChangeClothesScreen();
    void MediaEntryPressed(AmoebaMediaSlot* entry);

    void RepopulateMediaEntries();
    void LayoutMediaEntries();
    void UpdateNoMediaText();
    // The bars' width and spacing for n bars in a layout W wide.
    static std::pair<float, float> BarWidthAndSpacing(int n, float layoutWidth);

    void EnteringScreen(bool wasActive) override;
    void AdjustedForBannerAds(float height) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Populate();
    void CreateVial();
    void CreateDisplayAmoeba();
    void CreateMediaEntries();
    void FillTextLines();
    void CreateBars();
    void NameChanged(const std::string& name);

    bool populated_ = false;
};
