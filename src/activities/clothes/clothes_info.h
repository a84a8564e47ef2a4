#pragma once
// One item of the clothes catalogue, read from one JSON object (of the backend's catalogue reply
// or of a local text asset), with its nested records: its variants (what is bought), their
// drawing layers, the picture references of the layers, and the placement of an accessory.
// Reading never throws: every failure is logged and sets a sticky invalid flag, and the catalogue
// keeps only items that read as valid.
//
// A placement is nine formulas (position, size and rotation, each x, y, z) over the wearer's
// eye and head measures. It is read from the catalogue's JSON, compiled once, bound to a wearer
// and read every frame by the worn accessory; it is also saved inside every bought clothes
// instance.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/clothes/string_to_formula.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/storage/record.h"

class AmoebaMaker;
class AmoebaSphere;
struct BackendEventResponse;

class ClothesInfo {
public:
    enum class Category { BodySkins = 0, Accessories = 1 };
    class Positioning;
    class ImageInfo;
    class Layer;
    class ClothesVariant;

    class Positioning {
    public:
        static constexpr std::string_view RecordClassName = "ClothesInfo+Positioning";

        Positioning() = default;
        // A new placement with the copy's texts and flags, not yet compiled, bound to the amoeba;
        // compiled at once when asked.
        Positioning(const Positioning& copy, AmoebaMaker* amoebaMaker, bool setupAllFormulas);
        // The record's own copy (what storage takes): the saved fields and flags, no formulas.
        Positioning(const Positioning& other);
        Positioning& operator=(const Positioning& other);
        Positioning(Positioning&&) noexcept = default;
        Positioning& operator=(Positioning&&) noexcept = default;

        // Reads a placement's JSON object over the current values; see the catalogue's keys
        // "positioningId", "sphere", "pos", "size" and "rotation".
        bool ParseData(const nlohmann::json& data, bool setupAllFormulas);
        static std::optional<std::string> GetPositioningIdFromData(const nlohmann::json& data);

        void SanitizeStrings();
        void UpdateHasEquations();
        // Compiles the nine formulas, once; true when the placement is valid.
        bool SetupAllFormulas();
        bool FormulasAreGood() const;
        bool HasEquations() const { return _hasEquations; }
        bool HasSetupFormulas() const { return _hasSetupFormulas; }
        bool IsInvalidPositioning() const { return _isInvalidPositioning; }

        AmoebaMaker* amoebaMaker() const;
        // Binds the placement and its formulas to the amoeba and its head sphere.
        void setAmoebaMaker(AmoebaMaker* maker);

        float X() { return Value(formulaX); }
        float Y() { return Value(formulaY); }
        float Z() { return Value(formulaZ); }
        float SizeX() { return Value(formulaSizeX); }
        float SizeY() { return Value(formulaSizeY); }
        float SizeZ() { return Value(formulaSizeZ); }
        float RotationX() { return Value(formulaRotationX); }
        float RotationY() { return Value(formulaRotationY); }
        float RotationZ() { return Value(formulaRotationZ); }
        engine::Vector3 Pos() { return {X(), Y(), Z()}; }
        engine::Vector3 Size() { return {SizeX(), SizeY(), SizeZ()}; }
        engine::Vector3 Rotation() { return {RotationX(), RotationY(), RotationZ()}; }

        void DebugShowMissingFields() const;

        template <class Visitor>
        void VisitFields(Visitor& v) {
            v.Field("positioningId", positioningId);
            v.Field("equationSphere", equationSphere);
            v.Field("equationX", equationX);
            v.Field("equationY", equationY);
            v.Field("equationZ", equationZ);
            v.Field("equationSizeX", equationSizeX);
            v.Field("equationSizeY", equationSizeY);
            v.Field("equationSizeZ", equationSizeZ);
            v.Field("equationRotationX", equationRotationX);
            v.Field("equationRotationY", equationRotationY);
            v.Field("equationRotationZ", equationRotationZ);
            v.Field("_hasSetupFormulas", _hasSetupFormulas, engine::FieldMark::NonPublic);
        }

        std::string positioningId;
        // Kept and reported only: the formulas always measure the head sphere.
        std::string equationSphere;
        std::string equationX, equationY, equationZ;
        std::string equationSizeX, equationSizeY, equationSizeZ;
        std::string equationRotationX, equationRotationY, equationRotationZ;

