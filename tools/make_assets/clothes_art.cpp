/*
 * Builds the clothes' pictures, packs them into two atlases and produces the catalogue text that
 * refers to them. Each picture is painted on a canvas of one cell; an atlas places its canvases on
 * a grid in list order, and the list file names them in that same order, which ties an id to its
 * cell. The items refer to pictures by id alone, so an id must be spelled alike in the atlas and
 * in the item text. All assets leave through the two sinks.
 */
#include "clothes_art.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace make_assets {

namespace {

constexpr int kCell = 256;  // one picture per cell, the size of a clothes composite
constexpr int kGrid = 4;

// White serves the pictures that get a tint, the mask and the circle. The other colours belong to
// the top hat, the glasses and the crown, which the items show without a colorMultiplier.
const Rgba white{1, 1, 1, 1}, black{0.08f, 0.08f, 0.1f, 1}, grey{0.25f, 0.25f, 0.28f, 1},
    gold{0.98f, 0.8f, 0.2f, 1}, darkGold{0.8f, 0.55f, 0.1f, 1}, lens{0.75f, 0.9f, 1.0f, 0.45f},
    ruby{0.85f, 0.1f, 0.2f, 1};

// Every picture is drawn white where the catalogue tints it.
PixelCanvas Spots() {
    PixelCanvas c(kCell, kCell);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            // Odd rows shift by 25, about half the step of 51, so the spots stagger; the last one
            // in such a row is centred at 255 and half of it falls outside the cell.
            const float x = 26.0f + column * 51.0f + (row % 2 ? 25.0f : 0.0f), y = 26.0f + row * 51.0f;
            c.FillCircle(x, y, 13.0f + float((row * 3 + column) % 3) * 3.0f, white, 1.5f);
        }
    return c;
}

PixelCanvas Stripes() {
    PixelCanvas c(kCell, kCell);
    // Each line moves 256 right while dropping 256, so the stripes lean at 45 degrees. The
    // negative starts matter: for i = -4 the line begins at x = -192, enters at the left edge near
    // y = 192 and covers part of the lower left, which lines starting inside the cell would leave
    // bare.
    for (int i = -4; i < 8; ++i) c.Line(float(i) * 48.0f, 0, float(i) * 48.0f + 256.0f, 256.0f, 16.0f, white);
    return c;
}

void Star(PixelCanvas& c, float cx, float cy, float outer, Rgba colour) {
    const float inner = outer * 0.45f;
    for (int i = 0; i < 5; ++i) {
        // -1.5708 is minus a quarter turn, which points up because y grows downwards; 1.2566 is a
        // fifth of a turn and 0.6283 a tenth. Each pass fills from tip a0 to the notch a1 and on
        // to the next tip a2, so five passes close the star.
        const float a0 = -1.5708f + float(i) * 1.2566f, a1 = a0 + 0.6283f, a2 = a0 + 1.2566f;
        c.FillTriangle(cx, cy, cx + std::cos(a0) * outer, cy + std::sin(a0) * outer,
                       cx + std::cos(a1) * inner, cy + std::sin(a1) * inner, colour);
        c.FillTriangle(cx, cy, cx + std::cos(a1) * inner, cy + std::sin(a1) * inner,
                       cx + std::cos(a2) * outer, cy + std::sin(a2) * outer, colour);
    }
}

PixelCanvas Stars() {
    PixelCanvas c(kCell, kCell);
    // Centre x, centre y and outer radius. The values keep all the stars whole inside the cell:
    // the one at (236, 236) with radius 14 ends near x = 249.
    const float places[][3] = {{40, 44, 24},  {150, 30, 18},  {220, 96, 26}, {96, 128, 30},
                               {30, 200, 20}, {170, 190, 28}, {236, 236, 14}};
    for (const auto& p : places) Star(c, p[0], p[1], p[2], white);
    return c;
}

