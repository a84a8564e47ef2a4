// The playground's amoebas: creating them at start-up with their beds, adding one later, new
// items, their pictures, renaming and the babysitting registration.

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

#include "base/online_events/log_event_requests.h"
#include "base/shell/managers/asset_manager.h"
#include "base/shell/screens/on_screen_notifications.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_group.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/random_name_generator.h"
#include "world/amoeba/life/screens/game_info_panel.h"
#include "world/care/bed_item.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_links.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_links.h"
#include "world/playground/playground_placement.h"

using engine::Vector3;

// Creates the playground's amoebas and the beds they stand on, adds new items, renames amoebas and
// reports a babysitting visit to the backend. The amoeba list holds engine references that can go
// empty, so the rest of the code walks this filtered copy and uses its raw pointers straight away.
// Start-up settles the group and the number of beds first, then builds one amoeba per bed,
// requests pictures, saves, and only then starts the amoebas. Beds and other new items share one
// path: inventory first, then enclosure, then optional placement. Babysitting is a small state
// machine driven by repeated calls, with a request number that ties each reply to its attempt.
std::vector<AmoebaMaker*> AmoebaPlayground::LiveAmoebas() const {
    std::vector<AmoebaMaker*> live;
    for (const auto& ref : amoebas)
        if (AmoebaMaker* amoeba = ref.get()) live.push_back(amoeba);
    return live;
}

void AmoebaPlayground::ListenToAmoebaTouches(AmoebaMaker& amoeba) {
    if (auto* handler = amoeba.GetComponent<TouchHandler>()) handler->AddListener(*this);
}

namespace {

// A name that is already set is kept, so inherited or loaded names survive. The random name is
// picked by gender, so the gender has to be settled before this call.
void GiveRandomNameIfEmpty(AmoebaMaker& amoeba) {
    if (!amoeba.traits || !amoeba.traits->traitsRawValues.name.empty()) return;
    amoeba.traits->traitsRawValues.name = RandomNameGenerator::GetRandomName(amoeba.GetGender());
}

// Names can hold characters the fonts don't have yet, so the name's characters are handed to the
// asset manager. Does nothing without traits or without an asset manager.
void AddNameToFonts(AmoebaMaker& amoeba) {
    if (!amoeba.traits) return;
    if (AssetManager* assets = AssetManager::Manager())
        assets->AddCharactersForFont(amoeba.traits->traitsRawValues.name, nullptr);
}

}  // namespace

