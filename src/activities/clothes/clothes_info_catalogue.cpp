// Reading the clothes catalogue's records: items, variants, layers and picture references.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_manager.h"
#include "base/ui/helpers/hex_color.h"
#include "engine/core/log.h"

namespace {

using json = nlohmann::json;

// A read error of a record: ends in the record's own "Exception parsing ..." line.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent key gives a null pointer, while a key holding JSON null gives a pointer to that null.
// Callers depend on the difference: an absent key leaves the field as it was, but "variantName":
// null goes through Text and empties it. On a value that is not an object the library's find
// returns end(), so this yields a null pointer rather than an exception.
const json* Find(const json& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? nullptr : &*found;
}

// Text, or empty for null or a value of another kind.
std::string Text(const json& value) {
    // The kind is checked first because get<std::string>() throws on any other kind, which would
    // fail the whole record instead of emptying one field.
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A whole number, or the fallback for null or a value that reads as none.
int IntegerOr(const json& value, int fallback) {
    // The test looks at the stored kind, not the amount: 5 is taken, while 5.0, "5" and true all
    // give the fallback.
    return value.is_number_integer() ? value.get<int>() : fallback;
}

// The strict counterpart of IntegerOr: null, 5.0 or "5" throws, and the caller's catch block then
// marks the whole record invalid.
int RequiredInteger(const json& value, const char* key) {
    if (!value.is_number_integer()) throw ReadError(std::string("\"") + key + "\" is not a whole number");
    return value.get<int>();
}

bool RequiredBoolean(const json& value, const char* key) {
    if (!value.is_boolean()) throw ReadError(std::string("\"") + key + "\" is not true or false");
    return value.get<bool>();
}

// Returns the same reference it was given, so a range-for over the result walks the caller's JSON
// and that document must outlive the loop.
const json& RequiredArray(const json& value, const char* key) {
    if (!value.is_array()) throw ReadError(std::string("\"") + key + "\" is not a list");
    return value;
}

const json& RequiredObject(const json& value, const char* key) {
    if (!value.is_object()) throw ReadError(std::string("\"") + key + "\" is not an object");
    return value;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The result can be null, and each use in these methods tests it before going on.
ClothesManager* Manager() {
    return ClothesManager::Manager();
}

std::string VectorText(const engine::Vector2& v) {
    char text[64];
    // snprintf cuts the text at the buffer's end, so huge coordinates shorten the output instead
    // of overrunning it.
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", double(v.x), double(v.y));
    return text;
}

}  // namespace

// ---- Picture references

ClothesInfo::ImageInfo::ImageInfo(ClothesInfo* owner, const ImageInfo& copy)
    : clothes(owner),
      imageId(copy.imageId),
      imageKey(copy.imageKey),
      imageURL(copy.imageURL),
      imageUV0(copy.imageUV0),
      imageUV1(copy.imageUV1),
      colorMultiplier(copy.colorMultiplier),
      sprite(copy.sprite) {}

// Both elements are checked before `uv` is written, so a failed read leaves the old corner whole.
// [0.25, 1] is accepted; [0.25] and [0.25, "1"] are not. The range is not checked here.
bool ClothesInfo::ParseUV(const json& data, engine::Vector2& uv) {
    if (!data.is_array() || data.size() != 2 || !data[0].is_number() || !data[1].is_number()) return false;
    uv = engine::Vector2(data[0].get<float>(), data[1].get<float>());
    return true;
}

// Reads over whatever the picture already holds, which lets a layer copied from a default or
// common one be changed in part: an object with just "colorMultiplier" keeps the copied id, key
// and address. The id must be read before the key and the address, because a changed id clears
// both.
bool ClothesInfo::ImageInfo::ParseData(const json& data) {
    try {
        if (!data.is_object()) throw ReadError("a picture is not an object");
        if (const json* id = Find(data, "imageId")) {
            const std::string text = Text(*id);
            if (text != imageId) {
                // Another id means another picture, so everything derived from the old one goes.
                // With id and key "a", reading {"imageId": "b"} clears the key, and the fallback
                // below then makes it "b"; without the clearing, the sprite of "b" would be cached
                // under "a".
                sprite.reset();
                imageURL.clear();
                imageKey.clear();
            }
            imageId = text;
        }
        if (const json* key = Find(data, "imageKey")) imageKey = Text(*key);
        if (imageKey.empty()) imageKey = imageId;
        if (const json* url = Find(data, "imageURL")) {
            const std::string text = Text(*url);
            // The sprite held so far came from the old address, so it is dropped when the address
            // changes, even if the id stayed the same.
            if (text != imageURL) sprite.reset();
            imageURL = text;
        }
        if (const json* color = Find(data, "colorMultiplier")) {
            const std::string text = Text(*color);
            // The item's named colours are tried before the text is read as a hex colour, so a
            // common colour wins if its name also looks like one. A text that is neither fails the
            // picture.
            std::optional<engine::Color> common = clothes ? clothes->GetCommonColors(text) : std::nullopt;
            if (!common) common = HexColor::HexToColor(text);
            if (!common) throw ReadError("\"" + text + "\" is not a colour");
            colorMultiplier = common;
        }
        // Pairs each key with the field it fills so that both corners share one check. A missing
        // corner keeps its current value, which for a new picture spans the full image, (0, 0) to
        // (1, 1).
        for (auto [key, corner] : {std::pair{"imageUV0", &imageUV0}, std::pair{"imageUV1", &imageUV1}}) {
            const json* uv = Find(data, key);
            if (uv && !ParseUV(*uv, *corner)) {
                engine::Log::Error(std::string("Error parsing ") + key);
                IsInvalidImageInfo = true;
                return false;
            }
        }
        // Runs last because the local address is worked out from the final id, key and corners. It
        // replaces any "imageURL" read above.
        if (ClothesManager* manager = Manager(); manager && manager->useLocalAssets)
            imageURL = manager->GetImageURL(imageId, imageKey, imageUV0, imageUV1);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing ImageInfo: ") + error.what());
        IsInvalidImageInfo = true;
        return false;
    }
    // The flag is sticky: a later good read does not make a failed picture valid again. The id is
    // checked after reading, so an id inherited from a copy is enough.
    if (!IsInvalidImageInfo) IsInvalidImageInfo = imageId.empty();
    return !IsInvalidImageInfo;
}

std::string ClothesInfo::ImageInfo::ToString() const {
    std::string color = "<none>";
    if (colorMultiplier) {
        char text[96];
        std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", double(colorMultiplier->r),
                      double(colorMultiplier->g), double(colorMultiplier->b), double(colorMultiplier->a));
        color = text;
    }
    return "imageId: " + imageId + ", imageKey: " + imageKey + ", imageURL: " + imageURL +
           ", imageUV0: " + VectorText(imageUV0) + ", imageUV1: " + VectorText(imageUV1) +
           ", colorMultiplier: " + color;
}

// ---- Layers

ClothesInfo::Layer::Layer(ClothesInfo* owner, const Layer& copy) : clothes(owner) {
    CopyValues(copy);
}

// Makes new ImageInfo objects, so reading a variant's changes into the copy leaves the default or
// common layer untouched. The sprite pointer inside is shared, so pictures already loaded are not
// fetched again. The new pictures belong to this layer's item, not to the source's, and start with
// a clear invalid flag and no running retrievals; the layer's own invalid flag is carried over.
void ClothesInfo::Layer::CopyValues(const Layer& copy) {
    layerId = copy.layerId;
    imageInfo = copy.imageInfo ? std::make_shared<ImageInfo>(clothes, *copy.imageInfo) : nullptr;
    maskInfo = copy.maskInfo ? std::make_shared<ImageInfo>(clothes, *copy.maskInfo) : nullptr;
    IsInvalidLayer = copy.IsInvalidLayer;
}

// Lets go of this layer's references alone; a copy of the layer that shares the sprites keeps them
// alive.
void ClothesInfo::Layer::ClearSprites() {
    if (imageInfo) imageInfo->sprite.reset();
    if (maskInfo) maskInfo->sprite.reset();
}

// Static so that a variant can learn the id first and choose which existing layer the object
// should be read into. Missing, null or non-text ids all come back as an empty string.
std::string ClothesInfo::Layer::LayerIdFromData(const json& data) {
    try {
        if (!data.is_object()) throw ReadError("a layer is not an object");
        const json* id = Find(data, "layerId");
        return id ? Text(*id) : std::string();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception getting layer Id from data: ") + error.what());
        return std::string();
    }
}

bool ClothesInfo::Layer::ParseData(const json& data) {
    try {
        layerId = LayerIdFromData(data);
        for (auto [key, picture] : {std::pair{"imageInfo", &imageInfo}, std::pair{"maskInfo", &maskInfo}}) {
            const json* object = Find(data, key);
            if (!object) continue;
            RequiredObject(*object, key);
            // An existing picture is read over, not replaced, so fields the object leaves out keep
            // their inherited values. A new one is made just for a layer that had none.
            if (!*picture) *picture = std::make_shared<ImageInfo>(clothes);
            if (!(*picture)->ParseData(*object)) {
                IsInvalidLayer = true;
                return false;
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing Layer data: ") + error.what());
        IsInvalidLayer = true;
        return false;
    }
    return !IsInvalidLayer;
}

// ---- Variants

std::string ClothesInfo::ClothesVariant::FullId() const {
    return FullClothesId(clothes ? clothes->clothesId : std::string(), variantId);
}
std::string ClothesInfo::ClothesVariant::FullTitle() const {
    return GetFullTitle(clothes ? clothes->clothesName : std::string(), variantName);
}
std::string ClothesInfo::ClothesVariant::ClothesTitle() const {
    return clothes ? clothes->clothesName : std::string();
}
std::string ClothesInfo::ClothesVariant::VariantTitle() const {
    return GetVariantTitle(clothes ? clothes->clothesName : std::string(), variantName);
}
// With an owner the item's price takes part in the result; without one there is just the variant's
// own cost to return.
int ClothesInfo::ClothesVariant::VariantCost() const {
    return clothes ? clothes->VariantCost(this) : cost;
}

ClothesInfo::Positioning* ClothesInfo::ClothesVariant::GetPositioning() {
    if (!positioning) return nullptr;
    // Compiling is put off until the placement is first asked for. Accessories are already
    // compiled by ParseData's last check, so this mainly serves body skins that carry a placement.
    if (!positioning->HasSetupFormulas()) positioning->SetupAllFormulas();
    return positioning.get();
}

// Works in layers of defaults: the item's default layers and common placements are copied in
// first, then the variant's own JSON is read over them. The item must therefore have read its
// category, colours, common placements and layers before its variants.
bool ClothesInfo::ClothesVariant::ParseData(const json& data) {
    try {
        if (!data.is_object()) throw ReadError("a variant is not an object");
        // Checked before anything else, so that a record meant for a newer version is turned down
        // before its other fields are interpreted. A null or non-integer version counts as 0 and
        // passes.
        if (const json* version = Find(data, "minVersion")) {
            minVersion = IntegerOr(*version, 0);
            if (minVersion > ClothesManager::clothesSupportedVersion) {
                IsInvalidVariant = true;
                engine::Log::Error("Version not supported: " + std::to_string(minVersion) + ", (supported: " +
                                   std::to_string(ClothesManager::clothesSupportedVersion) + ")");
                return false;
            }
        }
        originalJSON = data.dump();
        if (!clothes) {
            engine::Log::Error("ClothesVariant must have parent ClothesInfo to parse data");
            return false;
        }
        // Each variant gets its own copies, so its changes stay out of its siblings. They must be
        // in place before "layers" is read below, which looks them up by id. A variant that
        // already has layers keeps those.
        if (layers.empty()) {
            for (const auto& layer : clothes->defaultLayers) {
                auto copy = std::make_shared<Layer>(clothes, *layer);
                if (copy->IsInvalidLayer) IsInvalidVariant = true;
                layers.push_back(std::move(copy));
            }
        }
        if (const json* v = Find(data, "variantName")) variantName = Text(*v);
        if (const json* v = Find(data, "variantId")) variantId = Text(*v);
        if (const json* v = Find(data, "variantDescription")) variantDescription = Text(*v);
        if (const json* v = Find(data, "deltaCost")) deltaCost = IntegerOr(*v, 0);
        if (const json* v = Find(data, "cost")) cost = IntegerOr(*v, 0);
        if (const json* v = Find(data, "tag")) tagIcon = Text(*v);
        if (const json* object = Find(data, "positioning")) {
            RequiredObject(*object, "positioning");
            const std::optional<std::string> id = Positioning::GetPositioningIdFromData(*object);
            // With several common placements of the same id, the first in the list wins. An
            // unknown id is no error: the placement then starts empty and must bring its own
            // formulas.
            const Positioning* common = nullptr;
            if (id)
                for (const auto& candidate : clothes->commonPositioning)
                    if (candidate->positioningId == *id) {
                        common = candidate.get();
                        break;
                    }
            // The copy is bound to no wearer and left uncompiled, because the variant's own
            // formulas are still to be read over it. Compiling first would fix the common formulas
            // instead of the changed ones.
            positioning = common ? std::make_unique<Positioning>(*common, nullptr, false)
                                 : std::make_unique<Positioning>();
            if (!positioning->ParseData(*object, false)) {
                engine::Log::Error("Error parsing Positioning: " + variantId);
                IsInvalidVariant = true;
                return false;
            }
        }
        if (const json* list = Find(data, "layers")) {
            for (const json& object : RequiredArray(*list, "layers")) {
                const std::string id = Layer::LayerIdFromData(object);
                // Each entry has three possible sources. With default layers "body" and "face" and
                // a common layer "hat", an entry "face" changes the default copy where it stands,
                // "hat" is copied from the common layer and appended, and "tail" starts blank and
                // is appended. Layers appended earlier in this loop are searched too, so a
                // repeated id, including an empty one, is read over the first layer holding it.
                auto own = std::find_if(layers.begin(), layers.end(),
                                        [&](const auto& l) { return l->layerId == id; });
                if (own != layers.end()) {
                    if (!(*own)->ParseData(object)) {
                        IsInvalidVariant = true;
                        return false;
                    }
                    continue;
                }
                // Common layers are a stock to draw from: unlike default layers, they reach a
                // variant just when an entry names them.
                auto common = std::find_if(clothes->commonLayers.begin(), clothes->commonLayers.end(),
                                           [&](const auto& l) { return l->layerId == id; });
                auto layer = common != clothes->commonLayers.end()
                                 ? std::make_shared<Layer>(clothes, **common)
                                 : std::make_shared<Layer>(clothes);
                if (!layer->ParseData(object)) {
                    engine::Log::Error("Error parsing ClothesVariant layer: " + object.dump());
                    IsInvalidVariant = true;
                    return false;
                }
                layers.push_back(std::move(layer));
            }
        }
        if (const json* object = Find(data, "previewImage")) {
            RequiredObject(*object, "previewImage");
            // Starts from a blank picture, so nothing is inherited here and the object must hold
            // its own "imageId".
            previewImage = std::make_shared<ImageInfo>(clothes);
            if (!previewImage->ParseData(*object)) {
                IsInvalidVariant = true;
                return false;
            }
        }
        // Anything but a real true or false, null included, counts as active.
        if (const json* v = Find(data, "active")) active = v->is_boolean() ? v->get<bool>() : true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing layer variant: ") + error.what());
        IsInvalidVariant = true;
        return false;
    }
    // The last gate, entered with the flag still clear so that an earlier failure is not
    // overwritten. An accessory needs a placement whose nine formulas compile; a body skin passes
    // with just an id.
    if (!IsInvalidVariant) {
        if (variantId.empty())
            IsInvalidVariant = true;
        else if (CategoryRequiresPositioning(clothes->category))
            IsInvalidVariant = !positioning || !positioning->SetupAllFormulas();
    }
    return !IsInvalidVariant;
}

// ---- Items

std::optional<engine::Color> ClothesInfo::GetCommonColors(const std::string& name) const {
    // The lookup is exact, including case. An empty result tells the picture reader to try the
    // text as a hex colour.
    auto found = commonColors.find(name);
    if (found == commonColors.end()) return std::nullopt;
    return found->second;
}

// Stops at the first bad layer; those read before it stay in `into`, and the callers then mark the
// whole item invalid. The list must already be known to be an array.
bool ClothesInfo::ReadLayers(const json& list, std::vector<std::shared_ptr<Layer>>& into) {
    for (const json& object : list) {
        auto layer = std::make_shared<Layer>(this);
        if (!layer->ParseData(object)) return false;
        into.push_back(std::move(layer));
    }
    return true;
}

// The order of the reads matters. Variants look up the category, the default layers, the common
// colours, placements and layers on this item, so all of those come first. Most failures return at
// once with the sticky flag set, leaving the item partly filled; callers should go by the result,
// not by the fields.
bool ClothesInfo::ParseData(const json& data) {
    try {
        if (!data.is_object()) throw ReadError("an item is not an object");
        if (const json* version = Find(data, "minVersion")) {
            minVersion = IntegerOr(*version, 0);
            if (minVersion > ClothesManager::clothesSupportedVersion) {
                IsInvalidClothes = true;
                return false;
            }
        }
        originalJSON = data.dump();
        if (const json* v = Find(data, "clothesName")) clothesName = Text(*v);
        if (const json* v = Find(data, "clothesDescription")) clothesDescription = Text(*v);
        if (const json* v = Find(data, "clothesId")) clothesId = Text(*v);
        if (const json* v = Find(data, "groupId")) {
            groupId = Text(*v);
            ClothesManager* manager = Manager();
            // A group id the manager does not know, or a missing manager, makes the item invalid,
            // so the groups have to be loaded before the items. An item without the key skips this
            // check.
            if (!manager || !manager->GetGroupInfo(groupId)) {
                IsInvalidClothes = true;
                return false;
            }
        }
        // Stricter than the costs of a variant: null or 9.5 here throws and drops the item, where
        // a variant would fall back to 0.
        if (const json* v = Find(data, "cost")) clothesCost = RequiredInteger(*v, "cost");
        if (const json* v = Find(data, "tag")) tagIcon = Text(*v);
        if (const json* v = Find(data, "category")) {
            if (!v->is_string()) throw ReadError("\"category\" is not a text");
            const std::string text = v->get<std::string>();
            // Names match without regard to case, so "Accessories" and "ACCESSORIES" are the same;
            // the numbers are accepted as texts, "0" or "1". A JSON number 1 has already been
            // turned down above.
            const std::string lower = Lower(text);
            if (lower == "bodyskins" || text == "0") {
                category = Category::BodySkins;
            } else if (lower == "accessories" || text == "1") {
                category = Category::Accessories;
            } else if (text.empty() || std::all_of(text.begin(), text.end(), [](unsigned char c) {
                           return std::isdigit(c) || c == '-';
                       })) {
                engine::Log::Error("Could not parse category " + text);
                IsInvalidClothes = true;
                return false;
            } else {
                engine::Log::Error("Exception parsing category " + text + ": no category of that name");
                IsInvalidClothes = true;
                return false;
            }
        }
        if (const json* v = Find(data, "defaultLayers")) {
            if (!ReadLayers(RequiredArray(*v, "defaultLayers"), defaultLayers)) {
                IsInvalidClothes = true;
                return false;
            }
        }
        // Read ahead of the common layers, variants and preview, whose pictures may name these
        // colours. A value that is not a list is skipped without an error, unlike "defaultLayers".
        if (const json* v = Find(data, "commonColors"); v && v->is_array()) {
            for (const json& entry : *v) {
                // The inner try keeps a failure to its own entry: a bad colour is logged and
                // skipped, and the item can still be valid.
                try {
                    if (!entry.is_object()) throw ReadError("an entry is not an object");
                    std::string name;
                    engine::Color color = engine::Color::white();
                    if (const json* n = Find(entry, "name")) name = Text(*n);
                    if (const json* c = Find(entry, "color")) {
                        std::optional<engine::Color> read = HexColor::HexToColor(Text(*c));
                        if (!read) throw ReadError("\"" + Text(*c) + "\" is not a colour");
                        color = *read;
                    }
                    // An entry with a name but no colour is stored as white, one without a name is
                    // dropped, and a repeated name takes the last colour given.
                    if (!name.empty()) commonColors[name] = color;
                } catch (const std::exception& error) {
                    engine::Log::Error(std::string("Exception processing commonColors entry: ") +
                                       error.what());
                }
            }
        }
        if (const json* v = Find(data, "commonPositioning"); v && v->is_array()) {
            for (const json& entry : *v) {
                auto positioning = std::make_unique<Positioning>();
                // One bad placement fails the whole item. The formulas are not compiled here, as
                // these entries serve as templates that variants copy and change.
                if (!positioning->ParseData(entry, false)) {
                    IsInvalidClothes = true;
                    return false;
                }
                commonPositioning.push_back(std::move(positioning));
            }
        }
        if (const json* v = Find(data, "commonLayers"); v && v->is_array()) {
            if (!ReadLayers(*v, commonLayers)) {
                IsInvalidClothes = true;
                return false;
            }
        }
        if (const json* v = Find(data, "hasVariants")) hasVariants = RequiredBoolean(*v, "hasVariants");
        // The result is ignored on purpose of the rule that a bad variant is left out without
        // making its item invalid.
        if (const json* v = Find(data, "variants")) ParseVariants(*v);
        if (const json* v = Find(data, "previewImage")) {
            RequiredObject(*v, "previewImage");
            previewImage = std::make_shared<ImageInfo>(this);
            if (!previewImage->ParseData(*v)) {
                IsInvalidClothes = true;
                return false;
            }
        }
        if (const json* v = Find(data, "sortOrder")) sortOrder = IntegerOr(*v, 0);
        if (const json* v = Find(data, "active")) active = v->is_boolean() ? v->get<bool>() : true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Exception parsing clothes: ") + error.what());
        IsInvalidClothes = true;
        return false;
    }
    // Checked after all reads, so that missing keys are caught as well as empty ones. A cost of 0
    // is allowed.
    if (clothesId.empty() || clothesName.empty() || clothesCost < 0) {
        IsInvalidClothes = true;
        return false;
    }
    // An item without variants still gets one, built from its own name, description, preview and
    // default layers, so code that works on variants needs no special case. The details count as
    // loaded at once. The preview object is shared with the item, while the layers are copies.
    if (!hasVariants) {
        HasPopulatedVariantDetails = true;
        auto single = std::make_shared<ClothesVariant>(this);
        single->variantName = clothesName;
        single->variantDescription = clothesDescription;
        single->previewImage = previewImage;
        for (const auto& layer : defaultLayers) {
            auto copy = std::make_shared<Layer>(this, *layer);
            if (copy->IsInvalidLayer) IsInvalidClothes = true;
            single->layers.push_back(std::move(copy));
        }
        variants.push_back(std::move(single));
    }
    return !IsInvalidClothes;
}

bool ClothesInfo::ParseVariants(const json& allVariants) {
    // Variants are appended, so a second reading would list them twice; the flag set at the end
    // bars it.
    if (HasPopulatedVariantDetails) {
        engine::Log::Error("Already parsed variant info for clothes " + clothesId);
        return false;
    }
    // Returns before the flag is set, so a reply of the wrong kind does not use up the single
    // reading.
    if (!allVariants.is_array()) {
        engine::Log::Error("Exception parsing variants: the variants are not a list");
        return false;
    }
    bool allValid = true;
    for (const json& object : allVariants) {
        auto variant = std::make_shared<ClothesVariant>(this);
        if (variant->ParseData(object))
            variants.push_back(std::move(variant));
        else
            allValid = false;
    }
    // Set even when some variants were dropped or the list was empty: the reading is done, and the
    // result tells whether it was complete.
    HasPopulatedVariantDetails = true;
    return allValid;
}

// ---- Derived values

int ClothesInfo::groupOrder() const {
    // An unknown group or a missing manager gives order 0, the same value a known group may have.
    const ClothesManager* manager = Manager();
    const auto* group = manager ? manager->GetGroupInfo(groupId) : nullptr;
    return group ? group->order : 0;
}

int ClothesInfo::groupMax() const {
    const ClothesManager* manager = Manager();
    const auto* group = manager ? manager->GetGroupInfo(groupId) : nullptr;
    // Here -1 stands for a group that was not found, which keeps it apart from a real maximum of
    // 0.
    return group ? group->max : -1;
}

bool ClothesInfo::groupIsBodyTexture() const {
    const ClothesManager* manager = Manager();
    const auto* group = manager ? manager->GetGroupInfo(groupId) : nullptr;
    return group && group->isBodyTexture;
}

int ClothesInfo::VariantCost(const ClothesVariant* variant) const {
    // A positive cost of its own replaces the item's price; 0 means none was set. Otherwise the
    // difference is added: an item of 100 with deltaCost -30 costs 70, and with -150 it costs 0,
    // since the sum is kept from going negative. A null variant gives the item's own price.
    if (variant && variant->cost > 0) return variant->cost;
    return std::max(0, clothesCost + (variant ? variant->deltaCost : 0));
}

int ClothesInfo::ClothesOrder(const ClothesInfo& a, const ClothesInfo& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder ? -1 : 1;
    // Letters compare without case first, as a reader would sort them; small letters first on a tie.
    const std::string la = Lower(a.clothesName), lb = Lower(b.clothesName);
    if (la != lb) return la < lb ? -1 : 1;
    if (a.clothesName == b.clothesName) return 0;
    // Reached just when the names differ in case alone. Small letters have higher codes than
    // capitals, so the greater text goes first: "hat" comes before "Hat". Without this step the
    // two would compare as equal and their order would depend on the sort.
    return a.clothesName > b.clothesName ? -1 : 1;
}

std::string ClothesInfo::FullClothesId(const std::string& clothesId, const std::string& variantId) {
    // "shirt" and "red" give "shirt-red". An empty variant id keeps the hyphen, "shirt-".
    return clothesId + "-" + variantId;
}

std::string ClothesInfo::GetFullTitle(const std::string& clothesName, const std::string& variantName) {
    return variantName + " " + clothesName;
}

std::string ClothesInfo::GetClothesTitle(const std::string& clothesName, const std::string&) {
    return clothesName;
}

std::string ClothesInfo::GetVariantTitle(const std::string& clothesName, const std::string& variantName) {
    // The single variant made for an item without variants carries the item's own name, so equal
    // names are shown as "Onesie" instead of repeating the title.
    return variantName == clothesName ? "Onesie" : variantName;
}
