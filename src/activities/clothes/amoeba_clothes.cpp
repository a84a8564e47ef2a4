/*
 * Keeps the list of owned clothes, each instance with its wearer's id, its group's drawing order
 * and a picture of its own. AddClothesVariant turns a store variant into an owned instance, writes
 * its picture and record, and starts the upload. Pictures are then loaded lazily through
 * LoadSprite, from memory, from disk or by a download. The worn lists and the body skin composite
 * both go through SlowStableSortedCopy, so they agree on the layering. After the record is read,
 * AfterLoaded must run to refresh the group values and the upload and download flags.
 */
#include "activities/clothes/amoeba_clothes.h"

#include <algorithm>

#include "activities/clothes/clothes_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "world/amoeba/body/amoeba_maker.h"

using Instance = AmoebaClothes::ClothesInstance;

// ---- One instance

Instance::ClothesInstance(ClothesInfo::ClothesVariant* variant, const engine::Guid& wearer) {
    setTemporaryVariant(variant);
    amoebaGUID = wearer;
}

void Instance::setTemporaryVariant(ClothesInfo::ClothesVariant* variant) {
    temporaryVariant_ = variant;
    // A null variant only drops the link: the ids, names and group values taken from an earlier
    // variant stay.
    if (!variant) return;
    variantId = variant->variantId;
    variantName = variant->variantName;
    variantDescription = variant->variantDescription;
    originalVariantJSON = variant->originalJSON;
    if (const ClothesInfo* item = variant->clothes) {
        clothesId = item->clothesId;
        clothesName = item->clothesName;
        clothesDescription = item->clothesDescription;
        originalClothesJSON = item->originalJSON;
    }
    // Also sets groupId, which is not taken over above, so this has to follow the assignment of
    // temporaryVariant_.
    UpdateGroupInfo();
}

const ClothesGroups::ClothesGroupInfo* Instance::groupInfo() {
    // The first successful lookup is kept as a copy, so later calls need no manager. A failed one
    // is not remembered and is tried again on the next call.
    if (groupInfo_) return &*groupInfo_;
    ClothesManager* manager = ClothesManager::Manager();
    if (manager)
        if (const ClothesGroups::ClothesGroupInfo* group = manager->GetGroupInfo(groupId)) {
            groupInfo_ = *group;
            return &*groupInfo_;
        }
    engine::Log::Error("Could not get groupInfo for group " + groupId +
                       ", ClothesManager present: " + (manager ? "True" : "False"));
    return nullptr;
}

// Takes the group values from the first source that has them: the linked variant's item, then the
// group known to the manager. When neither answers, the direction turns round and the instance's
// own values are registered with the manager, so that a group known only from an owned piece can
// still be found by others.
void Instance::UpdateGroupInfo() {
    if (temporaryVariant_ && temporaryVariant_->clothes) {
        const ClothesInfo& item = *temporaryVariant_->clothes;
        groupId = item.groupId;
        groupOrder = item.groupOrder();
        groupIsBodyTexture = item.groupIsBodyTexture();
        groupMax = item.groupMax();
        return;
    }
    if (const ClothesGroups::ClothesGroupInfo* group = groupInfo()) {
        groupOrder = group->order;
        groupIsBodyTexture = group->isBodyTexture;
        groupMax = group->max;
        return;
    }
    if (ClothesManager* manager = ClothesManager::Manager(); manager && !groupId.empty())
        manager->AddGroupInfo(groupId, groupOrder, groupMax, groupIsBodyTexture);
}

// The file is named by the instance's own guid, so two pieces of the same variant keep separate
// pictures, and the guid must be set before anything is saved.
std::string Instance::ClothesImagePath() const {
    return AmoebaFile::GetClothesImagePath(guid.ToString());
}

bool Instance::ClothesImageFileExists() const {
    const std::string path = ClothesImagePath();
    return !path.empty() && engine::Files::FileExists(path);
}

