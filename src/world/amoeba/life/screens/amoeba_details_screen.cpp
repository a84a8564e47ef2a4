/*
 * Shows one amoeba in a vial, with its name, info lines, state bars and a strip of media. Start
 * runs Populate, which takes the data from a live amoeba or, by GUID, from its files, and then
 * builds the parts. Update hands the amoeba to the vial once that has started, and from then on
 * keeps the camera wide enough. Going back returns a live amoeba to the parent it came from. Other
 * screens and media are reached through the hooks of AmoebaScreenLinks, each tested before it is
 * called, and RegisterTemplate builds the objects that the screen instantiates by name.
 */
#include "world/amoeba/life/screens/amoeba_details_screen.h"

#include <algorithm>

#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/constants/global_strings.h"
#include "base/shell/input/camera_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/layout/dimension_matcher.h"
#include "base/ui/layout/fit_to_aspect_image.h"
#include "base/ui/layout/rect_transform_aspect_layout_element.h"
#include "base/ui/popup/info_vertical_image_progress.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_templates.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/amoeba_screen_links.h"
#include "world/amoeba/life/screens/amoeba_state_panel.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/amoeba/life/screens/change_amoeba_name_screen.h"
#include "world/amoeba/life/screens/screen_art.h"
#include "world/amoeba/life/screens/screen_text.h"

namespace ui = engine::ui;

namespace {

const engine::Color ink(0.16f, 0.2f, 0.22f, 1.0f);
// Share of a state bar's height given to its label's row.
constexpr float labelHeightFrac = 0.2f;

}  // namespace

void AmoebaMediaSlot::SetText(const std::string& text) {
    if (ui::Text* label = caption.get()) {
        label->setText(text);
        label->gameObject().SetActive(!text.empty());
    }
}

void AmoebaMediaSlot::ShowPicture() {
    ui::Image* image = picture.get();
    if (!image) return;
    // The sprite is dropped before the texture is reset, so the image doesn't keep a picture whose
    // texture has been let go. With no entry, no hook or no thumbnail it stays null and the
    // picture is hidden.
    image->sprite = nullptr;
    texture.reset();
    if (entry.has_value() && AmoebaScreenLinks::mediaThumbnail) {
        const engine::Rect rect = ui::RectTransform::Of(image->gameObject()).rect();
        // A rect of 150 by 100 asks for a ratio of 1.5; one without height falls back to 1 instead
        // of dividing by zero. The slot must therefore have its final size before this runs.
        const float ratio = rect.height > 0.0f ? rect.width / rect.height : 1.0f;
        image->sprite = AmoebaScreenLinks::mediaThumbnail(entry, ratio, texture);
    }
    image->gameObject().SetActive(image->sprite != nullptr);
}

void AmoebaMediaSlot::Awake() {
    if (ui::Button* b = button.get()) b->onClick.AddListener(*this, &AmoebaMediaSlot::Pressed);
}

void AmoebaMediaSlot::Pressed() {
    if (clickable) onClicked.Invoke(this);
}

// Both values start as shares of the width and shrink together. Four bars starting at width 100
// and spacing 50 in a layout of 400 need 550, then 487.5, then about 432, and fit at about 384
// after three rounds, with width 72.9 and spacing about 30.7. With n of 0 the start values come
// back unchanged.
std::pair<float, float> AmoebaDetailsScreen::BarWidthAndSpacing(int n, float layoutWidth) {
    float w = barWidthFrac * layoutWidth;
    float s = barSpacingFrac * w;
    // Shrink spacing faster than width until the row fits (a few dozen rounds at most).
    for (int guard = 0; guard < 1000 && n > 0 && float(n) * w + float(n - 1) * s > layoutWidth; ++guard) {
        s *= 0.85f;
        w *= 0.9f;
    }
    return {w, s};
}

