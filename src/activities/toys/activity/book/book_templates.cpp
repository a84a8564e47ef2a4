#include "activities/toys/activity/book/book_templates.h"

#include <memory>
#include <string>

#include "activities/toys/activity/book/book_item.h"
#include "activities/toys/activity/book/read_book_behavior.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/fixed_joint2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace BookTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The book's values, in one place

constexpr float pageWidth = 12, pageHeight = 16;
// Every part draws in one slot between the floor and the amoebas, so that a reader's head lies
// over the pages; within the book the parts' depths give their order.
constexpr int bookSortingOrder = -1;
// The stencil values the parts are authored for: a block from 0, the curl mask writing 1.
constexpr int authoredFirstStencilLayer = 0;
constexpr int curlStencil = authoredFirstStencilLayer + BookItem::curlStencilOffset;
// Widths of the spine shadow, the curl's shadow band and the curl mask (whose covering band is
// its middle half).
constexpr float spineShadowWidth = 3, curlShadowWidth = 2.5f;
constexpr float maskWidth = 8 * pageWidth, maskHeight = 8 * pageHeight;
constexpr float clearSize = 12 * pageHeight;
const Color curledTint(0.9f, 0.88f, 0.84f, 1);

// A sprite of the art's texture `width` world units wide (the art's own proportions), or a plain
// piece `width` x `height` when the art is not there.
std::shared_ptr<engine::Sprite> Sized(std::string_view art, float width, float height) {
    if (auto made = CareItems::Art(art))
        return engine::Sprite::Create(made->texture(), made->rect(), {0.5f, 0.5f}, made->rect().width / width,
                                      engine::SpriteMeshType::FullRect);
    const auto& plain = CareItems::PlainSquare();
    const float w = width >= height ? 4 : 4 * width / height, h = width >= height ? 4 * height / width : 4;
    return engine::Sprite::Create(plain->texture(), engine::Rect(0, 0, w, h), {0.5f, 0.5f}, w / width,
                                  engine::SpriteMeshType::FullRect);
}

// The mask's picture: opaque in its middle half, clear at both sides, cut at half alpha.
std::shared_ptr<engine::Sprite> MaskBand() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = engine::Texture2D::Create(4, 1);
        for (int x = 0; x < 4; ++x)
            texture->SetPixel(x, 0, x == 1 || x == 2 ? Color::white() : Color(1, 1, 1, 0));
        texture->Apply(false);
        return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 1), {0.5f, 0.5f}, 4.0f / maskWidth,
                                      engine::SpriteMeshType::FullRect);
    }();
    return sprite;
}

std::shared_ptr<engine::Material> StencilMaterial(bool enabled, engine::CompareFunction test, int reference,
                                                  engine::StencilOp pass, bool writeColour) {
    auto material = engine::Material::Create();
    material->stencil.enabled = enabled;
    material->stencil.comparison = test;
    material->stencil.reference = reference;
    material->stencil.pass = pass;
    material->colorWrite = writeColour;
    if (!writeColour) material->SetFloat("_Cutoff", 0.5f);
    return material;
}

// One of the book's drawing slots: a child at depth `z` (farther draws first).
engine::GameObject& Slot(engine::GameObject& book, const char* name, float z) {
    auto& slot = engine::GameObject::Create(name, &book.transform());
    slot.transform().setLocalPosition(Vector3(0, 0, z));
    return slot;
}

engine::SpriteRenderer& Part(engine::GameObject& parent, const char* name,
                             std::shared_ptr<engine::Sprite> sprite,
                             std::shared_ptr<engine::Material> material) {
    auto& object = engine::GameObject::Create(name, &parent.transform());
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = bookSortingOrder;
    renderer.setSharedMaterial(std::move(material));
    return renderer;
}

engine::SpriteRenderer& Shadow(engine::SpriteRenderer& page, const char* name, bool rightPage,
                               std::shared_ptr<engine::Material> material) {
    auto& shadow = Part(page.gameObject(), name,
                        Sized("items/book_spine_shadow", spineShadowWidth, pageHeight), std::move(material));
    shadow.flipX = rightPage;
    if (!CareItems::Art("items/book_spine_shadow")) shadow.color = Color(0, 0, 0, 0.2f);
    return shadow;
}