void Instance::SaveTextureToDisk() {
    if (clothesTexture) AmoebaFile::SaveImageToDiskImmediate(ClothesImagePath(), *clothesTexture);
    // Asks the disk even when there was no texture to write, so the flag tells whether a file is
    // there and not whether this call wrote one.
    hasClothesImageFile_ = ClothesImageFileExists();
}

std::shared_ptr<engine::Texture2D> Instance::LoadTexture() {
    if (HasCreatedTexture()) return clothesTexture;
    if (!ClothesImageFileExists()) return nullptr;
    clothesTexture = AmoebaFile::LoadImage(ClothesImagePath(), false, false);
    return clothesTexture;
}

std::shared_ptr<engine::Sprite> Instance::LoadSprite() {
    // The texture can be destroyed while the sprite still refers to it, so a cached sprite counts
    // only while its texture lives.
    if (clothesSprite && clothesSprite->texture() && !clothesSprite->texture()->isDestroyed())
        return clothesSprite;
    if (temporaryVariant_ && temporaryVariant_->ClothesSprite) return temporaryVariant_->ClothesSprite;
    std::shared_ptr<engine::Texture2D> texture = LoadTexture();
    if (!texture) {
        // Null means no picture for now: the caller has to ask again later, when the download may
        // have brought the file.
        DownloadClothesTexture();
        return nullptr;
    }
    const engine::Rect whole(0, 0, float(texture->width()), float(texture->height()));
    // The mesh type depends on groupIsBodyTexture, so the group values must be up to date before
    // the first sprite is made; the cached sprite keeps its mesh afterwards.
    clothesSprite = engine::Sprite::Create(
        texture, whole, {0.5f, 0.5f}, 1.0f,
        groupIsBodyTexture ? engine::SpriteMeshType::FullRect : engine::SpriteMeshType::Tight);
    return clothesSprite;
}

void Instance::ClearTexture() {
    if (!clothesTexture) return;
    // Destroyed explicitly because others may share the pointer, and dropping this reference alone
    // would not free the texture. Sprites handed out earlier lose their picture too. The image
    // file stays, so LoadTexture can read it again.
    clothesTexture->Destroy();
    clothesTexture.reset();
    clothesSprite.reset();
}

void Instance::AfterLoaded() {
    if (positioning) {
        positioning->SanitizeStrings();
        positioning->UpdateHasEquations();
    }
    // The record's download check relies on this flag, so each instance is refreshed before that
    // check runs.
    hasClothesImageFile_ = ClothesImageFileExists();
    UpdateGroupInfo();
}

// ---- The record

std::shared_ptr<Instance> AmoebaClothes::AddClothesVariant(ClothesInfo::ClothesVariant* clothesVariant,
                                                           const engine::Guid& amoebaGUID, int groupSubOrder,
                                                           bool saveToDisk) {
    // The new instance is filled field by field and never linked to the variant through
    // setTemporaryVariant. UpdateGroupInfo therefore resolves its group by groupId, and LoadSprite
    // uses the instance's own texture instead of the store's composite.
    if (!clothesVariant) return nullptr;
    auto instance = std::make_shared<Instance>();
    if (const ClothesInfo* item = clothesVariant->clothes) {
        instance->clothesId = item->clothesId;
        instance->groupId = item->groupId;
        instance->clothesName = item->clothesName;
        instance->clothesDescription = item->clothesDescription;
        instance->originalClothesJSON = item->originalJSON;
    }
    instance->variantId = clothesVariant->variantId;
    instance->amoebaGUID = amoebaGUID;
    instance->guid = engine::Guid::NewGuid();
    instance->variantName = clothesVariant->variantName;
    instance->variantDescription = clothesVariant->variantDescription;
    instance->groupSubOrder = groupSubOrder;
    instance->originalVariantJSON = clothesVariant->originalJSON;
    // The placement is constructed anew from the variant's, so later changes to the piece leave
    // the store's values alone; without one the piece gets a default placement.
    if (ClothesInfo::Positioning* placement = clothesVariant->GetPositioning())
        instance->positioning.emplace(*placement);
    else
        instance->positioning.emplace();
    ownedClothesInstances.push_back(instance);

    // The instance keeps a picture of its own, whatever the store releases later.
    if (const auto& composite = clothesVariant->ClothesSprite; composite && composite->texture()) {
        engine::Texture& source = *composite->texture();
        // The composite may be another kind of texture, such as a render target; the copy then
        // gets no mipmaps.
        const auto* source2d = dynamic_cast<const engine::Texture2D*>(&source);
        auto copy = engine::Texture2D::Create(source.width(), source.height(), engine::TextureFormat::RGBA32,
                                              source2d && source2d->hasMipmaps());
        engine::Graphics::CopyTexture(source, *copy);
        copy->Apply();
        instance->clothesTexture = std::move(copy);
    }
    // Needs the guid and the texture set above. A variant without a composite writes no file.
    instance->SaveTextureToDisk();
    instance->UpdateGroupInfo();
    requiresClothesTextureUpload = true;
    // With saveToDisk false the piece exists only in memory until the caller saves the record.
    if (saveToDisk) SaveToDisk();
    instance->BeginUploadClothesTexture();
    return instance;
}