void AmoebaDetailsScreen::Awake() {
    ScreenBase::Awake();
    if (ui::Canvas* canvas = gameObject().GetComponentInChildren<ui::Canvas>(true))
        canvas->worldCamera = CameraManager::main();
    ScreenArt::ConnectCameraView(vialCamera.get(), vialView.get());
    if (ui::Button* b = backButton.get())
        b->onClick.AddListener(*this, &AmoebaDetailsScreen::OnBackButtonPressed);
    if (ui::Button* b = changeNameButton.get())
        b->onClick.AddListener(*this, &AmoebaDetailsScreen::ShowChangeNameScreen);
    if (ui::Button* b = changeClothesButton.get())
        b->onClick.AddListener(*this, &AmoebaDetailsScreen::ShowChangeClothesScreen);
}

void AmoebaDetailsScreen::Start() {
    ScreenBase::Start();
    // A preloading screen stays empty: populated_ remains false and Update places nothing.
    // Otherwise amoeba or amoebaGUID must be set by now, because Populate reads them here.
    if (isPreloading) return;
    Populate();
}

void AmoebaDetailsScreen::OnEnable() {
    // Rereads the media whenever the screen is enabled again. Before CreateMediaEntries has made
    // the slots there is nothing to refill.
    if (!mediaEntries.empty()) RepopulateMediaEntries();
}

void AmoebaDetailsScreen::Populate() {
    AmoebaMaker* live = amoeba.get();
    // Asked before the live pointer may be dropped below; after that the friend flag could no
    // longer be read and a friend's amoeba would keep its rename button.
    if (ui::Button* rename = changeNameButton.get())
        rename->gameObject().SetActive(!(live && live->isFriendAmoeba));
    // Trades the live amoeba for its GUID. The states are saved first because the GUID branch
    // below reads them back from file, and the original is kept for its skin settings. With amoeba
    // cleared, OnBackButtonPressed has nothing to return, so the live one stays where it is.
    if (alwaysCreateDisplayAmoebaFromScratch && live) {
        if (live->stateDynamics) live->stateDynamics->SaveStates(UploadPriority::Low);
        amoebaGUID = live->guid;
        originalAmoeba = live;
        amoeba = nullptr;
        live = nullptr;
    }
    if (live) {
        if (BehaviorManager* behaviours = live->behaviorManager())
            behaviours->EndActiveAndSelfEndedBehaviors();
        amoebaGUID = live->guid;
        if (live->traits) {
            amoebaTraits = live->traits->traitsRawValues;
            amoebaName = live->traits->traitsRawValues.name;
        }
        if (live->stateDynamics) amoebaStateValues = live->stateDynamics->amoebaStateValues;
        if (live->genetics) amoebaGenetics = live->genetics->geneticsRawValues;
        // Remembered for OnBackButtonPressed, which puts the live amoeba back under this parent.
        amoebaInitialParent = live->transform().parent();
    } else if (!amoebaGUID.IsEmpty()) {
        amoebaName = AmoebaMaker::GetNameOfAmoeba(amoebaGUID, false);
        amoebaStateValues = AmoebaFile::LoadAmoebaStateValues(amoebaGUID);
        amoebaGenetics = AmoebaFile::LoadAmoebaGenetics(amoebaGUID);
        amoebaTraits = AmoebaFile::LoadAmoebaTraits(amoebaGUID);
    }
    // Missing genetics count as not female, which selects the male pronouns. This and the name
    // must be settled before CreateMediaEntries, since that already writes the no-media sentence
    // with them.
    isFemale = amoebaGenetics && amoebaGenetics->gender == Gender::Female;
    CreateVial();
    CreateDisplayAmoeba();
    CreateMediaEntries();
    FillTextLines();
    CreateBars();
    // Lets Update begin trying to place the amoeba.
    populated_ = true;
}