// Gives up silently without an enclosure. Without a placement component the start positions are
// simply empty, and beds are then added for as many amoebas as the group holds.
void AmoebaPlayground::CreateAmoebas() {
    Enclosure* enclosure = GetEnclosure();
    if (!enclosure) return;
    PlaygroundPlacement* placement = GetPlacement();
    std::vector<PlaygroundItem*> positions =
        placement ? placement->GetStartPositions() : std::vector<PlaygroundItem*>();

    // The enclosure's group: new, or loaded by its GUID.
    std::shared_ptr<AmoebaGroup> group;
    bool newGroup = false;
    int count = 0;
    // createRandom wins over a stored group GUID: the enclosure then gets a fresh group even
    // though it already had one. A fresh group is sized by the start positions, a loaded one by
    // its own members.
    if (createRandom || enclosure->enclosureMetaData.amoebaGroupGUID.IsEmpty()) {
        group = std::make_shared<AmoebaGroup>();
        newGroup = true;
        count = int(positions.size());
    } else {
        group = std::make_shared<AmoebaGroup>(enclosure->enclosureMetaData.amoebaGroupGUID);
        count = group->NumberOfAmoebas();
    }
    // Babysitting: the friend's amoebas are shown; the enclosure keeps its own group.
    std::shared_ptr<AmoebaGroup> source = group;
    // From here on source only says which amoebas to load and how many, while group is what the
    // enclosure is given at the end. Mixing the two up would hand the friend's group to this
    // enclosure.
    if (overrideLoadAmoebaGroup) {
        source = std::make_shared<AmoebaGroup>();
        source->amoebaGroupRawValues = *overrideLoadAmoebaGroup;
        count = source->NumberOfAmoebas();
    }
    // A group without members falls back to one amoeba per start position. The cap is applied
    // afterwards, so it limits this fallback as well as loaded groups.
    if (count == 0) count = int(positions.size());
    count = std::min(maxNumberOfAmoebas, count);

    bool changed = newGroup;
    // Too few beds: add one per missing place. With a group of 5 and 3 start positions two beds
    // are added; if the second one fails, the loop stops at 4 positions and the count is lowered
    // to 4 below, which keeps positions[i] in range for every amoeba.
    while (int(positions.size()) < count) {
        changed = true;
        BedItem* bed = AddNewAmoebaBed(std::nullopt);
        if (!bed) {
            engine::Log::Error("Could not add additional bed for extra amoeba");
            break;
        }
        positions.push_back(bed);
    }
    count = std::min(int(positions.size()), count);
    // Too many beds: the surplus is taken from the back, so the first beds keep their amoebas.
    // With 3 positions and a group of 2, the third bed is removed from the enclosure. An entry
    // without an item or container is dropped from the list only.
    while (int(positions.size()) > count) {
        PlaygroundItem* last = positions.back();
        positions.pop_back();
        changed = true;
        if (PlaygroundItemContainer* container = last ? last->container.get() : nullptr)
            enclosure->RemovePlaygroundItem(*container, true, true, false);
    }

    engine::Transform* parent = &enclosure->transform();
    std::vector<AmoebaMaker*> made;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* root = engine::Templates::Instantiate(amoebaPrefab, parent);
        AmoebaMaker* amoeba = root ? root->GetComponent<AmoebaMaker>() : nullptr;
        if (!amoeba) {
            engine::Log::Error("The playground's amoeba template \"" + amoebaPrefab + "\" makes no amoeba.");
            if (root) engine::Destroy(*root);
            break;
        }
        amoebas.emplace_back(amoeba);
        // These flags, the position and the source of the amoeba's data are all set before
        // SetActive, so anything that runs on activation already sees them.
        amoeba->isFriendAmoeba = loadAsFriendAmoebas;
        amoeba->doNotUpdateServer = loadAsFriendAmoebas;
        amoeba->cannotGrow = loadAsFriendAmoebas;
        const engine::Transform& at = positions[size_t(i)]->transform();
        root->transform().setPosition(at.position());
        root->transform().setRotation(at.rotation());
        ListenToAmoebaTouches(*amoeba);
        // Inherited genetics and traits are matched by index and take precedence over loading:
        // with two entries, amoebas 0 and 1 inherit and amoeba 2 loads from its GUID. With
        // createRandom, amoebas beyond the inherited ones get neither.
        if (i < int(inheritInfo.size()))
            amoeba->Inherit(&inheritInfo[size_t(i)].amoebaGenetics, &inheritInfo[size_t(i)].amoebaTraits);
        else if (!createRandom)
            amoeba->loadFromGUID = source->GetAmoebaGUIDAtIndex(i);
        root->SetActive(true);
        // Only a new group has to be filled. The name is given before the save so that the saved
        // amoeba carries it; members of a loaded group are already listed and would otherwise be
        // added twice.
        if (newGroup) {
            GiveRandomNameIfEmpty(*amoeba);
            amoeba->SaveAmoeba(true, UploadPriority::High);
            group->AddAmoeba(amoeba->guid);
        }
        AddNameToFonts(*amoeba);
        made.push_back(amoeba);
    }
    CreateAllBirthCertificates();
    CreateAmoebaSnapshots();
    enclosure->setAmoebaGroup(group);
    // Saving is skipped when an existing group was loaded and the beds already matched. The group
    // must be set on the enclosure before this, so that the enclosure is saved with it.
    if (changed) {
        group->SaveGroup(UploadPriority::High);
        enclosure->SaveEnclosure(true, UploadPriority::High);
    }
    enclosure->SetAsLastEnclosureDisplayed();
    // Started last, once every amoeba exists and the enclosure has its group. Walking made rather
    // than the member list limits this to amoebas created by this call.
    for (AmoebaMaker* amoeba : made) amoeba->AmoebaGenesis();
}

