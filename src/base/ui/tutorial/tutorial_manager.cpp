/*
 * One manager holds the hint table, the record of which hints are complete or waiting, and the
 * code that turns a hint into a popup. Awake loads the record and prepares the popup template, and
 * Start checks the icons and reports loading as done. Changes to the record go through the Mark
 * methods, which save when something really changed. ShowTutorial stamps the time, updates the
 * record and then fills a new popup, either from the table or through one of the two Build methods
 * for content known only at run time.
 */
#include "base/ui/tutorial/tutorial_manager.h"

#include <algorithm>

#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/managers/asset_manager.h"
#include "base/storage/amoeba_file.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_column.h"
#include "base/ui/popup/info_image.h"
#include "base/ui/popup/info_multi_line_text.h"
#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/popup/info_row.h"
#include "base/ui/popup/info_single_line_text.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The result tells callers whether the list changed, and so whether a save is needed. One erase is
// enough for entries added here, because the Mark methods check for an ID before they append it.
bool Remove(std::vector<std::string>& list, std::string_view id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

float ScreenWidth() {
    return float(CameraManager::screenWidth());
}
float ScreenHeight() {
    return float(CameraManager::screenHeight());
}

}  // namespace

TutorialManager::TutorialManager() {
    // Catalogue returns a temporary that lives until the loop ends, so the entries are copied out
    // of it here.
    for (auto& [id, entry] : Catalogue()) entries.emplace(id, entry);
}

TutorialManager::TutorialManager(const TutorialManager& other) = default;

// ---- Start-up

void TutorialManager::Awake() {
    // An instance that AwakeSingleton turns down stops here, before it adds components or reads
    // the record.
    if (!AwakeSingleton()) return;
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    // PlayNotification needs a source, so one is added when the object came without it.
    if (!audioSource) audioSource = &gameObject().AddComponent<engine::AudioSource>();
    if (loadFromAssetFolder && !AssetFolder::Path().empty()) {
        // Clips and sprites that are already set are kept; the asset folder fills the gaps.
        if (!notificationAudioClip) notificationAudioClip = AssetFolder::LoadClip("ui/hint");
        if (!followSprite) followSprite = AssetFolder::LoadSprite("icons/follow").sprite;
    }
    LoadRecord();
    singletonLoadingWeight = 10.0f;
    // Loading stays unfinished until Start has run, so whoever waits on this flag does not see the
    // manager as ready between the two calls.
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;

    // A template already registered under this name is left in place, so the built-in one is a
    // fallback.
    if (!engine::Templates::Has(tutorialPopupPrefab)) {
        InfoPopupTemplates::Options options;
        options.loadSprites = loadFromAssetFolder;
        InfoPopupTemplates::Register(options);
    }
    // One popup made and warmed now, so the first real hint does not pay for the templates.
    if (engine::GameObject* warm = engine::Templates::Instantiate(tutorialPopupPrefab, &transform())) {
        // This first copy exists to do the costly setup early. It is destroyed at once, so it is
        // never left under the manager as a visible popup.
        if (auto* panel = warm->GetComponent<InfoPopupPanel>()) panel->Preload();
        engine::DestroyImmediate(*warm);
    }
}

void TutorialManager::Start() {
    SingletonBehaviour::Start();
    // Without an AssetManager, every entry that names an icon is reported. Missing icons are
    // logged and do not hold up loading.
    const AssetManager* assets = AssetManager::Manager();
    for (const auto& [id, entry] : entries) {
        if (entry.icon.empty()) continue;
        if (!assets || !assets->GetTutorialIcon(entry.icon))
            engine::Log::Error(engine::StringFormat("Missing icon {0} for tutorial {1}", entry.icon, id));
    }
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100.0f;
}

// Having no stored record is normal and gives a default one. A record that was stored without a
// setup date gets the current time, since DaysSinceSetup would otherwise count from the minimum
// date. That date is written out with the next Save, not here.
void TutorialManager::LoadRecord() {
    std::optional<TutorialsInfo> loaded = AmoebaFile::LoadTutorials();
    if (!loaded) {
        tutorialsInfo = TutorialsInfo{};
        return;
    }
    tutorialsInfo = std::move(*loaded);
    if (tutorialsInfo.setupDate == engine::DateTime::MinValue())
        tutorialsInfo.setupDate = engine::DateTime::Now();
}

