#pragma once
// The clothes the player owns and the amoebas wear, with the two look-up tables every other
// clothes class consults: the clothes groups in force and the local image atlases. While the game
// starts it loads the built-in groups, the cached ones, in local mode the atlas list, and then the
// bought clothes. It turns catalogue pictures into sprites (kept in a sprite cache) and composites
// clothes pictures on the GPU: a 256 x 256 target is prepared, sprites are drawn into it one over
// the other, and the result is read back into a new sprite:
//
//   auto target = manager.PrepareRenderTexture();
//   manager.BlitClothesTexture(*target, layer, false, 1.0f, tint, mask);
//   auto sprite = manager.CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/clothes/amoeba_clothes.h"
#include "activities/clothes/clothes_info.h"
#include "base/online_events/backend_event_response.h"
#include "base/records/clothes_groups.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"

class InventoryItem;

class ClothesManager : public Singleton<ClothesManager> {
public:
    using ClothesGroups = ::ClothesGroups;

    // One local atlas picture: a square grid of cells holding catalogue pictures by id, row by
    // row from the top-left cell.
    struct ClothesImageAtlas {
        std::string atlasName;  // its file is "Clothes/" + name + ".png" under the streaming assets
        int gridSize = 0;
        std::vector<std::string> imageIds;
    };

    // The newest catalogue format this build reads.
    static constexpr int clothesSupportedVersion = 0;

    // Catalogue, groups and atlases come from text assets rather than the backend.
    bool useLocalAssets = true;
    std::string defaultClothesGroupsAsset = "clothes/clothes_groups";
    std::string clothesImageAtlasesAsset = "clothes/clothes_image_atlases";

    // The local catalogue: each text asset is one item, its "variants" included.
    std::vector<std::string> clothesInfoAssets = {
        "clothes/items/clothes_spots",  "clothes/items/clothes_stripes", "clothes/items/clothes_stars",
        "clothes/items/clothes_checks", "clothes/items/clothes_tophat",  "clothes/items/clothes_cap",
        "clothes/items/clothes_crown",  "clothes/items/clothes_glasses", "clothes/items/clothes_bow"};

    std::optional<ClothesGroups> clothesGroups;
    std::vector<ClothesImageAtlas> imageAtlases;
    AmoebaClothes amoebaClothes;
    // The catalogue, in catalogue order.
    std::vector<std::shared_ptr<ClothesInfo>> clothes;
    bool populateClothes = true;
    bool isPopulatingFromBackend = false;

    bool HasPopulated() const { return hasPopulated_; }
    bool HasPopulateError() const { return hasPopulateError_; }
    bool HasClothes() const { return !clothes.empty(); }
    bool CanPopulateFromBackend() const;
    // Fills the catalogue when it is wanted and can be: from the local texts at once, or from the
    // backend's "GetAmoebaClothesInfo".
    void PopulateClothes();
    void ForceRetryPopulate();
    void ForceRetryPopulateIfError();
    // Without a reply in local mode; a backend reply otherwise (null: none came).
    void HandlePopulateClothesResponse(const BackendEventResponse* reply);
    ClothesInfo* GetClothesInfo(const InventoryItem& item) const;
    // The "variants" of the local catalogue item with that id; empty when none matches.
    nlohmann::json GetLocalVariantsData(const std::string& clothesId) const;

    int CurrentClothesGroupsVersion() const {
        return clothesGroups ? clothesGroups->clothesGroupsVersion : 0;
    }
    const ClothesGroups::ClothesGroupInfo* GetGroupInfo(const std::string& groupId) const;
    int GroupOrder(const std::string& groupId) const;
    int MaxItemsInGroup(const std::string& groupId) const;
    // Adds a group unless its id is known; not saved.
    bool AddGroupInfo(const std::string& groupId, int order, int max, bool isBodyTexture);
    // Offers a groups object as the groups in force; a higher version replaces them.
    void ParseClothesGroups(const nlohmann::json* data, bool saveToDiskIfNewer);
    void SetClothesGroupsIfNewer(ClothesGroups newGroups, bool saveToDiskIfNewer);
    // The built-in groups, then the cached file when it is newer.
    void LoadBuiltInAndCachedGroups();

    // The local address of the atlas holding the image, with its key and cell corners; empty
    // (the outputs untouched) when no atlas holds it.
    std::string GetImageURL(const std::string& imageId, std::string& imageKey, engine::Vector2& imageUV0,
                            engine::Vector2& imageUV1) const;
    // Parses the local atlas list (the reply is not read).
    bool HandleImageAtlasesResponse(const nlohmann::json* reply);
    void InitializeLocalAssets();
    // Where the atlas pictures are found.
    static std::string StreamingAssetsPath();
    // The clothes tab of the store is offered.
    static bool AllowClothes() { return true; }

    // ---- Buying

    enum class BuyClothesStatus {
        Success = 0,
        NotEnoughCoins = 1,
        NoInternet = 2,
        NotAuthenticated = 3,
        Unknown = 4
    };
    // The variants that were to be bought (the caller's own list), the outcome and the backend's
    // error message (empty for every refusal on the device).
    using BuyClothesCallback = std::function<void(const std::vector<ClothesInfo::ClothesVariant*>& variants,
                                                  BuyClothesStatus status, const std::string& errorMessage)>;
    // Buys the variants with coins in one "BuyAmoebaClothes" event; the backend decides and sends
    // the new balance. False when the device refused (coins, internet, login, checked in that
    // order), and then the callback has run already. Neither the catalogue nor the owned clothes
    // change here.
    bool BuyClothes(const std::vector<ClothesInfo::ClothesVariant*>& variants, BuyClothesCallback callback);
    // One purchase item of the event.
    static nlohmann::json PurchaseItem(const ClothesInfo::ClothesVariant& variant);
    // The backend's answer to a purchase, handed to the callback.
    static void HandleBuyClothesResponse(const BackendEventResponse& reply,
                                         const std::vector<ClothesInfo::ClothesVariant*>& variants,
                                         const BuyClothesCallback& callback);

