/*
 * Shows the microscope help with a flashing danger bar and rings that scale with their layout box.
 * The registered template builds the widgets and stores references to them on the screen; Awake
 * then chooses the danger text, remembers the rings' starting scale and connects the OK button.
 * From then on each frame refreshes the flash and the rings and checks for the back action. While
 * the screen is only being preloaded, its own setup and updates are skipped.
 */
#include "activities/microscope/microscope_instructions_screen.h"

#include <cmath>

#include "activities/parental/parental_controls_manager.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/store_look.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/ui_build.h"

namespace ui = engine::ui;

void MicroscopeInstructionsScreen::OnOKButtonPressed() {
    PopScreen(nullptr, false);
}

void MicroscopeInstructionsScreen::UpdateFlashImage() {
    ui::Image* image = healthFlashImage.get();
    if (!image) return;
    const float t = float(engine::Time::time()) * flashDangerSpeed;
    // A triangle wave with a period of 2: t = 0 gives p = 0, 0.5 gives 0.5, 1 gives 1 and 1.5
    // gives 0.5 again.
    float m = std::fmod(t, 2.0f);
    const float p = 1 - std::abs(m - 1);
    const engine::Color colour = image->color();
    // Only green and blue follow the wave, so an image with full red swings between red and white
    // and keeps its alpha.
    image->setColor(engine::Color(colour.r, p, p, colour.a));
}

void MicroscopeInstructionsScreen::LayoutRings() {
    engine::GameObject* rings = ringsSystem.get();
    ui::RectTransform* rect = ringsRectTransform.get();
    // The rect is found in Awake, so a banner change before that, or on a preloading screen, ends
    // here. The height check also prevents a division by zero.
    if (!rings || !rect || ringsStartingScaleGoodForHeight <= 0) return;
    // Always scaled from the remembered starting scale, so calling this every frame doesn't
    // compound. With a reference height of 200, a box 300 high gives 1.5 times that scale.
    rings->transform().setLocalScale(initialRingsScale *
                                     (rect->rect().height / ringsStartingScaleGoodForHeight));
}

void MicroscopeInstructionsScreen::AdjustedForBannerAds(float height) {
    // The base class handles the banner first, so that the rings are measured after its
    // adjustment.
    ScreenBase::AdjustedForBannerAds(height);
    LayoutRings();
}

void MicroscopeInstructionsScreen::Awake() {
    ScreenBase::Awake();
    // Leaving here means a preloading screen has no button listener and no ring rect.
    if (isPreloading) return;
    const ParentalControlsManager* parental = ParentalControlsManager::Manager();
    if (ui::Text* text = dangerZoneText.get())
        text->setText(parental && parental->ShouldDisableMicrobeDeaths()
                          ? dangerZoneParentalControlsString
                          : dangerZoneNoParentalControlsString);
    if (engine::GameObject* rings = ringsSystem.get()) {
        ringsRectTransform = ui::RectTransform::Of(*rings);
        // Must be read before the first LayoutRings call, which overwrites the rings' local scale.
        initialRingsScale = rings->transform().localScale();
    }
    if (ui::Button* ok = okButton.get())
        ok->onClick.AddListener(*this, &MicroscopeInstructionsScreen::OnOKButtonPressed);
    UpdateFlashImage();
    LayoutRings();
}

void MicroscopeInstructionsScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    UpdateFlashImage();
    LayoutRings();
}

void MicroscopeInstructionsScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    UpdateFlashImage();
    LayoutRings();
    // The topmost check keeps a back press meant for a screen above from closing this one too.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void MicroscopeInstructionsScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "Microscope Help");
        // Awake and the update methods test each widget reference before use, so a widget left
        // unassigned here loses its behaviour without stopping the rest.
        auto& screen = root.AddComponent<MicroscopeInstructionsScreen>();
        screen.hidesPreviousScreen = false;
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        ui::AddLabel(
            ui::Child(content, "Feeding", {0.05f, 0.66f}, {0.95f, 0.86f}),
            "Tap inside the dish to feed. Tap eggs to hatch them. Rings show a microbe that needs food.",
            {.size = 26, .color = store_look::ink});
        auto& rings = ui::Child(content, "Rings", {0.4f, 0.44f}, {0.6f, 0.64f});
        rings.AddComponent<ui::Image>().setColor(engine::Color(0.4f, 0.7f, 1.0f, 0.6f));
        screen.ringsSystem = &rings;
        auto& flash = ui::Child(content, "DangerFlash", {0.2f, 0.36f}, {0.8f, 0.42f});
        auto& flashImage = flash.AddComponent<ui::Image>();
        // The red and alpha set here stay for good, since UpdateFlashImage replaces only the other
        // two channels.
        flashImage.setColor(engine::Color(1, 0, 0, 1));
        screen.healthFlashImage = &flashImage;
        // The label is created without text because Awake picks the wording from the parental
        // setting.
        screen.dangerZoneText =
            &ui::AddLabel(ui::Child(content, "DangerZone", {0.05f, 0.24f}, {0.95f, 0.34f}), "",
                          {.size = 26, .color = store_look::ink});
        auto& ok = ui::Child(content, "OK", {0.35f, 0.06f}, {0.65f, 0.2f});
        screen.okButton = &store_look::AddButton(ok, "ui/badge_ok_button", store_look::buy, "OK", 30);
    });
}