void TutorialManager::Save() {
    AmoebaFile::SaveTutorials(tutorialsInfo);
}

// ---- The record

bool TutorialManager::IsComplete(std::string_view entry) const {
    return Contains(tutorialsInfo.complete, entry);
}

bool TutorialManager::RequiresDisplay(std::string_view entry) const {
    return Contains(tutorialsInfo.requiresDisplay, entry);
}

// Completing a hint also takes it off the waiting list, and both changes share one save. If the
// hint was already complete and not waiting, nothing is written.
void TutorialManager::MarkComplete(std::string_view entry) {
    bool changed = false;
    if (!Contains(tutorialsInfo.complete, entry)) {
        tutorialsInfo.complete.emplace_back(entry);
        changed = true;
    }
    // Remove stands on the left of || on purpose: the other way round, a hint just added to
    // complete would short-circuit the test and stay on the waiting list.
    changed = Remove(tutorialsInfo.requiresDisplay, entry) || changed;
    if (changed) Save();
}

// Does not put the hint back on the waiting list; that takes a separate MarkRequiresDisplay.
void TutorialManager::MarkIncomplete(std::string_view entry) {
    if (Remove(tutorialsInfo.complete, entry)) Save();
}

// The two lists are independent here: a hint that is already complete can be marked as waiting
// again, and it stays in complete.
void TutorialManager::MarkRequiresDisplay(std::string_view entry) {
    if (Contains(tutorialsInfo.requiresDisplay, entry)) return;
    tutorialsInfo.requiresDisplay.emplace_back(entry);
    Save();
}

void TutorialManager::MarkDoesNotRequireDisplay(std::string_view entry) {
    if (Remove(tutorialsInfo.requiresDisplay, entry)) Save();
}

// Clears the completed hints alone. The waiting list and the setup date are kept.
void TutorialManager::ResetAllTutorials() {
    tutorialsInfo.complete.clear();
    Save();
}

// ---- Time

void TutorialManager::SetLastTutorialTimeToCurrent() {
    lastTutorialTime = engine::Time::time();
}

// The limit itself counts as elapsed: with the last hint at 100 s and a gap of 30, this is true
// from 130 s on. The time of the last hint is not part of the saved record.
bool TutorialManager::HasElapsedSinceLastTutorialTime(double seconds) const {
    return engine::Time::time() >= lastTutorialTime + seconds;
}

// Counts in fractions, so 36 hours give 1.5. It uses the calendar clock, unlike the gap between
// hints, so changing the device's date changes the result.
double TutorialManager::DaysSinceSetup() const {
    return (engine::DateTime::Now() - tutorialsInfo.setupDate).TotalDays();
}

// ---- Pictures and sound

std::shared_ptr<engine::Sprite> TutorialManager::GetSpriteForTutorial(std::string_view entry) const {
    // An unknown ID, an entry without an icon and a missing AssetManager all give null, which
    // ShowTutorial treats as a hint without a picture.
    auto it = entries.find(entry);
    if (it == entries.end() || it->second.icon.empty()) return nullptr;
    const AssetManager* assets = AssetManager::Manager();
    return assets ? assets->GetTutorialIcon(it->second.icon) : nullptr;
}

// Text gives up room only to a picture beside it: a fraction of 0.5 becomes 0.39. A full-width
// picture has its own row, so the text keeps the whole width.
float TutorialManager::GetTextWidthFrac(LayoutType layoutType, float fullWidthFrac, bool hasSprite) {
    return hasSprite && layoutType != LayoutType::FullWidthSprite ? fullWidthFrac * 0.78f : fullWidthFrac;
}

void TutorialManager::PlayNotification() {
    if (engine::AudioSource* source = audioSource.get())
        if (notificationAudioClip) source->PlayOneShot(notificationAudioClip);
}

// ---- Showing a hint