PixelCanvas Checks() {
    PixelCanvas c(kCell, kCell);
    // Eight squares of 32 fill the 256 exactly, and an even number per side lets the pattern
    // continue across opposite edges.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if ((row + column) % 2 == 0)
                c.FillRoundedRect(float(column) * 32.0f, float(row) * 32.0f, float(column + 1) * 32.0f,
                                  float(row + 1) * 32.0f, 0.0f, white);
    return c;
}

// Opaque over the lower half with a soft round edge: patterns drawn through it cover the belly.
PixelCanvas BellyMask() {
    PixelCanvas c(kCell, kCell);
    // The disc spans y from 90 to 370, so the cell cuts off its lower part. At y = 230 it reaches
    // from x = -12 to 268 and covers the full width; higher up it curves in.
    c.FillCircle(128, 230, 140, white, 24.0f);
    return c;
}

// Accessories fill most of their cell; the placement formulas size them on the head.
PixelCanvas TopHat() {
    PixelCanvas c(kCell, kCell);
    c.FillRoundedRect(8, 196, 248, 236, 18, black);
    c.FillRoundedRect(52, 30, 204, 206, 14, black);
    c.FillRoundedRect(60, 38, 112, 198, 10, grey);
    return c;
}

PixelCanvas HatBand() {
    PixelCanvas c(kCell, kCell);
    // The x range is that of the tall part in TopHat, and the band ends 8 pixels above the brim's
    // top at 196. The two are separate layers laid over each other, so moving one picture means
    // moving the other; the split lets a variant tint the band and leave the hat black.
    c.FillRoundedRect(52, 150, 204, 188, 4, white);
    return c;
}

PixelCanvas CapDome() {
    PixelCanvas c(kCell, kCell);
    // The dome: a half disc standing on the brim.
    for (int y = 90; y < 200; ++y) {
        // Half the chord of a circle of radius 110 around (128, 200): at y = 150, dy is -50 and
        // half is about 98, so the row runs from x = 30 to 226.
        const float dy = float(y) - 200.0f;
        const float half = std::sqrt(std::max(0.0f, 110.0f * 110.0f - dy * dy));
        c.FillRoundedRect(128.0f - half, float(y), 128.0f + half, float(y + 1), 0.0f, white);
    }
    c.FillRoundedRect(100, 192, 252, 216, 12, white);
    c.FillCircle(128, 86, 10, white);
    return c;
}

PixelCanvas Glasses() {
    PixelCanvas c(kCell, kCell);
    // The lenses go first so that the opaque frames cover their edges. The discs leave a gap from
    // x = 122 to 134, and the bridge from 118 to 138 closes it.
    c.FillCircle(70, 128, 52, lens);
    c.FillCircle(186, 128, 52, lens);
    c.Ring(70, 128, 52, 10, black);
    c.Ring(186, 128, 52, 10, black);
    c.Line(118, 120, 138, 120, 10, black);
    return c;
}

PixelCanvas Bow() {
    PixelCanvas c(kCell, kCell);
    c.FillTriangle(128, 128, 16, 56, 16, 200, white);
    c.FillTriangle(128, 128, 240, 56, 240, 200, white);
    c.FillCircle(128, 128, 26, white);
    return c;
}

PixelCanvas Crown() {
    PixelCanvas c(kCell, kCell);
    // This band shows only as an edge: the gold one painted later is inset by 4 pixels at the
    // sides and 6 below. That later band also covers the feet of the three points, which end at y
    // = 160.
    c.FillRoundedRect(24, 150, 232, 214, 8, darkGold);
    c.FillTriangle(24, 160, 24, 50, 90, 160, gold);
    c.FillTriangle(70, 160, 128, 30, 186, 160, gold);
    c.FillTriangle(166, 160, 232, 50, 232, 160, gold);
    c.FillRoundedRect(28, 154, 228, 208, 6, gold);
    c.FillCircle(128, 180, 14, ruby);
    c.FillCircle(70, 182, 9, ruby);
    c.FillCircle(186, 182, 9, ruby);
    return c;
}

