/*
 * Fills a drop-down with the regions of PrivacyManager, sizes its list to the screen, and on OK
 * hands the chosen text back to PrivacyManager. The option index is the link: FillOptions turns
 * the stored region into an index, and SelectedRegion turns the index back into text.
 * RegisterTemplate builds the objects that the other methods reach through regionsDropdown and
 * okButton, and those methods cope with the references being unset.
 */
#include "activities/online/screens/region_settings_screen.h"

#include <algorithm>

#include "activities/online/privacy_manager.h"
#include "activities/online/screens/privacy_settings_screen.h"
#include "base/shell/input/camera_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void RegionSettingsScreen::Awake() {
    ScreenBase::Awake();
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &RegionSettingsScreen::OnOKButtonPressed);
    if (ui::Button* back = backButton.get())
        back->onClick.AddListener(*this, &RegionSettingsScreen::ExitWithoutSave);
}

void RegionSettingsScreen::Start() {
    AccountPromptScreen::Start();
    if (isPreloading) return;
    // Filling comes first because SizeList counts the options to choose the height of the list.
    FillOptions();
    SizeList();
}

// Sizes the drop-down's template, from which the open list is made. It adds to the width already
// there, so it is meant to run once per screen: a second run would widen the list again.
void RegionSettingsScreen::SizeList() {
    ui::Dropdown* dropdown = regionsDropdown.get();
    if (!dropdown || !dropdown->templateRect.get()) return;
    float row = static_cast<float>(CameraManager::screenHeight()) * rowHeightFrac;
    // On a screen 1000 px high a row is 83 px: six regions give a list of 4 rows, 332 px, and two
    // regions one of 166 px.
    int shown = std::min(maxVisibleRows, static_cast<int>(dropdown->options.size()));
    ui::RectTransform& list = *dropdown->templateRect;
    engine::Vector2 size = list.sizeDelta();
    list.setSizeDelta({size.x + 0.5f * row, row * static_cast<float>(shown)});
    if (ui::Toggle* item = list.gameObject().GetComponentInChildren<ui::Toggle>(true)) {
        ui::RectTransform& itemRect = ui::RectTransform::Of(item->gameObject());
        itemRect.setSizeDelta({itemRect.sizeDelta().x, row});
        if (ui::RectTransform* parent = itemRect.parentRect())
            parent->setSizeDelta({parent->sizeDelta().x, row});
    }
    bool wasActive = list.gameObject().activeSelf();
    // RegisterTemplate leaves the list inactive; it is switched on just for the rebuild, then
    // returned to its former state so that the template itself doesn't show.
    list.gameObject().SetActive(true);
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    list.gameObject().SetActive(wasActive);
}

void RegionSettingsScreen::FillOptions() {
    ui::Dropdown* dropdown = regionsDropdown.get();
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!dropdown || !privacy) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(privacy->regions);
    const auto& regions = privacy->regions;
    auto at = std::find(regions.begin(), regions.end(), privacy->Region());
    // With the regions Asia, Europe, North America, a stored Europe gives index 1 and an unknown
    // region gives 2. If North America is missing too, index 0 is used, which SelectedRegion
    // rejects when the list is empty.
    if (at == regions.end()) at = std::find(regions.begin(), regions.end(), PrivacyManager::NorthAmerica);
    int index = at == regions.end() ? 0 : static_cast<int>(at - regions.begin());
    dropdown->SetValueWithoutNotify(index);
    dropdown->RefreshShownValue();
}

std::string RegionSettingsScreen::SelectedRegion() const {
    const ui::Dropdown* dropdown = regionsDropdown.get();
    if (!dropdown || dropdown->value() < 0 || dropdown->value() >= static_cast<int>(dropdown->options.size()))
        return {};
    return dropdown->options[static_cast<size_t>(dropdown->value())].text;
}

void RegionSettingsScreen::OnOKButtonPressed() {
    PrivacyManager* privacy = PrivacyManager::Manager();
    if (!privacy) return;
    bool askPrivacy = privacy->SetRegion(SelectedRegion());
    // Both values are taken before PopScreen, because this screen is closing from then on and the
    // next one needs them.
    ScreenManager::ScreenGroup group = ScreenManager::SafeScreenGroup(this);
    bool showPending = showPendingUpdateIfNotConnected;
    PopScreen(nullptr, false);
    if (askPrivacy) {
        if (ScreenManager* screens = ScreenManager::Manager())
            if (auto* next = screens->CreateActiveScreen<PrivacySettingsScreen>(group, true)) {
                // With the back button off, the player can't step back from the privacy choice
                // that the new region calls for. The pending dialog is left to that screen too, so
                // this method returns before showing it.
                next->setAllowBackButton(false);
                next->showPendingUpdateIfNotConnected = showPending;
            }
        return;
    }
    if (showPending) ShowChangesPendingConnectionDialog(nullptr);
}

void RegionSettingsScreen::RegisterTemplate() {
    RegisterPromptTemplate<RegionSettingsScreen>(
        "Region", [](RegionSettingsScreen& screen, engine::GameObject& content) {
            AddLine(content, "Prompt", "Where do you live?", {0.05f, 0.74f}, {0.95f, 0.83f}, 30);
            engine::GameObject& box = ui::Child(content, "Regions", {0.15f, 0.56f}, {0.85f, 0.7f});
            box.AddComponent<ui::Image>().setColor(engine::Color(1, 1, 1, 1));
            auto& dropdown = box.AddComponent<ui::Dropdown>();
            engine::GameObject& caption = ui::FillChild(box, "Label", 6);
            dropdown.captionText = engine::Ref<ui::Text>(&ui::AddLabel(caption, "", {.size = 26}));
            // The list below the box: a content column holding the row that every option copies.
            engine::GameObject& list = ui::Child(box, "Template", {0, 0}, {1, 0}, {0, -200}, {0, 0});
            // The top edge is the pivot, so the list grows downwards from the box when SizeList
            // changes its height.
            ui::RectTransform::Of(list).setPivot({0.5f, 1.0f});
            list.AddComponent<ui::Image>().setColor(engine::Color(0.97f, 0.97f, 0.97f, 1));
            engine::GameObject& column = ui::Child(list, "Content", {0, 1}, {1, 1});
            ui::RectTransform& columnRect = ui::RectTransform::Of(column);
            columnRect.setPivot({0.5f, 1.0f});
            columnRect.setSizeDelta({0, 40});
            engine::GameObject& item = ui::Child(column, "Item", {0, 1}, {1, 1});
            ui::RectTransform::Of(item).setSizeDelta({0, 40});
            item.AddComponent<ui::Image>().setColor(engine::Color(0.9f, 0.95f, 1, 1));
            item.AddComponent<ui::Toggle>();
            engine::GameObject& itemLabel = ui::FillChild(item, "Item Label", 4);
            dropdown.itemText = engine::Ref<ui::Text>(&ui::AddLabel(itemLabel, "", {.size = 24}));
            list.SetActive(false);
            dropdown.templateRect = engine::Ref<ui::RectTransform>(&ui::RectTransform::Of(list));
            screen.regionsDropdown = engine::Ref<ui::Dropdown>(&dropdown);
            screen.okButton =
                engine::Ref<ui::Button>(&AddButton(content, "OK", "OK", {0.55f, 0.08f}, {0.85f, 0.2f}));
            screen.backButton =
                engine::Ref<ui::Button>(&AddButton(content, "Back", "Back", {0.15f, 0.08f}, {0.45f, 0.2f}));
        });
}
