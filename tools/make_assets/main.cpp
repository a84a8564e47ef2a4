// Makes the game's art and sound: draws the sprites and icons the shell needs as PNG, synthesises
// the sound clips as WAV and copies the text assets, all into one asset folder that the asset
// manager reads by name. Run by the build:
//
//   make_assets <asset folder to write> <folder of the repository's text assets> <item table>
//
// The item table is the one the build gathers from the features' store rows; it goes into the
// folder as text/store_items.txt.
//
// The list of written files goes last into "zindelo_assets.txt", which marks a finished folder.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ads_art.h"
#include "amoeba_screens_art.h"
#include "badge_art.h"
#include "ball_art.h"
#include "care_art.h"
#include "cleaning_art.h"
#include "clothes_art.h"
#include "enclosure_art.h"
#include "events_art.h"
#include "food_art.h"
#include "gif_art.h"
#include "hygiene_art.h"
#include "intro_art.h"
#include "leaderboard_art.h"
#include "media_art.h"
#include "merchandise_art.h"
#include "microscope_mode_art.h"
#include "mini_game_art.h"
#include "parental_art.h"
#include "pixel_canvas.h"
#include "pond_art.h"
#include "scan_art.h"
#include "sound_synth.h"
#include "store_art.h"
#include "toy_art.h"

namespace fs = std::filesystem;
using make_assets::PixelCanvas;
using make_assets::Rgba;
using make_assets::Voice;

namespace {

// Everything the run produces ends up here: Sprite and Sound encode and hand their bytes to Bytes,
// the one place that touches the disk. A failure clears ok and the run goes on, so one run can
// report several problems; nothing sets ok back to true, and main turns it into the exit code.
struct Writer {
    fs::path root;
    std::vector<std::string> written;
    bool ok = true;

    // The relative name doubles as the entry in the final list, so it must use forward slashes and
    // be relative to root. It is recorded only after the write passed the check; a failed one is
    // reported and left out.
    void Bytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        const fs::path path = root / relative;
        std::error_code ec;
        // The error code is not looked at: if the folder could not be made, the open below fails
        // and the stream check reports it.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
            ok = false;
            return;
        }
        written.push_back(relative);
    }
    // The item art drawn so far, by name, for the store icons.
    std::map<std::string, PixelCanvas> items;
    // Names come without folder or extension: "items/poo" is written as sprites/items/poo.png.
    void Sprite(const std::string& name, const PixelCanvas& canvas) {
        // The rfind from position 0 is a prefix test. The canvas is copied because the caller's
        // own one is gone by the time DrawStoreIcons needs it; a second sprite of the same name
        // replaces the first.
        if (name.rfind("items/", 0) == 0) items.insert_or_assign(name, canvas);
        std::string error;
        const std::vector<uint8_t> png = canvas.EncodePng(error);
        // An empty result is how the encoder signals failure, with the reason in error.
        if (png.empty()) {
            std::fprintf(stderr, "make_assets: cannot encode %s: %s\n", name.c_str(), error.c_str());
            ok = false;
            return;
        }
        Bytes("sprites/" + name + ".png", png);
    }
    // The seed goes straight to Render, so each sound names its own fixed seed.
    void Sound(const std::string& name, const std::vector<Voice>& voices, uint32_t seed) {
        Bytes("sounds/" + name + ".wav", make_assets::EncodeWav(make_assets::Render(voices, seed)));
    }
};

constexpr Rgba White{1, 1, 1, 1};
constexpr Rgba Ink{0.16f, 0.18f, 0.24f, 1};

// Scales the three colour channels and leaves alpha alone. Factors below 1 darken; nothing clamps,
// so a factor above 1 could push a channel past 1.
Rgba Shade(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Used for the disabled icons: a weighted brightness replaces all three channels, and alpha drops
// to 0.8 of its value. The gold of the coin (0.98, 0.78, 0.2) becomes a grey of about 0.78.
Rgba Grey(Rgba c) {
    const float l = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
    return {l, l, l, c.a * 0.8f};
}

// A colour picked from a name, so placeholder icons tell apart at a glance.
Rgba ColourFor(const std::string& name) {
    // This is the 32-bit FNV-1a hash. The cast to uint8_t keeps characters above 127 from being
    // sign-extended where char is signed, which would change the colour between platforms.
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ uint8_t(ch)) * 16777619u;
    // The hue runs from 0 up to but not including 6, so the sector is 0 to 5 and the last else
    // covers 5.
    const float hue = float(h % 360u) / 60.0f;
    // Rises and falls between 0 and 1 within each pair of sectors. For h % 360 = 90 the hue is
    // 1.5, x is 0.5 and sector 1 gives (0.5, 1, 0).
    const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    const int sector = int(hue);
    Rgba c{0, 0, 0, 1};
    const float s = 0.75f;
    if (sector == 0)
        c = {1, x, 0, 1};
    else if (sector == 1)
        c = {x, 1, 0, 1};
    else if (sector == 2)
        c = {0, 1, x, 1};
    else if (sector == 3)
        c = {0, x, 1, 1};
    else if (sector == 4)
        c = {x, 0, 1, 1};
    else
        c = {1, 0, x, 1};
    // Squeezes each channel into 0.25 to 0.8125, so no name gives a black or glaring badge. The
    // example (0.5, 1, 0) ends as about (0.53, 0.81, 0.25).
    return {0.25f + c.r * s * 0.75f, 0.25f + c.g * s * 0.75f, 0.25f + c.b * s * 0.75f, 1};
}

