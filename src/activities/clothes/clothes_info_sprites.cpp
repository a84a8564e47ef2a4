// The catalogue records at run time: loading an item's variants when the store first needs them,
// retrieving the pictures the records name, compositing a variant's sprite from its layers and
// dropping sprites again. The clothes manager does the caching and drawing.

#include <memory>

#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/economy/inventory_item.h"
#include "activities/economy/inventory_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/image_cache.h"
#include "base/online_events/log_event_requests.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/services/services.h"

// ---- Variants on demand

bool ClothesInfo::CanPopulate() const {
    const AccountManager* account = AccountManager::Manager();
    if (engine::Services::Get().device().isInternetReachable() && account && account->isAuthenticated())
        return true;
    const ClothesManager* manager = ClothesManager::Manager();
    return manager && manager->useLocalAssets;
}

// True comes back only when the variants were already there. The callback runs on every path that
// is not waiting for the backend, including when a load is already running: that second caller is
// answered at once, not queued, so it must look at HasPopulatedVariantDetails rather than take the
// call as success.
bool ClothesInfo::PopulateVariants(ClothesCallback callback) {
    if (HasPopulatedVariantDetails) {
        if (callback) callback(this);
        return true;
    }
    if (!IsPopulatingVariants && CanPopulate()) {
        ErrorPopulatingVariants = false;
        IsPopulatingVariants = true;
        const ClothesManager* manager = ClothesManager::Manager();
        if (manager && manager->useLocalAssets) {
            // Local data is handled inside this call, so the callback has already run when false
            // is returned; false does not mean that a reply is still due.
            HandlePopulateVariantsResponse(nullptr, std::move(callback));
            return false;
        }
        const std::string id = clothesId;
        // The item lives in the manager's catalogue; a catalogue refilled meanwhile drops the reply.
        std::weak_ptr<int> alive = lifetime_;
        LogEventRequest_GetAmoebaClothesInfo()
            .Set_clothesId(id)
            .Set_variantId("")
            .Set_clothesSupportedVersion(ClothesManager::clothesSupportedVersion)
            .Set_currentClothesGroupsVersion(manager ? manager->CurrentClothesGroupsVersion() : 0)
            .Send([this, alive, callback](const BackendEventResponse& reply) {
                if (alive.expired()) return;
                HandlePopulateVariantsResponse(&reply, callback);
            });
        return false;
    }
    if (callback) callback(this);
    return false;
}

void ClothesInfo::HandlePopulateVariantsResponse(const BackendEventResponse* response,
                                                 ClothesCallback callback) {
    // Cleared before the callback, so a callback that finds an error can call PopulateVariants
    // again and get past the in-flight test.
    IsPopulatingVariants = false;
    const ClothesManager* manager = ClothesManager::Manager();
    const bool local = manager && manager->useLocalAssets;
    // In local mode the response is null. The branch below reads it only when not local, where
    // this test has shown it to be present and without errors.
    if (local || (response && !response->HasErrors)) {
        try {
            nlohmann::json list;
            if (local) {
                list = manager->GetLocalVariantsData(clothesId);
            } else {
                auto found = response->ScriptData.find("variants");
                if (found == response->ScriptData.end())
                    throw std::runtime_error("the reply has no \"variants\"");
                list = *found;
            }
            ParseVariants(list);
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("Exception getting variant info: ") + error.what());
        }
        // Success is judged by the list itself and not by the absence of an exception. If parsing
        // leaves variants empty, the item stays unpopulated with the error set, and a later
        // PopulateVariants call can try again.
        HasPopulatedVariantDetails = !variants.empty();
        ErrorPopulatingVariants = variants.empty();
    } else {
        engine::Log::Error("Error getting variants for clothes " + clothesId + ": " +
                           (response ? response->Errors.dump() : std::string("<no response>")));
        HasPopulatedVariantDetails = false;
        ErrorPopulatingVariants = true;
    }
    if (callback) callback(this);
}

// ---- Pictures

bool ClothesInfo::ImageInfo::HasSprite() const {
    // Textures are destroyed explicitly while sprites that refer to them may still be held, so a
    // non-null sprite alone does not prove there is a picture to draw.
    return sprite && sprite->texture() && !sprite->texture()->isDestroyed();
}