// Adds a single amoeba while the playground is running. Unlike start-up, it starts the amoeba at
// once and leaves it to the caller whether a bed, a group entry and a save are wanted. Returns
// null if the enclosure is missing or inactive, or if the template makes no amoeba.
AmoebaMaker* AmoebaPlayground::AddNewAmoeba(Vector3 pos, engine::Quaternion rotation, bool doNotSerialize,
                                            bool addToGroupAndEnclosureData, bool createBed) {
    Enclosure* enclosure = GetEnclosure();
    if (!enclosure || !enclosure->gameObject().activeInHierarchy()) {
        engine::Log::Error("Enclosure must be active when calling AddNewAmoeba!");
        return nullptr;
    }
    engine::GameObject* root = engine::Templates::Instantiate(amoebaPrefab, &enclosure->transform());
    AmoebaMaker* amoeba = root ? root->GetComponent<AmoebaMaker>() : nullptr;
    if (!amoeba) {
        engine::Log::Error("The playground's amoeba template \"" + amoebaPrefab + "\" makes no amoeba.");
        if (root) engine::Destroy(*root);
        return nullptr;
    }
    // Done only after the template has proved good, so a failed creation leaves no stray bed. The
    // amoeba is still added when the bed can't be.
    if (createBed) AddNewAmoebaBed(pos);
    amoebas.emplace_back(amoeba);
    amoeba->doNotSerialize = doNotSerialize;
    // An amoeba that isn't serialized must not reach the server either, whoever owns it; a
    // friend's amoeba is kept off the server in any case.
    amoeba->doNotUpdateServer = doNotSerialize || loadAsFriendAmoebas;
    amoeba->isFriendAmoeba = loadAsFriendAmoebas;
    amoeba->cannotGrow = loadAsFriendAmoebas;
    root->transform().setPosition(pos);
    root->transform().setRotation(rotation);
    ListenToAmoebaTouches(*amoeba);
    root->SetActive(true);
    GiveRandomNameIfEmpty(*amoeba);
    amoeba->AmoebaGenesis();
    if (addToGroupAndEnclosureData) {
        // The group is extended first because the enclosure's name is then rebuilt from it, and
        // the metadata saved next should hold the new name.
        enclosure->AddAmoebaToEnclosureGroup(amoeba->guid, false);
        enclosure->UpdateNameFromGroup(enclosure->amoebaGroup());
        enclosure->SaveEnclosureMetaData(false, UploadPriority::High);
        if (AmoebaGroup* group = enclosure->amoebaGroup()) group->SaveGroup(UploadPriority::High);
    }
    if (!doNotSerialize) amoeba->SaveAmoeba(true, UploadPriority::High);
    return amoeba;
}

// With a position the bed goes exactly there and no search for room is made; without one,
// automatic placement is asked for. Returns null if no container was made or if its item isn't a
// bed.
BedItem* AmoebaPlayground::AddNewAmoebaBed(std::optional<Vector3> pos) {
    PlaygroundItemContainer* container = nullptr;
    bool wasPlaced = false;
    std::shared_ptr<SingleOwnedItemInstance> instance;
    AddAndPlaceNewPlaygroundItem(BedItem::SKU, container, wasPlaced, instance, false, false,
                                 !pos.has_value());
    // The container is tested rather than the returned bool, because the call also returns true
    // when the item was bought into the inventory but got no container.
    if (!container) {
        engine::Log::Error("Could not add bed for new amoeba");
        return nullptr;
    }
    PlaygroundItem* item = container->playgroundItem.get();
    // The bed stays hidden here even if placement has just shown it.
    if (item) item->gameObject().SetActive(false);
    if (pos) {
        container->transform().setPosition(*pos);
        if (item) item->transform().setPosition(*pos);
    }
    return dynamic_cast<BedItem*>(item);
}