// Frames and buttons are built from two stacked rectangles, the back one first: what the front one
// leaves uncovered becomes the border or the lower edge.
void DrawUi(Writer& w) {
    {
        PixelCanvas c(96, 96);  // nine-sliced: 24 px borders
        c.FillRoundedRect(0, 0, 96, 96, 22, {0.24f, 0.46f, 0.62f, 1});
        c.FillVerticalGradientRoundedRect(5, 5, 91, 91, 18, {1, 1, 1, 1}, {0.9f, 0.95f, 0.98f, 1});
        w.Sprite("ui/dialog_frame", c);
    }
    {
        PixelCanvas c(96, 96);
        c.FillRoundedRect(0, 0, 96, 96, 22, {0, 0, 0, 0.55f});
        w.Sprite("ui/overlay", c);
    }
    struct ButtonLook {
        const char* name;
        Rgba top, bottom;
    };
    // The first element names ButtonLook for the whole braced list. The pressed look starts with
    // the normal look's bottom colour, so a pressed button reads as the same button in shadow.
    for (const ButtonLook& b :
         {ButtonLook{"ui/button", {0.45f, 0.82f, 0.36f, 1}, {0.24f, 0.6f, 0.2f, 1}},
          ButtonLook{"ui/button_pressed", {0.24f, 0.6f, 0.2f, 1}, {0.2f, 0.48f, 0.16f, 1}},
          ButtonLook{"ui/button_cancel", {0.95f, 0.5f, 0.42f, 1}, {0.78f, 0.28f, 0.22f, 1}},
          ButtonLook{"ui/button_disabled", {0.75f, 0.75f, 0.75f, 1}, {0.6f, 0.6f, 0.6f, 1}}}) {
        PixelCanvas c(128, 48);
        // The dark base reaches down to 48 and the face stops at 44, which leaves a 4 pixel lip
        // along the bottom.
        c.FillRoundedRect(0, 2, 128, 48, 16, Shade(b.bottom, 0.7f));
        c.FillVerticalGradientRoundedRect(0, 0, 128, 44, 16, b.top, b.bottom);
        w.Sprite(b.name, c);
    }
    {
        PixelCanvas back(256, 32);
        back.FillRoundedRect(0, 0, 256, 32, 16, {0.1f, 0.14f, 0.2f, 0.85f});
        w.Sprite("ui/loading_bar_back", back);
        PixelCanvas fill(256, 32);
        // Drawn on a canvas of the same size as the back but 3 pixels in on every side, with the
        // radius down from 16 to 13 to match. Laid over each other at the same place, the two
        // pictures line up and the back shows as an even rim.
        fill.FillVerticalGradientRoundedRect(3, 3, 253, 29, 13, {0.55f, 0.92f, 0.98f, 1},
                                             {0.18f, 0.62f, 0.86f, 1});
        w.Sprite("ui/loading_bar_fill", fill);
    }
}

// A round badge with a simple white sign on it.
PixelCanvas Badge(Rgba colour) {
    // The dark disc reaches down to y = 63 and the coloured one to y = 60, so a 3 pixel shadow
    // shows below. The face's centre is (32, 31), one pixel above the canvas centre; signs are
    // placed against that.
    PixelCanvas c(64, 64);
    c.FillCircle(32, 33, 30, Shade(colour, 0.7f));
    c.FillCircle(32, 31, 29, colour);
    return c;
}

// Each block starts from a Badge and paints its sign on top in canvas pixels, with y growing
// downwards. The sprite names keep their capitals, since they become file names as they stand.
void DrawBanners(Writer& w) {
    {
        PixelCanvas c = Badge({0.3f, 0.6f, 0.9f, 1});
        c.FillRoundedRect(28, 14, 36, 40, 4, White);
        c.FillCircle(32, 48, 4.5f, White);
        w.Sprite("banners/default", c);
    }
    {
        PixelCanvas c = Badge({0.85f, 0.35f, 0.35f, 1});  // a sad face
        c.FillCircle(23, 26, 4, White);
        c.FillCircle(41, 26, 4, White);
        // The two strokes meet at (32, 40), above their outer ends at y = 46, so the mouth turns
        // down.
        c.Line(22, 46, 32, 40, 4, White);
        c.Line(32, 40, 42, 46, 4, White);
        w.Sprite("banners/AmoebaIsBad", c);
    }
    {
        PixelCanvas c = Badge({0.35f, 0.75f, 0.35f, 1});  // an arrow up
        c.FillTriangle(32, 10, 16, 30, 48, 30, White);
        c.FillRoundedRect(26, 28, 38, 52, 3, White);
        w.Sprite("banners/AmoebaGrowthSpurt", c);
    }
    {
        PixelCanvas c = Badge({0.95f, 0.7f, 0.2f, 1});  // a warning sign
        c.FillTriangle(32, 12, 12, 50, 52, 50, White);
        c.FillRoundedRect(29.5f, 24, 34.5f, 40, 2, Ink);
        c.FillCircle(32, 45, 2.5f, Ink);
        w.Sprite("banners/InsectSwarmWarning", c);
    }
    {
        PixelCanvas c = Badge({0.55f, 0.45f, 0.3f, 1});  // a swarm of dots
        // The first element fixes the list's type as a pair; the bare braces after it only work
        // because of that. The drop list below relies on a tuple in the same way.
        for (auto [x, y] :
             {std::pair{20.f, 22.f}, {36.f, 18.f}, {46.f, 30.f}, {26.f, 38.f}, {40.f, 44.f}, {18.f, 48.f}}) {
            c.FillCircle(x, y, 4, White);
            c.Line(x - 5, y - 4, x + 5, y - 4, 1.5f, White);
        }
        w.Sprite("banners/InsectSwarm", c);
    }
    {
        PixelCanvas c = Badge({0.5f, 0.35f, 0.8f, 1});  // a flying saucer
        c.FillCircle(32, 28, 10, {0.8f, 0.95f, 1, 1});
        c.FillRoundedRect(12, 30, 52, 40, 5, White);
        for (float x : {20.f, 32.f, 44.f}) c.FillCircle(x, 35, 2, Ink);
        w.Sprite("banners/ZuzeArrived", c);
    }
    {
        PixelCanvas c = Badge({0.9f, 0.5f, 0.2f, 1});  // an apple, crossed out
        c.FillCircle(27, 36, 11, White);
        c.FillCircle(37, 36, 11, White);
        c.Line(32, 26, 34, 16, 3, White);
        // Drawn last, so the stroke lies over the apple.
        c.Line(14, 52, 50, 14, 4, Ink);
        w.Sprite("banners/NoFood", c);
    }
    {
        PixelCanvas c = Badge({0.85f, 0.55f, 0.25f, 1});  // a fork and a plate
        c.Ring(34, 34, 14, 4, White);
        c.Line(14, 14, 14, 50, 3, White);
        for (float x : {10.f, 14.f, 18.f}) c.Line(x, 12, x, 22, 2, White);
        w.Sprite("banners/AmoebaTooHungry", c);
    }
    {
        PixelCanvas c = Badge({0.45f, 0.65f, 0.85f, 1});  // drops
        for (auto [x, y, r] : {std::tuple{24.f, 36.f, 8.f}, {40.f, 28.f, 6.f}, {40.f, 46.f, 5.f}}) {
            c.FillCircle(x, y, r, White);
            // A triangle on top of the disc makes the drop's point. For r = 8 at y = 36 the tip is
            // at 36 - 17.6 = 18.4 and the base lies 3.2 pixels above the centre, hidden in the
            // disc.
            c.FillTriangle(x, y - r * 2.2f, x - r * 0.9f, y - r * 0.4f, x + r * 0.9f, y - r * 0.4f, White);
        }
        w.Sprite("banners/AmoebaIsDirty", c);
    }
}