TutorialPopupPanel* TutorialManager::ShowTutorial(std::string_view entry, engine::Transform& parent,
                                                  std::shared_ptr<engine::Sprite> overrideSprite,
                                                  DismissListener onDismiss, bool markComplete,
                                                  bool noSound) {
    // This is reported but does not stop the hint; the popup is still made under the inactive
    // parent.
    if (!parent.gameObject().activeInHierarchy())
        engine::Log::Error("Should not show a tutorial panel when its parent is not active!");
    // The time and the record are updated before the popup exists, so a hint that fails below
    // still counts as shown and, if asked for, as complete.
    lastTutorialTime = engine::Time::time();
    if (markComplete) MarkComplete(entry);

    engine::GameObject* object = engine::Templates::Instantiate(tutorialPopupPrefab, &parent);
    auto* popup = object ? object->GetComponent<TutorialPopupPanel>() : nullptr;
    if (!popup) {
        engine::Log::Error("The tutorial popup template has no TutorialPopupPanel: " + tutorialPopupPrefab);
        // The object was made under the parent already, so it has to be removed before returning
        // null.
        if (object) engine::DestroyImmediate(*object);
        return nullptr;
    }
    popup->tutorialEntry = std::string(entry);
    if (onDismiss) popup->onDismiss.AddListener(onDismiss);

    // These two hints get their content at run time and return before the table is consulted. The
    // sprite override and the notification sound therefore have no effect on them.
    if (entry == TutorialEntry::PlaygroundSidebarLegend) {
        BuildStatusBarLegend(*popup);
        return popup;
    }
    if (entry == TutorialEntry::ReachedNewLevel) {
        BuildNewLevel(*popup);
        return popup;
    }

    auto found = entries.find(entry);
    if (found == entries.end()) {
        engine::Log::Error("No tutorial entry data for " + std::string(entry));
        // Nothing would fill it: an empty popup is not left on the screen.
        engine::DestroyImmediate(*object);
        return nullptr;
    }
    const EntryDescription& description = found->second;
    // All widths below are shares of this one, which is itself the entry's share of the screen
    // width.
    const float W = description.widthFrac * ScreenWidth();

    InfoRow* row = popup->AddRow();
    InfoColumn* textColumn = row ? row->AddColumn() : nullptr;
    if (!textColumn) return popup;
    // A sprite from the caller wins over the entry's icon, which lets one entry show a different
    // picture each time.
    std::shared_ptr<engine::Sprite> sprite = overrideSprite ? overrideSprite : GetSpriteForTutorial(entry);
    // The order left, middle, right matters: the index also selects the alignment and the button
    // ID further down.
    const std::string* buttonTexts[3] = {&description.leftButtonText, &description.middleButtonText,
                                         &description.rightButtonText};
    // The number of labels in use sets the width of the button columns and tells the title and
    // text whether anything comes after them.
    int n = 0;
    for (const std::string* text : buttonTexts) n += text->empty() ? 0 : 1;

    if (!description.title.empty()) {
        if (InfoSingleLineText* title =
                textColumn->AddTitle(description.title, !description.mainText.empty() || n > 0))
            title->AlignTextCenter();
    }
    if (!description.mainText.empty()) {
        float textWidthFrac =
            GetTextWidthFrac(description.layoutType, description.widthFrac, sprite != nullptr);
        // Kept on the popup so that the caller can reach the text after this method returns, for
        // instance to fill in its placeholders.
        popup->mainText = textColumn->AddMultiLineText(description.mainText, textWidthFrac, -1.0f, n > 0);
    }

    if (sprite) {
        // A full-width picture goes into a row below the text. Its height follows the sprite's
        // shape: at a width of 600, a sprite of 300 by 200 gets a height of 400.
        if (description.layoutType == LayoutType::FullWidthSprite) {
            InfoRow* pictureRow = popup->AddRow();
            if (InfoColumn* gap = pictureRow ? pictureRow->AddColumn() : nullptr)
                gap->SetWidth(W * spriteSpacingFrac);
            if (InfoColumn* picture = pictureRow ? pictureRow->AddColumn() : nullptr) {
                picture->SetWidth(W);
                picture->SetHeight(W * sprite->rect().height / sprite->rect().width);
                picture->AddImage(sprite);
            }
        } else {
            // In the other layouts the picture stands in the text's row, in a square column after
            // a narrow gap.
            if (InfoColumn* gap = row->AddColumn()) gap->SetWidth(W * spriteSpacingFrac);
            if (InfoColumn* picture = row->AddColumn()) {
                picture->SetWidth(spriteWidthFrac * W);
                picture->SetHeight(spriteWidthFrac * W);
                picture->AddImage(sprite);
            }
        }
    }

    if (n > 0) {
        // With FullHeightSprite the buttons go inside the text column, so the picture can run
        // beside both text and buttons. Without a sprite there is nothing to stand beside, and
        // they get a row of their own.
        bool insideText = sprite && description.layoutType == LayoutType::FullHeightSprite;
        InfoRow* buttonRow = insideText ? textColumn->AddRow() : popup->AddRow();
        // Buttons share the width evenly: with 1000 units and two labels, each column gets 500, or
        // 390 inside the text column. The 0.78 has to agree with GetTextWidthFrac, or the buttons
        // would be wider or narrower than the text above them.
        float columnWidth = (insideText ? 0.78f * W : W) / float(n);
        const InfoButton::HorizontalAlignment alignments[3] = {InfoButton::HorizontalAlignment::Left,
                                                               InfoButton::HorizontalAlignment::Center,
                                                               InfoButton::HorizontalAlignment::Right};
        for (int i = 0; i < 3 && buttonRow; ++i) {
            // Empty labels are skipped without shifting the index, so a lone right-hand label is
            // still aligned to the right.
            if (buttonTexts[i]->empty()) continue;
            InfoColumn* column = buttonRow->AddColumn();
            if (!column) continue;
            column->SetWidth(columnWidth);
            if (InfoButton* button = column->AddButton(*buttonTexts[i], true)) {
                button->setFitText(true);
                button->setHorizontalAlignment(alignments[i]);
                // Only the left button carries the hint's own action; middle and right share the
                // ID for hiding or going on.
                button->buttonID = i == 0 ? ButtonType::ActionButton : ButtonType::HideNextButton;
            }
        }
    }

    if (description.playNotification && !noSound) PlayNotification();
    return popup;
}

