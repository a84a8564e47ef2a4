#pragma once
// The screen that redeems codes read from QR pictures: it shows the camera (on the desktop, a
// field where the player names a picture file), sends each text the decoder reads to the backend
// as "RedeemCode", applies what the reply awards (the coin balance the backend gives, the items
// into the inventory) and opens the result screen; refusals and errors show in a dialog. One
// code is redeemed at a time: texts that come while one is processed are dropped.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/online_events/backend_event_response.h"
#include "base/shell/screens/screen_base.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

class InventoryManager;
class ProgressDialogBox;
class RotatingCoin;

class ScanCodeScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "ScanCodeScreen";

    // One row for the result screen: an item (its SKU and the units added), the coins or the points.
    struct ProcessAwardsEntry {
        std::string sku;
        int32_t count = 0;
        int32_t coins = 0;
        int32_t points = 0;
    };
    // The most units of one item object that a reply may award.
    static constexpr int64_t maxAwardItemCount = 100;

    int32_t scannerVersion = 1;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::Text> infoText;
    engine::Ref<RotatingCoin> coin;
    engine::Ref<engine::ui::RectTransform> coinStartPosition;
    std::string loadingString = "Loading...";
    std::string scanReadyString = "Scan your QR Code to redeem it!";
    std::string noInternetString = "No Internet available, please check your connection.";
    std::string loggingInString = "Logging in, please wait a moment before scanning.";
    std::map<std::string, std::string> itemSKUTutorials = {{"item_microscope", "PlaygroundWonMicrobes"}};
    engine::Ref<ProgressDialogBox> progressDialog;
    engine::Ref<engine::AudioSource> audioSource;
    std::string initialTitle;
    bool reinitInUpdate = false;
    // The desktop camera's picture chooser: the file's path and the button that takes it.
    engine::Ref<engine::ui::InputField> pictureFileField;
    engine::Ref<engine::ui::Button> pictureFileButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> manualEntryButton;

    bool processing() const { return processing_; }
    void setProcessing(bool value);
    bool CanScan() const;
    std::string GetCurrentStatusString() const;
    void UpdateStatusText();

    void CodeScanned(const std::string& code);
    void ProcessRedeemCodeResponse(const std::string& code, const BackendEventResponse& response);
    void ProcessAwards(const std::string& code, const BackendEventResponse& response);
    void DisplayScanResult(const std::string& message, bool showUpgradeButton, bool exitScreenAfterDialog);
    void HandleScanResultDialog(bool yesPressed, bool showUpgradeButton, bool exitScreenAfterDialog);
    void OnCloseButtonPressed();
    void OnManualEntryPressed();
    // The picture file named in the field becomes the desktop camera's next frame.
    void OnPictureFileChosen();

    // The rows and texts a reply's script data awards, with the items added to the inventory.
    struct Awards {
        std::vector<ProcessAwardsEntry> rows;
        int64_t coins = 0;
        int64_t points = 0;
        int uniqueItems = 0;
        std::string extraText, altText, noAwardsText, sidebarURL;
    };
    static Awards ApplyAwards(const nlohmann::json& scriptData, InventoryManager* inventory,
                              const std::map<std::string, std::string>& tutorialsBySKU);

    // What a reply to "RedeemCode" means: the code was redeemed, or a message for the dialog
    // (empty for a refusal without one) with or without the upgrade button.
    struct ReplyOutcome {
        bool redeemed = false;
        bool refusal = false;  // the backend refused the code (not a failed request)
        std::string message;
        bool showUpgradeButton = false;
        std::string errorCode;
    };
    static ReplyOutcome ReadReply(const BackendEventResponse& response);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterTemplate();

private:
    engine::Routine Controller();
    bool processing_ = false;
    int listener_ = 0;
};