        std::unique_ptr<StringToFormula> formulaX, formulaY, formulaZ;
        std::unique_ptr<StringToFormula> formulaRotationX, formulaRotationY, formulaRotationZ;
        std::unique_ptr<StringToFormula> formulaSizeX, formulaSizeY, formulaSizeZ;
        engine::Ref<AmoebaSphere> amoebaSphere;

    private:
        static float Value(const std::unique_ptr<StringToFormula>& formula) {
            return formula ? float(formula->EvalDouble(std::nullopt)) : 0.0f;
        }
        std::array<std::unique_ptr<StringToFormula>*, 9> Formulas();
        std::array<const std::unique_ptr<StringToFormula>*, 9> Formulas() const;
        void CopyTextsAndFlags(const Positioning& other);

        bool _hasEquations = false;
        bool _hasSetupFormulas = false;
        bool _isInvalidPositioning = false;
        engine::Ref<AmoebaMaker> _amoebaMaker;
    };

    using ClothesCallback = std::function<void(ClothesInfo*)>;
    using ClothesVariantCallback = std::function<void(ClothesVariant*, bool success)>;
    using RetrievedImageCallback = std::function<void(ImageInfo*)>;

    // One picture reference: an id, the key its sprite is cached under, where it is loaded from,
    // and the rectangle of the picture within the loaded image (fractions, v from the top).
    class ImageInfo : public std::enable_shared_from_this<ImageInfo> {
    public:
        explicit ImageInfo(ClothesInfo* owner) : clothes(owner) {}
        ImageInfo(ClothesInfo* owner, const ImageInfo& copy);

        // Reads the reference over its current values; false (and invalid for good) on a failure.
        bool ParseData(const nlohmann::json& data);
        std::string ToString() const;

        // Asks the clothes manager for the sprite (an empty tag: "AmoebaClothes"); the sprite when
        // it is there at once. The callback runs once the answer is in, also without a sprite.
        // With `onlyIfNotAlreadyRetrieving`, a running retrieval answers at once without one.
        std::shared_ptr<engine::Sprite> RetrieveImage(RetrievedImageCallback callback,
                                                      bool onlyIfNotAlreadyRetrieving,
                                                      const std::string& cacheTag, bool temporarySprite);
        // A sprite whose texture still exists.
        bool HasSprite() const;
        bool IsRetrieving() const { return retrievingCount > 0; }
        std::shared_ptr<engine::Texture> Texture() const { return sprite ? sprite->texture() : nullptr; }
        void ClearSprite() { sprite.reset(); }

        ClothesInfo* clothes;
        std::string imageId;
        std::string imageKey;
        std::string imageURL;
        engine::Vector2 imageUV0{0, 0};
        engine::Vector2 imageUV1{1, 1};
        std::optional<engine::Color> colorMultiplier;
        std::shared_ptr<engine::Sprite> sprite;
        bool IsInvalidImageInfo = false;
        int retrievingCount = 0;
    };

    // One drawing layer of a variant: a picture, optionally through a mask.
    class Layer {
    public:
        explicit Layer(ClothesInfo* owner) : clothes(owner) {}
        Layer(ClothesInfo* owner, const Layer& copy);

        bool ParseData(const nlohmann::json& data);
        static std::string LayerIdFromData(const nlohmann::json& data);
        void CopyValues(const Layer& copy);
        void ClearSprites();

        ClothesInfo* clothes;
        std::string layerId;
        std::shared_ptr<ImageInfo> imageInfo;
        std::shared_ptr<ImageInfo> maskInfo;
        bool IsInvalidLayer = false;
    };

    // One purchasable variant of the item.
    class ClothesVariant : public std::enable_shared_from_this<ClothesVariant> {
    public:
        static constexpr std::string_view genFullVariantCacheTagPrefix = "genvariant-";

        ClothesVariant() : clothes(nullptr) {}
        explicit ClothesVariant(ClothesInfo* owner) : clothes(owner) {}

        bool ParseData(const nlohmann::json& data);
        // The placement, compiled when needed; null without one.
        Positioning* GetPositioning();
        std::string FullId() const;
        std::string FullTitle() const;
        std::string ClothesTitle() const;
        std::string VariantTitle() const;
        int VariantCost() const;

