#pragma once
// The map of places where codes can be scanned. Nothing opens it: the scan-location feature is
// not part of this game, so it only shows its status and its error panel.

#include <string>

#include "base/shell/screens/screen_base.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class ScanLocationsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ScanLocationsScreen";

    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::GameObject> mainContainer;
    engine::Ref<engine::GameObject> errorContainer;
    engine::Ref<engine::ui::Text> errorText;
    engine::Ref<engine::ui::Button> errorButton;
    engine::Ref<engine::ui::Button> backButton;

    // "Loading" while there is scan-location data, "No Internet Connection", "Authenticating",
    // else nothing.
    std::string StatusString() const;
    void ShowError(const std::string& message);
    void OnErrorButtonPressed();
    void OnBackButtonPressed() { PopScreen(nullptr, false); }
    void OnInfoButtonPressed() {}
    void OnScanLocationsRetrieved(bool, const std::string&) {}

    void Awake() override;
    void Update() override;

    static void RegisterTemplate();
};