// Lists the states that are shown at the chosen detail level, one icon and title per row, and
// closes with a Hide button.
void TutorialManager::BuildStatusBarLegend(TutorialPopupPanel& popup) {
    struct Line {
        std::shared_ptr<engine::Sprite> icon;
        std::string title;
    };
    std::vector<Line> lines;
    // stateInfo is a callback that may not be set, in which case the legend has the Follow line
    // alone.
    if (UiLinks::stateInfo)
        for (const UiLinks::StateRow& state : UiLinks::stateInfo())
            if (state.ShouldShowAtDetailLevel(statusBarLegendDetailLevel))
                lines.push_back({state.icon, state.title});
    lines.push_back({followSprite, "Follow"});

    const float sh = ScreenHeight(), sw = ScreenWidth();
    bool first = true;
    for (const Line& line : lines) {
        // Spacer rows go between lines and not before the first, so three lines get two spacers.
        if (!first) {
            if (InfoRow* spacing = popup.AddRow())
                if (InfoColumn* c = spacing->AddColumn()) c->SetHeight(statusBarLegendLineSpacingFrac * sh);
        }
        first = false;
        InfoRow* row = popup.AddRow();
        if (!row) continue;
        if (InfoColumn* icon = row->AddColumn()) {
            // Icon, gap and row height scale with the screen's height and the text with its width.
            // Using the height for both sides keeps the icon square.
            icon->SetWidth(statusBarLegendRowHeightFrac * sh);
            icon->SetHeight(statusBarLegendRowHeightFrac * sh);
            icon->AddImage(line.icon);
        }
        if (InfoColumn* gap = row->AddColumn()) gap->SetWidth(statusBarLegendImagePadFrac * sh);
        if (InfoColumn* text = row->AddColumn()) {
            text->SetHeight(statusBarLegendRowHeightFrac * sh);
            text->SetWidth(statusBarLegendTextWidthFrac * sw);
            text->AddSingleLineText(line.title, false);
        }
    }
    if (InfoRow* last = popup.AddRow())
        if (InfoColumn* c = last->AddColumn()) c->SetHeight(statusBarLegendLastLineSpacingFrac * sh);
    if (InfoRow* buttons = popup.AddRow())
        if (InfoColumn* c = buttons->AddColumn()) c->AddButton("Hide", true);
    // The rows hold the states as they are now, so the popup is thrown away when dismissed rather
    // than shown again later.
    popup.destroyWhenDismissed = true;
}