        // Starts retrieving every layer picture and mask for the composite; true when all are
        // there at once.
        bool RetrieveAllLayerSprites();
        bool IsRetrievingLayerSprites() const;
        bool HasRetrievedAllLayerSprites() const;
        // Makes the composite when it is missing, at once or over frames on the clothes manager,
        // and answers whether it succeeded.
        void GenerateSprite(ClothesVariantCallback callback);
        // Draws the composite now from the layer pictures there are, and frees the pictures
        // fetched only for it.
        std::shared_ptr<engine::Sprite> GenerateSpriteImmediately();
        void ClearSprites(bool destroyClothesSprite);
        // Destroys the composite.
        void ClearVariantSprite();

        ClothesInfo* clothes;
        std::string variantName;
        std::string variantId;
        std::string variantDescription;
        int deltaCost = 0;
        int cost = 0;
        int minVersion = 0;
        bool active = true;
        bool retrieveImageFailed = false;
        std::string originalJSON;
        bool IsInvalidVariant = false;
        std::unique_ptr<Positioning> positioning;
        std::string tagIcon;
        bool IsGenerating = false;
        std::string genFullVariantCacheTag;
        std::shared_ptr<ImageInfo> previewImage;
        std::vector<std::shared_ptr<Layer>> layers;
        std::shared_ptr<engine::Sprite> ClothesSprite;
    };

    ClothesInfo() = default;
    ClothesInfo(const ClothesInfo&) = delete;
    ClothesInfo& operator=(const ClothesInfo&) = delete;

    // Reads the item; true when it is usable.
    bool ParseData(const nlohmann::json& data);
    // Appends the valid variants of the list; true when all were valid. Read once only.
    bool ParseVariants(const nlohmann::json& allVariants);
    std::optional<engine::Color> GetCommonColors(const std::string& name) const;
    // Exactly two numbers: `uv` becomes them.
    static bool ParseUV(const nlohmann::json& data, engine::Vector2& uv);

    // Variants can be loaded now: online and signed in, or from the local assets.
    bool CanPopulate() const;
    // Loads the variants once (the callback always runs); true when they were there already.
    bool PopulateVariants(ClothesCallback callback);
    // Reads the variants from the backend reply, or the local assets (the reply is not read).
    void HandlePopulateVariantsResponse(const BackendEventResponse* response, ClothesCallback callback);
    std::shared_ptr<engine::Sprite> RetrievePreviewImage(bool onlyIfNotAlreadyRetrieving);
    // Hands the preview sprite to the store inventory item of the same SKU.
    void RetrievedPreviewImage(ImageInfo* imageInfo);
    void RetrieveAllVariantPreviewImages();
    // Drops every sprite the item holds and destroys its variants' composites; common layers stay.
    void ClearAllSprites();

    int groupOrder() const;
    int groupMax() const;
    bool groupIsBodyTexture() const;
    int VariantCost(const ClothesVariant* variant) const;
    // -1, 0 or 1: sort order first, then the names.
    static int ClothesOrder(const ClothesInfo& a, const ClothesInfo& b);
    int ClothesOrder(const ClothesInfo& other) const { return ClothesOrder(*this, other); }
    static std::string FullClothesId(const std::string& clothesId, const std::string& variantId);
    static std::string GetFullTitle(const std::string& clothesName, const std::string& variantName);
    static std::string GetClothesTitle(const std::string& clothesName, const std::string& variantName);
    static std::string GetVariantTitle(const std::string& clothesName, const std::string& variantName);
    static bool CategoryRequiresPositioning(Category category) { return category != Category::BodySkins; }

    std::string clothesName;
    std::string clothesDescription;
    std::string clothesId;
    std::string groupId;
    int minVersion = 0;
    int clothesCost = 0;
    std::shared_ptr<ImageInfo> previewImage;
    int sortOrder = 0;
    bool active = true;
    Category category = Category::BodySkins;
    std::string tagIcon;
    bool IsInvalidClothes = false;
    bool ErrorPopulatingVariants = false;
    std::string originalJSON;
    std::vector<std::shared_ptr<Layer>> defaultLayers;
    std::vector<std::shared_ptr<Layer>> commonLayers;
    std::vector<std::shared_ptr<ClothesVariant>> variants;
    bool hasVariants = false;
    bool HasPopulatedVariantDetails = false;
    bool IsPopulatingVariants = false;
    std::vector<std::unique_ptr<Positioning>> commonPositioning;
    std::map<std::string, engine::Color> commonColors;

private:
    // Ends with the item: a backend reply that comes later is dropped.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    // Reads the layer objects of `data[key]` into `into`; false when one fails.
    bool ReadLayers(const nlohmann::json& list, std::vector<std::shared_ptr<Layer>>& into);
};