// The gender signs stand on the bare canvas, while the two badges reuse Badge. The coin icons come
// from a nested loop, as their four variants differ only in arrow and colour.
void DrawIcons(Writer& w) {
    {
        PixelCanvas c(64, 64);  // the sign of Venus
        const Rgba pink{0.92f, 0.4f, 0.62f, 1};
        c.Ring(32, 24, 14, 6, pink);
        c.Line(32, 38, 32, 60, 6, pink);
        c.Line(22, 50, 42, 50, 6, pink);
        w.Sprite("icons/gender_female", c);
    }
    {
        PixelCanvas c(64, 64);  // the sign of Mars
        const Rgba blue{0.3f, 0.55f, 0.92f, 1};
        c.Ring(26, 38, 14, 6, blue);
        c.Line(36, 28, 54, 10, 6, blue);
        c.Line(40, 8, 56, 8, 6, blue);
        c.Line(56, 8, 56, 24, 6, blue);
        w.Sprite("icons/gender_male", c);
    }
    {
        PixelCanvas c = Badge({0.6f, 0.6f, 0.65f, 1});  // a question mark
        c.Ring(32, 24, 9, 5, White);
        // Cuts the ring open by painting over its upper left part. The patch has to repeat the
        // badge's colour exactly, or it shows as a square.
        c.FillRoundedRect(20, 14, 32, 26, 2, {0.6f, 0.6f, 0.65f, 1});
        c.Line(32, 33, 32, 40, 5, White);
        c.FillCircle(32, 48, 3.5f, White);
        w.Sprite("icons/unknown_badge", c);
    }
    {
        PixelCanvas c = Badge({0.5f, 0.5f, 0.55f, 1});
        c.Ring(32, 32, 16, 5, White);
        c.Line(21, 43, 43, 21, 5, White);
        w.Sprite("icons/not_available_badge", c);
    }
    // Four pictures: give and receive, each normal and disabled. The arrow takes x = 44 to 62
    // either way, pointing away from the coin for give and towards it for receive.
    for (bool give : {false, true})
        for (bool disabled : {false, true}) {
            const Rgba gold{0.98f, 0.78f, 0.2f, 1};
            // Greying the base colour first means the Shade calls below darken the grey as they
            // would the gold, so the disabled coin keeps its relief.
            const Rgba coin = disabled ? Grey(gold) : gold;
            PixelCanvas c(64, 64);
            c.FillCircle(26, 34, 20, Shade(coin, 0.75f));
            c.FillCircle(26, 32, 19, coin);
            c.Ring(26, 32, 13, 2, Shade(coin, 0.8f));
            const Rgba arrow = disabled ? Grey({0.3f, 0.7f, 0.35f, 1}) : Rgba{0.3f, 0.7f, 0.35f, 1};
            if (give) {
                c.Line(44, 32, 58, 32, 5, arrow);
                c.FillTriangle(62, 32, 54, 24, 54, 40, arrow);
            } else {
                c.Line(48, 32, 62, 32, 5, arrow);
                c.FillTriangle(44, 32, 52, 24, 52, 40, arrow);
            }
            std::string name = give ? "icons/babysit_give_coins" : "icons/babysit_receive_coins";
            if (disabled) name += "_disabled";
            w.Sprite(name, c);
        }
}

// The item art a store icon shows, by the SKU of its row; rows without art of their own get a
// badge in a colour of their name.
const std::map<std::string, std::string>& StoreIconArt() {
    // Built once, on the first call, and shared afterwards. A value must equal the name under
    // which the art was passed to Writer::Sprite; a name that was not drawn raises no error, the
    // icon just falls back to the plain sign.
    static const std::map<std::string, std::string> art = {
        {"item_amoebabed", "items/bed_ring"},
        {"item_ball", "items/ball_striped"},
        {"item_zorkball", "items/ball_zork"},
        {"item_coin", "items/coin"},
        {"item_poo", "items/poo"},
        {"item_gift", "items/gift"},
        {"item_foodcapsule", "items/food_pellet"},
        {"item_fishfood", "items/fishfood_grain"},
        {"item_foodapple", "items/food_apple"},
        {"item_foodcookie", "items/food_cookie"},
        {"item_foodhotdog", "items/food_hotdog"},
        {"item_foodnugget", "items/food_nugget"},
        {"item_foodpizza", "items/food_pizza"},
        {"item_soap", "items/soap"},
        {"item_spraybottle", "items/spraybottle"},
        {"item_toilet", "items/toilet_bowl"},
        {"item_poorobot", "items/poorobot_body"},
        {"item_eggnest", "items/eggnest"},
        {"item_amoebanest", "items/amoebanest"},
        {"item_nestmaterial", "items/nestunit_twig"},
        {"item_birdnest", "items/birdnest"},
        {"item_egg", "items/egg_clean"},
        {"item_eggcracked", "items/eggshell_top"},
        {"item_snail", "items/snail"},
        {"item_habibasnail", "items/habibasnail"},
        {"item_tictactoe", "items/tictactoe_board"},
        {"item_cardmatch", "items/cardmatch_board"},
        {"item_2048", "items/2048_board"},
        {"item_pong", "items/pong_table"},
        {"item_piano", "items/piano"},
        {"item_book", "items/book"},
        {"item_phone", "items/phone"},
        {"item_officedesk", "items/officedesk"},
        {"item_whackamole", "items/whackamole_board"},
        {"item_drawingbook", "items/drawingbook"},
        {"item_crayon", "items/crayon_icon"},
        {"item_fishaquarium", "items/aquarium_water"},
        {"item_pachinko", "items/pachinko_board"},
        {"item_pokerbag", "items/punchingbag"},
        {"item_rotatingcube", "items/rotatingcube"},
        {"item_rotatinggate", "items/rotatinggate"},
        {"item_boombox", "items/boombox"},
        {"item_bobblehead", "items/bobblehead"},
        {"item_bubbleblower", "items/bubbleblower"},
        {"item_spinningride", "items/ride_section"},
        {"item_zork", "items/zork"},
        {"item_hummingbirdfeeder", "items/hummingbirdfeeder"},
    };
    return art;
}