void AmoebaClothes::SaveToDisk() {
    AmoebaFile::SaveAmoebaClothesToDisk(*this);
}

AmoebaClothes::InstanceList AmoebaClothes::ClothesWornByAmoeba(const engine::Guid& amoebaGUID,
                                                               bool includeBodySkins,
                                                               bool includeAccessoryClothes) const {
    InstanceList worn;
    for (const auto& instance : ownedClothesInstances) {
        if (!instance || instance->amoebaGUID != amoebaGUID) continue;
        // A body skin is tested against the first switch only and anything else against the
        // second, so passing false for both gives an empty list.
        if (instance->groupIsBodyTexture ? includeBodySkins : includeAccessoryClothes)
            worn.push_back(instance);
    }
    return SlowStableSortedCopy(worn, amoebaGUID);
}

AmoebaClothes::InstanceList AmoebaClothes::ClothesWornByAmoeba(const AmoebaMaker& amoeba,
                                                               bool includeBodySkins,
                                                               bool includeAccessoryClothes) const {
    return ClothesWornByAmoeba(amoeba.guid, includeBodySkins, includeAccessoryClothes);
}

// An insertion sort by groupOrder, then groupSubOrder, that also drops null entries and other
// wearers' pieces. Each piece walks back from the end and stops behind the first one that is not
// greater, so equal pieces keep their source order. For example (2,0), (1,5), (2,0), (1,3) becomes
// (1,3), (1,5), (2,0), (2,0), with the two equal ones in their first order.
AmoebaClothes::InstanceList AmoebaClothes::SlowStableSortedCopy(const InstanceList& source,
                                                                const engine::Guid& amoebaGUID) {
    InstanceList sorted;
    for (const auto& x : source) {
        if (!x || x->amoebaGUID != amoebaGUID) continue;
        auto at = sorted.end();
        while (at != sorted.begin()) {
            const Instance& e = **(at - 1);
            if (e.groupOrder < x->groupOrder ||
                (e.groupOrder == x->groupOrder && x->groupSubOrder >= e.groupSubOrder))
                break;
            --at;
        }
        sorted.insert(at, x);
    }
    return sorted;
}

std::shared_ptr<engine::Sprite> AmoebaClothes::CreateFullBodySkinTexture(
    const engine::Guid& amoebaGUID) const {
    return GenerateFullBodySkinSprite(ownedClothesInstances, amoebaGUID);
}