// Returns the sprite if it is held or if the manager answers within the call, else null. The
// callback also runs, without a sprite, when onlyIfNotAlreadyRetrieving turns the request away.
// Passing false starts another request beside a running one, hence a count and not a flag: two
// requests take it to 2, and both answers bring it back to 0.
std::shared_ptr<engine::Sprite> ClothesInfo::ImageInfo::RetrieveImage(RetrievedImageCallback callback,
                                                                      bool onlyIfNotAlreadyRetrieving,
                                                                      const std::string& cacheTag,
                                                                      bool temporarySprite) {
    if (sprite && !HasSprite()) sprite.reset();
    const std::string tag = cacheTag.empty() ? std::string(ClothesManager::clothesImageCacheTag) : cacheTag;
    if (sprite) {
        if (ImageCache* images = ImageCache::Manager())
            images->AddCacheTag(tag, std::dynamic_pointer_cast<engine::Texture2D>(sprite->texture()));
        if (callback) callback(this);
        return sprite;
    }
    if (retrievingCount < 1 || !onlyIfNotAlreadyRetrieving) {
        ClothesManager* manager = ClothesManager::Manager();
        if (!manager) {
            if (callback) callback(this);
            return nullptr;
        }
        // Raised before the request because the answer may come inside RetrieveSprite; its
        // decrement then takes 1 back to 0, and the return below hands out the sprite it stored.
        ++retrievingCount;
        // A reference held shared is answered only while it lives.
        std::weak_ptr<ImageInfo> weak = weak_from_this();
        // An expired weak pointer cannot tell an object that died from one never held by a
        // shared_ptr, so this records which it was at the start. In the unshared case the raw
        // pointer is used, and the owner must keep the object alive until the answer.
        const bool shared = !weak.expired();
        ImageInfo* raw = this;
        manager->RetrieveSprite(
            imageKey, imageURL, imageUV0, imageUV1, engine::SpriteMeshType::FullRect,
            [weak, shared, raw, callback](std::shared_ptr<engine::Sprite> answered) {
                std::shared_ptr<ImageInfo> held = weak.lock();
                if (shared && !held) return;
                ImageInfo* self = shared ? held.get() : raw;
                --self->retrievingCount;
                self->sprite = std::move(answered);
                if (callback) callback(self);
            },
            tag, temporarySprite);
        return sprite;
    }
    if (callback) callback(this);
    return nullptr;
}

std::shared_ptr<engine::Sprite> ClothesInfo::RetrievePreviewImage(bool onlyIfNotAlreadyRetrieving) {
    if (!previewImage) return nullptr;
    return previewImage->RetrieveImage([this](ImageInfo* image) { RetrievedPreviewImage(image); },
                                       onlyIfNotAlreadyRetrieving, std::string(), false);
}

void ClothesInfo::RetrievedPreviewImage(ImageInfo* imageInfo) {
    if (!imageInfo || !imageInfo->sprite) return;
    InventoryManager* inventory = InventoryManager::Manager();
    if (InventoryItem* item = inventory ? inventory->GetInventoryItemBySKU(clothesId) : nullptr)
        item->sprite = imageInfo->sprite;
}

void ClothesInfo::RetrieveAllVariantPreviewImages() {
    for (const auto& variant : variants)
        if (variant && variant->previewImage)
            variant->previewImage->RetrieveImage(nullptr, false, std::string(), false);
}

// ---- Composites

namespace {

// Checks at once and then each frame until every layer picture is there or one has failed.
engine::Routine GenerateWhenRetrieved(std::weak_ptr<ClothesInfo::ClothesVariant> weak,
                                      ClothesInfo::ClothesVariantCallback callback) {
    while (true) {
        std::shared_ptr<ClothesInfo::ClothesVariant> variant = weak.lock();
        if (!variant) co_return;
        if (variant->HasRetrievedAllLayerSprites()) {
            variant->IsGenerating = false;
            if (!variant->ClothesSprite) variant->GenerateSpriteImmediately();
            if (callback) callback(variant.get(), true);
            co_return;
        }
        if (variant->retrieveImageFailed) {
            variant->IsGenerating = false;
            if (callback) callback(variant.get(), false);
            co_return;
        }
        // Released before suspending, otherwise the routine itself would keep the variant alive
        // from frame to frame and the weak pointer would never expire.
        variant.reset();
        co_await engine::NextFrame();
    }
}

}  // namespace

bool ClothesInfo::ClothesVariant::IsRetrievingLayerSprites() const {
    for (const auto& layer : layers) {
        if (!layer) continue;
        if ((layer->imageInfo && layer->imageInfo->IsRetrieving()) ||
            (layer->maskInfo && layer->maskInfo->IsRetrieving()))
            return true;
    }
    return false;
}

// Layers without a picture or mask have nothing to wait for, so a variant with no layers counts as
// complete.
bool ClothesInfo::ClothesVariant::HasRetrievedAllLayerSprites() const {
    for (const auto& layer : layers) {
        if (!layer) continue;
        if ((layer->imageInfo && !layer->imageInfo->HasSprite()) ||
            (layer->maskInfo && !layer->maskInfo->HasSprite()))
            return false;
    }
    return true;
}

