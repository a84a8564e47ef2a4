/*
 * Runs the badge help screen: Awake wires the OK button, Start picks the picture, and Update
 * watches the back key, which ends in the same handler as the button. These three overrides call
 * the base class first and then stop if the instance is only being preloaded, so a preloaded one
 * gets no listener, picture or key handling from this class.
 */
#include "activities/economy/badges/badges_instructions_screen.h"

#include "activities/economy/score_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/managers/asset_manager.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void BadgesInstructionsScreen::Awake() {
    ScreenBase::Awake();
    // The base call above must come first, and it still runs for a preloaded instance; only this
    // screen's own wiring is skipped.
    if (isPreloading) return;
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &BadgesInstructionsScreen::OnOKButtonPressed);
}

void BadgesInstructionsScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    ui::Image* image = badgeImage.get();
    if (!image) return;
    const ScoreManager* score = ScoreManager::Manager();
    // A missing score manager and a player without badges are treated alike: both leave this null
    // and lead to the unknown-badge picture. If the asset manager is missing too, the image keeps
    // the sprite it has.
    const BadgeInfo* last = score ? score->LastOwnedBadge() : nullptr;
    if (last) {
        image->sprite = last->BadgeSprite(true);
    } else if (const AssetManager* assets = AssetManager::Manager()) {
        image->sprite = assets->unknownBadge.sprite;
    }
}

void BadgesInstructionsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The topmost test keeps one press of the back key from also closing this screen when another
    // lies above it.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) OnOKButtonPressed();
}

void BadgesInstructionsScreen::OnOKButtonPressed() {
    PopScreen(nullptr, false);
}

// The layout helper builds the common frame and returns the content area that the rest is placed
// in. The screen component goes on the root, and it must exist before ListBannerArea, which takes
// it as an argument.
void BadgesInstructionsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Badges");
        auto& screen = root.AddComponent<BadgesInstructionsScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        auto& frame = ui::Child(content, "Frame", {0.08f, 0.16f}, {0.92f, 0.86f});
        store_look::AddImage(frame, "ui/badge_help_frame", engine::Color(1.0f, 0.98f, 0.92f, 1.0f), 12);
        auto& imageObject = ui::Child(frame, "BadgeImage", {0.04f, 0.45f}, {0.3f, 0.95f});
        auto& image = imageObject.AddComponent<ui::Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        screen.badgeImage = &image;
        ui::AddLabel(ui::Child(frame, "Text", {0.33f, 0.3f}, {0.96f, 0.95f}),
                     "Every level you reach earns you a badge and its coins.\n"
                     "Points come from caring for your amoebas: a visit each day, coins and poo picked up, "
                     "insects squashed, and happy, well-fed amoebas.\n"
                     "The badge to aim for next shows first in your list, with how far along you are.",
                     {.size = 26, .color = store_look::ink, .alignment = ui::TextAnchor::UpperLeft});
        auto& ok = ui::Child(frame, "OK", {0.35f, 0.06f}, {0.65f, 0.22f});
        screen.okButton = &store_look::AddButton(ok, "ui/badge_ok_button", store_look::buy, "OK", 30);
    });
}
