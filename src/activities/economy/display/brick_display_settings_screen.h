#pragma once
// The shop staff's set-up of the in-store display: the store's id and secret, validated with the
// backend, and a row per weekday with that day's schedule, each opening the day's screen. The
// secret is masked as it is typed and goes only into the validation request: it is never saved,
// shown or logged. Leaving without a validated store asks whether to validate first.

#include <string>

#include "base/online_events/backend_event_response.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/screens/screen_base.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class ProgressDialogBox;

class BrickDisplaySettingsScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "BrickDisplaySettingsScreen";
    static constexpr const char* mustValidateString =
        "You must validate your store data before you can start running in display mode.";
    static constexpr const char* missingDataString =
        "Please enter both a store Id and store secret before validating.";
    static constexpr const char* noInternetString = "Please connect to the Internet and try again.";
    static constexpr const char* notAuthenticatedString =
        "You are not yet authenticated, please wait a moment and try again.";
    static constexpr const char* validatingString = "Validating store data...";

    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> storeInfoText;
    engine::Ref<engine::ui::Button> validateButton;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::InputField> storeIdInput;
    engine::Ref<engine::ui::InputField> storeSecretInput;
    engine::Ref<engine::GameObject> storeValidatedImage;
    engine::Ref<engine::GameObject> storeNotValidatedImage;
    bool validatingData = false;
    engine::Ref<ProgressDialogBox> progressDialogBox;
    std::string defaultTitleString;

    bool HasAllData() const;
    void UpdateValidateButton();
    void UpdateTitleText();
    // The display manager's store id becomes the id field's text in lower case.
    void SaveData();
    void OnStoreIdOrSecretInputEnded();
    void OnOKButtonPressed();
    void ValidateStoreData();
    void DownloadSnapshotPressed() {}
    // The validation request: the id in lower case, the secret exactly as typed.
    LogEventRequest_ValidateStore ValidationRequest() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void RegisterTemplate();

private:
    void ShowMessage(const std::string& message);
    void ValidationReplied(const BackendEventResponse& response);
};
