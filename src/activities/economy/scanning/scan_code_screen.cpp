/*
 * Takes codes from the scanner or the typing screen, has the backend redeem them and shows the
 * awards or the refusal. CodeScanned is the common entry: it checks connection and login, sets
 * processing_ and sends the request. ProcessRedeemCodeResponse sorts the reply with ReadReply and
 * goes on to ProcessAwards or DisplayScanResult. While processing_ is set, further codes, the back
 * key and the close button are ignored, so a path that keeps the screen open has to clear it
 * again. The scanner lives outside the screen, which shows and hides it as it is enabled, disabled
 * and destroyed.
 */
#include "activities/economy/scanning/scan_code_screen.h"

#include <algorithm>
#include <limits>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/scanning/scan_code_manual_screen.h"
#include "activities/economy/scanning/scan_result_screen.h"
#include "activities/economy/scanning/scanner_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/online_links.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/managers/asset_folder.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/services/qr/image_file_camera.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/life/screens/rotating_coin.h"

namespace ui = engine::ui;
using Json = nlohmann::json;

namespace {

// Cuts to the nearest limit instead of wrapping: 3000000000 becomes 2147483647, where a plain cast
// would give a negative number.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The integer a key holds, 0 when it holds none.
int64_t IntegerOr0(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return 0;
    // The JSON library keeps unsigned integers apart from signed ones. A value above INT64_MAX is
    // cut to that limit, since reading it as int64_t would turn it negative. A number written with
    // a fraction, such as 3.0, does not count as an integer and has already given 0.
    if (found->is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(found->get<uint64_t>(), uint64_t(INT64_MAX)));
    return found->get<int64_t>();
}

// A missing key and a value that is not text both give an empty string. A caller that must tell
// them apart asks contains() first, as ReadReply does for "errormessage".
std::string TextOf(const Json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The test is made by subtracting from the limit, because a signed addition that overflows is
// undefined and cannot be checked afterwards. With a = INT64_MAX - 5 and b = 10, a is greater than
// INT64_MAX - 10, so the result is INT64_MAX.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
    if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
    return a + b;
}

}  // namespace

void ScanCodeScreen::Awake() {
    ScreenBase::Awake();
    if (isPreloading) return;
    if (ui::Text* title = titleText.get()) {
        // The template's own title is kept here before the loading text replaces it; Controller
        // puts it back once the scanner is shown.
        initialTitle = title->text();
        title->setText(loadingString);
    }
    if (!audioSource) audioSource = GetComponentInChildren<engine::AudioSource>(true);
    if (RotatingCoin* spinning = coin.get()) {
        // A coin that is already inactive in the template is dropped for good, so Controller does
        // not switch it on later. An active one is just hidden until then.
        if (!spinning->gameObject().activeSelf())
            coin = {};
        else
            spinning->gameObject().SetActive(false);
    }
    if (ui::Text* info = infoText.get()) info->gameObject().SetActive(false);
    if (ui::Button* close = closeButton.get())
        close->onClick.AddListener(*this, &ScanCodeScreen::OnCloseButtonPressed);
    if (ui::Button* manual = manualEntryButton.get())
        manual->onClick.AddListener(*this, &ScanCodeScreen::OnManualEntryPressed);
    if (ui::Button* picture = pictureFileButton.get())
        picture->onClick.AddListener(*this, &ScanCodeScreen::OnPictureFileChosen);
}

void ScanCodeScreen::Start() {
    ScreenBase::Start();
    if (isPreloading) return;
    UpdateStatusText();
    // The listener id is kept because the scanner outlives this screen: OnDestroy uses it to
    // remove the callback again.
    if (ScannerManager* scanner = ScannerManager::Manager()) {
        engine::Ref<ScanCodeScreen> self(this);
        listener_ = scanner->AddListener([self](const std::string& code) {
            if (ScanCodeScreen* screen = self.get()) screen->CodeScanned(code);
        });
    }
    StartRoutine(Controller());
}