// The store icon named in each row of the item table (column 9), drawn after the item art.
void DrawStoreIcons(Writer& w, const fs::path& itemTable, const std::map<std::string, PixelCanvas>& drawn) {
    // A table that cannot be opened fails the whole run through ok, but only this step is cut
    // short.
    std::ifstream in(itemTable);
    if (!in) {
        std::fprintf(stderr, "make_assets: no item table at %s\n", itemTable.c_str());
        w.ok = false;
        return;
    }
    std::string line;
    std::getline(in, line);  // the header
    std::set<std::string> made;
    while (std::getline(in, line)) {
        // With Windows line endings the carriage return would otherwise stay on the row's last
        // field and could get into an icon's file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::stringstream row(line);
        std::string field;
        while (std::getline(row, field, '\t')) fields.push_back(field);
        // The size test has to come first, as it guards fields[8]. A row that ends in a tab yields
        // no empty last field, so a blank ninth column at the end gives 8 fields and is skipped
        // here too. When several rows name the same icon, the first one decides its art and
        // colour.
        if (fields.size() < 9 || fields[8].empty() || !made.insert(fields[8]).second) continue;
        const std::string& sku = fields[0];
        const Rgba colour = ColourFor(sku);
        PixelCanvas c(96, 96);
        c.FillRoundedRect(4, 6, 92, 94, 16, Shade(colour, 0.65f));
        c.FillVerticalGradientRoundedRect(4, 4, 92, 90, 16, colour, Shade(colour, 0.8f));
        auto art = StoreIconArt().find(sku);
        // Two lookups: SKU to art name, then art name to canvas. The end comparison relies on
        // StoreIconArt returning a reference to one map; iterators of two separate copies could
        // not be compared.
        auto canvas = art != StoreIconArt().end() ? drawn.find(art->second) : drawn.end();
        if (canvas != drawn.end()) {
            // The item's own picture, as large as fits the badge with its proportions kept.
            const PixelCanvas& picture = canvas->second;
            // The longer side becomes 72 pixels. The 256 by 96 hot dog gets a scale of 0.28125, so
            // 72 by 27, and lands at x 12 to 84 and y 32.5 to 59.5 around the centre (48, 46).
            const float scale = 72.0f / float(std::max(picture.width(), picture.height()));
            const float pw = float(picture.width()) * scale, ph = float(picture.height()) * scale;
            c.FillCircle(48, 46, 40, {1, 1, 1, 0.6f});
            c.DrawCanvas(picture, 48 - pw / 2, 46 - ph / 2, 48 + pw / 2, 46 + ph / 2);
        } else {
            // Without art the icon is a white disc with a dot in the badge's colour, so only the
            // colour tells such items apart.
            c.FillCircle(48, 46, 22, {1, 1, 1, 0.85f});
            c.FillCircle(48, 46, 12, colour);
        }
        // The drawn map is the writer's own items map, passed by reference. Names under "store/"
        // are not added to it, so it stays unchanged while this loop reads it.
        w.Sprite("store/" + fields[8], c);
    }
}

// The eye's discs (white, tinted in the game: the pupil takes the amoeba's pupil colour) and the
// dirt laid over a dirty amoeba's skin: soft brown blotches on a clear ground, drawn the same
// every run.
void DrawAmoebaParts(Writer& w) {
    {
        PixelCanvas c(128, 128);
        // The radius of 63 on a half width of 64 leaves a pixel free all round, so the edge is not
        // cut off by the canvas.
        c.FillCircle(64, 64, 63, White, 1.5f);
        w.Sprite("amoeba/sclera", c);
    }
    {
        PixelCanvas c(64, 64);
        c.FillCircle(32, 32, 31, White, 1.5f);
        w.Sprite("amoeba/pupil", c);
    }
    {
        PixelCanvas c(256, 256);
        uint32_t seed = 20261227u;
        auto next = [&seed] {
            // The unsigned product wraps at 32 bits, which is well defined. The top 24 bits
            // divided by 2 to the 24th give a value from 0 up to but not including 1, and a float
            // holds each of them exactly.
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < 70; ++i) {
            // Every blotch takes six numbers from the sequence, three here and three for the
            // colour. Declarators and braced lists are evaluated left to right, so the order is
            // fixed on every compiler; adding or moving a call changes all blotches after it.
            const float x = next() * 256, y = next() * 256, r = 6 + next() * 22;
            const Rgba mud{0.36f + 0.1f * next(), 0.25f + 0.08f * next(), 0.12f, 0.35f + 0.4f * next()};
            c.FillCircle(x, y, r, mud, r * 0.6f);
        }
        w.Sprite("amoeba/dirt", c);
    }
}

