/*
 * Loads and holds the clothes tables the rest of the feature reads, and registers the feature with
 * the store and the account download as the program starts. Preload waits for permission, then
 * loads groups, atlases and owned clothes in one go before it reports the singleton as loaded.
 * PopulateClothes refuses to run until then; it fills the catalogue through
 * HandlePopulateClothesResponse, directly in local mode or from the backend's reply. Three flags
 * steer that path: one says a catalogue is wanted, one that a request is running, one that the
 * last attempt failed. Catalogue items are shared objects, but look-ups hand out raw pointers into
 * them.
 */
#include "activities/clothes/clothes_manager.h"

#include <algorithm>
#include <stdexcept>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_screen_organizer.h"
#include "activities/clothes/clothes_store_templates.h"
#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/store/store_clothes_part.h"
#include "activities/economy/store/store_screen.h"
#include "activities/online/account_manager.h"
#include "activities/online/downloadable_records.h"
#include "base/online_events/log_event_requests.h"
#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

namespace {

// The store builds its Clothes tab through its links (the economy is below the clothes), and the
// bought clothes go up with the account and come back with it.
[[maybe_unused]] const bool linked = [] {
    // These assignments run as a side effect of initialising the constant, before any manager
    // exists, so the closures look things up when they are called and not here.
    StoreClothesLinks::allowClothes = [] { return ClothesManager::AllowClothes(); };
    StoreClothesLinks::registerTemplates = [] { clothes_store_templates::RegisterRows(); };
    StoreClothesLinks::build = [](StoreScreen& screen, engine::GameObject& stageParent,
                                  engine::GameObject& container) {
        screen.clothesScreenOrganizer =
            engine::Ref<ClothesScreenOrganizer>(clothes_store_templates::Build(stageParent, container));
    };
    DownloadableRecords::AddActivityClass<AmoebaClothes>(AmoebaFile::clothesDirectory);
    return true;
}();

}  // namespace

void ClothesManager::Awake() {
    // When the base refuses this instance, no materials or sprites are made for it.
    if (!AwakeSingleton()) return;
    singletonLoadingWeight = 1.0f;
    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0.0f;
    MakeGeneratorMaterials();
    // A circle sprite that is already set is kept.
    if (!circleSprite) circleSprite = AssetFolder::LoadSprite("clothes/circle").sprite;
}

void ClothesManager::Start() {
    SingletonBehaviour::Start();
    StartRoutine(Preload());
}

void ClothesManager::ResetSingleton() {
    SingletonBehaviour::ResetSingleton();
    if (!isPersistent) clothes.clear();
}

void ClothesManager::OnDestroy() {
    clothes.clear();
    spriteCache_.clear();
    // Clearing the vector would only drop the references, so the render textures are destroyed
    // explicitly first.
    for (const auto& target : spareRenderTextures_) target->Destroy();
    spareRenderTextures_.clear();
    SingletonBehaviour::OnDestroy();
}

void ClothesManager::Update() {
    // Until Preload has finished, amoebaClothes is a default object that is about to be replaced,
    // so syncing it earlier would work on the wrong set.
    if (isSingletonLoaded) amoebaClothes.UploadDownloadClothesTexturesIfRequired();
}

// The groups come first: catalogue items of unknown groups are refused, and every bought
// instance looks its group up while it is restored.
engine::Routine ClothesManager::Preload() {
    // This is the single suspension point. Everything after it runs in one resume, so no frame
    // sees the groups loaded but the owned clothes missing.
    co_await engine::WaitUntil{[this] { return CanPreload; }};
    LoadBuiltInAndCachedGroups();
    InitializeLocalAssets();
    if (std::optional<AmoebaClothes> saved = AmoebaFile::LoadAmoebaClothesFromDisk<AmoebaClothes>())
        amoebaClothes = std::move(*saved);
    else
        amoebaClothes = AmoebaClothes();
    singletonLoadingPercentComplete = 100.0f;
    isSingletonLoaded = true;
}

// The pointer goes into the groups in force. Use it at once and do not keep it across a call that
// adds or replaces groups.
const ClothesGroups::ClothesGroupInfo* ClothesManager::GetGroupInfo(const std::string& groupId) const {
    if (!clothesGroups) return nullptr;
    for (const auto& group : clothesGroups->groups)
        if (group.groupId == groupId) return &group;
    return nullptr;
}

