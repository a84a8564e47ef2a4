#pragma once
// The clothes the player owns and the amoebas wear, with the two look-up tables every other
// clothes class consults: the clothes groups in force and the local image atlases. While the game
// starts it loads the built-in groups, the cached ones and, in local mode, the atlas list.
// Its clothes sprites and buying are still to come (minimal form): the player owns no clothes yet.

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
    std::vector<std::string> clothesInfoAssets = {};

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

    // Draws the sprite's picture into the target, tinted (white without a colour, its alpha times
    // `alpha` when that is not negative), over the area from outputOrigin × the target's size
    // measuring the target's size × outputScale, mirrored as asked. The in-game skin material is
    // plain alpha blending; the mask belongs to the other material. No sprite: nothing drawn.
    static void BlitClothesTexture(engine::RenderTexture& target,
                                   const std::shared_ptr<engine::Sprite>& sprite, bool inGameSkin,
                                   float alpha, std::optional<engine::Color> color = {},
                                   const std::shared_ptr<engine::Sprite>& mask = nullptr,
                                   std::optional<engine::Vector2> outputOrigin = {}, float outputScale = 1,
                                   bool flipX = false, bool flipY = false);

    void Awake() override;
    void Start() override;
    // A scene reload empties the catalogue of a manager that does not survive it.
    void ResetSingleton() override;
    void OnDestroy() override;

private:
    engine::Routine Preload();
    // The local catalogue's items, each without its variants.
    std::vector<nlohmann::json> LocalItems() const;

    bool hasPopulated_ = false;
    bool hasPopulateError_ = false;
};
