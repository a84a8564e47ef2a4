/*
 * Works out a Plan from the facts alone and keeps no state between calls. Decide asks
 * ChooseFirstScreen for the screen underneath and then appends prompts, so the sequence of its
 * blocks is the push order and moving one changes what the player sees in front. LowMemoryText
 * supplies the notice's wording.
 */
#include "startup/startup_prompts.h"

#include "startup/launch_payload.h"

StartupPrompts::FirstScreen StartupPrompts::ChooseFirstScreen(const StartupFacts& facts) {
    if (!facts.firstEnclosureToDisplay.IsEmpty() &&
        facts.firstScreen == NotificationLaunchScreens::Playground && facts.ownsFirstEnclosure)
        return FirstScreen::Playground;
    // A playground payload for an enclosure that is not owned lands here too. Without enclosures
    // the pond is opened whatever else the payload names.
    if (facts.hasEnclosures && facts.firstScreen != NotificationLaunchScreens::Pond)
        return FirstScreen::HomeScreen;
    return FirstScreen::HomeScreenAndPond;
}

std::string StartupPrompts::LowMemoryText(bool merchandise, bool gif) {
    std::string features;
    if (merchandise) features += "the Merchandise Store";
    if (merchandise && gif) features += " & ";
    if (gif) features += "animated GIF recordings";
    return "Because your device has less than 1 GB of RAM, we have disabled " + features +
           " to improve stability.";
}

StartupPrompts::Plan StartupPrompts::Decide(const StartupFacts& facts) {
    Plan plan;
    plan.firstScreen = ChooseFirstScreen(facts);

    bool displayName = facts.shouldAskForDisplayName;
    if (displayName) {
        plan.prompts.push_back(Prompt::DisplayName);
        // A player whose name is still blank gets no back button.
        plan.displayNameBackButton = !facts.displayNameBlank;
    }

    if (facts.hasPrivacyManager) {
        // At most one privacy prompt is pushed, and an unknown region wins over the EEA check.
        if (facts.isUnknownRegion) {
            plan.prompts.push_back(Prompt::RegionSettings);
        } else if (facts.isEEA && facts.isPrivacyNotSpecified) {
            plan.prompts.push_back(Prompt::PrivacySettings);
        }
        plan.privacyShowPendingUpdate = !displayName;
    }

    if (facts.isSocialLinked) {
        plan.markFirstLoginShown = true;
    } else if (!facts.hasShownFirstLogin) {
        plan.prompts.push_back(Prompt::FirstLogin);
    }

    // This condition ensures that LowMemoryText has at least one feature to name.
    if (!facts.hasShownNotEnoughRAMWarning && (facts.merchandiseNotEnoughRAM || facts.gifNotEnoughRAM)) {
        plan.prompts.push_back(Prompt::LowMemory);
        plan.lowMemoryText = LowMemoryText(facts.merchandiseNotEnoughRAM, facts.gifNotEnoughRAM);
    }

    if (facts.errorDownloadingData && !facts.isSocialLinked) plan.prompts.push_back(Prompt::DownloadError);
    return plan;
}