int ClothesManager::GroupOrder(const std::string& groupId) const {
    const auto* group = GetGroupInfo(groupId);
    // An unknown group sorts like one whose order is 0.
    return group ? group->order : 0;
}

int ClothesManager::MaxItemsInGroup(const std::string& groupId) const {
    const auto* group = GetGroupInfo(groupId);
    // -1 tells an unknown group apart from a known one with a maximum of 0.
    return group ? group->max : -1;
}

bool ClothesManager::AddGroupInfo(const std::string& groupId, int order, int max, bool isBodyTexture) {
    if (!clothesGroups || GetGroupInfo(groupId)) return false;
    ClothesGroups::ClothesGroupInfo group;
    group.groupId = groupId;
    group.order = order;
    group.max = max;
    group.isBodyTexture = isBodyTexture;
    clothesGroups->groups.push_back(std::move(group));
    return true;
}

void ClothesManager::ParseClothesGroups(const nlohmann::json* data, bool saveToDiskIfNewer) {
    if (!data) return;
    // The data is parsed into a separate object, so the groups in force stay as they are until the
    // version comparison accepts the new ones.
    ClothesGroups groups;
    groups.ParseData(*data);
    SetClothesGroupsIfNewer(std::move(groups), saveToDiskIfNewer);
}

void ClothesManager::SetClothesGroupsIfNewer(ClothesGroups newGroups, bool saveToDiskIfNewer) {
    // An equal version is refused too: with version 3 in force, an offered 3 is dropped and a 4
    // replaces it. With no groups yet, any version is taken.
    if (clothesGroups && newGroups.clothesGroupsVersion <= clothesGroups->clothesGroupsVersion) return;
    clothesGroups = std::move(newGroups);
    if (saveToDiskIfNewer) AmoebaFile::SaveClothesGroups(*clothesGroups);
}

void ClothesManager::LoadBuiltInAndCachedGroups() {
    if (std::optional<TextAsset> asset = AssetFolder::LoadText(defaultClothesGroupsAsset)) {
        // With exceptions switched off, a malformed text comes back as a discarded value, which is
        // logged, and the cached groups still get their chance below.
        const nlohmann::json data = nlohmann::json::parse(asset->text, nullptr, false);
        if (data.is_discarded())
            engine::Log::Error("Could not parse the built-in clothes groups");
        else
            ParseClothesGroups(&data, false);
    }
    // Nothing is saved here, because both sources are already on the device.
    if (std::optional<ClothesGroups> cached = AmoebaFile::LoadClothesGroups())
        SetClothesGroupsIfNewer(std::move(*cached), false);
}

std::string ClothesManager::StreamingAssetsPath() {
    return AssetFolder::Path() + "/streaming";
}

std::string ClothesManager::GetImageURL(const std::string& imageId, std::string& imageKey,
                                        engine::Vector2& imageUV0, engine::Vector2& imageUV1) const {
    // The first atlas that lists the id wins. The position in its list gives the cell: with
    // gridSize 4, index 6 is row 1, column 2, so the corners are (0.5, 0.25) and (0.75, 0.5), and
    // the key is the atlas name plus "-6".
    for (const ClothesImageAtlas& atlas : imageAtlases) {
        auto found = std::find(atlas.imageIds.begin(), atlas.imageIds.end(), imageId);
        if (found == atlas.imageIds.end()) continue;
        const int index = int(found - atlas.imageIds.begin());
        const int g = atlas.gridSize;
        const int row = index / g, column = index % g;
        imageKey = atlas.atlasName + "-" + std::to_string(index);
        imageUV0 = engine::Vector2(float(column) / float(g), float(row) / float(g));
        imageUV1 = engine::Vector2(float(column + 1) / float(g), float(row + 1) / float(g));
        return StreamingAssetsPath() + "/" + "Clothes/" + atlas.atlasName + ".png";
    }
    return std::string();
}

