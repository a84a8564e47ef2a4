#include "badge_art.h"

namespace make_assets {

namespace {

// A panel with a rim and a flat face, so the face keeps one colour wherever it is stretched.
PixelCanvas Frame(int size, float border, float radius, Rgba rim, Rgba face) {
    PixelCanvas c(size, size);
    const float s = float(size);
    c.FillRoundedRect(0, 0, s, s, radius, rim);
    c.FillRoundedRect(border, border, s - border, s - border, radius - border * 0.6f, face);
    return c;
}

}  // namespace

void DrawBadgeArt(const BadgeSpriteSink& sprite) {
    const Rgba cream{1.0f, 0.98f, 0.92f, 1}, sand{0.93f, 0.9f, 0.8f, 1}, white{1, 1, 1, 1};
    const Rgba rim{0.78f, 0.68f, 0.5f, 1}, blueRim{0.3f, 0.48f, 0.62f, 1};
    sprite("ui/badge_panel", Frame(64, 4, 16, rim, sand));
    sprite("ui/badge_cell", Frame(64, 3, 14, rim, cream));
    sprite("ui/badge_details_frame", Frame(96, 6, 22, blueRim, cream));
    sprite("ui/badge_help_frame", Frame(96, 6, 22, blueRim, cream));
    sprite("ui/badge_share_frame", Frame(96, 6, 22, rim, cream));
    sprite("ui/display_day_row", Frame(64, 3, 12, {0.75f, 0.8f, 0.82f, 1}, white));
    // The buttons: a darker rim around the flat colour the game uses for them without pictures.
    const Rgba tab{0.35f, 0.55f, 0.7f, 1}, buy{0.35f, 0.7f, 0.3f, 1};
    sprite("ui/badge_help_button", Frame(48, 3, 12, {0.2f, 0.36f, 0.5f, 1}, tab));
    sprite("ui/badge_share_button", Frame(48, 3, 12, {0.2f, 0.36f, 0.5f, 1}, tab));
    sprite("ui/display_validate_button", Frame(48, 3, 12, {0.2f, 0.36f, 0.5f, 1}, tab));
    sprite("ui/badge_ok_button", Frame(48, 3, 12, {0.2f, 0.45f, 0.16f, 1}, buy));
}

}  // namespace make_assets