// The code-built popups: dark and light frames (nine-sliced, 24 px borders) and buttons, the
// arrow's head (its tip on the top edge), the gesture hand (the fingertip at 35 % across, 25 %
// down), the side panel's arrows and the "Follow" icon of the legend.
void DrawPopupArt(Writer& w) {
    {
        PixelCanvas c(96, 96);
        // The pale rim is a full rectangle with the dark face laid 4 pixels inside it. Both are
        // slightly transparent, so the rim's colour also shows faintly through the face.
        c.FillRoundedRect(0, 0, 96, 96, 22, {0.9f, 0.95f, 1, 0.9f});
        c.FillVerticalGradientRoundedRect(4, 4, 92, 92, 19, {0.2f, 0.3f, 0.46f, 0.96f},
                                          {0.1f, 0.16f, 0.28f, 0.96f});
        w.Sprite("ui/popup_frame_dark", c);
    }
    {
        PixelCanvas c(96, 96);
        c.FillRoundedRect(0, 0, 96, 96, 22, {0.55f, 0.5f, 0.38f, 1});
        c.FillVerticalGradientRoundedRect(4, 4, 92, 92, 19, {1, 0.99f, 0.94f, 1}, {0.95f, 0.92f, 0.84f, 1});
        w.Sprite("ui/popup_frame_light", c);
    }
    // Both buttons share one shape: the darkened base ends at 96 and the face at 90, for a 6 pixel
    // lip.
    for (auto [name, top, bottom] :
         {std::tuple{"ui/popup_button_dark", Rgba{0.42f, 0.72f, 0.98f, 1}, Rgba{0.2f, 0.48f, 0.82f, 1}},
          std::tuple{"ui/popup_button_light", Rgba{0.45f, 0.82f, 0.36f, 1}, Rgba{0.24f, 0.6f, 0.2f, 1}}}) {
        PixelCanvas c(96, 96);
        c.FillRoundedRect(0, 4, 96, 96, 24, Shade(bottom, 0.7f));
        c.FillVerticalGradientRoundedRect(0, 0, 96, 90, 24, top, bottom);
        w.Sprite(name, c);
    }
    {
        PixelCanvas c(64, 64);
        c.FillTriangle(32, 0, 6, 59, 58, 59, White);
        w.Sprite("ui/arrow_head", c);
    }
    {
        PixelCanvas c(128, 128);
        const Rgba skin{1, 0.86f, 0.7f, 1};
        const Rgba edge{0.55f, 0.38f, 0.25f, 1};
        c.FillRoundedRect(33, 26, 57, 84, 12, edge);  // the pointing finger
        c.FillRoundedRect(36, 29, 54, 84, 9, skin);
        // Comes after the finger, so the palm covers the finger's lower end. Each part is its
        // outline first and then the skin 3 pixels inside it.
        c.FillRoundedRect(30, 66, 104, 124, 26, edge);  // the palm with the folded fingers
        c.FillRoundedRect(33, 69, 101, 121, 23, skin);
        for (float x : {62.f, 78.f, 94.f}) c.Line(x, 72, x, 92, 2, edge);
        w.Sprite("ui/hand", c);
    }
    // The two arrows mirror each other: collapse has its tip at x = 18 and points left, expand at
    // x = 46 and points right.
    for (bool collapse : {true, false}) {
        PixelCanvas c(64, 64);
        c.FillCircle(32, 32, 30, {0.15f, 0.2f, 0.3f, 0.8f});
        if (collapse)
            c.FillTriangle(18, 32, 42, 16, 42, 48, White);
        else
            c.FillTriangle(46, 32, 22, 16, 22, 48, White);
        w.Sprite(collapse ? "ui/collapse_arrow" : "ui/expand_arrow", c);
    }
    {
        PixelCanvas c = Badge({0.3f, 0.55f, 0.85f, 1});  // an eye
        c.FillCircle(32, 32, 16, White);
        c.FillCircle(32, 32, 8, Ink);
        c.FillCircle(35, 29, 3, White);
        w.Sprite("icons/follow", c);
    }
}

// The state icons of the legend: a face for mood, an empty bowl for hunger, a jagged line for
// stress and a yawn for boredom.
void DrawStateIcons(Writer& w) {
    {
        PixelCanvas c = Badge({0.95f, 0.75f, 0.2f, 1});
        c.FillCircle(23, 25, 4, Ink);
        c.FillCircle(41, 25, 4, Ink);
        // The strokes meet at y = 47, below their ends at 40, which makes a smile; the banner with
        // the sad face has the meeting point above.
        c.Line(20, 40, 32, 47, 4, Ink);
        c.Line(32, 47, 44, 40, 4, Ink);
        w.Sprite("health/health-mood", c);
    }
    {
        PixelCanvas c = Badge({0.9f, 0.5f, 0.25f, 1});
        c.FillRoundedRect(14, 34, 50, 46, 6, White);
        c.Line(20, 14, 20, 28, 3, White);
        c.Line(32, 12, 32, 28, 3, White);
        c.Line(44, 14, 44, 28, 3, White);
        w.Sprite("health/health-hunger", c);
    }
    {
        PixelCanvas c = Badge({0.85f, 0.3f, 0.35f, 1});
        const float xs[] = {12, 20, 28, 36, 44, 52};
        // Five strokes between six points. Even steps climb from 42 to 22 and odd ones fall back,
        // so each begins where the last ended: (12, 42) to (20, 22), then (20, 22) to (28, 42).
        // The bound i + 1 < 6 keeps xs[i + 1] inside the array.
        for (int i = 0; i + 1 < 6; ++i)
            c.Line(xs[i], i % 2 ? 22.f : 42.f, xs[i + 1], i % 2 ? 42.f : 22.f, 4, White);
        w.Sprite("health/health-stress", c);
    }
    {
        PixelCanvas c = Badge({0.55f, 0.5f, 0.75f, 1});
        c.Line(18, 26, 28, 26, 3, White);
        c.Line(36, 26, 46, 26, 3, White);
        c.FillCircle(32, 42, 7, White);
        w.Sprite("health/health-boredom", c);
    }
}

// The 23 pictures the hint catalogue names: a badge coloured from the name with a simple sign.
void DrawTutorialIcons(Writer& w) {
    // The order matters as well as the names: the position picks the sign and the name picks the
    // colour. Putting a name in the middle changes the signs of all those after it, while their
    // colours stay.
    const char* names[] = {"tutorial-recording",
                           "tutorial-poo",
                           "food-pizza",
                           "tutorial-alien",
                           "icon-coin",
                           "icon-piano",
                           "tutorial-balls",
                           "icon-gift",
                           "tutorial-eyes",
                           "tutorial-touch",
                           "tutorial-insects",
                           "tutorial-insectswarm",
                           "tutorial-strayhummingbird",
                           "tutorial-straybloppobird",
                           "tutorial-habibasnail",
                           "tutorial-snail",
                           "icon-zork",
                           "tutorial-butterfly",
                           "tutorial-facebook",
                           "tutorial-promo-code",
                           "tutorial-babyamoebas",
                           "icon-microbes-tutorial",
                           "microbe-egg-jelly"};
    int index = 0;
    for (const char* name : names) {
        PixelCanvas c(128, 128);
        const Rgba colour = ColourFor(name);
        c.FillRoundedRect(4, 8, 124, 124, 24, Shade(colour, 0.65f));
        c.FillVerticalGradientRoundedRect(4, 4, 124, 118, 24, colour, Shade(colour, 0.8f));
        // Four signs take turns: a ring, a triangle, a card with a line, and three dots. For
        // example "tutorial-poo" at index 1 gets the triangle and "icon-coin" at index 4 the ring
        // again.
        switch (index % 4) {
            case 0:
                c.FillCircle(64, 60, 28, White);
                c.FillCircle(64, 60, 14, colour);
                break;
            case 1:
                c.FillTriangle(64, 24, 30, 92, 98, 92, White);
                break;
            case 2:
                c.FillRoundedRect(34, 34, 94, 90, 10, White);
                c.Line(34, 62, 94, 62, 6, colour);
                break;
            // Takes remainder 3.
            default:
                for (float x : {40.f, 64.f, 88.f}) c.FillCircle(x, 62, 11, White);
                break;
        }
        ++index;
        w.Sprite(std::string("tutorial/") + name, c);
    }
}