// Spreads the start over two frames: the scanner and the title come in the first, the coin in the
// second. The coin is activated before it is placed and shrunk to zero.
engine::Routine ScanCodeScreen::Controller() {
    co_await engine::NextFrame();
    if (ScannerManager* scanner = ScannerManager::Manager()) scanner->Show();
    // Setting the flag to its own value changes nothing on the screen but tells the scanner that
    // was just shown whether to work or to stand still.
    setProcessing(processing_);
    if (ui::Text* title = titleText.get()) {
        title->setText(initialTitle);
        title->gameObject().SetActive(true);
    }
    co_await engine::NextFrame();
    if (RotatingCoin* spinning = coin.get()) {
        spinning->gameObject().SetActive(true);
        spinning->PositionIn(coinStartPosition.get());
        spinning->ZeroScale();
    }
}

void ScanCodeScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // The back key is ignored while a code is being redeemed, so the reply still finds its screen.
    if (ScreenManager::BackPressed(this) && IsTopmostScreen() && !processing_) {
        PopScreen(nullptr, false);
        // Leaves at once, so that a screen which has just closed itself does not show the scanner
        // again below.
        return;
    }
    UpdateStatusText();
    if (reinitInUpdate) {
        reinitInUpdate = false;
        if (ScannerManager* scanner = ScannerManager::Manager()) scanner->Show();
        setProcessing(processing_);
    }
}

// Enabling just leaves a note, and the next Update shows the scanner and restores its working
// state. This undoes the Hide that OnDisable did, for example after a dialog had switched the
// screen off.
void ScanCodeScreen::OnEnable() {
    reinitInUpdate = true;
}

void ScanCodeScreen::OnDisable() {
    if (isPreloading) return;
    if (ScannerManager* scanner = ScannerManager::Manager()) scanner->Hide();
}

void ScanCodeScreen::OnDestroy() {
    if (!isPreloading)
        if (ScannerManager* scanner = ScannerManager::Manager()) {
            // The callback goes first, so hiding the scanner cannot bring one more code to a
            // screen that is being destroyed.
            scanner->RemoveListener(listener_);
            scanner->Hide();
        }
    ScreenBase::OnDestroy();
}

// Keeps the flag and the scanner in step: true stops its work, false restarts it. The flag is
// stored even when there is no scanner manager.
void ScanCodeScreen::setProcessing(bool value) {
    processing_ = value;
    ScannerManager* scanner = ScannerManager::Manager();
    if (!scanner) return;
    if (value)
        scanner->StopWork();
    else
        scanner->RestartWork();
}

// Redeeming needs an account manager, a finished login and a connection. GetCurrentStatusString
// tests the same conditions, so whenever this is false it returns the no-internet or the
// logging-in text.
bool ScanCodeScreen::CanScan() const {
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated() && engine::Services::Get().device().isInternetReachable();
}

std::string ScanCodeScreen::GetCurrentStatusString() const {
    // The connection is tested first: a player who is offline and also not logged in is told about
    // the missing internet, not about a login that cannot proceed.
    if (!engine::Services::Get().device().isInternetReachable()) return noInternetString;
    AccountManager* account = AccountManager::Manager();
    if (!account || !account->isAuthenticated()) return loggingInString;
    return scanReadyString;
}

void ScanCodeScreen::UpdateStatusText() {
    if (ui::Text* status = statusText.get()) status->setText(GetCurrentStatusString());
}

void ScanCodeScreen::OnPictureFileChosen() {
    ui::InputField* field = pictureFileField.get();
    engine::ImageFileCamera* camera = engine::Services::Get().imageFileCamera();
    if (!field || !camera) return;
    std::string path = field->text();
    // For a path of nothing but blanks the search gives npos and this erase clears the whole
    // string. The next line then computes npos + 1, which is 0, and erases from the start of an
    // empty string, so the empty test below catches it.
    path.erase(0, path.find_first_not_of(" \t\r\n"));
    path.erase(path.find_last_not_of(" \t\r\n") + 1);
    if (path.empty()) return;
    if (!camera->ChooseImageFile(path)) engine::Log::Warning("The picture " + path + " could not be read");
}