std::shared_ptr<engine::Sprite> AmoebaClothes::GenerateFullBodySkinSprite(const InstanceList& clothes,
                                                                          const engine::Guid& amoebaGUID) {
    ClothesManager* manager = ClothesManager::Manager();
    if (!manager) return nullptr;
    // The sorted order is the drawing order: skins with a higher group order are drawn later, over
    // the earlier ones. Null entries are gone after this, so the loops below use the instances
    // unchecked.
    const InstanceList worn = SlowStableSortedCopy(clothes, amoebaGUID);
    // No skin worn: the composite is the cleared target, which needs no drawing to know.
    if (std::none_of(worn.begin(), worn.end(),
                     [](const auto& instance) { return instance->groupIsBodyTexture; }))
        return manager->CreateClearedSprite(engine::SpriteMeshType::FullRect);
    std::shared_ptr<engine::RenderTexture> target = manager->PrepareRenderTexture();
    for (const auto& instance : worn) {
        if (!instance->groupIsBodyTexture) continue;
        // LoadSprite may start a download and give null for a skin whose picture is neither in
        // memory nor on disk.
        manager->BlitClothesTexture(*target, instance->LoadSprite(), false, 1.0f);
    }
    return manager->CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);
}

void AmoebaClothes::SetAmoebaOwner(const engine::Guid& amoebaGUID, Instance& info, bool saveToDisk) {
    info.amoebaGUID = amoebaGUID;
    if (saveToDisk) SaveToDisk();
}

void AmoebaClothes::ClearAmoebaOwner(Instance& info, bool saveToDisk) {
    // The empty guid marks a piece as unworn; it stays in the owned list with its picture.
    SetAmoebaOwner(engine::Guid::Empty(), info, saveToDisk);
}

void AmoebaClothes::ClearAmoebaOwner(const engine::Guid& amoebaGUID, bool saveToDisk) {
    for (const auto& instance : ownedClothesInstances)
        if (instance && instance->amoebaGUID == amoebaGUID) instance->amoebaGUID = engine::Guid::Empty();
    if (saveToDisk) SaveToDisk();
}

// Removes the pieces for good, unlike ClearAmoebaOwner, and always saves. As the empty guid stands
// for unworn clothes, passing it here removes all of those.
void AmoebaClothes::DestroyClothesForAmoeba(const engine::Guid& amoebaGUID) {
    // Has to come before the erase, which only drops this list's references: a piece still held
    // elsewhere would keep its texture alive.
    for (const auto& instance : ClothesWornByAmoeba(amoebaGUID, true, true)) instance->ClearTexture();
    std::erase_if(ownedClothesInstances, [&](const std::shared_ptr<Instance>& instance) {
        return !instance || instance->amoebaGUID == amoebaGUID;
    });
    SaveToDisk();
}

void AmoebaClothes::DestroyClothesForAmoeba(const AmoebaMaker& amoeba) {
    DestroyClothesForAmoeba(amoeba.guid);
}

void AmoebaClothes::ClearAllTextures() {
    for (const auto& instance : ownedClothesInstances)
        if (instance) instance->ClearTexture();
}

void AmoebaClothes::DeleteAllClothes() {
    ClearAllTextures();
    ownedClothesInstances.clear();
    AmoebaFile::DeleteAllClothesData();
    // Saved last, so that the record written after the deletion holds the empty list.
    SaveToDisk();
}

void AmoebaClothes::UpdateRequiresClothesTextureUpload() {
    requiresClothesTextureUpload = false;
    // An empty upload id means the picture has not been uploaded; one such piece is enough to set
    // the flag.
    for (const auto& instance : ownedClothesInstances)
        if (instance && instance->clothesUploadId.empty()) requiresClothesTextureUpload = true;
}

void AmoebaClothes::UpdateRequiresClothesTextureDownload() {
    requiresClothesTextureDownload = false;
    // Only a piece with an upload id can be fetched. One with neither id nor file counts for the
    // upload flag instead.
    for (const auto& instance : ownedClothesInstances)
        if (instance && !instance->clothesUploadId.empty() && !instance->hasClothesImageFile())
            requiresClothesTextureDownload = true;
}

void AmoebaClothes::AfterLoaded() {
    // The instances go first, since the download check below depends on the file flag each of them
    // refreshes.
    for (const auto& instance : ownedClothesInstances)
        if (instance) instance->AfterLoaded();
    std::erase(ownedClothesInstances, nullptr);
    requiresClothesTextureUpload = false;
    UpdateRequiresClothesTextureUpload();
    UpdateRequiresClothesTextureDownload();
}