// One badge and one coin give "a new badge & 1 coin", and 3 badges with 50 coins give "3 new
// badges & 50 coins". With no coins the whole "&" part is dropped.
std::string TutorialManager::NewLevelText(int badges, int coins) {
    std::string coinPart = coins > 0
                               ? engine::StringFormat(" & {0:n0} {1}", coins, coins == 1 ? "coin" : "coins")
                               : std::string();
    std::string badgePart =
        badges == 1 ? std::string("a new badge") : engine::StringFormat("{0:n0} new badges", badges);
    return engine::StringFormat("The Redovovezuvod Ozadod Orozazorav has awarded you {0}{1}!", badgePart,
                                coinPart);
}

void TutorialManager::BuildNewLevel(TutorialPopupPanel& popup) {
    const float sw = ScreenWidth();
    // All three callbacks are optional and fall back to zero or no badge. They are read up front
    // because the list behind them is cleared further down.
    int coins = UiLinks::newlyNotifiedBadgesCoins ? UiLinks::newlyNotifiedBadgesCoins() : 0;
    int badges = UiLinks::numberOfNewlyNotifiedBadges ? UiLinks::numberOfNewlyNotifiedBadges() : 0;
    std::optional<UiLinks::Badge> badge =
        UiLinks::lastNewlyNotifiedBadge ? UiLinks::lastNewlyNotifiedBadge() : std::nullopt;

    // Kept outside the row's block because the spacer under the picture is sized from this text's
    // font.
    InfoMultiLineText* text = nullptr;
    if (InfoRow* row = popup.AddRow())
        if (InfoColumn* c = row->AddColumn()) {
            text = c->AddMultiLineText(NewLevelText(badges, coins), largeWidthFrac, -1.0f, true);
            if (text) text->AlignTextCenter();
        }
    if (InfoRow* row = popup.AddRow())
        if (InfoColumn* c = row->AddColumn()) {
            c->SetHeight(0.125f * sw);
            std::shared_ptr<engine::Sprite> picture;
            if (badge)
                picture = badge->sprite;
            else if (const AssetManager* assets = AssetManager::Manager())
                picture = assets->unknownBadge.sprite;
            c->AddImage(picture);
            // A fifth of a line of text, or nothing if the text could not be made.
            c->AddVerticalSpacer(0.2f * (text ? text->FontScreenHeight() : 0.0f));
        }
    if (InfoRow* row = popup.AddRow())
        if (InfoColumn* c = row->AddColumn()) {
            if (badge) {
                if (InfoSingleLineText* level = c->AddSingleLineSubContentText(
                        engine::StringFormat("Level {0} Owner: {1}", badge->levelNumber, badge->levelTitle),
                        false))
                    level->AlignTextCenter();
                // At the highest level there is no next title, so this line is left out.
                if (UiLinks::hasNextLevel && UiLinks::hasNextLevel()) {
                    std::string next = UiLinks::nextLevelTitle ? UiLinks::nextLevelTitle() : std::string();
                    if (InfoSingleLineText* line = c->AddSingleLineSubContentText(
                            engine::StringFormat("Next Level: {0}", next), true))
                        line->AlignTextCenter();
                }
                // Runs after the counts, the coins and the badge have been read, so these badges
                // are not announced again by the next popup.
                if (UiLinks::clearNewlyNotifiedBadgesList) UiLinks::clearNewlyNotifiedBadgesList();
            } else {
                // A missing badge is logged, but the popup still gets its OK button below, so the
                // player can close it.
                engine::Log::Error("No newly notified badges!");
            }
            c->SetWidth(largeWidthFrac * sw);
            if (InfoButton* ok = c->AddButton("OK", true)) {
                ok->setHorizontalAlignment(InfoButton::HorizontalAlignment::Center);
                ok->buttonID = ButtonType::HideNextButton;
                ok->setFitText(true);
            }
        }
    popup.destroyWhenDismissed = true;
}