// If the template or its component is missing, vial stays null: texts, media and bars still
// appear, but Update never places the amoeba.
void AmoebaDetailsScreen::CreateVial() {
    engine::GameObject* object = engine::Templates::Instantiate(vialPrefab, &transform());
    if (!object) return;
    AmoebaVial* made = object->GetComponent<AmoebaVial>();
    if (!made) return;
    vial = made;
    made->setShowGender(false);
    if (vialCamera) made->setCam(vialCamera.get());
    made->LayoutVial(vialCamera.get(), vialLocation.get());
}

void AmoebaDetailsScreen::CreateDisplayAmoeba() {
    AmoebaMaker* shown = amoeba.get();
    if (shown) {
        if (AmoebaController* controller = shown->amoebaController()) {
            // The live amoeba itself goes on show, so it is stopped here and set going again in
            // OnBackButtonPressed. Its old velocities are not kept.
            controller->paused = true;
            controller->ClearAllVelocities(true);
        }
    } else {
        engine::GameObject* object = engine::Templates::Instantiate(amoebaPrefab, &transform());
        if (!object) return;
        shown = object->GetComponent<AmoebaMaker>();
        if (!shown) return;
        // The display flag and the GUID are given before activation, so the amoeba already has
        // both when it becomes active.
        shown->SetAsDisplayAmoeba();
        shown->loadFromGUID = amoebaGUID;
        object->SetActive(true);
        // The copy waits at this far spot until Update hands it to the vial.
        object->transform().setPosition({3000.0f, 3000.0f, 0.0f});
    }
    displayAmoeba = shown;
    if (AmoebaMeshWrapper* wrapper = shown->meshWrapper()) {
        wrapper->hideTextureOverlays = hideTextureOverlays;
        // Set only when a live amoeba was replaced by a copy. The redraw comes last because the
        // overlay flag and the copied settings must both be in the wrapper before the skin is
        // drawn.
        if (AmoebaMaker* original = originalAmoeba.get()) wrapper->CopyAllSkinSettings(*original);
        wrapper->RedrawSkin();
    }
}

void AmoebaDetailsScreen::CreateMediaEntries() {
    // The slots are made once and only refilled afterwards; a second call would otherwise double
    // the strip and its listeners.
    if (!mediaEntries.empty() || !mediaEntriesLayout) return;
    for (int i = 0; i < maxMediaEntries; ++i) {
        engine::GameObject* object =
            engine::Templates::Instantiate(mediaEntryPrefab, &mediaEntriesLayout->transform());
        // A slot that can't be made is left out, so there may be fewer slots than maxMediaEntries;
        // RepopulateMediaEntries goes by the real count.
        if (!object) continue;
        AmoebaMediaSlot* slot = object->GetComponent<AmoebaMediaSlot>();
        if (!slot) continue;
        object->transform().setLocalEulerAngles({0.0f, 0.0f, mediaEntriesAngle});
        object->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        engine::Vector3 p = object->transform().localPosition();
        object->transform().setLocalPosition({p.x, p.y, 0.0f});
        slot->clickable = true;
        slot->onClicked.AddListener(*this, &AmoebaDetailsScreen::MediaEntryPressed);
        mediaEntries.emplace_back(slot);
    }
    RepopulateMediaEntries();
}