// A picture's index in the vector decides its cell, for painting and for listing alike, so
// reordering changes both outputs together. There is room for kGrid * kGrid pictures, 16 in all.
struct Atlas {
    std::string name;
    std::vector<std::pair<std::string, PixelCanvas>> pictures;
};

PixelCanvas AtlasPicture(const Atlas& atlas) {
    PixelCanvas c(kCell * kGrid, kCell * kGrid);
    for (size_t i = 0; i < atlas.pictures.size(); ++i) {
        // Cells fill row by row: index 5 of the accessories, the crown, lands in column 1 of row
        // 1, at (256, 256).
        const float x = float(int(i) % kGrid * kCell), y = float(int(i) / kGrid * kCell);
        c.DrawCanvas(atlas.pictures[i].second, x, y, x + kCell, y + kCell);
    }
    return c;
}

// Writes JSON by hand and escapes nothing, so names and ids must be free of quotes and
// backslashes. The text holds no coordinates; a cell follows from gridSize and the order of the
// ids.
std::string AtlasList(const std::vector<Atlas>& atlases) {
    std::string text = "[\n";
    for (size_t a = 0; a < atlases.size(); ++a) {
        text += "  {\"atlasName\": \"" + atlases[a].name + "\", \"gridSize\": " + std::to_string(kGrid) +
                ", \"imageIds\": [";
        for (size_t i = 0; i < atlases[a].pictures.size(); ++i)
            text += (i ? ", \"" : "\"") + atlases[a].pictures[i].first + "\"";
        text += "]}";
        text += a + 1 < atlases.size() ? ",\n" : "\n";
    }
    return text + "]\n";
}

// The placements stand in the head's frame, measured from the eyes.
constexpr const char* kOnTop =
    R"("commonPositioning": [{"positioningId": "ontop", "sphere": "head",
        "pos": ["eyeFullCenterX", "eyeFullCenterY + eyeFullHeight * 2.2", "eyeFullCenterMinZ - 0.02"],
        "size": ["eyeFullWidth * 1.6", "eyeFullWidth * 1.6", "1"], "rotation": ["0", "0", "0"]}])";
// Like kOnTop, a bare field without outer braces, to be spliced between other fields of an item;
// the variants refer to it by its positioningId. One formula for width and height keeps the square
// picture square, and the offset of 0.03 against 0.02 gives glasses and hats different depths.
constexpr const char* kOverEyes =
    R"("commonPositioning": [{"positioningId": "overeyes", "sphere": "head",
        "pos": ["eyeFullCenterX", "eyeFullCenterY", "eyeFullCenterMinZ - 0.03"],
        "size": ["eyeFullWidth * 1.25", "eyeFullWidth * 1.25", "1"], "rotation": ["0", "0", "0"]}])";

// The id becomes the output file's name and has to equal the clothesId inside the json, since the
// two are written separately.
struct Item {
    std::string id;
    std::string json;
};

