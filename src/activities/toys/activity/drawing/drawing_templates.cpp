/*
 * Builds the drawing book and the crayon as object trees when their templates are instantiated,
 * and registers both builders with the drawing behaviour and the toys' exposure values. Each
 * builder makes the child body first, then its colliders and sprites, and last the item component,
 * whose references point at those parts. Missing art is replaced on the spot by tinted or plain
 * squares and a generated brush, so the toys also work without picture files.
 */
#include "activities/toys/activity/drawing/drawing_templates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/toys/activity/drawing/crayon_item.h"
#include "activities/toys/activity/drawing/draw_behavior.h"
#include "activities/toys/activity/drawing/drawing_book_item.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace DrawingTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The drawing book's values, in one place
constexpr float bookWidth = 44, bookHeight = 33;     // the open book
// 38 / 28.5 is 4:3, which together with the canvas width of 1024 yields a texture 768 high.
// Changing one side alone changes the texture's height too.
constexpr float pageWidth = 38, pageHeight = 28.5f;  // its page, 4:3
constexpr int bookUsers = 2;

// ---- The crayon's values
constexpr float crayonLength = 12, crayonThickness = 2.4f, tipRadius = 0.8f;
constexpr int crayonUsers = 1;

// Built on first use and then shared: the static keeps one texture and sprite alive for later
// calls.
std::shared_ptr<engine::Sprite> SoftRoundBrush() {
    static const std::shared_ptr<engine::Sprite> brush = [] {
        constexpr int n = 32;
        auto texture = engine::Texture2D::Create(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half pixel samples each pixel at its centre, which keeps the disc symmetric:
                // columns 15 and 16 lie at -1/64 and +1/64.
                const float dx = (float(x) + 0.5f) / n - 0.5f, dy = (float(y) + 0.5f) / n - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy) * 2;
                // With r as 0 at the centre and 1 at the edge's middle, the brush is opaque up to
                // r = 0.75 and fades out by r = 1; r = 0.9 gives an alpha of 0.4. The corners have
                // r above 1, and the clamp turns their negative values into 0.
                const float a = std::clamp((1 - r) * 4, 0.0f, 1.0f);
                texture->SetPixel(x, y, Color(1, 1, 1, a));
            }
        texture->Apply();
        return engine::Sprite::Create(texture, engine::Rect(0, 0, n, n), {0.5f, 0.5f}, n,
                                      engine::SpriteMeshType::FullRect);
    }();
    return brush;
}

// One material serves the books built here, so a change to its settings shows in each of them.
std::shared_ptr<engine::Material> StampMaterial() {
    static const std::shared_ptr<engine::Material> material = engine::Material::Create("Unlit/Texture");
    return material;
}

void BuildDrawingBook(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    // Kinematic, so gravity and collisions do not move the book; it moves only when its position
    // is set.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    // The container takes the size of the whole open book, 44 by 33, while the trigger below
    // covers just the page, 38 by 28.5.
    CareItems::ContainerBox(root, Vector2(bookWidth, bookHeight));
    // The amoebas crawl onto the page to draw: the book pushes nobody.
    auto& area = child.AddComponent<engine::BoxCollider2D>();
    area.setSize(Vector2(pageWidth, pageHeight));
    area.setIsTrigger(true);

    // The pictures are drawn in the book's proportions; the stand-in square is stretched to them.
    auto& cover = CareItems::SpriteOn(child, "items/drawingbook_cover", bookWidth, "Cover");
    // Cover and page get different depths, 0.02 and 0.01, so that the two overlapping sprites do
    // not compete for the same one.
    cover.transform().setLocalPosition(Vector3(0, 0, 0.02f));
    if (!cover.sprite) {
        cover.sprite = CareItems::PlainSquare();
        cover.color = Color(0.20f, 0.35f, 0.65f, 1);
        cover.transform().setLocalScale(Vector3(bookWidth, bookHeight, 1));
    }
    // The page's picture gives its shape; the canvas shows its texture in its place.
    auto& page = CareItems::SpriteOn(child, "items/drawingbook_page", pageWidth, "Page");
    page.transform().setLocalPosition(Vector3(0, 0, 0.01f));
    if (!page.sprite) {
        page.sprite = CareItems::PlainSquare();
        page.transform().setLocalScale(Vector3(pageWidth, pageHeight, 1));
    }

    auto& book = child.AddComponent<DrawingBookItem>();
    book.rb = &body;
    // Both the current limit and the default one are set, so that they agree from the start.
    book.maxAmoebasAtOnce = bookUsers;
    book.defaultMaxAmoebasAtOnce = bookUsers;
    // The page, not the cover, is the surface drawn on: its transform and bounds turn touches into
    // page points.
    book.drawingRenderer = &page;
    book.drawingMaterial = StampMaterial();
    book.penAtlas = PenAtlas();
    // Handing over the page trigger spares the item's Awake its own lookup.
    book.boxCollider = &area;
}