void AmoebaDetailsScreen::RepopulateMediaEntries() {
    std::vector<AmoebaScreenLinks::MediaEntryInfo> entries;
    if (AmoebaScreenLinks::mediaEntries) entries = AmoebaScreenLinks::mediaEntries(amoebaGUID);
    // Newest first; entries of the same date keep the order in which the hook gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.dateCreated > b.dateCreated; });
    const int slots = int(mediaEntries.size());
    // When there are too many entries the last place is given up for the "More..." slot. With
    // maxMediaEntries at 5, eight entries give four pictures and "More...", while exactly five
    // give five pictures and no such slot.
    hasMoreButton = int(entries.size()) > maxMediaEntries;
    numberOfUsedMediaEntries = hasMoreButton ? maxMediaEntries - 1 : std::min(int(entries.size()), slots);
    numberOfUsedMediaEntries = std::min(numberOfUsedMediaEntries, slots);
    for (int i = 0; i < slots; ++i) {
        AmoebaMediaSlot* slot = mediaEntries[size_t(i)].get();
        if (!slot) continue;
        if (i < numberOfUsedMediaEntries)
            slot->entry = entries[size_t(i)].entry;
        else
            slot->entry.reset();
        // The slot after the last used one becomes "More...". Its entry was reset above, and that
        // is how MediaEntryPressed tells it from a picture.
        slot->gameObject().SetActive(i < numberOfUsedMediaEntries + (hasMoreButton ? 1 : 0));
        slot->SetText(hasMoreButton && i == numberOfUsedMediaEntries ? "More..." : "");
    }
    // Must follow the activation above, because it only switches off slots that don't fit and
    // never switches one on.
    LayoutMediaEntries();
    // The pictures once the slots have their sizes.
    if (ui::HorizontalLayoutGroup* layout = mediaEntriesLayout.get())
        ui::LayoutRebuilder::ForceRebuildLayoutImmediate(ui::RectTransform::Of(layout->gameObject()));
    for (const auto& held : mediaEntries)
        if (AmoebaMediaSlot* slot = held.get()) slot->ShowPicture();
    UpdateNoMediaText();
}

// Counts a slot as wide as the row is high and drops slots from the end until the rest fit at the
// minimum spacing. With W 1000, H 300 and spacing limits of 20 and 40, four slots need 1260, so
// three stay at 940. The free 100 would allow gaps of 50, which are capped at 40, and the
// remaining 20 become a padding of 10 on each side.
void AmoebaDetailsScreen::LayoutMediaEntries() {
    ui::HorizontalLayoutGroup* layout = mediaEntriesLayout.get();
    if (!layout) return;
    const engine::Rect rect = ui::RectTransform::Of(layout->gameObject()).rect();
    const float W = rect.width, H = rect.height;
    const float screenWidth = float(CameraManager::screenWidth());
    int n = numberOfUsedMediaEntries + (hasMoreButton ? 1 : 0);
    while (n >= 1 && float(n) * H + float(n - 1) * minMediaSpacingFrac * screenWidth > W) --n;
    for (size_t i = 0; i < mediaEntries.size(); ++i)
        if (AmoebaMediaSlot* slot = mediaEntries[i].get()) {
            if (int(i) >= n) slot->gameObject().SetActive(false);
        }
    // One slot or none has no gap, and the test also keeps n - 1 from being a zero divisor.
    const float spacing =
        n > 1 ? std::min((W - float(n) * H) / float(n - 1), maxMediaSpacingFrac * screenWidth) : 0.0f;
    layout->spacing = spacing;
    const int side = int((W - (float(n) * H + float(std::max(n - 1, 0)) * spacing)) * 0.5f);
    layout->padding.left = side;
    layout->padding.right = side;
    layout->padding.top = 0;
    layout->padding.bottom = 0;
}

void AmoebaDetailsScreen::UpdateNoMediaText() {
    ui::Text* text = noMediaText.get();
    if (!text) return;
    if (numberOfUsedMediaEntries > 0) {
        text->gameObject().SetActive(false);
        return;
    }
    // Comparing with 0 keeps the index at 0 or 1. The draw is repeated on each call, so the
    // sentence may change after a rename or a refill.
    const std::string& format = noMediaFormats[engine::Random::Range(0, 2) == 0 ? 0 : 1];
    // The formats rely on this order of arguments: the name, then the two pronoun forms.
    text->setText(screen_text::Format(
        format,
        {amoebaName, std::string(isFemale ? GlobalStrings::FemalePronoun : GlobalStrings::MalePronoun),
         std::string(isFemale ? GlobalStrings::FemaleShePronoun : GlobalStrings::MaleHePronoun)}));
    text->gameObject().SetActive(true);
}