// Joins raw string literals with the results of image. Such a literal ends at the first closing
// bracket followed by a double quote, so the JSON inside must not contain that pair. A colour is a
// hex value or a name from the same item's commonColors, as pink stands for #FF6FB5 in the spots.
// The order here is not the sortOrder: the bow comes last with 13, after the glasses with 20.
std::vector<Item> Items() {
    // With no colour the field is left out altogether, so image("hat_top") gives {"imageId":
    // "hat_top"}.
    auto image = [](const std::string& id, const std::string& colour = std::string()) {
        return "{\"imageId\": \"" + id + "\"" +
               (colour.empty() ? "" : ", \"colorMultiplier\": \"" + colour + "\"") + "}";
    };
    std::vector<Item> items;
    items.push_back(
        {"clothes_spots",
         R"({"clothesId": "clothes_spots", "clothesName": "Spots",
  "clothesDescription": "Polka dots all over.", "groupId": "bodyskins", "category": "BodySkins", "cost": 40,
  "sortOrder": 1, "hasVariants": true, "previewImage": )" +
             image("skin_spots", "#FF6FB5") + R"(,
  "commonColors": [{"name": "pink", "color": "#FF6FB5"}, {"name": "sky", "color": "#5AB4FF"},
                   {"name": "sun", "color": "#FFD23C"}],
  "commonLayers": [{"layerId": "spots", "imageInfo": {"imageId": "skin_spots"}}],
  "variants": [
    {"variantId": "pink", "variantName": "Pink", "previewImage": )" +
             image("skin_spots", "pink") +
             R"(, "layers": [{"layerId": "spots", "imageInfo": {"imageId": "skin_spots", "colorMultiplier": "pink"}}]},
    {"variantId": "sky", "variantName": "Sky", "previewImage": )" +
             image("skin_spots", "sky") +
             R"(, "layers": [{"layerId": "spots", "imageInfo": {"imageId": "skin_spots", "colorMultiplier": "sky"}}]},
    {"variantId": "sun", "variantName": "Sun", "previewImage": )" +
             image("skin_spots", "sun") +
             R"(, "layers": [{"layerId": "spots", "imageInfo": {"imageId": "skin_spots", "colorMultiplier": "sun"}}]}]})"});
    // The belly variant is tinted with plum, so a variant's id need not be a colour's name. Its
    // maskInfo points at the BellyMask picture, which has to stay in the atlas for it.
    items.push_back(
        {"clothes_stripes",
         R"({"clothesId": "clothes_stripes", "clothesName": "Stripes",
  "clothesDescription": "Bold diagonal stripes.", "groupId": "bodyskins", "category": "BodySkins", "cost": 45,
  "sortOrder": 2, "hasVariants": true, "previewImage": )" +
             image("skin_stripes", "#5CE0A0") + R"(,
  "commonColors": [{"name": "mint", "color": "#5CE0A0"}, {"name": "plum", "color": "#9B5CD6"}],
  "variants": [
    {"variantId": "mint", "variantName": "Mint", "previewImage": )" +
             image("skin_stripes", "mint") +
             R"(, "layers": [{"layerId": "stripes", "imageInfo": {"imageId": "skin_stripes", "colorMultiplier": "mint"}}]},
    {"variantId": "belly", "variantName": "Belly", "previewImage": )" +
             image("skin_stripes", "plum") +
             R"(, "layers": [{"layerId": "stripes", "imageInfo": {"imageId": "skin_stripes", "colorMultiplier": "plum"}, "maskInfo": {"imageId": "mask_belly"}}]}]})"});
    // The one item without variants: its layer stands in defaultLayers, with the tint written out
    // as hex. The preview uses a darker tint than the layer.
    items.push_back({"clothes_stars", R"({"clothesId": "clothes_stars", "clothesName": "Stars",
  "clothesDescription": "A sky of little stars.", "groupId": "bodyskins", "category": "BodySkins", "cost": 50,
  "sortOrder": 3, "previewImage": )" + image("skin_stars", "#F0B428") +
                                          R"(,
  "defaultLayers": [{"layerId": "stars", "imageInfo": {"imageId": "skin_stars", "colorMultiplier": "#FFF3A0"}}]})"});
    // The plain variant lists no layers of its own and leaves the checks to defaultLayers; starry
    // names a masked star layer under a different layerId.
    items.push_back(
        {"clothes_checks",
         R"({"clothesId": "clothes_checks", "clothesName": "Checks",
  "clothesDescription": "A checked pattern with a star on the belly.", "groupId": "bodyskins",
  "category": "BodySkins", "cost": 55, "sortOrder": 4, "hasVariants": true, "previewImage": )" +
             image("skin_checks", "#6C7CE0") + R"(,
  "defaultLayers": [{"layerId": "checks", "imageInfo": {"imageId": "skin_checks", "colorMultiplier": "#FFFFFF80"}}],
  "variants": [
    {"variantId": "plain", "variantName": "Plain", "previewImage": )" +
             image("skin_checks", "#6C7CE0") + R"(},
    {"variantId": "starry", "variantName": "Starry", "previewImage": )" +
             image("skin_stars", "#FF8A3C") +
             R"(, "layers": [{"layerId": "stars", "imageInfo": {"imageId": "skin_stars", "colorMultiplier": "#FF8A3C"}, "maskInfo": {"imageId": "mask_belly"}}]}]})"});
    // The variants name only the band, under the same layerId as the untinted band in
    // defaultLayers; the hat itself appears in defaultLayers alone.
    items.push_back(
        {"clothes_tophat", R"({"clothesId": "clothes_tophat", "clothesName": "Top Hat",
  "clothesDescription": "Tall, black and very proper.", "groupId": "hats", "category": "accessories", "cost": 60,
  "sortOrder": 10, "hasVariants": true, "previewImage": )" +
                               image("hat_top") + R"(, )" + kOnTop + R"(,
  "commonColors": [{"name": "red", "color": "#E0303C"}, {"name": "blue", "color": "#3C6CE0"}],
  "defaultLayers": [{"layerId": "hat", "imageInfo": {"imageId": "hat_top"}},
                    {"layerId": "band", "imageInfo": {"imageId": "hat_band"}}],
  "variants": [
    {"variantId": "red", "variantName": "Red Band", "previewImage": )" +
                               image("hat_band", "red") + R"(, "positioning": {"positioningId": "ontop"},
     "layers": [{"layerId": "band", "imageInfo": {"imageId": "hat_band", "colorMultiplier": "red"}}]},
    {"variantId": "blue", "variantName": "Blue Band", "previewImage": )" +
                               image("hat_band", "blue") + R"(, "positioning": {"positioningId": "ontop"},
     "layers": [{"layerId": "band", "imageInfo": {"imageId": "hat_band", "colorMultiplier": "blue"}}]}]})"});
    items.push_back(
        {"clothes_cap", R"({"clothesId": "clothes_cap", "clothesName": "Cap",
  "clothesDescription": "A sporty cap.", "groupId": "hats", "category": "accessories", "cost": 35, "sortOrder": 11,
  "hasVariants": true, "previewImage": )" +
                            image("hat_cap", "#3CA0FF") + R"(, )" + kOnTop + R"(,
  "commonColors": [{"name": "lime", "color": "#8CE03C"}, {"name": "sky", "color": "#3CA0FF"}],
  "variants": [
    {"variantId": "lime", "variantName": "Lime", "previewImage": )" +
                            image("hat_cap", "lime") + R"(, "positioning": {"positioningId": "ontop"},
     "layers": [{"layerId": "cap", "imageInfo": {"imageId": "hat_cap", "colorMultiplier": "lime"}}]},
    {"variantId": "sky", "variantName": "Sky", "previewImage": )" +
                            image("hat_cap", "sky") + R"(, "positioning": {"positioningId": "ontop"},
     "layers": [{"layerId": "cap", "imageInfo": {"imageId": "hat_cap", "colorMultiplier": "sky"}}]}]})"});
    items.push_back({"clothes_crown", R"({"clothesId": "clothes_crown", "clothesName": "Crown",
  "clothesDescription": "Fit for royalty.", "groupId": "hats", "category": "accessories", "cost": 90, "sortOrder": 12,
  "hasVariants": true, "previewImage": )" +
                                          image("crown") + R"(, )" + kOnTop + R"(,
  "variants": [{"variantId": "gold", "variantName": "Gold", "previewImage": )" +
                                          image("crown") + R"(, "positioning": {"positioningId": "ontop"},
                "layers": [{"layerId": "crown", "imageInfo": {"imageId": "crown"}}]}]})"});
    items.push_back({"clothes_glasses", R"({"clothesId": "clothes_glasses", "clothesName": "Glasses",
  "clothesDescription": "Round glasses for a clever look.", "groupId": "face", "category": "accessories",
  "cost": 30, "sortOrder": 20, "hasVariants": true, "previewImage": )" +
                                            image("glasses_round") + R"(, )" + kOverEyes + R"(,
  "variants": [{"variantId": "round", "variantName": "Round", "previewImage": )" +
                                            image("glasses_round") +
                                            R"(, "positioning": {"positioningId": "overeyes"},
                "layers": [{"layerId": "glasses", "imageInfo": {"imageId": "glasses_round"}}]}]})"});
    // The variants give a size of their own beside the ontop id: eyeFullWidth, where kOnTop has
    // 1.6 times that. For a width of 100 this is 100 against 160.
    items.push_back(
        {"clothes_bow",
         R"({"clothesId": "clothes_bow", "clothesName": "Bow",
  "clothesDescription": "A bow to wear on top.", "groupId": "hats", "category": "accessories", "cost": 25,
  "sortOrder": 13, "hasVariants": true, "previewImage": )" +
             image("bow", "#FF5CA8") + R"(, )" + kOnTop + R"(,
  "commonColors": [{"name": "rose", "color": "#FF5CA8"}, {"name": "violet", "color": "#8C5CFF"}],
  "variants": [
    {"variantId": "rose", "variantName": "Rose", "previewImage": )" +
             image("bow", "rose") +
             R"(, "positioning": {"positioningId": "ontop", "size": ["eyeFullWidth", "eyeFullWidth", "1"]},
     "layers": [{"layerId": "bow", "imageInfo": {"imageId": "bow", "colorMultiplier": "rose"}}]},
    {"variantId": "violet", "variantName": "Violet", "previewImage": )" +
             image("bow", "violet") +
             R"(, "positioning": {"positioningId": "ontop", "size": ["eyeFullWidth", "eyeFullWidth", "1"]},
     "layers": [{"layerId": "bow", "imageInfo": {"imageId": "bow", "colorMultiplier": "violet"}}]}]})"});
    return items;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

