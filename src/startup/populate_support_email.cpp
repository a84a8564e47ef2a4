/*
 * Awake writes the text even if it equals the initial lastString; Update formats the address every
 * frame but writes only a changed result, with an empty address while there is no manager.
 */
#include "startup/populate_support_email.h"

#include "engine/ui/text.h"
#include "startup/startup_manager.h"
#include "startup/support_mail.h"

void PopulateSupportEmail::Awake() {
    Refresh(true);
}

void PopulateSupportEmail::Update() {
    Refresh(false);
}

void PopulateSupportEmail::Refresh(bool force) {
    StartupManager* startup = StartupManager::Manager();
    std::string shown = SupportMail::FormatWith(format, startup ? startup->supportEmail : "");
    if (!force && shown == lastString) return;
    lastString = shown;
    if (auto* text = GetComponent<engine::ui::Text>()) text->setText(shown);
}