void AmoebaDetailsScreen::FillTextLines() {
    // Without a GUID there is no amoeba to describe, so the lines are hidden and the title is a
    // plain one.
    if (amoebaGUID.IsEmpty()) {
        if (ui::Text* title = screenTitle.get()) title->setText("Amoeba Details");
        for (auto& line : textEntries)
            if (ui::Text* t = line.get()) t->gameObject().SetActive(false);
        return;
    }
    if (ui::Text* title = screenTitle.get()) title->setText(amoebaName);
    std::vector<std::string> lines;
    // Data that could not be had is replaced by default values, so the lines are still built.
    for (const std::string& line : AmoebaMaker::InfoStrings(amoebaGenetics.value_or(GeneticsValues{}),
                                                            amoebaTraits.value_or(TraitsValues{}),
                                                            amoebaStateValues.value_or(AmoebaStateValues{})))
        lines.push_back(line);
    // Lines beyond the text entries are dropped and spare entries are blanked: with four entries,
    // three lines leave the last one empty and six lose their last two.
    for (size_t i = 0; i < textEntries.size(); ++i)
        if (ui::Text* t = textEntries[i].get()) t->setText(i < lines.size() ? lines[i] : "");
}

// Adds to the row without removing earlier bars, so it must run once per screen. It needs
// amoebaStateValues to be filled in first.
void AmoebaDetailsScreen::CreateBars() {
    ui::HorizontalLayoutGroup* layout = barEntriesLayout.get();
    if (!layout) return;
    std::vector<InfoVerticalProgress*> bars;
    for (const auto& state : AmoebaStateDynamics::stateInfo()) {
        // States more detailed than barDetailLevel get no bar.
        if (static_cast<int>(state.detailLevel) > static_cast<int>(barDetailLevel)) continue;
        engine::GameObject* object = engine::Templates::Instantiate(progressBarPrefab, &layout->transform());
        if (!object) continue;
        auto* bar = object->GetComponent<InfoVerticalProgress>();
        if (!bar) continue;
        if (auto* withImage = dynamic_cast<InfoVerticalImageProgress*>(bar))
            if (ui::Image* image = withImage->image.get()) {
                image->sprite = state.icon();
                // No picture to show: no white square either.
                image->setEnabled(image->sprite != nullptr);
                // The icon is as tall as its row and as wide as its picture needs.
                if (image->sprite) image->gameObject().AddComponent<FitToAspectImage>().fitToImage = image;
            }
        bar->setText(state.title);
        // A state missing from the values, or no values at all, shows as an empty bar.
        float value = 0.0f;
        if (amoebaStateValues) {
            auto it = amoebaStateValues->rawValues.find(state.state);
            if (it != amoebaStateValues->rawValues.end()) value = it->second;
        }
        // 0.37 fills 37 percent and 1.2 stops at 100; the colour is still chosen from the
        // unclamped value.
        bar->percent = std::clamp(value * 100.0f, 0.0f, 100.0f);
        bar->setBarColor(state.ColorForValue(value));
        bar->ScaleFont(scaleProgressBarFont);
        bars.push_back(bar);
    }
    const float W = ui::RectTransform::Of(layout->gameObject()).rect().width;
    // Widths wait until the loop is over because they depend on how many bars were really made,
    // not on the number of states.
    const auto [w, s] = BarWidthAndSpacing(int(bars.size()), W);
    for (InfoVerticalProgress* bar : bars) ui::RectTransform::Of(bar->gameObject()).setSizeDelta({w, 0.0f});
    layout->spacing = s;
}

void AmoebaDetailsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    if (populated_ && !amoebaPlaced) {
        // Once the vial has started: an amoeba given to it before would be given again at its
        // start, and its entry centre taken inside the vial.
        if (AmoebaVial* v = vial.get(); v && v->hasStarted() && displayAmoeba) {
            v->SetContainedAmoeba(displayAmoeba.get(), true, false);
            amoebaPlaced = true;
        }
    }
    // A grown amoeba, or one that put on a hat in the store, is seen from farther away.
    AmoebaVial* v = vial.get();
    // Tried on each update once the amoeba is in the vial. When it reports true the vial is laid
    // out for the camera again, and the amoeba is centred after that, since the layout may have
    // moved the vial.
    if (amoebaPlaced && v && vialCamera && AmoebaVial::WidenCameraToHold(*vialCamera, {v})) {
        v->LayoutVial(vialCamera.get(), vialLocation.get());
        v->CenterAmoeba();
    }
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnBackButtonPressed();
}

void AmoebaDetailsScreen::EnteringScreen(bool wasActive) {
    ScreenBase::EnteringScreen(wasActive);
    // Read again on each entry, so clothes changed in the store show on return. On an entry before
    // Populate there is no display amoeba yet and nothing happens.
    if (AmoebaMaker* shown = displayAmoeba.get()) shown->LoadWornClothesFromInventory();
}

void AmoebaDetailsScreen::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    // The slots are fitted to the strip's rect and the vial to vialLocation, so both are worked
    // out again when the banner changes the space.
    if (!mediaEntries.empty()) RepopulateMediaEntries();
    if (AmoebaVial* v = vial.get()) v->LayoutVial(vialCamera.get(), vialLocation.get());
}

void AmoebaDetailsScreen::OnBackButtonPressed() {
    // Holds only when the live amoeba itself was on show. It leaves the screen's vial for its old
    // parent and is unpaused before PopScreen, so that it isn't still tied to this screen when the
    // screen goes.
    if (AmoebaMaker* live = amoeba.get()) {
        live->transform().SetParent(amoebaInitialParent.get(), true);
        if (AmoebaVial* v = vial.get()) v->SetContainedAmoeba(nullptr, false, true);
        if (AmoebaController* controller = live->amoebaController()) controller->paused = false;
    }
    PopScreen(nullptr, false);
}

void AmoebaDetailsScreen::ShowChangeNameScreen() {
    auto* screen = CreateActiveScreen<ChangeAmoebaNameScreen>(true);
    if (!screen) return;
    screen->setSelectedAmoeba(displayAmoeba.get());
    screen->onNameChanged.AddListener(*this, &AmoebaDetailsScreen::NameChanged);
}

void AmoebaDetailsScreen::NameChanged(const std::string& name) {
    amoebaName = name;
    if (ui::Text* title = screenTitle.get()) title->setText(name);
    // The sentence contains the name, so it has to be written again along with the title.
    UpdateNoMediaText();
    if (AmoebaScreenLinks::renameInPlayground) AmoebaScreenLinks::renameInPlayground(*this, amoebaGUID, name);
}

void AmoebaDetailsScreen::ShowChangeClothesScreen() {
    if (AmoebaScreenLinks::openClothesStore) AmoebaScreenLinks::openClothesStore(*this, displayAmoeba.get());
}

void AmoebaDetailsScreen::MediaEntryPressed(AmoebaMediaSlot* entry) {
    if (!entry) return;
    if (entry->HasEntry()) {
        if (AmoebaScreenLinks::customEvent) AmoebaScreenLinks::customEvent("AmoebaDetailsMediaItemPress");
        if (AmoebaScreenLinks::openMediaDetail) AmoebaScreenLinks::openMediaDetail(*this, entry->entry);
    } else if (hasMoreButton) {
        if (AmoebaScreenLinks::customEvent) AmoebaScreenLinks::customEvent("AmoebaDetailsMoreMediaPress");
        if (AmoebaScreenLinks::openMediaViewer) AmoebaScreenLinks::openMediaViewer(*this, amoebaGUID);
    }
}