// Returns false if at least one atlas could not be encoded. Work goes on after such a failure: the
// other atlas, the list and the items are still handed over, and the list still names the failed
// atlas, so the caller must heed the result. The sinks return nothing, so the result says nothing
// about their writes.
bool DrawClothesArt(const ClothesSpriteSink& sprite, const ClothesFileSink& file) {
    PixelCanvas circle(64, 64);
    // Radius 31 in a half width of 32 leaves a margin of one pixel, so the round edge is not cut
    // flat.
    circle.FillCircle(32, 32, 31, white);
    sprite("clothes/circle", circle);

    std::vector<Atlas> atlases;
    atlases.push_back({"clothesskins",
                       {{"skin_spots", Spots()},
                        {"skin_stripes", Stripes()},
                        {"skin_stars", Stars()},
                        {"skin_checks", Checks()},
                        {"mask_belly", BellyMask()}}});
    atlases.push_back({"clothesaccessories",
                       {{"hat_top", TopHat()},
                        {"hat_band", HatBand()},
                        {"hat_cap", CapDome()},
                        {"glasses_round", Glasses()},
                        {"bow", Bow()},
                        {"crown", Crown()}}});
    bool ok = true;
    for (const Atlas& atlas : atlases) {
        std::string error;
        const std::vector<uint8_t> png = AtlasPicture(atlas).EncodePng(error);
        // An empty result is the sign of failure here, with the reason in error.
        if (png.empty()) {
            std::fprintf(stderr, "make_assets: cannot encode the atlas %s: %s\n", atlas.name.c_str(),
                         error.c_str());
            ok = false;
            continue;
        }
        file("streaming/Clothes/" + atlas.name + ".png", png);
    }
    file("text/clothes/clothes_image_atlases.txt", Bytes(AtlasList(atlases)));
    for (const Item& item : Items()) file("text/clothes/items/" + item.id + ".txt", Bytes(item.json + "\n"));
    return ok;
}

}  // namespace make_assets