// Called by the scanner's listener and by the typing screen, so typed codes pass the same checks
// as scanned ones. A code that comes while another is being redeemed is dropped without sound or
// message.
void ScanCodeScreen::CodeScanned(const std::string& code) {
    if (processing_) return;
    if (engine::AudioSource* sound = audioSource.get()) sound->Play();
    if (!CanScan()) {
        // The dialog shows the same text as the status line. The general sentence steps in when
        // that string has been set to empty.
        std::string message = GetCurrentStatusString();
        if (message.empty()) message = "Could not process scan, please wait a moment and try again.";
        if (DialogBox* dialog = CreateSimpleDialogBox(this, message))
            if (ui::Button* ok = dialog->buttonYes.get()) {
                engine::Ref<ScanCodeScreen> self(this);
                ok->onClick.AddListener([self] {
                    if (ScanCodeScreen* screen = self.get()) screen->setProcessing(false);
                });
            }
        return;
    }
    // Set before the request goes out, so the same code read again in the next frame does not send
    // a second request. It stays set until one of the reply paths clears it.
    setProcessing(true);
    progressDialog = CreateProgressDialogBox(this, "Processing Code...", "", "", true);
    if (ProgressDialogBox* dialog = progressDialog.get()) dialog->ShowLoader();
    engine::Ref<ScanCodeScreen> self(this);
    // No position is sent: the coordinates are fixed "0" texts, and hasGeo 0 marks them as absent.
    LogEventRequest_RedeemCode()
        .Set_scannerVersion(scannerVersion)
        .Set_code(code)
        .Set_latitude("0")
        .Set_longitude("0")
        .Set_altitude("0")
        .Set_horizontalAccuracy("0")
        .Set_hasGeo(0)
        .Send([self, code](const BackendEventResponse& response) {
            // The reply can come after the screen is gone. It is then dropped whole, and neither
            // awards nor analytics are handled.
            ScanCodeScreen* screen = self.get();
            if (!screen) return;
            if (ProgressDialogBox* dialog = screen->progressDialog.get())
                engine::Destroy(dialog->gameObject());
            screen->ProcessRedeemCodeResponse(code, response);
        });
}

// Sorts a reply into three cases without touching the screen. A transport error, or data that is
// empty or not an object, gives just the connection message, with neither redeemed nor refusal
// set. A "success" key gives redeemed. Anything else is a refusal, so {"errorcode":
// "requiresupgrade"} gives refusal, the upgrade button and the general error text.
ScanCodeScreen::ReplyOutcome ScanCodeScreen::ReadReply(const BackendEventResponse& response) {
    const std::string connectionMessage =
        "Could not process code. Please ensure you are connected to the Internet and try again.";
    ReplyOutcome outcome;
    if (response.HasErrors || !response.ScriptData.is_object() || response.ScriptData.empty()) {
        outcome.message = connectionMessage;
        return outcome;
    }
    const Json& data = response.ScriptData;
    // Its presence alone, whatever it holds, marks the code as redeemed.
    if (data.contains("success")) {
        outcome.redeemed = true;
        return outcome;
    }
    outcome.refusal = true;
    outcome.errorCode = TextOf(data, "errorcode");
    outcome.showUpgradeButton = outcome.errorCode == "requiresupgrade";
    // An "errormessage" that is present but empty or not text leaves the message empty, which the
    // caller takes as a wish to show no dialog. A missing one gets the general text.
    outcome.message = data.contains("errormessage") ? TextOf(data, "errormessage")
                                                    : "An unknown error occurred. Please try again later.";
    return outcome;
}

void ScanCodeScreen::ProcessRedeemCodeResponse(const std::string& code,
                                               const BackendEventResponse& response) {
    if (response.HasErrors) engine::Log::Warning("Error: " + response.Errors.dump());
    const ReplyOutcome outcome = ReadReply(response);
    if (outcome.redeemed) {
        // The coin balance is taken from the reply itself. ApplyAwards just adds up coins and
        // points for display and analytics and credits neither.
        if (IAPManager* iap = IAPManager::Manager()) iap->UpdateNumberOfCoinsFromBackendResponse(response);
        ProcessAwards(code, response);
        return;
    }
    // A failed connection is no refusal: it skips the analytics event and goes straight to the
    // dialog with the connection message.
    if (outcome.refusal) {
        std::map<std::string, engine::AnalyticsValue> parameters = {{"Code", code},
                                                                    {"ErrorCode", outcome.errorCode}};
        AmoebaAnalytics::CustomEvent("CodeScanFailed", &parameters);
        if (outcome.message.empty()) {
            // The progress dialog had switched the screen off; it scans again at once.
            setEnabled(true);
            setProcessing(false);
            return;
        }
    }
    DisplayScanResult(outcome.message, outcome.showUpgradeButton, false);
}