// Registers the vial, the slider and the screen's own parts along with the screen, because the
// screen stores only template names and looks them up when it is populated.
void AmoebaDetailsScreen::RegisterTemplate() {
    AmoebaVial::RegisterTemplate();
    AmoebaStatePanel::RegisterSliderTemplate();
    engine::Templates::Register(StateBarTemplateName, [](engine::GameObject& root) {
        // Three rows, top down: the icon, the bar, the label. The bar's width is set by the screen
        // and its height by the row of bars, so neither follows the other: the icon takes the
        // height of its row and a width to match its picture (given with the picture), centred,
        // rather than the bar's whole width, which the bar's squaring would turn into a height
        // far beyond the row.
        ui::RectTransform::Of(root).setSizeDelta({60, 0});
        auto& iconObject = ui::Child(root, "Icon", {0.5f, 0.7f}, {0.5f, 1.0f});
        auto& icon = iconObject.AddComponent<ui::Image>();
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        auto& background = ui::Child(root, "Background", {0.25f, 0.24f}, {0.75f, 0.66f});
        background.AddComponent<ui::Image>().setColor(engine::Color(0, 0, 0, 0.25f));
        auto& bar = engine::GameObject::Create("Bar", &background.transform());
        auto& barRT = ui::RectTransform::Of(bar);
        // Spans the width of the background and is fixed to its bottom edge, with the pivot there
        // too, so any height the bar is given grows upwards from zero.
        barRT.setAnchors({0, 0}, {1, 0});
        barRT.setPivot({0.5f, 0.0f});
        barRT.setSizeDelta({0, 0});
        bar.AddComponent<ui::Image>();
        // The label's height follows the bar's, so that its text fits whatever the screen's size;
        // the screen scales it down through the matcher.
        auto& label = ui::Child(root, "Label", {-0.25f, 0.0f}, {1.25f, labelHeightFrac});
        auto& text = ui::AddLabel(label, "", {.size = 28, .color = ink});
        text.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        text.resizeTextForBestFit = true;
        text.resizeTextMinSize = 8;
        text.resizeTextMaxSize = 28;
        auto& matcher = label.AddComponent<DimensionMatcher>();
        matcher.heightMatchesInOrder.push_back(
            {&ui::RectTransform::Of(root), DimensionMatcher::MatchType::Height, labelHeightFrac});
        auto& progress = root.AddComponent<InfoVerticalImageProgress>();
        progress.backgroundBar = &ui::RectTransform::Of(background);
        progress.coloredBar = &barRT;
        progress.image = &icon;
    });
    engine::Templates::Register(MediaSlotTemplateName, [](engine::GameObject& root) {
        ui::RectTransform::Of(root).setSizeDelta({100, 100});
        root.AddComponent<ui::LayoutElement>();
        // As wide as the strip makes it high.
        root.AddComponent<RectTransformAspectLayoutElement>().aspectRatio = mediaAspectRatio;
        root.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 1));
        auto& button = root.AddComponent<ui::Button>();
        auto& picture = ui::FillChild(root, "Picture", 6).AddComponent<ui::Image>();
        // Kept out of raycasts so that a press on the picture reaches the button on the root. The
        // picture starts hidden until ShowPicture finds a sprite.
        picture.raycastTarget = false;
        picture.gameObject().SetActive(false);
        auto& caption = ui::AddLabel(ui::FillChild(root, "Caption", 4), "", {.size = 24, .color = ink});
        auto& slot = root.AddComponent<AmoebaMediaSlot>();
        slot.caption = &caption;
        slot.button = &button;
        slot.picture = &picture;
    });
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        // The screen's own object stays unscaled: the vial and the amoeba copy live under it. The
        // interface is a canvas of its own below it.
        auto& canvasObject = engine::GameObject::Create("UI", &root.transform());
        engine::GameObject& content = PlaceholderScreenLayout::Build(canvasObject, "Amoeba Details");
        auto& screen = root.AddComponent<AmoebaDetailsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        screen.amoebaPrefab = std::string(AmoebaTemplates::Root);
        screen.vialPrefab = AmoebaVial::TemplateName;
        screen.progressBarPrefab = StateBarTemplateName;
        screen.mediaEntryPrefab = MediaSlotTemplateName;
        // Fetched before any label is added below, while content holds just what the layout built;
        // later the search could meet another text.
        screen.screenTitle = content.GetComponentInChildren<ui::Text>(true);

        screen.vialLocation =
            &ui::RectTransform::Of(ui::Child(content, "VialLocation", {0.05f, 0.52f}, {0.5f, 0.8f}));
        for (int i = 0; i < 4; ++i) {
            // The tops are 0.78, 0.715, 0.65 and 0.585. Each line is 0.06 high, which leaves a gap
            // of 0.005, and the last ends at 0.525, just above the bars at 0.5.
            const float top = 0.78f - float(i) * 0.065f;
            auto& line = ui::AddLabel(ui::Child(content, "Line", {0.52f, top - 0.06f}, {0.97f, top}), "",
                                      {.size = 30, .color = ink, .alignment = ui::TextAnchor::MiddleLeft});
            screen.textEntries.emplace_back(&line);
        }
        auto& bars = ui::Child(content, "Bars", {0.05f, 0.28f}, {0.95f, 0.5f});
        auto& barsLayout = bars.AddComponent<ui::HorizontalLayoutGroup>();
        // The layout must leave the widths alone because CreateBars sets them itself. The media
        // row below does the opposite and takes each slot's width from its aspect element.
        barsLayout.childControlWidth = false;
        barsLayout.childForceExpandWidth = false;
        barsLayout.childAlignment = ui::TextAnchor::MiddleCenter;
        screen.barEntriesLayout = &barsLayout;

        auto& media = ui::Child(content, "Media", {0.05f, 0.12f}, {0.95f, 0.25f});
        auto& mediaLayout = media.AddComponent<ui::HorizontalLayoutGroup>();
        mediaLayout.childControlWidth = true;
        mediaLayout.childForceExpandWidth = false;
        mediaLayout.childAlignment = ui::TextAnchor::MiddleLeft;
        screen.mediaEntriesLayout = &mediaLayout;
        // Has the same anchors as the media strip, whose place it takes when there is nothing to
        // show.
        auto& noMedia = ui::AddLabel(ui::Child(content, "NoMedia", {0.05f, 0.12f}, {0.95f, 0.25f}), "",
                                     {.size = 26, .color = ink});
        screen.noMediaText = &noMedia;

        auto addButton = [&](const char* name, const char* caption, float x0, float x1) -> ui::Button& {
            auto& object = ui::Child(content, name, {x0, 0.02f}, {x1, 0.09f});
            object.AddComponent<ui::Image>().setColor(engine::Color(0.35f, 0.55f, 0.7f, 1));
            return ui::AddButton(object, caption, {.size = 28, .color = engine::Color::white()});
        };
        // Three buttons, each 0.28 wide, with 0.04 between them and at both edges.
        screen.backButton = &addButton("Back", "Back", 0.04f, 0.32f);
        screen.changeNameButton = &addButton("Rename", "Rename", 0.36f, 0.64f);
        screen.changeClothesButton = &addButton("Clothes", "Clothes", 0.68f, 0.96f);

        auto& cameraObject = engine::GameObject::Create("VialCamera", &root.transform());
        cameraObject.transform().setPosition({-6000.0f, 0.0f, -50.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographic = true;
        // Only the starting size; Update widens the view when the amoeba needs more room.
        camera.orthographicSize = 20.0f;
        camera.clearFlags = engine::CameraClearFlags::Depth;
        camera.depth = 5.0f;
        screen.vialCamera = &camera;
        screen.vialView = &ScreenArt::AddCameraView(canvasObject, camera);
    });
}