// Adds a new item to the inventory and the enclosure. The result says whether the item is now
// owned, while wasPlaced says whether it got a spot, so true with wasPlaced false is a normal
// outcome. The outputs are cleared first, so early returns leave no stale values.
bool AmoebaPlayground::AddAndPlaceNewPlaygroundItem(const std::string& sku,
                                                    PlaygroundItemContainer*& container, bool& wasPlaced,
                                                    std::shared_ptr<SingleOwnedItemInstance>& instance,
                                                    bool /*showErrorIfPlacementFailed*/, bool showTutorial,
                                                    bool placeOrRemoveItem,
                                                    std::optional<Vector3> initialPosition) {
    container = nullptr;
    instance = nullptr;
    wasPlaced = false;
    EnclosureInventory* inventory = EnclosureLinks::Inventory();
    Enclosure* enclosure = GetEnclosure();
    if (!inventory || !enclosure) return false;
    if (inventory->AddItem(sku, engine::Guid(), instance) != InventoryError::None || !instance) return false;
    // Into the enclosure near its centre, hidden, waiting for placement when asked.
    EnclosureItem* entry = enclosure->AddPlaygroundItem(instance, Vector3(0, 0, 0), false);
    container = entry ? Enclosure::ItemContainer(*entry) : nullptr;
    // The item is already in the inventory at this point, hence true although there is nothing to
    // place.
    if (!container) return true;
    if (PlaygroundItem* item = container->playgroundItem.get()) item->gameObject().SetActive(false);
    // The item and the enclosure are both marked before PlaceItemsRequiringPlacement runs below.
    // Without a placement component the marks stay and are saved with the metadata.
    if (placeOrRemoveItem) {
        entry->requiresPlacement = true;
        enclosure->enclosureMetaData.requiresPlacement = true;
    }
    centerOnLastPlacedItem = true;
    if (showTutorial) AddTutorialSKU(sku);
    PlaygroundPlacement* placement = GetPlacement();
    // An explicit position wins over automatic placement, and the item is shown again after being
    // hidden above. With neither, it stays hidden and wasPlaced stays false.
    if (initialPosition) {
        if (placement) placement->PlaceItem(*container, *initialPosition);
        if (PlaygroundItem* item = container->playgroundItem.get()) item->gameObject().SetActive(true);
        wasPlaced = true;
    } else if (placeOrRemoveItem && placement) {
        std::optional<Vector3> last;
        wasPlaced = placement->PlaceItemsRequiringPlacement(last, false);
    }
    enclosure->SaveEnclosureMetaData(true, UploadPriority::Medium);
    return true;
}

// Shorthand for a known position. If the hook is set it replaces the whole path, inventory and
// saving included. Otherwise the result is null when the item couldn't be added.
PlaygroundItemContainer* AmoebaPlayground::AddAndPlaceNewPlaygroundItem(std::string_view sku,
                                                                        Vector3 position) {
    if (addAndPlaceNewPlaygroundItem) return addAndPlaceNewPlaygroundItem(sku, position);
    PlaygroundItemContainer* container = nullptr;
    bool wasPlaced = false;
    std::shared_ptr<SingleOwnedItemInstance> instance;
    AddAndPlaceNewPlaygroundItem(std::string(sku), container, wasPlaced, instance, false, false, false,
                                 position);
    return container;
}

void AmoebaPlayground::SaveAmoebas(bool fullSave, UploadPriority uploadPriority) {
    for (AmoebaMaker* amoeba : LiveAmoebas()) amoeba->SaveAmoeba(fullSave, uploadPriority);
}

AmoebaMaker* AmoebaPlayground::GetAmoebaWithGUID(const engine::Guid& guid) const {
    for (AmoebaMaker* amoeba : LiveAmoebas())
        if (amoeba->guid == guid) return amoeba;
    return nullptr;
}

// An unknown GUID or an amoeba without traits ends the call before the panel, the banner or the
// enclosure is touched. The name is changed first, since the steps after it refresh what depends
// on it.
void AmoebaPlayground::UpdateAmoebaName(const engine::Guid& amoebaGUID, const std::string& name) {
    AmoebaMaker* amoeba = GetAmoebaWithGUID(amoebaGUID);
    if (!amoeba || !amoeba->traits) return;
    amoeba->traits->traitsRawValues.name = name;
    RepopulateGameInfoPanel();
    if (OnScreenNotifications* banners = onScreenNotifications.get()) banners->AmoebaRenamed();
    if (Enclosure* enclosure = GetEnclosure()) {
        enclosure->UpdateNameFromGroup(nullptr);
        enclosure->SaveEnclosureMetaData(true, UploadPriority::High);
    }
}

std::string AmoebaPlayground::NamesOfAmoebas() const {
    // Required by the call as an output; the count isn't needed here.
    int namesInList = 0;
    return AmoebaMaker::GetNamesOfAmoebas(LiveAmoebas(), namesInList);
}