// A missing or unparsable text, or one that is not an array, gives false. A bad entry inside the
// array is logged and skipped, and the result is still true.
bool ClothesManager::HandleImageAtlasesResponse(const nlohmann::json*) {
    try {
        std::optional<TextAsset> asset = AssetFolder::LoadText(clothesImageAtlasesAsset);
        nlohmann::json holder = nlohmann::json::object();
        holder["clothesImageAtlases"] =
            asset ? nlohmann::json::parse(asset->text, nullptr, false) : nlohmann::json();
        const nlohmann::json& list = holder["clothesImageAtlases"];
        if (!list.is_array()) {
            engine::Log::Error("Could not parse image atlases");
            return false;
        }
        for (const nlohmann::json& entry : list) {
            ClothesImageAtlas atlas;
            bool valid = false;
            // The inner try keeps one malformed entry from ending the loop for those after it.
            try {
                if (!entry.is_object()) throw std::runtime_error("an atlas is not an object");
                if (auto name = entry.find("atlasName"); name != entry.end())
                    atlas.atlasName = name->get<std::string>();
                // A size such as 2.5 or "4" becomes 0 and is refused by the check below.
                if (auto size = entry.find("gridSize"); size != entry.end())
                    atlas.gridSize = size->is_number_integer() ? size->get<int>() : 0;
                if (auto ids = entry.find("imageIds"); ids != entry.end())
                    atlas.imageIds = ids->get<std::vector<std::string>>();
                // GetImageURL divides by gridSize and takes a remainder with it, so a size of 0
                // must not get into the list. An absent name or size keeps its default and fails
                // here as well.
                valid = !atlas.atlasName.empty() && atlas.gridSize > 0;
            } catch (const std::exception& error) {
                engine::Log::Error(std::string("Error parsing ClothesImageAtlas: ") + error.what());
            }
            if (valid)
                imageAtlases.push_back(std::move(atlas));
            else
                engine::Log::Error("Error parsing atlas with data: " + entry.dump());
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing image atlases: ") + error.what());
    }
    return true;
}

void ClothesManager::InitializeLocalAssets() {
    if (useLocalAssets) HandleImageAtlasesResponse(nullptr);
}

bool ClothesManager::CanPopulateFromBackend() const {
    // Items are checked against the groups while they are parsed, so the catalogue has to wait for
    // Preload. A running request also blocks a second one.
    if (isPopulatingFromBackend || !isSingletonLoaded) return false;
    const AccountManager* account = AccountManager::Manager();
    if (account && account->isAuthenticated() && engine::Services::Get().device().isInternetReachable())
        return true;
    // Local mode needs neither a login nor a connection.
    return useLocalAssets;
}

void ClothesManager::PopulateClothes() {
    // Repeated calls cost little: once an attempt has completed, populateClothes is false and the
    // call returns here.
    if (!populateClothes || !CanPopulateFromBackend()) return;
    isPopulatingFromBackend = true;
    hasPopulated_ = false;
    hasPopulateError_ = false;
    // Rows and cart buttons refer to items and variants by raw pointer, so none of them may be
    // used with the old catalogue's entries after this.
    clothes.clear();
    if (useLocalAssets) {
        HandlePopulateClothesResponse(nullptr);
        return;
    }
    // The reply can arrive after the manager is gone; the reference is then empty and the reply is
    // dropped.
    engine::Ref<ClothesManager> self(this);
    LogEventRequest_GetAmoebaClothesInfo()
        .Set_clothesId("")
        .Set_variantId("")
        .Set_clothesSupportedVersion(clothesSupportedVersion)
        .Set_currentClothesGroupsVersion(CurrentClothesGroupsVersion())
        .Send([self](const BackendEventResponse& reply) {
            if (ClothesManager* manager = self.get()) manager->HandlePopulateClothesResponse(&reply);
        });
}

void ClothesManager::ForceRetryPopulate() {
    if (!clothes.empty() || isPopulatingFromBackend) return;
    hasPopulateError_ = false;
    // A completed attempt clears this flag even when it found nothing, so it has to be set again
    // for PopulateClothes to act.
    populateClothes = true;
    PopulateClothes();
}

void ClothesManager::ForceRetryPopulateIfError() {
    if (hasPopulateError_ && !isPopulatingFromBackend) ForceRetryPopulate();
}

std::vector<nlohmann::json> ClothesManager::LocalItems() const {
    std::vector<nlohmann::json> items;
    for (const std::string& name : clothesInfoAssets) {
        std::optional<TextAsset> asset = AssetFolder::LoadText(name);
        if (!asset) continue;
        // Only the item's own variant list is left for later; a "variants" word in a name, an id
        // or a description stays as written.
        nlohmann::json item = nlohmann::json::parse(asset->text);
        // The variants are fetched separately through GetLocalVariantsData. Erasing by key throws
        // on a value that is not an object, hence the test.
        if (item.is_object()) item.erase("variants");
        items.push_back(std::move(item));
    }
    return items;
}

void ClothesManager::HandlePopulateClothesResponse(const BackendEventResponse* reply) {
    // Cleared before any return, so that a failed attempt can be followed by another.
    isPopulatingFromBackend = false;
    // In local mode a null reply is normal. In backend mode this test is what allows the reply to
    // be dereferenced below. Returning here leaves populateClothes set, so the next
    // PopulateClothes call tries again.
    if (!useLocalAssets && (!reply || reply->HasErrors)) {
        engine::Log::Error("Error getting clothes: " +
                           (reply ? reply->Errors.dump() : std::string("<no response>")));
        hasPopulateError_ = true;
        return;
    }
    try {
        std::vector<nlohmann::json> items;
        if (!useLocalAssets) {
            // Groups that come with the reply must be in force before its items are parsed, or
            // items of a new group would be refused.
            if (auto groups = reply->ScriptData.find("clothesGroups"); groups != reply->ScriptData.end())
                ParseClothesGroups(&*groups, true);
            if (auto list = reply->ScriptData.find("clothes");
                list != reply->ScriptData.end() && list->is_array())
                items.assign(list->begin(), list->end());
        } else {
            items = LocalItems();
        }
        for (const nlohmann::json& object : items) {
            auto item = std::make_shared<ClothesInfo>();
            if (item->ParseData(object))
                clothes.push_back(std::move(item));
            else
                engine::Log::Error("Error parsing clothes info");
        }
        // Items that compare equal keep the order in which they arrived.
        std::stable_sort(clothes.begin(), clothes.end(),
                         [](const auto& a, const auto& b) { return ClothesInfo::ClothesOrder(*a, *b) < 0; });
        if (InventoryManager* inventory = InventoryManager::Manager())
            for (const auto& item : clothes)
                inventory->AddClothesItem(item->clothesId, item->clothesName, item->clothesDescription,
                                          item->clothesCost, item->active);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing clothes from server: ") + error.what());
    }
    // This also catches the case where an exception above left nothing in the catalogue.
    if (clothes.empty()) {
        hasPopulateError_ = true;
        engine::Log::Error("No clothes retreived from server");
    }
    hasPopulated_ = true;
    populateClothes = false;
}

// The item's sku is matched against clothesId. The catalogue owns the result, so it is valid only
// until the catalogue is cleared.
ClothesInfo* ClothesManager::GetClothesInfo(const InventoryItem& item) const {
    for (const auto& entry : clothes)
        if (entry->clothesId == item.sku) return entry.get();
    return nullptr;
}

nlohmann::json ClothesManager::GetLocalVariantsData(const std::string& clothesId) const {
    for (const std::string& name : clothesInfoAssets) {
        std::optional<TextAsset> asset = AssetFolder::LoadText(name);
        // A plain text search spares parsing the other items. The quotes make it match a whole
        // string: "cap" is not found in a text that only holds "cape".
        if (!asset || asset->text.find("\"" + clothesId + "\"") == std::string::npos) continue;
        const nlohmann::json item = nlohmann::json::parse(asset->text);
        auto id = item.find("clothesId");
        // The text may contain the id elsewhere, for instance in a nested field, so the item's own
        // clothesId decides. The type is tested first because reading a non-string as a string
        // throws.
        if (id == item.end() || !id->is_string() || id->get<std::string>().empty() || *id != clothesId)
            continue;
        auto variants = item.find("variants");
        // A matching item without variants gives a null value, while no match at all gives an
        // empty array.
        return variants == item.end() ? nlohmann::json() : *variants;
    }
    return nlohmann::json::array();
}