// The level badges of the backend's default level table, named as the asset manager looks them up
// ("badge-" and the icon name in lower case, blanks removed): a medal in the level's colour with
// as many rays as its place in the table.
void DrawLevelBadges(Writer& w) {
    const char* const icons[] = {"pond",       "droplet",      "bubble",    "puddle",   "cell",
                                 "blob",       "goo",          "slime",     "protist",  "membrane",
                                 "nucleus",    "mitochondria", "cytoplasm", "flagella", "colony",
                                 "microscope", "petri",        "biome",     "admiral",  "legend"};
    int level = 0;
    for (const char* icon : icons) {
        // Raised before use, so levels count from 1 and the ray divisor below is at least 1.
        ++level;
        const Rgba colour = ColourFor(icon);
        PixelCanvas c = Badge(colour);
        // The smaller disc in the badge's colour turns the white one into a ring 5 pixels wide.
        c.FillCircle(32, 31, 17, White);
        c.FillCircle(32, 31, 12, colour);
        // The rays stop at 10; from level 11 on, a white dot in the middle is added instead.
        // "bubble", level 3, has rays at 0, 120 and 240 degrees; "petri", level 17, has ten rays
        // 36 degrees apart and the dot. Levels 11 to 20 therefore differ from each other only in
        // colour.
        for (int ray = 0; ray < std::min(level, 10); ++ray) {
            const float angle = 6.2831853f * float(ray) / float(std::min(level, 10));
            // The dots span 19 to 25 pixels from the centre, between the white ring's edge at 17
            // and the badge's edge at 29.
            c.FillCircle(32.0f + 22.0f * std::cos(angle), 31.0f + 22.0f * std::sin(angle), 3.0f, White);
        }
        if (level > 10) c.FillCircle(32, 31, 5, White);
        w.Sprite(std::string("badges/badge-") + icon, c);
    }
}

// The hint's chime: two soft bell notes a fifth apart.
void MakeHintSound(Writer& w) {
    // The second note enters 0.12 s after the first and outlasts it. The quiet triangle voice
    // starts with it at twice its pitch, 2350 against 1175 Hz, and adds brightness to its attack.
    w.Sound("ui/hint",
            {Voice{Voice::Wave::Sine, 784, 784, 0.35f, 0.0f, 0.3f, 0.004f, 0.3f},
             Voice{Voice::Wave::Sine, 1175, 1175, 0.5f, 0.12f, 0.25f, 0.004f, 0.45f},
             Voice{Voice::Wave::Triangle, 2350, 2350, 0.2f, 0.12f, 0.05f, 0.002f, 0.18f}},
            3);
}

void MakeBannerSounds(Writer& w) {
    // Showing steps upwards, 660 and then 990 Hz after 0.1 s, a ratio of 3 to 2; hiding is a
    // single glide down from 880 to 520 Hz.
    w.Sound("banners/banner_show",
            {Voice{Voice::Wave::Sine, 660, 660, 0.18f, 0.0f, 0.35f, 0.005f, 0.12f},
             Voice{Voice::Wave::Sine, 990, 990, 0.3f, 0.1f, 0.3f, 0.005f, 0.25f}},
            1);
    w.Sound("banners/banner_hide", {Voice{Voice::Wave::Sine, 880, 520, 0.25f, 0.0f, 0.25f, 0.005f, 0.2f}}, 2);
}

// The amoebas' seven voice sets, three takes each; takes differ in pitch and length.
void MakeAmoebaSounds(Writer& w) {
    for (int take = 1; take <= 3; ++take) {
        // Take 1 is lower and shorter (pitch 0.88, length 0.85), take 2 is the plain one and take
        // 3 higher and longer (1.12 and 1.15).
        const float p = 1.0f + 0.12f * float(take - 2);  // pitch of this take
        const float l = 1.0f + 0.15f * float(take - 2);  // length
        const std::string n = "_" + std::to_string(take);
        // 97, 194 and 291: the takes differ in seed, while the sounds within one take share it.
        const uint32_t seed = uint32_t(take * 97);
        // The tone and its breath of noise have the same length and both carry the 22, so they
        // belong together; change them as a pair.
        Voice purr{Voice::Wave::Triangle, 70 * p, 60 * p, 0.9f * l, 0, 0.45f, 0.08f, 0.3f, 22, 0.8f};
        Voice purrAir{Voice::Wave::Noise, 900 * p, 700 * p, 0.9f * l, 0, 0.08f, 0.1f, 0.3f, 22, 0.9f};
        w.Sound("amoeba/purr" + n, {purr, purrAir}, seed);

        // The second note starts at 0.16 * l, which is exactly the first one's length, so they
        // follow without a gap in every take.
        w.Sound("amoeba/happy" + n,
                {Voice{Voice::Wave::Sine, 500 * p, 900 * p, 0.16f * l, 0, 0.4f, 0.01f, 0.05f},
                 Voice{Voice::Wave::Sine, 650 * p, 1100 * p, 0.2f * l, 0.16f * l, 0.4f, 0.01f, 0.08f, 0, 0, 9,
                       0.03f}},
                seed);

        Voice growl{
            Voice::Wave::Square, 140 * p, 110 * p, 0.5f * l, 0, 0.3f, 0.02f, 0.15f, 28, 0.5f, 6, 0.04f};
        // Unlike the growl, the hiss keeps its 3000 and 2000 in every take; only its length
        // varies.
        Voice hiss{Voice::Wave::Noise, 3000, 2000, 0.4f * l, 0.05f, 0.1f, 0.05f, 0.2f};
        w.Sound("amoeba/angry" + n, {growl, hiss}, seed);

        std::vector<Voice> chirps;
        // Four chirps in takes 1 and 3, three in take 2. Each lasts 0.08 s and they start 0.1 s
        // apart, which leaves 0.02 s between them whatever the take's length factor.
        for (int i = 0; i < 3 + take % 2; ++i)
            chirps.push_back(
                Voice{Voice::Wave::Sine, 800 * p, 1500 * p, 0.08f, float(i) * 0.1f, 0.35f, 0.005f, 0.03f});
        w.Sound("amoeba/excited" + n, chirps, seed);

        w.Sound(
            "amoeba/curious" + n,
            {Voice{Voice::Wave::Sine, 380 * p, 700 * p, 0.45f * l, 0, 0.4f, 0.04f, 0.12f, 0, 0, 5, 0.02f}},
            seed);

        w.Sound("amoeba/effort" + n,
                {Voice{Voice::Wave::Triangle, 180 * p, 130 * p, 0.35f * l, 0, 0.45f, 0.03f, 0.12f, 0, 0, 14,
                       0.05f},
                 Voice{Voice::Wave::Noise, 1200, 900, 0.3f * l, 0, 0.12f, 0.02f, 0.15f}},
                seed);

        std::vector<Voice> munch;
        for (int i = 0; i < 4; ++i)
            munch.push_back(Voice{Voice::Wave::Noise, 1800 * p, 1200 * p, 0.06f, float(i) * 0.14f * l, 0.35f,
                                  0.003f, 0.04f});
        // A low tone under the four bites. In take 2 the last bite starts at 0.42 s and ends at
        // 0.48 s, just before the tone's 0.5 s.
        munch.push_back(Voice{Voice::Wave::Sine, 160 * p, 140 * p, 0.5f * l, 0, 0.15f, 0.05f, 0.2f, 7, 0.9f});
        w.Sound("amoeba/eating" + n, munch, seed);
    }
}

