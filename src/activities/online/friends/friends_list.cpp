/*
 * Fills two lists, the player's friends and the amoebas of one chosen friend. FriendsList checks
 * the account every frame until it is signed in, then sends a single request and builds rows from
 * the JSON reply. FriendAmoebasList loads when Populate is called and makes one row per amoeba
 * group. Both report taps through onEntryClicked, and their callbacks hold a weak pointer to
 * lifetime_, which tells a late reply that its list is gone.
 */
#include "activities/online/friends/friends_list.h"

#include <algorithm>
#include <limits>

#include "activities/online/account_manager.h"
#include "activities/online/friends/babysitting.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/constants/global_strings.h"
#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/input/extended_button.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"
#include "engine/ui/layout_element.h"

namespace {

using Json = nlohmann::json;

// The panels are optional; one that is not set is skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* target = object.get()) target->SetActive(show);
}

// Replaces the first placeholder only: "{0} is away" with "Ann" becomes "Ann is away". A text
// without one comes back unchanged.
std::string FormatFirst(std::string text, const std::string& value) {
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// A copy of the row template under the content, switched on, of the given least height.
engine::GameObject* AddRow(const engine::Ref<engine::GameObject>& rowTemplate,
                           const engine::Ref<engine::GameObject>& content, float minHeight) {
    // Null tells the callers to skip the item, since there is nothing to copy or nowhere to put
    // it.
    if (!rowTemplate.get() || !content.get()) return nullptr;
    engine::GameObject& row = engine::Instantiate(*rowTemplate, &content->transform());
    row.SetActive(true);
    auto* layout = row.GetComponent<engine::ui::LayoutElement>();
    // The template may come without a layout element, and the least height needs one to be set on.
    if (!layout) layout = &row.AddComponent<engine::ui::LayoutElement>();
    layout->setMinHeight(minHeight);
    return &row;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Friends

void FriendListEntry::Start() {
    playerId = player.id;
    if (engine::ui::Text* text = friendName.get()) text->setText(player.displayName);
    // A reply that left out the online state shows as "Offline".
    if (engine::ui::Text* text = friendOnline.get())
        text->setText(player.online.value_or(false) ? "Online" : "Offline");
    if (engine::ui::Image* image = badgeImage.get()) {
        std::shared_ptr<engine::Sprite> sprite;
        // A friend whose badge could not be read gets the unknown badge. With no asset manager
        // either, the sprite stays null and replaces whatever the image held.
        if (badgeInfo)
            sprite = badgeInfo->BadgeSprite(true);
        else if (AssetManager* assets = AssetManager::Manager())
            sprite = assets->unknownBadge.sprite;
        image->sprite = sprite;
    }
}

// Gives nothing for a missing badge, for JSON that is not an object and for data that BadgeInfo
// refuses, so the caller needs just one check.
std::optional<BadgeInfo> FriendsList::ReadBadge(const Json* badge) {
    if (!badge || !badge->is_object()) return std::nullopt;
    BadgeInfo info;
    if (!info.ProcessData(*badge)) return std::nullopt;
    return info;
}

void FriendsList::Awake() {
    PopulateFriendsWhenPossible();
}

void FriendsList::Start() {
    // If Awake could already start the load, the flag is down and the panel is left as that pass
    // set it. Otherwise the panel shows while the sign-in is awaited.
    if (requiresFriendsPopulation_) Show(loadingFriendsUI, true);
}

// Signing in may finish at any time after Awake, so the check repeats; once the flag is down it
// returns at once.
void FriendsList::Update() {
    PopulateFriendsWhenPossible();
}

std::vector<FriendListEntry*> FriendsList::rows() const {
    std::vector<FriendListEntry*> out;
    for (const auto& row : rows_)
        if (row.get())
            if (auto* entry = row->GetComponent<FriendListEntry>()) out.push_back(entry);
    return out;
}

void FriendsList::DestroyRows() {
    for (auto& row : rows_)
        if (row.get()) engine::Destroy(*row);
    rows_.clear();
}

void FriendsList::PopulateFriendsWhenPossible() {
    AccountManager* account = AccountManager::Manager();
    if (!requiresFriendsPopulation_ || !account || account->isAuthenticating || !account->isAuthenticated())
        return;
    // Lowered before the request goes out, or Update would send another one each frame until the
    // reply came. It also stays down after a failure, so Update alone does not retry.
    requiresFriendsPopulation_ = false;
    // Friends come from the social account, so without a link no request is sent and only the
    // loading panel goes away.
    if (!account->IsSocialLinked()) {
        Show(loadingFriendsUI, false);
        return;
    }
    DestroyRows();
    hasPopulated_ = hasFriendsInList_ = populationFailed_ = false;
    Show(loadingFriendsUI, true);
    Show(errorLoadingPanel, false);
    Show(noFriendsPanel, false);
    LogEventRequest_ListGameFriendsWithBadges request;
    request.Set_badgeVersion(0);
    std::weak_ptr<int> life = lifetime_;
    request.Send([this, life](const BackendEventResponse& reply) {
        // Must come before any use of this, because the list may have been destroyed while the
        // request ran.
        if (life.expired()) return;
        if (reply.HasErrors) {
            engine::Log::Error("FriendsList: the friends did not load: " +
                               engine::JsonUtil::ToText(reply.Errors));
            FriendsArrived(nullptr, true);
            return;
        }
        FriendsArrived(engine::JsonUtil::GetArray(reply.ScriptData, "friends"), false);
    });
}

// Ends in one of three states: the error panel, the panel for no friends, or rows. hasPopulated_
// becomes true in each, so it means that the load is finished; populationFailed_ tells whether it
// failed.
void FriendsList::FriendsArrived(const Json* friends, bool failed) {
    hasFriendsInList_ = false;
    if (failed) {
        populationFailed_ = true;
        Show(errorLoadingPanel, true);
    } else {
        // Cut down to whole pixels: a product of 133.4 gives 133.
        auto height = static_cast<float>(
            static_cast<int>(entryHeightFrac * static_cast<float>(CameraManager::screenHeight())));
        // A reply without a friends array counts as an empty list, not as a failure.
        if (friends)
            for (const Json& item : *friends) {
                if (!item.is_object()) continue;
                engine::GameObject* row = AddRow(rowTemplate, content, height);
                auto* entry = row ? row->GetComponent<FriendListEntry>() : nullptr;
                if (!entry) continue;
                // Missing fields become empty strings and the friend still gets a row.
                entry->player.id = engine::JsonUtil::GetString(item, "id").value_or("");
                entry->player.displayName = engine::JsonUtil::GetString(item, "displayName").value_or("");
                entry->player.online = engine::JsonUtil::GetBool(item, "online");
                entry->badgeInfo = ReadBadge(engine::JsonUtil::GetObject(item, "badge"));
                // Only logged: the row stays and its Start picks the unknown badge.
                if (!entry->badgeInfo) engine::Log::Warning("ERROR: Could not process badge info");
                if (engine::ui::Button* button = entry->mainButton.get()) {
                    engine::Ref<FriendListEntry> handle(entry);
                    std::weak_ptr<int> life = lifetime_;
                    button->onClick.AddListener([this, life, handle] {
                        // Both checks are needed, as the list may be gone, or just this row after
                        // DestroyRows.
                        if (!life.expired() && handle.get()) onEntryClicked.Invoke(handle.get());
                    });
                }
                rows_.push_back(engine::Ref<engine::GameObject>(row));
                hasFriendsInList_ = true;
            }
        // Follows the rows made, not the array's size, so an array holding nothing but malformed
        // items also shows the panel.
        Show(noFriendsPanel, !hasFriendsInList_);
    }
    Show(loadingFriendsUI, false);
    hasPopulated_ = true;
}

// ---------------------------------------------------------------------------------------------
// A friend's amoebas

void FriendAmoebasListEntry::Start() {
    AmoebaInfoEntry::Start();
    // The row only taps.
    if (ExtendedButton* button = mainButton.get())
        button->longPressDuration = std::numeric_limits<float>::max();
}

// Turns the row's amoebas into the entries that are displayed, picks the coin images and starts
// the portrait downloads. The entries and sums are reset first, so a second call does not count an
// amoeba twice.
void FriendAmoebasListEntry::PopulateData() {
    amoebaDataEntries.clear();
    giverSum_ = receiverSum_ = 0;
    for (const auto& info : amoebaInfo) {
        AmoebaDataEntry data;
        data.amoebaName = info.name;
        data.amoebaDOB = info.dateOfBirth;
        data.amoebaColor = info.bodyColor;
        amoebaDataEntries.push_back(std::move(data));
        setLastActiveTime(info.lastActiveTime);
        giverSum_ += info.giverAwardedBabysit;
        receiverSum_ += info.receiverAwardedBabysit;
    }
    // One awarded amoeba is enough to light a coin image: sums of 0 and 1 in a row of two amoebas
    // give 1. The receiver sum drives the receive image and the giver sum the send image.
    if (AssetManager* assets = AssetManager::Manager()) {
        if (engine::ui::Image* image = babysitReceiveCoins.get())
            image->sprite = receiverSum_ >= 1 ? assets->babysitReceiveCoins.sprite
                                              : assets->babysitReceiveCoinsDisabled.sprite;
        if (engine::ui::Image* image = babysitSendCoins.get())
            image->sprite =
                giverSum_ >= 1 ? assets->babysitGiveCoins.sprite : assets->babysitGiveCoinsDisabled.sprite;
    }
    // Amoeba i belongs to slot i. With three amoebas and two slots only the first two get
    // portraits, and an amoeba without an upload id leaves its slot alone without shifting the
    // others.
    for (size_t i = 0; i < amoebaInfo.size() && i < uiEntries.size(); ++i)
        if (!amoebaInfo[i].snapshotUploadId.empty()) LoadPortrait(i, amoebaInfo[i].snapshotUploadId);
}

// Takes two requests in a row, first for the picture's address and then for its bytes. A failure
// at either step leaves the slot as it was, and the lifetime is checked again after each wait.
void FriendAmoebasListEntry::LoadPortrait(size_t slot, const std::string& uploadId) {
    BrickClientManager* client = BrickClientManager::Manager();
    if (!client) return;
    std::weak_ptr<int> life = lifetime_;
    client->GetUploadedUrl(uploadId, [this, life, slot](const BackendEventResponse& reply) {
        if (life.expired()) return;
        std::string url = engine::JsonUtil::GetString(reply.ScriptData, "url").value_or("");
        // An empty address counts as an error too, which also makes the look at its first
        // character below valid.
        if (reply.HasErrors || url.empty()) {
            engine::Log::Error("Could not get uploaded URL: " + engine::JsonUtil::ToText(reply.Errors));
            return;
        }
        // The backend answers with a path of its own address.
        if (url.front() == '/') {
            // A bare path cannot be fetched until the backend's address is known, so the portrait
            // is given up.
            if (BrickClientManager::backendAddress.empty()) return;
            url = BrickClientManager::backendAddress + url;
        }
        engine::Services::Get().web().Get(url, [this, life, slot](const engine::WebResponse& response) {
            // The slot is compared with the current number of entries, not the number there was
            // when the download began.
            if (life.expired() || !response.ok || slot >= uiEntries.size()) return;
            std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::FromImageBytes(response.body);
            if (!texture) return;
            uiEntries[slot].SetSnapshotTextureWithDestroy(texture);
            uiEntries[slot].SetSnapshotColor(engine::Color::white());
        });
    });
}

void FriendAmoebasList::Awake() {
    // The help button stays hidden until a load succeeds, because the allowance it explains
    // arrives with the amoebas.
    Show(babysitHelpButton, false);
    Show(errorLoadingPanel, false);
    if (engine::ui::Text* text = noAmoebasText.get()) text->gameObject().SetActive(false);
}

std::vector<FriendAmoebasListEntry*> FriendAmoebasList::rows() const {
    std::vector<FriendAmoebasListEntry*> out;
    for (const auto& row : rows_)
        if (row.get())
            if (auto* entry = row->GetComponent<FriendAmoebasListEntry>()) out.push_back(entry);
    return out;
}

void FriendAmoebasList::DestroyRows() {
    for (auto& row : rows_)
        if (row.get()) engine::Destroy(*row);
    rows_.clear();
}

// Loads only when the friend differs from currentFriendId_, the one whose rows are shown or on
// their way. requestedFriendId_ is the last one asked for and decides which reply is accepted. For
// the same friend the rows stay and only the texts are set again.
void FriendAmoebasList::Populate(const std::string& friendId, const std::string& friendName) {
    requestedFriendId_ = friendId;
    requestedFriendName_ = friendName;
    if (engine::ui::Text* text = noAmoebasText.get()) {
        // Read once, because the text is overwritten with the friend's name below and would have
        // no placeholder the next time.
        if (!hasNoAmoebasTemplate_) {
            noAmoebasTemplate_ = text->text();
            hasNoAmoebasTemplate_ = true;
        }
        text->gameObject().SetActive(false);
        text->setText(FormatFirst(noAmoebasTemplate_, friendName));
    }
    Show(errorLoadingPanel, false);
    if (friendId != currentFriendId_) {
        DestroyRows();
        // Set before the download starts, so asking for the same friend again while it runs does
        // not start a second one.
        currentFriendId_ = friendId;
        Show(friendAmoebasLoading, true);
        if (engine::ui::Text* title = friendAmoebasTitle.get()) title->gameObject().SetActive(false);
        auto data = std::make_shared<OtherPlayerAmoebaData>(friendId);
        std::weak_ptr<int> life = lifetime_;
        data->Populate([this, life](OtherPlayerAmoebaData& result) {
            if (!life.expired()) FriendAmoebasPopulated(result);
        });
    }
    if (engine::ui::Text* title = friendAmoebasTitle.get())
        title->setText(GlobalStrings::MakePossessive(friendName) + " Amoebas");
}

void FriendAmoebasList::RetryPopulate() {
    // Without this Populate would take the friend for already loaded and skip the download. Before
    // the first Populate both ids are empty, so a retry then loads nothing.
    currentFriendId_.clear();
    Populate(requestedFriendId_, requestedFriendName_);
}

// Groups by groupGUID, keeping the order in which the groups first appear. Amoebas with the groups
// A, B, A give two rows: the first and third amoeba, then the second.
std::vector<std::vector<OtherPlayerAmoebaData::AmoebaInfo>> FriendAmoebasList::GroupByEnclosure(
    const std::vector<OtherPlayerAmoebaData::AmoebaInfo>& amoebas) {
    std::vector<std::vector<OtherPlayerAmoebaData::AmoebaInfo>> groups;
    std::vector<bool> taken(amoebas.size(), false);
    for (size_t i = 0; i < amoebas.size(); ++i) {
        if (taken[i]) continue;
        std::vector<OtherPlayerAmoebaData::AmoebaInfo> group;
        // Starting at i puts the amoeba itself in its group, so no group is empty.
        for (size_t j = i; j < amoebas.size(); ++j)
            if (!taken[j] && amoebas[j].groupGUID == amoebas[i].groupGUID) {
                taken[j] = true;
                group.push_back(amoebas[j]);
            }
        groups.push_back(std::move(group));
    }
    return groups;
}

void FriendAmoebasList::FriendAmoebasPopulated(OtherPlayerAmoebaData& data) {
    // A reply for a friend asked for earlier is dropped.
    if (data.playerId() != requestedFriendId_) return;
    // Cleared again because two replies for one friend can both get here, after asking for A, then
    // B, then A. The second one then replaces the rows instead of adding to them.
    DestroyRows();
    Show(friendAmoebasLoading, false);
    if (data.LoadingFailed()) {
        // Forgets the friend, so that the next Populate for the same one downloads again.
        currentFriendId_.clear();
        Show(errorLoadingPanel, true);
        return;
    }
    // Halved because the instructions speak of pairs: a maximum of 6 gives 3, shown as "up to 3
    // times".
    maxPairBabysitsPerDay_ = data.maxGivingAwardedBabysits / 2;
    Show(babysitHelpButton, true);
    if (engine::ui::Text* title = friendAmoebasTitle.get()) title->gameObject().SetActive(true);
    float height = entryHeightFrac * static_cast<float>(CameraManager::screenHeight());
    for (auto& group : GroupByEnclosure(data.amoebaInfo)) {
        engine::GameObject* row = AddRow(rowTemplate, content, height);
        auto* entry = row ? row->GetComponent<FriendAmoebasListEntry>() : nullptr;
        if (!entry) continue;
        // The groups are copies, so moving one into its row leaves data.amoebaInfo whole for the
        // empty check at the end.
        entry->amoebaInfo = std::move(group);
        if (ExtendedButton* button = entry->mainButton.get()) {
            engine::Ref<FriendAmoebasListEntry> handle(entry);
            std::weak_ptr<int> life = lifetime_;
            button->onClick.AddListener([this, life, handle] {
                if (!life.expired() && handle.get()) onEntryClicked.Invoke(handle.get());
            });
        }
        rows_.push_back(engine::Ref<engine::GameObject>(row));
    }
    if (engine::ui::Text* text = noAmoebasText.get()) text->gameObject().SetActive(data.amoebaInfo.empty());
}

// Passes on the allowance of the last successful load. The count is set right after the screen is
// created, while its text still holds the placeholder.
void FriendAmoebasList::OnBabysitInstructionsPressed() {
    ScreenManager* screens = ScreenManager::Manager();
    if (!screens) return;
    if (auto* screen =
            screens->CreateActiveScreen<BabysitInstructionsScreen>(ScreenManager::ScreenGroup::Normal, true))
        screen->SetMaxPairBabysitsPerDay(maxPairBabysitsPerDay_);
}