void BuildCrayon(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 2, 4);
    // The container is a 12 by 12 square although the stick is only 2.4 thick, so it encloses the
    // crayon lying flat as well as standing upright.
    CareItems::ContainerBox(root, Vector2(crayonLength, crayonLength));
    // A stick with a pointed end at +x.
    auto& shape = child.AddComponent<engine::PolygonCollider2D>();
    const float l = crayonLength / 2, t = crayonThickness / 2;
    // With l = 6 and t = 1.2 the outline runs (-6, -1.2), (3.6, -1.2), (6, 0), (3.6, 1.2), (-6,
    // 1.2): the point takes up the last 2.4 units. The corners go round in order, as a polygon
    // path must not cross itself.
    shape.SetPath(0, std::vector<Vector2>{{-l, -t}, {l - 2 * t, -t}, {l, 0}, {l - 2 * t, t}, {-l, t}});
    auto& tip = child.AddComponent<engine::CircleCollider2D>();
    tip.setRadius(tipRadius);
    // The centre at 6 - 0.8 = 5.2 makes the tip circle end exactly at the stick's point, x = 6. As
    // a trigger it reports contact without pushing.
    tip.setOffset(Vector2(l - tipRadius, 0));
    tip.setIsTrigger(true);
    auto& look = CareItems::SpriteOn(child, "items/crayon", crayonLength, "Look");
    if (!look.sprite) {
        look.sprite = CareItems::PlainSquare();
        look.color = Color(0.85f, 0.2f, 0.2f, 1);
        look.transform().setLocalScale(Vector3(crayonLength, crayonThickness, 1));
    }

    // One head holds a crayon: a second amoeba that took hold of it too would pull it out of the
    // first one's head while that one draws.
    auto& crayon = child.AddComponent<CrayonItem>();
    crayon.maxAmoebasAtOnce = crayonUsers;
    crayon.defaultMaxAmoebasAtOnce = crayonUsers;
    crayon.rb = &body;
    // The solid outline and the tip trigger are passed separately, since the item cannot tell by
    // type alone which part was touched.
    crayon.crayonCollider = &shape;
    crayon.tipCollider = &tip;
}

}  // namespace

// Pictures that cannot be loaded are left out, so the atlas may hold one to three brushes. The
// generated brush joins only when none was found, which means that the result is never empty and
// callers may pick an entry without checking.
std::vector<std::shared_ptr<engine::Sprite>> PenAtlas() {
    std::vector<std::shared_ptr<engine::Sprite>> atlas;
    for (const char* name : {"items/drawing_brush_0", "items/drawing_brush_1", "items/drawing_brush_2"})
        if (auto brush = CareItems::Art(name)) atlas.push_back(brush);
    if (atlas.empty()) atlas.push_back(SoftRoundBrush());
    return atlas;
}

void Register() {
    // A template already known under this name is kept, so calling Register again does not replace
    // it.
    if (!engine::Templates::Has(std::string(DrawingBookTemplate)))
        engine::Templates::Register(std::string(DrawingBookTemplate), BuildDrawingBook);
    if (!engine::Templates::Has(std::string(CrayonTemplate)))
        engine::Templates::Register(std::string(CrayonTemplate), BuildCrayon);
    BehaviorCatalogue::Add<DrawBehavior>(80, "Draw", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_drawingbook",
        ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1.5f, 3),
                              Range::FloatRange(0.75f, 1.5f), {{"cur", 1}, {"cre", 1}}));
    // The names given here repeat the template identifiers in the header and have to change with
    // them. In both entries the second range is half the first: 0.3 to 0.5 against 0.15 to 0.25
    // for the crayon.
    AmoebaExposureInfo::Register(
        "item_crayon", ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(0.3f, 0.5f),
                                             Range::FloatRange(0.15f, 0.25f), {{"cur", 1}, {"phy", 1}}));
}

}  // namespace DrawingTemplates