// Adds the awarded items to the inventory and collects the rows for the result screen. For awards
// of 50 coins, then 25 coins and 10 points, then 2 units of sku A, the rows are A with count 2, 75
// coins and 10 points, with uniqueItems at 1. A null inventory adds nothing and logs a warning for
// each unit.
ScanCodeScreen::Awards ScanCodeScreen::ApplyAwards(const Json& data, InventoryManager* inventory,
                                                   const std::map<std::string, std::string>& tutorialsBySKU) {
    Awards result;
    auto list = data.find("awards");
    // Without an "awards" key the texts are not read either, so the result is entirely empty.
    if (list == data.end()) return result;
    result.extraText = TextOf(data, "extraText");
    result.altText = TextOf(data, "altText");
    result.noAwardsText = TextOf(data, "noAwardsText");
    result.sidebarURL = TextOf(data, "sidebarURL");
    TutorialManager* tutorials = TutorialManager::Manager();
    int64_t coins = 0, points = 0;
    std::string error;
    if (!list->is_array()) error = "\"awards\" is not a list";
    // The error text doubles as the stop signal: the inner loop over items can only break out of
    // itself, and this condition then ends the outer one.
    for (size_t a = 0; error.empty() && a < list->size(); ++a) {
        const Json& award = (*list)[a];
        if (!award.is_object()) {
            error = "an award is not an object";
            break;
        }
        if (award.contains("coins")) coins = SaturatingAdd(coins, IntegerOr0(award, "coins"));
        if (award.contains("points")) points = SaturatingAdd(points, IntegerOr0(award, "points"));
        auto items = award.find("items");
        if (items == award.end()) continue;
        if (!items->is_array()) {
            error = "an award's \"items\" is not a list";
            break;
        }
        for (const Json& item : *items) {
            if (!item.is_object()) {
                error = "an item is not an object";
                break;
            }
            const std::string sku = TextOf(item, "sku");
            auto count = item.find("count");
            if (count == item.end() || !count->is_number_integer()) continue;
            int64_t units = IntegerOr0(item, "count");
            if (units < 1) continue;
            // The count comes from the reply and drives a loop that adds one unit at a time, so
            // the cap also bounds how long that loop can run.
            if (units > maxAwardItemCount) {
                engine::Log::Warning("An award of " + std::to_string(units) + " units of " + sku +
                                     " is cut to " + std::to_string(maxAwardItemCount));
                units = maxAwardItemCount;
            }
            int added = 0;
            for (int64_t i = 0; i < units; ++i) {
                InventoryManager::Instance instance;
                // Units are added one by one, each as its own instance. A unit that fails is
                // logged and does not stop the rest, so the row shows how many really arrived.
                if (inventory && inventory->AddItem(sku, engine::Guid(), instance) == InventoryError::None) {
                    ++added;
                    if (auto tutorial = tutorialsBySKU.find(sku);
                        tutorial != tutorialsBySKU.end() && tutorials)
                        tutorials->MarkRequiresDisplay(tutorial->second);
                } else {
                    engine::Log::Warning("Tried to add invalid award sku: " + sku);
                }
            }
            if (added > 0) {
                result.rows.push_back({sku, added, 0, 0});
                // Counts item entries with at least one unit added, so a sku listed in two entries
                // counts twice.
                ++result.uniqueItems;
            }
        }
    }
    // The totals are handed over before the error test, so analytics sees what was summed up to
    // the fault. Items already added stay in the inventory and keep their rows, but the coin and
    // points rows are left out.
    result.coins = coins;
    result.points = points;
    if (!error.empty()) {
        engine::Log::Warning("Error processing awards array: " + error);
        return result;
    }
    if (coins > 0) result.rows.push_back({"", 0, ClampToInt32(coins), 0});
    if (points > 0) result.rows.push_back({"", 0, 0, ClampToInt32(points)});
    return result;
}