// The text must bring its own leading space: 3 and " egg" give "3 eggs", 1 gives "1 egg" and 0
// gives "0 eggs". Only a plain added s is supported.
std::string AmoebaPlayground::Pluralize(int number, const std::string& text) {
    return std::to_string(number) + text + (number == 1 ? "" : "s");
}

// Entries are used by position when CreateAmoebas runs, so they must be added before it and in the
// order of the amoebas.
void AmoebaPlayground::AddInheritInfo(const GeneticsValues& genetics, const TraitsValues& traits) {
    inheritInfo.emplace_back(genetics, traits);
}

void AmoebaPlayground::CreateAllBirthCertificates() {
    if (loadAsFriendAmoebas) return;
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        // Without the hook no certificate counts as existing, and one is started for each live
        // amoeba.
        if (PlaygroundLinks::hasBirthCertificate && PlaygroundLinks::hasBirthCertificate(amoeba->guid))
            continue;
        StartOffscreenImage(int(PlaygroundLinks::OffscreenImage::BirthCertificate), *amoeba);
    }
}

void AmoebaPlayground::CreateAmoebaSnapshots() {
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        // Friend amoebas are left out through doNotUpdateServer, which both creation paths set for
        // them.
        if (amoeba->doNotSerialize || amoeba->doNotUpdateServer) continue;
        StartOffscreenImage(int(PlaygroundLinks::OffscreenImage::Snapshot), *amoeba);
    }
}

// The shortest wait over all live amoebas, never below zero. If one needs 500 seconds and 200 have
// passed, 300 remain; a second one that is already past its time brings the result to 0. With no
// live amoebas the result is the largest double, which callers must not treat as a real duration.
double AmoebaPlayground::DurationUntilAmoebasCanLayEggs() const {
    double best = std::numeric_limits<double>::max();
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        const double remain = amoeba->SecondsToTargetNumberOfSpheres(amoeba->numberOfSpheres(), 9) -
                              amoeba->SecondsSinceLastCreationDate();
        best = std::min(best, std::max(0.0, remain));
    }
    return best;
}

// ---- Babysitting

std::string AmoebaPlayground::CoinsString(int64_t cost, bool includeCoinsText) {
    // Groups thousands, so 1234567 becomes "1,234,567 coins". Only exactly 1 takes the singular; 0
    // gives "0 coins".
    std::string grouped = engine::StringFormat("{0:#,##0}", cost);
    if (includeCoinsText) grouped += cost == 1 ? " coin" : " coins";
    return grouped;
}

std::string AmoebaPlayground::BabysitMessage(const std::string& babysatNames, int64_t givingCoins,
                                             const std::string& receivingNames, int64_t receivingCoins) {
    std::string message = "Thanks for babysitting " + babysatNames + "!";
    const std::string giving = CoinsString(givingCoins, true);
    const std::string receiving = CoinsString(receivingCoins, true);
    // Amounts of zero or less are left out of the text. If neither side earned anything, only the
    // thanks remain.
    if (givingCoins > 0 && receivingCoins > 0)
        message += "\n\nFor your efforts, we have awarded you " + giving + " and have also awarded " +
                   receivingNames + " " + receiving + "!";
    else if (givingCoins > 0)
        message += "\n\nFor your efforts, we have awarded you " + giving + "!";
    else if (receivingCoins > 0)
        message += "\n\nWe have awarded " + receivingNames + " " + receiving + "!";
    return message;
}