// The text assets of the folder, and the item table as text/store_items.txt, in the order of
// their names.
void CopyTextAssets(Writer& w, const fs::path& source, const fs::path& itemTable) {
    std::error_code ec;
    // A missing folder is reported and fails the run, and then the item table is not copied
    // either.
    if (!fs::is_directory(source, ec)) {
        std::fprintf(stderr, "make_assets: no text asset folder at %s\n", source.c_str());
        w.ok = false;
        return;
    }
    // Pairs of the name inside the text folder and the file to read. The item table is put in
    // first and sorted in with the others.
    std::vector<std::pair<fs::path, fs::path>> files{{"store_items.txt", itemTable}};
    for (const auto& entry : fs::recursive_directory_iterator(source, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.emplace_back(fs::relative(entry.path(), source), entry.path());
    // Directory iteration has no set order; sorting makes the order of writing, and so the final
    // list, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& [name, file] : files) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses round the first argument are needed: without them the line would
        // declare a function instead of a vector.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // The generic form has forward slashes on every platform, as the list of written files
        // expects.
        w.Bytes("text/" + name.generic_string(), bytes);
    }
}

// The enclosure: the wall texture, the background behind the walls, the fill above the top wall and
// the background bubble.
// Each wall triangle takes one flat colour from the wall texture at its texture coordinate: a
// colour cell at (0.5 or 1.5, 0.5 or 1.5) or a shading cell at (0.25 or 0.75, 0.25 or 0.75).
// Drawn with clamped wrapping and point filtering, an 8 x 8 texture holds all eight: along each
// axis 0.25 falls on texels 1-2, 0.5 on texels 3-4, 0.75 on texels 5-6 and 1.5 (clamped to the
// edge) on texel 7. Each cell gets its own purple tone.
void DrawEnclosure(Writer& w) {
    // The base colour fills the texels that no cell claims, such as row 0 and the places where a
    // shading column crosses a colour row.
    PixelCanvas walls(8, 8);
    const Rgba base{0.36f, 0.20f, 0.52f, 1};
    walls.FillRoundedRect(0, 0, 8, 8, 0, base);
    // Texel spans along one axis, by cell: the shading halves and the colour halves.
    const int shadeFrom[2] = {1, 5}, colourFrom[2] = {3, 7};
    const int shadeSpan = 2, colourSpan[2] = {2, 1};
    const Rgba colours[4] = {{0.55f, 0.30f, 0.78f, 1},
                             {0.42f, 0.18f, 0.66f, 1},
                             {0.70f, 0.45f, 0.90f, 1},
                             {0.30f, 0.12f, 0.48f, 1}};
    const Rgba shades[4] = {{0.62f, 0.40f, 0.74f, 1},
                            {0.48f, 0.26f, 0.58f, 1},
                            {0.80f, 0.62f, 0.94f, 1},
                            {0.24f, 0.10f, 0.36f, 1}};
    // Canvas rows run top to bottom; texture rows bottom to top.
    auto cell = [&](int x0, int spanX, int y0, int spanY, Rgba colour) {
        // Flips the rows: texture row 7 with span 1 becomes canvas y 0 to 1, and rows 1 to 2
        // become y 5 to 7.
        walls.FillRoundedRect(float(x0), float(8 - y0 - spanY), float(x0 + spanX), float(8 - y0), 0, colour);
    };
    // The index counts along the columns first: % 2 gives the column, / 2 the row. Colour 2
    // therefore sits at texels 3-4 across and row 7. The shades in the next loop are numbered the
    // same way.
    for (int c = 0; c < 4; ++c)
        cell(colourFrom[c % 2], colourSpan[c % 2], colourFrom[c / 2], colourSpan[c / 2], colours[c]);
    for (int s = 0; s < 4; ++s) cell(shadeFrom[s % 2], shadeSpan, shadeFrom[s / 2], shadeSpan, shades[s]);
    w.Sprite("enclosure_walls", walls);

    // 100 pixels square: one world unit, the quad that the walls scale to their outer size.
    PixelCanvas background(100, 100);
    background.FillVerticalGradientRoundedRect(0, 0, 100, 100, 0, {0.80f, 0.93f, 0.90f, 1},
                                               {0.66f, 0.84f, 0.86f, 1});
    w.Sprite("enclosure_background", background);

    // One flat colour throughout, so it can be stretched to any size without showing it.
    PixelCanvas fill(16, 16);
    fill.FillRoundedRect(0, 0, 16, 16, 0, {0.30f, 0.14f, 0.44f, 1});
    w.Sprite("enclosure_border_fill", fill);

    // A background bubble, two units across: a faint pale blue disc with a brighter rim and a
    // small white highlight at its upper left.
    PixelCanvas bubble(200, 200);
    // The faint disc goes first so that the stronger rim and the highlight lie on top of it.
    bubble.FillCircle(100, 100, 96, {0.70f, 0.86f, 0.98f, 0.22f});
    bubble.Ring(100, 100, 92, 7, {0.55f, 0.76f, 0.94f, 0.65f});
    bubble.FillCircle(66, 64, 18, {1.0f, 1.0f, 1.0f, 0.7f});
    w.Sprite("enclosure_bubble", bubble);
}

}  // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "Usage: make_assets ASSET_FOLDER TEXT_FOLDER ITEM_TABLE\n"
        "  Draws the game's sprites and synthesises its sounds into ASSET_FOLDER, and copies the\n"
        "  text assets of TEXT_FOLDER and the item table ITEM_TABLE beside them.\n"
        "  --help     print this text\n";
    // Options are looked at before the arguments are counted, so --help works on its own or beside
    // other arguments. An argument that begins with a dash is always taken as an option; a folder
    // with such a name has to be given as ./-name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg.starts_with("-")) {
            std::fprintf(stderr, "make_assets: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    // The program's name and three arguments. Wrong usage ends with 2, a failed run with 1.
    if (argc != 4) {
        std::fprintf(stderr, "make_assets: two folders and the item table are needed (see --help)\n");
        return 2;
    }
    // The values follow the order of the members: root, written, ok, items. The items map counts
    // as the fourth although it is declared between the methods.
    Writer w{fs::path(argv[1]), {}, true, {}};
    std::error_code ec;
    fs::remove(w.root / "zindelo_assets.txt", ec);  // an interrupted run leaves no finished mark
    // The sinks and the steps below hold references to w and to each other, so all of them must
    // stay within main's scope until the last step has run.
    const auto sprite = [&w](const std::string& name, const PixelCanvas& canvas) { w.Sprite(name, canvas); };
    const auto sound = [&w](const std::string& name, const std::vector<Voice>& voices, uint32_t seed) {
        w.Sound(name, voices, seed);
    };
    // Unlike the sprite and sound sinks, this one adds no folder or extension: the name is the
    // full path inside the asset folder.
    const auto file = [&w](const std::string& name, const std::vector<uint8_t>& content) {
        w.Bytes(name, content);
    };
    const make_assets::ArtSinks sinks{sprite, sound,
                                      [&w](const std::string& name, const PixelCanvas& canvas) {
                                          std::string error;
                                          w.Bytes(name, canvas.EncodePng(error));
                                      }};
    // The maker's own art, in the order it is drawn, at places in hundreds; each toy's and mini
    // game's art (toy_art.h) comes in at the place it registered.
    std::vector<make_assets::ArtStep> own = {
        {100, "the interface", [&] { DrawUi(w); }},
        {200, "the banners", [&] { DrawBanners(w); }},
        {300, "the icons", [&] { DrawIcons(w); }},
        {400, "the amoeba's parts", [&] { DrawAmoebaParts(w); }},
        {500, "the popups", [&] { DrawPopupArt(w); }},
        {600, "the state icons", [&] { DrawStateIcons(w); }},
        {700, "the tutorial icons", [&] { DrawTutorialIcons(w); }},
        {800, "the level badges", [&] { DrawLevelBadges(w); }},
        {900, "the enclosure", [&] { DrawEnclosure(w); }},
        {1000, "the balls", [&] { make_assets::DrawBallArt(sprite); }},
        {1100, "the pond", [&] { make_assets::DrawPondArt(sprite); }},
        {1200, "the amoeba screens", [&] { make_assets::DrawAmoebaScreensArt(sprite); }},
        {1300, "the edit mode", [&] { make_assets::DrawEnclosureArt(sprite); }},
        {1400, "the eggs, nests and sleep", [&] { make_assets::DrawCareArt(sprite, sound); }},
        {1500, "the soap and spray bottle", [&] { make_assets::DrawCleaningArt(sprite, sound); }},
        {1600, "the food", [&] { make_assets::DrawFoodArt(sprite, sound); }},
        {1700, "the daily events", [&] { make_assets::DrawEventsArt(sprite); }},
        {1800, "poo, the toilet and the poo robot", [&] { make_assets::DrawHygieneArt(sprite, sound); }},
        {1900, "code scanning", [&] { make_assets::DrawScanArt(sprite, sound); }},
        {2000, "the badge screens", [&] { make_assets::DrawBadgeArt(sprite); }},
        {2400, "the mini games' shared art", [&] { make_assets::DrawMiniGameArt(sprite, sound); }},
        {2800, "the leaderboards", [&] { make_assets::DrawLeaderboardArt(sprite); }},
        {2900, "the microscope mode", [&] { make_assets::DrawMicroscopeModeArt(sprite, sound); }},
        {3000, "the ads", [&] { make_assets::DrawAdsArt(sprite); }},
        {3100, "the GIFs", [&] { make_assets::DrawGifArt(sprite); }},
        {3200, "the parental controls", [&] { make_assets::DrawParentalArt(sprite); }},
        {3300, "the gallery", [&] { make_assets::DrawMediaArt(sprite); }},
        {3400, "the clothes", [&] { w.ok = make_assets::DrawClothesArt(sprite, file) && w.ok; }},
        {3500, "the store icons", [&] { DrawStoreIcons(w, fs::path(argv[3]), w.items); }},
        {3600, "the store", [&] { make_assets::DrawStoreArt(sprite); }},
        {3700, "the merchandise", [&] { make_assets::DrawMerchandiseArt(sprite); }},
        {3800, "the banners' sounds", [&] { MakeBannerSounds(w); }},
        {3900, "the hint's sound", [&] { MakeHintSound(w); }},
        {4000, "the amoebas' voices", [&] { MakeAmoebaSounds(w); }},
        {4100, "the intro", [&] { w.ok = make_assets::MakeIntroAssets(file) && w.ok; }},
        {4200, "the text assets", [&] { CopyTextAssets(w, fs::path(argv[2]), fs::path(argv[3])); }},
    };
    std::string error;
    // Places decide what a step can use. The store icons at 3500 read the item pictures kept by
    // earlier steps, so item art that runs after them comes too late for its icon.
    const std::vector<make_assets::ArtStep> steps =
        make_assets::StepsInOrder(std::move(own), make_assets::RegisteredToyArt(), sinks, error);
    // The maker's own list is not empty, so an empty result means the steps could not be put
    // together, and error says why.
    if (steps.empty()) {
        std::fprintf(stderr, "make_assets: %s\n", error.c_str());
        return 1;
    }
    // A failed step does not stop the later ones. The clothes and the intro make their call before
    // "&& w.ok", so they run even when something failed earlier, and their success cannot hide
    // that failure.
    for (const make_assets::ArtStep& step : steps) step.draw();
    // Leaves before the list is written, so a folder with failures gets no finished mark.
    if (!w.ok) return 1;
    std::string list;
    for (const std::string& written : w.written) list += written + "\n";
    // The list was put together before this call and so does not name itself, while the count
    // printed below includes it.
    w.Bytes("zindelo_assets.txt", std::vector<uint8_t>(list.begin(), list.end()));
    std::printf("make_assets: %zu files in %s\n", w.written.size(), w.root.c_str());
    // Asked again because writing the list can fail too.
    return w.ok ? 0 : 1;
}