void ScanCodeScreen::ProcessAwards(const std::string& code, const BackendEventResponse& response) {
    Awards awards = ApplyAwards(response.ScriptData, InventoryManager::Manager(), itemSKUTutorials);
    std::map<std::string, engine::AnalyticsValue> parameters = {
        {"ParameterItemId", code},
        {"CoinsAwarded", static_cast<int64_t>(ClampToInt32(awards.coins))},
        {"PointsAwarded", static_cast<int64_t>(ClampToInt32(awards.points))},
        {"ScanUniqueItemsAwarded", static_cast<int64_t>(awards.uniqueItems)}};
    AmoebaAnalytics::CustomEvent("CodeScanSuccessful", &parameters);
    // The top screen is the progress dialog, whose destruction ends with the frame.
    PopScreen(nullptr, false);
    // Writes the flag directly, because setProcessing(false) would also restart the scanner while
    // the result screen is coming up.
    processing_ = false;
    ScanResultScreen* result = CreateActiveScreen<ScanResultScreen>(true);
    // The items are already in the inventory by now, so a missing result screen loses the display,
    // not the awards.
    if (!result) return;
    for (const ProcessAwardsEntry& row : awards.rows) {
        // ApplyAwards fills one of the three amounts in a row and leaves the others at 0, so the
        // first positive one tells the kind of row.
        if (row.coins > 0)
            result->AddCoinsAward(row.coins);
        else if (row.points > 0)
            result->AddPointsAward(row.points);
        else if (row.count > 0)
            result->AddAward(row.sku, row.count);
    }
    result->SetExtraText(awards.extraText);
    result->SetAltText(awards.altText);
    result->sidebarURL = awards.sidebarURL;
    // The result screen keeps its own wording unless the reply brings another.
    if (!awards.noAwardsText.empty())
        if (ui::Text* text = result->noAwardsText.get()) text->setText(awards.noAwardsText);
}

// Shows the message with an OK button, or with "Upgrade" and "Cancel". processing_ stays set while
// the dialog is open, and scanning goes on when a button handler calls HandleScanResultDialog. An
// empty message opens no dialog, so the flag is cleared right away.
void ScanCodeScreen::DisplayScanResult(const std::string& message, bool showUpgradeButton,
                                       bool exitScreenAfterDialog) {
    if (message.empty()) {
        setProcessing(false);
        return;
    }
    DialogBox* dialog = showUpgradeButton ? CreateDialogBox(this, message, "Upgrade", "Cancel", true)
                                          : CreateDialogBox(this, message, "OK", "", true);
    if (!dialog) return;
    engine::Ref<ScanCodeScreen> self(this);
    if (ui::Button* yes = dialog->buttonYes.get())
        yes->onClick.AddListener([self, showUpgradeButton, exitScreenAfterDialog] {
            if (ScanCodeScreen* screen = self.get())
                screen->HandleScanResultDialog(true, showUpgradeButton, exitScreenAfterDialog);
        });
    // The cancel button is wired just for the upgrade form; the plain form is created with an
    // empty label for it.
    if (ui::Button* cancel = dialog->buttonCancel.get(); cancel && showUpgradeButton)
        cancel->onClick.AddListener([self, exitScreenAfterDialog] {
            if (ScanCodeScreen* screen = self.get())
                screen->HandleScanResultDialog(false, true, exitScreenAfterDialog);
        });
}

void ScanCodeScreen::HandleScanResultDialog(bool yesPressed, bool showUpgradeButton,
                                            bool exitScreenAfterDialog) {
    if (exitScreenAfterDialog) {
        // The scanner is stopped before the screen closes, so no further code is read on the way
        // out.
        if (ScannerManager* scanner = ScannerManager::Manager()) scanner->StopWork();
        PopScreen(nullptr, false);
    } else {
        setProcessing(false);
    }
    // The upgrade page opens after the screen has been settled, and only if a launcher function
    // has been set, since calling an empty one would throw.
    if (yesPressed && showUpgradeButton && OnlineLinks::launchAppStorePage) OnlineLinks::launchAppStorePage();
}

void ScanCodeScreen::OnCloseButtonPressed() {
    if (!processing_) PopScreen(nullptr, false);
}

void ScanCodeScreen::OnManualEntryPressed() {
    ScanCodeManualScreen* manual = CreateActiveScreen<ScanCodeManualScreen>(true);
    if (!manual) return;
    engine::Ref<ScanCodeScreen> self(this);
    // The typing screen closes itself before it calls this, so the progress or error dialog from
    // CodeScanned opens over this screen.
    manual->onCodeEntered = [self](const std::string& code) {
        if (ScanCodeScreen* screen = self.get()) screen->CodeScanned(code);
    };
}

void ScanCodeScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, [](engine::GameObject& root) {
        // The screen's own title line shows "Loading..." while it starts.
        engine::GameObject& content = PlaceholderScreenLayout::Build(root, "");
        const engine::Color ink(0.16f, 0.2f, 0.22f, 1);
        auto& title = ui::AddLabel(ui::Child(content, "ScanTitle", {0.05f, 0.82f}, {0.95f, 0.95f}),
                                   "Scan a Code", {.size = 48, .color = ink});
        auto& status = ui::AddLabel(ui::Child(content, "Status", {0.05f, 0.7f}, {0.95f, 0.78f}), "",
                                    {.size = 28, .color = ink});
        auto& info = ui::AddLabel(ui::Child(content, "Info", {0.05f, 0.62f}, {0.95f, 0.68f}), "",
                                  {.size = 22, .color = ink});
        // The camera's view: on the desktop, the picture file to read.
        auto& frame = ui::Child(content, "ScanFrame", {0.2f, 0.36f}, {0.8f, 0.6f});
        // When the frame picture cannot be loaded, a dark, slightly transparent panel takes its
        // place and the white prompt stays readable.
        if (auto sprite = AssetFolder::LoadSprite("ui/scan_frame").sprite)
            frame.AddComponent<ui::Image>().sprite = sprite;
        else
            frame.AddComponent<ui::Image>().setColor(engine::Color(0.1f, 0.12f, 0.14f, 0.85f));
        ui::AddLabel(ui::Child(frame, "Prompt", {0.05f, 0.62f}, {0.95f, 0.92f}),
                     "Picture file:", {.size = 26, .color = engine::Color::white()});
        auto& fieldObject = ui::Child(frame, "PictureFile", {0.05f, 0.34f}, {0.95f, 0.6f});
        fieldObject.AddComponent<ui::Image>().setColor(engine::Color::white());
        auto& fieldText = ui::AddLabel(ui::FillChild(fieldObject, "Text", 4), "",
                                       {.size = 24, .color = engine::Color::black()});
        auto& field = fieldObject.AddComponent<ui::InputField>();
        field.textComponent = &fieldText;
        field.characterLimit = 512;
        auto& openObject = ui::Child(frame, "Open", {0.3f, 0.06f}, {0.7f, 0.3f});
        openObject.AddComponent<ui::Image>().setColor(engine::Color(0.22f, 0.71f, 0.29f, 1));
        auto& open = ui::AddButton(openObject, "Scan Picture", {.size = 24, .color = engine::Color::white()});
        auto& manualObject = ui::Child(content, "TypeCode", {0.55f, 0.2f}, {0.9f, 0.3f});
        manualObject.AddComponent<ui::Image>().setColor(engine::Color(0.24f, 0.46f, 0.62f, 1));
        auto& manual =
            ui::AddButton(manualObject, "Type a Code", {.size = 26, .color = engine::Color::white()});
        auto& closeObject = ui::Child(content, "Close", {0.1f, 0.2f}, {0.45f, 0.3f});
        closeObject.AddComponent<ui::Image>().setColor(engine::Color(0.6f, 0.6f, 0.6f, 1));
        auto& close = ui::AddButton(closeObject, "Close", {.size = 26, .color = engine::Color::white()});
        auto& sound = engine::GameObject::Create("ScanSound", &root.transform());
        auto& audio = sound.AddComponent<engine::AudioSource>();
        audio.setClip(AssetFolder::LoadClip("ui/scan"));
        // The clip is heard when CodeScanned plays it, not when the screen appears.
        audio.setPlayOnAwake(false);

        auto& screen = root.AddComponent<ScanCodeScreen>();
        PlaceholderScreenLayout::ListBannerArea(screen, content);
        // The methods reach the widgets through these references and test each one before use, so
        // a widget left out here switches off its own function without stopping the screen.
        screen.titleText = &title;
        screen.statusText = &status;
        screen.infoText = &info;
        screen.pictureFileField = &field;
        screen.pictureFileButton = &open;
        screen.manualEntryButton = &manual;
        screen.closeButton = &close;
        screen.audioSource = &audio;
    });
}