void BuildBook(engine::GameObject& root) {
    using engine::CompareFunction;
    using engine::StencilOp;
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    const Vector2 spread(2 * pageWidth, pageHeight);
    CareItems::ContainerBox(root, spread + Vector2(2, 2));
    auto& box = child.AddComponent<engine::BoxCollider2D>();
    box.setSize(spread);
    // Pinned to where it lies: the amoebas push its pages, not the book.
    auto& joint = child.AddComponent<engine::FixedJoint2D>();
    joint.setAutoConfigureConnectedAnchor(false);

    auto& book = child.AddComponent<BookItem>();
    book.rb = &body;
    book.fixedJoint = &joint;
    book.firstStencilLayer = authoredFirstStencilLayer;
    for (int i = 0; i < pageCount; ++i)
        book.pages.push_back(Sized("items/book_page_" + std::to_string(i), pageWidth, pageHeight));

    auto plain = [] { return StencilMaterial(false, CompareFunction::Always, 0, StencilOp::Keep, true); };
    auto uncovered = [] {
        return StencilMaterial(true, CompareFunction::Equal, curlStencil, StencilOp::Keep, true);
    };
    auto turned = [] {
        return StencilMaterial(true, CompareFunction::NotEqual, curlStencil, StencilOp::Keep, true);
    };
    auto clearing = [] { return StencilMaterial(true, CompareFunction::Always, 0, StencilOp::Zero, false); };

    // The cover under everything, a little larger than the spread.
    auto& coverSlot = Slot(child, "Cover", 0.010f);
    auto& cover = Part(coverSlot, "Cover", Sized("items/book_cover", spread.x + 2, spread.y + 1.5f), plain());
    if (!CareItems::Art("items/book_cover")) cover.color = Color(0.55f, 0.12f, 0.14f, 1);

    auto& backSlot = Slot(child, "Back", 0.009f);
    book.backMask = &Part(backSlot, "BackMask", CareItems::PlainSquare(), clearing());
    book.backMask.get()->transform().setLocalScale(Vector3(spread, 1));

    auto& pageSlot = Slot(child, "Pages", 0.008f);
    book.leftPageFull = &Part(pageSlot, "LeftPage", book.pages.front(), plain());
    book.rightPageFull = &Part(pageSlot, "RightPage", book.pages.front(), plain());
    book.leftPageFullShadow = &Shadow(*book.leftPageFull.get(), "Shadow", false, plain());
    book.rightPageFullShadow = &Shadow(*book.rightPageFull.get(), "Shadow", true, plain());

    auto& maskSlot = Slot(child, "Mask", 0.006f);
    book.curlMask =
        &Part(maskSlot, "CurlMask", MaskBand(),
              StencilMaterial(true, CompareFunction::Always, curlStencil, StencilOp::Replace, false));
    book.curlMask.get()->transform().setLocalScale(Vector3(1, maskHeight / (maskWidth / 4), 1));

    auto& stillSlot = Slot(child, "Still", 0.005f);
    book.prevPageStill = &Part(stillSlot, "PrevPage", book.pages.front(), uncovered());
    book.nextPageStill = &Part(stillSlot, "NextPage", book.pages.front(), uncovered());
    book.prevPageStillShadow = &Shadow(*book.prevPageStill.get(), "Shadow", false, uncovered());
    book.nextPageStillShadow = &Shadow(*book.nextPageStill.get(), "Shadow", true, uncovered());

    auto& curlSlot = Slot(child, "Curl", 0.004f);
    book.pageCurled = &Part(curlSlot, "CurledPage", book.pages.front(), turned());
    book.pageCurled.get()->color = curledTint;

    auto& curlShadowSlot = Slot(child, "CurlShadow", 0.003f);
    book.curlShadow = &Part(curlShadowSlot, "CurlShadow",
                            Sized("items/book_curl_shadow", curlShadowWidth, 2 * pageHeight), turned());
    if (!CareItems::Art("items/book_curl_shadow")) book.curlShadow.get()->color = Color(0, 0, 0, 0.2f);

    // Last, the block's values are cleared again over everything the mask may have written.
    auto& clearSlot = Slot(child, "Clear", 0.002f);
    book.clearMask = &Part(clearSlot, "ClearMask", CareItems::PlainSquare(), clearing());
    book.clearMask.get()->transform().setLocalScale(Vector3(clearSize, clearSize, 1));
}

}  // namespace

void Register() {
    if (!engine::Templates::Has(std::string(ItemTemplate)))
        engine::Templates::Register(std::string(ItemTemplate), BuildBook);
    BehaviorCatalogue::Add<ReadBookBehavior>(340, "Read Book", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_book", ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1, 1.5f),
                                           Range::FloatRange(0.5f, 0.75f),
                                           {{"int", 1}, {"cur", 0.5f}, {"phy", 1}, {"cre", 0.5f}}));
}

}  // namespace BookTemplates