// Meant to be called repeatedly: each call either does nothing, times out a pending request or
// starts a new one. A timeout is noticed only on such a call, and nothing more happens once
// registration has succeeded.
void AmoebaPlayground::TryRegisterBabysit() {
    const double now = engine::Time::unscaledTime();
    if (hasRegisteredBabysit) return;
    if (tryingRegisterBabysit) {
        // No reply in time counts as an error reply.
        if (now < babysitReplyDeadline) return;
        engine::Log::Error("Could not register babysit: no reply");
        BackendEventResponse timeout;
        timeout.HasErrors = true;
        timeout.Errors = {{"error", "timeout"}};
        // Passing the current number lets the made-up error through the handler's check, so a
        // timeout gets the same retry delay and one-time notice as a real error.
        HandleRegisterBabysitReply(babysitRequestNumber, timeout);
        return;
    }
    // The delay after a failed attempt. Being offline sets no delay, so the connection is checked
    // again on the next call.
    if (now < babysitNextTryTime) return;
    const bool online = PlaygroundLinks::isInternetReachable
                            ? PlaygroundLinks::isInternetReachable()
                            : EnclosureLinks::isInternetReachable && EnclosureLinks::isInternetReachable();
    if (!online) {
        // The player is told of a failure once, however many attempts fail; the error branch of
        // the reply handler shares this flag.
        if (!hasToldRegisterBabysitFailure) {
            hasToldRegisterBabysitFailure = true;
            showRegisterBabysitFailureWhenReady = true;
        }
        return;
    }
    // The pending state and the number are set before sending, so that even a reply delivered
    // during the send call is accepted.
    tryingRegisterBabysit = true;
    babysitReplyDeadline = now + static_cast<double>(babysitReplyTimeout);
    const int request = ++babysitRequestNumber;
    std::string guids;
    for (AmoebaMaker* amoeba : LiveAmoebas()) {
        if (!guids.empty()) guids += ",";
        guids += amoeba->guid.ToString();
    }
    // The reply may come after the playground is gone, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<AmoebaPlayground> self(this);
    auto reply = [self, request](const BackendEventResponse& response) {
        if (AmoebaPlayground* playground = self.get())
            playground->HandleRegisterBabysitReply(request, response);
    };
    if (PlaygroundLinks::registerBabysit)
        PlaygroundLinks::registerBabysit(guids, reply);
    else
        LogEventRequest_RegisterBabysit().Set_amoebaGUIDs(guids).Send(reply);
}

void AmoebaPlayground::HandleRegisterBabysitReply(int requestNumber, const BackendEventResponse& response) {
    // A late reply to a request already counted as failed is ignored.
    if (requestNumber != babysitRequestNumber || !tryingRegisterBabysit) return;
    tryingRegisterBabysit = false;
    if (response.HasErrors) {
        engine::Log::Error("Could not register babysit: " + response.Errors.dump());
        hasRegisteredBabysit = false;
        babysitNextTryTime = engine::Time::unscaledTime() + static_cast<double>(babysitRetryDelay);
        if (!hasToldRegisterBabysitFailure) {
            hasToldRegisterBabysitFailure = true;
            showRegisterBabysitFailureWhenReady = true;
        }
        return;
    }
    hasRegisteredBabysit = true;
    showRegisterBabysitSuccessfulWhenReady = true;
    if (PlaygroundLinks::updateNumberOfCoinsFromResponse)
        PlaygroundLinks::updateNumberOfCoinsFromResponse(response);
    const nlohmann::json& data = response.ScriptData;
    // A missing key, a non-number or data that isn't an object counts as 0. The contains test must
    // come first, because indexing a const json object with an absent key is undefined.
    auto number = [&data](const char* key) -> int64_t {
        if (!data.is_object() || !data.contains(key) || !data[key].is_number()) return 0;
        return data[key].get<int64_t>();
    };
    const int64_t receivingCoins = number("ReceivingCoins");
    const int64_t givingCoins = number("GivingCoins");
    // Repeated names are dropped and the order of first appearance is kept: Ann, Bo, Ann becomes
    // Ann, Bo. Entries that aren't strings are skipped.
    std::vector<std::string> receivingNames;
    if (data.is_object() && data.contains("ReceivingNames") && data["ReceivingNames"].is_array())
        for (const auto& name : data["ReceivingNames"])
            if (name.is_string() && std::find(receivingNames.begin(), receivingNames.end(),
                                              name.get<std::string>()) == receivingNames.end())
                receivingNames.push_back(name.get<std::string>());
    if (givingCoins > 0 && PlaygroundLinks::triggerEarnCoinsAnalytics)
        PlaygroundLinks::triggerEarnCoinsAnalytics(givingCoins, "Babysit");
    // Only stored here, together with the flag set above that asks for it to be shown when ready.
    // The babysat names are those of the amoebas alive when the reply arrives.
    babysitMessage = BabysitMessage(NamesOfAmoebas(), givingCoins,
                                    AmoebaMaker::ConcatenatedNames(receivingNames, false), receivingCoins);
}