// True means every layer picture is usable now. False covers both loading and failed requests, so
// a caller has to watch HasRetrievedAllLayerSprites and retrieveImageFailed afterwards, as
// GenerateWhenRetrieved does. While a layer is still loading, no further requests are started.
bool ClothesInfo::ClothesVariant::RetrieveAllLayerSprites() {
    retrieveImageFailed = false;
    if (IsRetrievingLayerSprites()) return false;
    if (HasRetrievedAllLayerSprites()) return true;
    // The layer pictures are only needed until the composite is drawn. A tag of the variant's own
    // lets GenerateSpriteImmediately release them as a group.
    if (genFullVariantCacheTag.empty())
        genFullVariantCacheTag =
            std::string(genFullVariantCacheTagPrefix) + engine::Guid::NewGuid().ToString();
    std::weak_ptr<ClothesVariant> weak = weak_from_this();
    const bool shared = !weak.expired();
    ClothesVariant* raw = this;
    // The text is kept as a bare pointer until the answer arrives, so callers must pass something
    // that lives that long, as the string literals below do.
    auto answer = [weak, shared, raw](const char* what) {
        return [weak, shared, raw, what](ImageInfo* image) {
            std::shared_ptr<ClothesVariant> held = weak.lock();
            if (shared && !held) return;
            ClothesVariant* self = shared ? held.get() : raw;
            if (image && image->sprite) return;
            engine::Log::Error(std::string(what) + (image ? image->ToString() : std::string()));
            self->retrieveImageFailed = true;
        };
    };
    bool allAtOnce = true;
    for (const auto& layer : layers) {
        if (!layer) continue;
        if (layer->imageInfo && !layer->imageInfo->RetrieveImage(answer("Error retrieving image "), false,
                                                                 genFullVariantCacheTag, true))
            allAtOnce = false;
        if (layer->maskInfo && !layer->maskInfo->RetrieveImage(answer("Error retrieving mask "), false,
                                                               genFullVariantCacheTag, true))
            allAtOnce = false;
    }
    return allAtOnce;
}

void ClothesInfo::ClothesVariant::GenerateSprite(ClothesVariantCallback callback) {
    retrieveImageFailed = false;
    if (ClothesSprite) {
        if (callback) callback(this, true);
        return;
    }
    if (RetrieveAllLayerSprites()) {
        GenerateSpriteImmediately();
        if (callback) callback(this, true);
        return;
    }
    ClothesManager* manager = ClothesManager::Manager();
    if (!manager) {
        if (callback) callback(this, false);
        return;
    }
    // Set before the routine starts because its first check may finish the job and clear the flag;
    // setting it afterwards could leave it true with nothing running.
    IsGenerating = true;
    manager->StartRoutine(GenerateWhenRetrieved(weak_from_this(), std::move(callback)));
}

// Draws whatever sprites the layers hold at this moment, so they have to be complete first. Layers
// are blitted in list order onto one target; a missing tint becomes white and a missing mask is
// passed as null.
std::shared_ptr<engine::Sprite> ClothesInfo::ClothesVariant::GenerateSpriteImmediately() {
    ClothesManager* manager = ClothesManager::Manager();
    if (!manager) return ClothesSprite;
    std::shared_ptr<engine::RenderTexture> target = manager->PrepareRenderTexture();
    for (const auto& layer : layers) {
        if (!layer || !layer->imageInfo) continue;
        const ImageInfo& image = *layer->imageInfo;
        manager->BlitClothesTexture(*target, image.sprite, false, 1.0f,
                                    image.colorMultiplier.value_or(engine::Color::white()),
                                    layer->maskInfo ? layer->maskInfo->sprite : nullptr);
    }
    ClearVariantSprite();
    ClothesSprite = manager->CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);
    // The tagged layer textures are released only after the composite has been made from them.
    // With the tag cleared, the next retrieval makes a new one.
    if (!genFullVariantCacheTag.empty()) {
        if (ImageCache* images = ImageCache::Manager())
            images->RemoveTagsAndDestroyTexture(genFullVariantCacheTag);
        genFullVariantCacheTag.clear();
    }
    return ClothesSprite;
}

void ClothesInfo::ClothesVariant::ClearVariantSprite() {
    // Resetting the pointer only gives up this reference; the texture is destroyed explicitly, so
    // other holders of the same sprite lose their picture too.
    if (ClothesSprite && ClothesSprite->texture()) ClothesSprite->texture()->Destroy();
    ClothesSprite.reset();
}

void ClothesInfo::ClothesVariant::ClearSprites(bool destroyClothesSprite) {
    if (previewImage) previewImage->ClearSprite();
    for (const auto& layer : layers)
        if (layer) layer->ClearSprites();
    if (destroyClothesSprite) ClearVariantSprite();
}

void ClothesInfo::ClearAllSprites() {
    // RetrievedPreviewImage shared the preview sprite with the inventory item, so that reference
    // has to be dropped along with the preview.
    if (InventoryManager* inventory = InventoryManager::Manager())
        if (InventoryItem* item = inventory->GetInventoryItemBySKU(clothesId)) item->sprite.reset();
    if (previewImage) previewImage->ClearSprite();
    for (const auto& variant : variants)
        if (variant) variant->ClearSprites(true);
    for (const auto& layer : defaultLayers)
        if (layer) layer->ClearSprites();
}