    // ---- Clothes sprites

    static constexpr const char* clothesImageCacheTag = "AmoebaClothes";
    static constexpr int clothesRenderTextureDim = 256;
    static constexpr const char* circleImageKey = "_circle";

    struct SpriteCacheEntry {
        std::string spriteCacheKey;
        std::shared_ptr<engine::Sprite> sprite;
    };
    using SpriteRetrievedCallback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    // The built-in circle and the two generator materials: the skin one draws a tinted picture
    // into an amoeba's skin, the clothes-item one a tinted picture through a mask over what the
    // target holds.
    std::shared_ptr<engine::Sprite> circleSprite;
    std::shared_ptr<engine::Material> skinGeneratorMaterial;
    std::shared_ptr<engine::Material> clothesItemGeneratorMaterial;

    // Delivers a sprite cut from the image (corners as fractions, v from the top) through the
    // callback, at once or once the image cache has it; none when no sprite can be made.
    // Temporary sprites are not kept in the sprite cache.
    void RetrieveSprite(const std::string& imageKey, const std::string& imageURL, engine::Vector2 imageUV0,
                        engine::Vector2 imageUV1, engine::SpriteMeshType meshType,
                        SpriteRetrievedCallback callback, const std::string& cacheTag, bool temporarySprite);
    static std::string SpriteCacheKey(const std::string& imageKey, engine::SpriteMeshType meshType);
    // The sprite's rectangle within its texture as fractions of the texture's size (v up).
    static engine::Rect GetSpriteRectInTexture(const engine::Sprite& sprite);

    // A 256 x 256 target cleared to transparent white, made current under a pixel projection
    // (y down from the top-left corner); the target current until now is kept for the pairing
    // CreateSpriteAndCleanup, which must come in the same frame.
    std::shared_ptr<engine::RenderTexture> PrepareRenderTexture();
    // Draws the sprite's picture into the target, tinted (white without a colour, its alpha times
    // `alpha` when that is not negative), over the area from outputOrigin × the target's size
    // measuring the target's size × outputScale, mirrored as asked. The clothes-item material
    // draws through the mask. No sprite: nothing drawn.
    void BlitClothesTexture(engine::RenderTexture& clothesRenderTexture,
                            const std::shared_ptr<engine::Sprite>& sprite, bool inGameSkin, float alpha,
                            std::optional<engine::Color> color = {},
                            const std::shared_ptr<engine::Sprite>& mask = nullptr,
                            std::optional<engine::Vector2> outputOrigin = {}, float outputScale = 1,
                            bool flipX = false, bool flipY = false);
    // Reads the target into a new sprite (1 pixel per unit, centre pivot) that the caller owns,
    // restores the target current before PrepareRenderTexture, keeps the render texture for the
    // next PrepareRenderTexture and clears the reference.
    std::shared_ptr<engine::Sprite> CreateSpriteAndCleanup(
        std::shared_ptr<engine::RenderTexture>& clothesRenderTexture, engine::SpriteMeshType meshType);
    // What PrepareRenderTexture and CreateSpriteAndCleanup give with nothing drawn between them:
    // the target's clear colour as read back (transparent white), or the new texture's
    // transparent black when no device is open to read from. Made on the CPU alone: no target is
    // bound, cleared or read.
    std::shared_ptr<engine::Sprite> CreateClearedSprite(engine::SpriteMeshType meshType);
    // A copy of the sprite on a texture of its own.
    std::shared_ptr<engine::Sprite> CopySprite(const std::shared_ptr<engine::Sprite>& sprite,
                                               engine::SpriteMeshType meshType);
    // Releases every clothes sprite and texture (the store closes).
    void ClearAllSprites();
    // Releases the catalogue's layer and variant pictures, keeping the items' preview pictures and
    // those of the given item's variants.
    void CleanupAllButTopLevelPreviewTextures(const ClothesInfo* retainClothesVariants);

    const std::map<std::string, SpriteCacheEntry>& spriteCache() const { return spriteCache_; }

    void Awake() override;
    void Start() override;
    // A scene reload empties the catalogue of a manager that does not survive it.
    void ResetSingleton() override;
    void OnDestroy() override;
    void Update() override;

private:
    void MakeGeneratorMaterials();
    void DestroyTextureAndSprite(ClothesInfo::ImageInfo* image,
                                 const std::vector<const engine::Texture*>& retained);

    engine::Routine Preload();
    // The local catalogue's items, each without its variants.
    std::vector<nlohmann::json> LocalItems() const;

    bool hasPopulated_ = false;
    bool hasPopulateError_ = false;
    std::map<std::string, SpriteCacheEntry> spriteCache_;
    std::vector<engine::RenderTexture*> prevRenderTextures_;
    // Targets given back by CreateSpriteAndCleanup, taken again by PrepareRenderTexture: each is
    // cleared whole before it is drawn into, so a reused one holds what a new one would.
    std::vector<std::shared_ptr<engine::RenderTexture>> spareRenderTextures_;
};
