// Clothes pictures on the GPU: sprites cut from picture files and kept by key, a variant's
// composite drawn from its layers (tint, mask, order) over frames as its pictures arrive, the
// draw's alpha, area and mirroring, nested composites, and the release of textures.

#include <gtest/gtest.h>

#include <string>

#include "clothes_fixture.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"

namespace {

using clothes_test::ClothesPictures;
using engine::Color;

// Builds skins whose layers and mask are cells of one picture file, so a test can tell from single
// pixels which layer was drawn where.
class ClothesSprites : public ClothesPictures {
protected:
    // Left cell opaque white; right cell a mask opaque over its left half.
    std::string Layers() {
        // The file is two cells of 256 pixels. In the right one, columns 256 to 383 are opaque and
        // 384 to 511 clear. Both parts are white, so the mask differs in alpha alone.
        return Picture("layers.png", 512, 256, [](int x, int) {
            if (x < 256) return Color::white();
            return x - 256 < 128 ? Color::white() : Color(1, 1, 1, 0);
        });
    }
    // A skin of two layers: red all over, then blue through the mask.
    std::shared_ptr<ClothesInfo> Skin(const std::string& url, const std::string& maskUrl) {
        // The UV range 0 to 0.5 of 512 pixels is the left cell, 0.5 to 1 the mask cell. The white
        // picture takes on each layer's multiplier as its colour. The paths are pasted into the
        // JSON unescaped, so they must hold no quotes or backslashes.
        return Item(R"({"clothesId": "duo", "clothesName": "Duo", "groupId": "skins", "defaultLayers": [
            {"layerId": "base", "imageInfo": {"imageId": "white", "imageURL": ")" +
                    url + R"(", "imageUV0": [0, 0], "imageUV1": [0.5, 1], "colorMultiplier": "#FF0000"}},
            {"layerId": "top", "imageInfo": {"imageId": "white", "imageURL": ")" +
                    url + R"(", "imageUV0": [0, 0], "imageUV1": [0.5, 1], "colorMultiplier": "#0000FF"},
             "maskInfo": {"imageId": "mask", "imageURL": ")" +
                    maskUrl + R"(", "imageUV0": [0.5, 0], "imageUV1": [1, 1]}}]})");
    }
};

TEST_F(ClothesSprites, AVariantIsCompositedFromItsLayersOnceTheirPicturesArrive) {
    const std::string layers = Layers();
    auto item = Skin(layers, layers);
    // The item lists no variants, yet it has one, made of its default layers.
    ClothesInfo::ClothesVariant& variant = *item->variants.at(0);
    int answers = 0;
    bool succeeded = false;
    // The callback writes to locals by reference, so the test has to wait for the answer before
    // they go out of scope.
    variant.GenerateSprite([&](ClothesInfo::ClothesVariant*, bool success) {
        ++answers;
        succeeded = success;
    });
    EXPECT_EQ(answers, 0) << "the pictures load in a later frame";
    EXPECT_TRUE(variant.IsGenerating);
    ASSERT_TRUE(StepUntil([&] { return answers > 0; }));
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(variant.IsGenerating);
    ASSERT_NE(variant.ClothesSprite, nullptr);
    const engine::Sprite& composite = *variant.ClothesSprite;
    EXPECT_EQ(composite.rect().width, 256.0f);
    EXPECT_EQ(composite.rect().height, 256.0f);
    EXPECT_EQ(composite.pixelsPerUnit(), 1.0f);
    EXPECT_EQ(composite.pivot(), engine::Vector2(0.5f, 0.5f));
    // Blue where the mask is opaque, the red layer below elsewhere.
    EXPECT_EQ(At(composite, 32, 128), engine::Color32(0, 0, 255, 255));
    // Column 224 lies in the mask's clear half (128 to 255), column 32 in its opaque half (0 to
    // 127).
    EXPECT_EQ(At(composite, 224, 128), engine::Color32(255, 0, 0, 255));
    // The pictures fetched only for the composite are freed with their tag.
    EXPECT_TRUE(variant.genFullVariantCacheTag.empty());
    // The composite has a texture of its own, so it outlasts the pictures it was drawn from.
    for (const auto& layer : variant.layers) EXPECT_FALSE(layer->imageInfo->HasSprite());

    // Asked again, it answers at once with the same composite.
    std::shared_ptr<engine::Sprite> kept = variant.ClothesSprite;
    answers = 0;
    // Adding the flag counts successes only, and the count is checked without a frame in between,
    // so the answer must come within the call.
    variant.GenerateSprite([&](ClothesInfo::ClothesVariant*, bool success) { answers += success; });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(variant.ClothesSprite, kept);

    // Cleared, it fetches its pictures again.
    variant.ClearVariantSprite();
    // The test's own pointer keeps the sprite object alive, so its texture can still be asked
    // about. Clearing destroys the texture even though someone holds the sprite.
    EXPECT_TRUE(kept->texture()->isDestroyed());
    answers = 0;
    variant.GenerateSprite([&](ClothesInfo::ClothesVariant*, bool success) { answers += success; });
    // The layer pictures were released after the first composite, so this one cannot answer at
    // once.
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(StepUntil([&] { return answers > 0; }));
    ASSERT_NE(variant.ClothesSprite, nullptr);
    EXPECT_EQ(At(*variant.ClothesSprite, 32, 128), engine::Color32(0, 0, 255, 255));
}

TEST_F(ClothesSprites, AMissingPictureOrMaskFailsTheComposite) {
    const std::string layers = Layers();
    // Nothing writes this file, so loading it fails.
    const std::string missing = AmoebaFile::DataRoot() + "pictures/missing.png";
    struct Case {
        std::string image, mask, message;
    };
    // The first case breaks the picture that both layers share and keeps the mask; the second
    // breaks just the top layer's mask.
    for (const Case& c : {Case{missing, layers, "Error retrieving image "},
                          Case{layers, missing, "Error retrieving mask "}}) {
        auto item = Skin(c.image, c.mask);
        ClothesInfo::ClothesVariant& variant = *item->variants.at(0);
        engine::LogCapture log;
        int answers = 0;
        // Starts as true so that only an answer reporting failure can turn it false.
        bool succeeded = true;
        variant.GenerateSprite([&](ClothesInfo::ClothesVariant*, bool success) {
            ++answers;
            succeeded = success;
        });
        ASSERT_TRUE(StepUntil([&] { return answers > 0; })) << c.message;
        // One answer comes even in the first case, where two layers lack their picture.
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(succeeded) << c.message;
        EXPECT_EQ(variant.ClothesSprite, nullptr);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
}

TEST_F(ClothesSprites, AVariantWithoutLayersIsAnEmptyCompositeAtOnce) {
    auto item = Item(R"({"clothesId": "bare", "clothesName": "Bare"})");
    ClothesInfo::ClothesVariant& variant = *item->variants.at(0);
    int answers = 0;
    variant.GenerateSprite([&](ClothesInfo::ClothesVariant*, bool success) { answers += success; });
    // With no pictures to wait for, the success arrives within the call itself.
    EXPECT_EQ(answers, 1);
    ASSERT_NE(variant.ClothesSprite, nullptr);
    // Steps of 51 sample 0, 51 and so on up to 255, which covers both edges: 36 pixels, all fully
    // clear.
    for (int y = 0; y < 256; y += 51)
        for (int x = 0; x < 256; x += 51) EXPECT_EQ(At(*variant.ClothesSprite, x, y).a, 0);
}

TEST_F(ClothesSprites, TheDrawsAlphaIsTheTintsTimesTheGivenAlphaUnlessThatIsNegative) {
    struct Case {
        float alpha, tintAlpha;
        int expected;
    };
    // 0.5 x 0.8 x 255 is 102. With -1 the tint's alpha stands alone: 0.8 x 255 is 204. Full alpha
    // twice gives 255.
    for (const Case& c : {Case{0.5f, 0.8f, 102}, Case{-1.0f, 0.8f, 204}, Case{1.0f, 1.0f, 255}}) {
        auto target = manager->PrepareRenderTexture();
        manager->BlitClothesTexture(*target, SolidSprite(Color::white()), false, c.alpha,
                                    Color(1, 1, 1, c.tintAlpha));
        // Takes the target by reference and empties the pointer, so the caller cannot go on
        // drawing into it.
        auto sprite = manager->CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);
        EXPECT_EQ(target, nullptr);
        // One step of tolerance allows for rounding to 8 bits.
        EXPECT_NEAR(At(*sprite, 128, 128).a, c.expected, 1) << c.alpha << " x " << c.tintAlpha;
    }
}

TEST_F(ClothesSprites, AnOriginAndScaleMeasureTheTargetAndAFlipMirrorsWithoutChangingTheProjection) {
    // Green inside a red border of a quarter on each side.
    auto texture = engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture->SetPixel(x, y, x >= 16 && x < 48 && y >= 16 && y < 48 ? Color::green() : Color::red());
    texture->Apply();
    auto framed = engine::Sprite::Create(texture, engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 1.0f);
    auto target = manager->PrepareRenderTexture();
    // An origin of -0.5 puts the picture's corner at -128 of 256 pixels, and scale 2 makes it 512
    // wide. The target therefore shows its middle half, pixels 16 to 47 of 64, which is the green
    // part.
    manager->BlitClothesTexture(*target, framed, true, 1.0f, {}, nullptr, engine::Vector2(-0.5f, -0.5f),
                                2.0f);
    auto middle = manager->CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);
    // Target pixel 6 falls on picture pixel (6 + 128) / 8 = 16.75 and 249 on about 47.1, both just
    // inside the green. A slightly wrong origin or scale would bring red into these samples.
    for (int at : {6, 128, 249}) EXPECT_EQ(At(*middle, at, at), engine::Color32(0, 255, 0, 255)) << at;

    auto halves = engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) halves->SetPixel(x, y, x < 32 ? Color::red() : Color::blue());
    halves->Apply();
    auto sprite = engine::Sprite::Create(halves, engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 1.0f);
    target = manager->PrepareRenderTexture();
    // A copy taken after the target is prepared, so a difference afterwards could come only from
    // the blit.
    const engine::Matrix4x4 before = engine::Graphics::viewProjection();
    // Only the first of the two flip flags is set. The source is red on the left, so blue at
    // column 32 shows that left and right changed places.
    manager->BlitClothesTexture(*target, sprite, false, 1.0f, {}, nullptr, {}, 1.0f, true, false);
    EXPECT_EQ(engine::Graphics::viewProjection(), before);
    auto mirrored = manager->CreateSpriteAndCleanup(target, engine::SpriteMeshType::FullRect);
    EXPECT_EQ(At(*mirrored, 32, 128), engine::Color32(0, 0, 255, 255));
    EXPECT_EQ(At(*mirrored, 224, 128), engine::Color32(255, 0, 0, 255));
}

// A composite's target is kept for the next one, which finds it cleared whole; one still in use
// is never handed out again.
TEST_F(ClothesSprites, ATargetIsReusedAndHoldsNothingOfTheCompositeBefore) {
    auto first = manager->PrepareRenderTexture();
    // A bare pointer kept for comparison, since making the sprite empties the shared one.
    const engine::RenderTexture* firstTarget = first.get();
    manager->BlitClothesTexture(*first, SolidSprite(Color::red()), false, 1.0f);
    auto red = manager->CreateSpriteAndCleanup(first, engine::SpriteMeshType::FullRect);
    EXPECT_EQ(At(*red, 128, 128), engine::Color32(255, 0, 0, 255));

    auto second = manager->PrepareRenderTexture();
    // The first target was given back when its sprite was made, so the next composite gets the
    // same one.
    EXPECT_EQ(second.get(), firstTarget);
    auto inner = manager->PrepareRenderTexture();
    EXPECT_NE(inner.get(), firstTarget) << "the outer composite still draws into it";
    // The inner composite is finished before the outer one, because targets are restored in the
    // reverse order of their preparation.
    manager->CreateSpriteAndCleanup(inner, engine::SpriteMeshType::FullRect);
    auto empty = manager->CreateSpriteAndCleanup(second, engine::SpriteMeshType::FullRect);
    for (int y = 0; y < 256; y += 51)
        for (int x = 0; x < 256; x += 51) EXPECT_EQ(At(*empty, x, y).a, 0) << x << ", " << y;
    // The sprite's pixels are its own copy, so clearing and reusing the target does not touch
    // them.
    EXPECT_EQ(At(*red, 128, 128), engine::Color32(255, 0, 0, 255)) << "the first sprite keeps its pixels";
}

TEST_F(ClothesSprites, NestedCompositesRestoreTheOuterTarget) {
    auto outer = manager->PrepareRenderTexture();
    engine::RenderTexture* outerTarget = outer.get();
    auto inner = manager->PrepareRenderTexture();
    // Preparing a target also makes it the current one, and finishing it brings back the one that
    // was current before.
    EXPECT_EQ(engine::Graphics::renderTarget(), inner.get());
    manager->CreateSpriteAndCleanup(inner, engine::SpriteMeshType::FullRect);
    EXPECT_EQ(engine::Graphics::renderTarget(), outerTarget);
    manager->CreateSpriteAndCleanup(outer, engine::SpriteMeshType::FullRect);
    // No target was set before the outer composite, so none is set after it.
    EXPECT_EQ(engine::Graphics::renderTarget(), nullptr);

    engine::LogCapture log;
    std::shared_ptr<engine::RenderTexture> none;
    // No PrepareRenderTexture precedes the next call, so the test pushes a matrix itself.
    engine::Graphics::PushMatrix();
    // Without a prepared target the call still returns a sprite and logs the misuse.
    EXPECT_NE(manager->CreateSpriteAndCleanup(none, engine::SpriteMeshType::FullRect), nullptr);
    EXPECT_TRUE(
        log.Contains("No prevRenderTextures found in CreateSpriteAndCleanup, make sure "
                     "PrepareRenderTexture is called first."));
}

TEST_F(ClothesSprites, SpritesAreCutOnceByKeyUnlessTemporary) {
    const std::string path = Solid("blue.png", Color::blue());
    manager->circleSprite = SolidSprite(Color::white());
    std::shared_ptr<engine::Sprite> circle;
    // This id is answered with the manager's own circle sprite within the call, so an empty
    // address is enough.
    manager->RetrieveSprite(
        "_circle", "", {0, 0}, {1, 1}, engine::SpriteMeshType::FullRect,
        [&](std::shared_ptr<engine::Sprite> s) { circle = s; }, "", false);
    EXPECT_EQ(circle, manager->circleSprite);

    // Two requests while the picture loads: the first cuts and keeps the sprite, the second gets it.
    std::shared_ptr<engine::Sprite> first, second;
    // The target variable is captured by reference and must live until the answer arrives; both
    // are awaited below.
    auto ask = [&](std::shared_ptr<engine::Sprite>& into, bool temporary) {
        manager->RetrieveSprite(
            "blue", path, {0, 0}, {1, 1}, engine::SpriteMeshType::FullRect,
            [&into](std::shared_ptr<engine::Sprite> s) { into = s; }, "", temporary);
    };
    ask(first, false);
    ask(second, false);
    ASSERT_TRUE(StepUntil([&] { return first && second; }));
    // The same object, not merely an equal one: the second request finds the sprite the first one
    // kept.
    EXPECT_EQ(first, second);
    // The key joins the image id and the mesh type, so the same picture cut with another mesh type
    // would be a separate entry.
    EXPECT_EQ(manager->spriteCache().count("blue-FullRect"), 1u);

    std::shared_ptr<engine::Sprite> temporary;
    manager->RetrieveSprite(
        "green", Solid("green.png", Color::green()), {0, 0}, {1, 1}, engine::SpriteMeshType::FullRect,
        [&](std::shared_ptr<engine::Sprite> s) { temporary = s; }, "", true);
    ASSERT_TRUE(StepUntil([&] { return temporary != nullptr; }));
    // A temporary sprite is handed to the caller without entering the cache.
    EXPECT_EQ(manager->spriteCache().count("green-FullRect"), 0u);

    // A kept sprite whose texture the image cache has let go is retrieved anew.
    ImageCache::Manager()->RemoveTagsAndDestroyTexture(ClothesManager::clothesImageCacheTag);
    // The cached sprite still exists but its texture is gone, so finding the key is not enough to
    // answer from the cache.
    ASSERT_TRUE(first->texture()->isDestroyed());
    std::shared_ptr<engine::Sprite> again;
    ask(again, false);
    ASSERT_TRUE(StepUntil([&] { return again != nullptr; }, 60));
    // The old sprite is still held by the test, so the new one cannot share its address and the
    // comparison is reliable.
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->texture()->isDestroyed());
}

TEST_F(ClothesSprites, ARetrievalAlreadyRunningAnswersAtOnceWithoutAskingAgain) {
    auto item =
        Item(R"({"clothesId": "p", "clothesName": "P", "previewImage": {"imageId": "p", "imageURL": ")" +
             Solid("p.png", Color::red()) + R"("}})");
    ClothesInfo::ImageInfo& image = *item->previewImage;
    int answers = 0;
    // Nothing is loaded yet, so the call returns null and the callback waits for the picture.
    EXPECT_EQ(image.RetrieveImage([&](ClothesInfo::ImageInfo*) { ++answers; }, true, "", false), nullptr);
    EXPECT_EQ(image.retrievingCount, 1);
    // The two callbacks add different amounts: 1 for the first, and for the second 10 with a
    // sprite or 100 without.
    EXPECT_EQ(image.RetrieveImage([&](ClothesInfo::ImageInfo* i) { answers += i->sprite ? 10 : 100; }, true,
                                  "", false),
              nullptr);
    EXPECT_EQ(answers, 100) << "answered at once, without a sprite";
    // The second request joins no queue and starts no retrieval, so the count stays at one.
    EXPECT_EQ(image.retrievingCount, 1);
    ASSERT_TRUE(StepUntil([&] { return image.HasSprite(); }));
    EXPECT_EQ(image.retrievingCount, 0);
    // 100 + 1: the first callback ran once when the picture came, and the second was not called
    // again.
    EXPECT_EQ(answers, 101);
}

TEST_F(ClothesSprites, BrowsingReleasesLayerPicturesButKeepsThePreviews) {
    const std::string text =
        R"({"clothesId": "hat", "clothesName": "Hat", "groupId": "skins", "hasVariants": true,
        "previewImage": {"imageId": "top", "imageURL": ")" +
        Solid("top.png", Color::red()) + R"("},
        "variants": [{"variantId": "v", "previewImage": {"imageId": "vp", "imageURL": ")" +
        Solid("vp.png", Color::green()) + R"("},
            "layers": [{"layerId": "l", "imageInfo": {"imageId": "layer", "imageURL": ")" +
        Solid("layer.png", Color::blue()) + R"("}}]}]})";
    // The item goes into the catalogue so that the manager's cleanup reaches it. Its pictures all
    // have different ids and files, so each can be released separately.
    manager->clothes.push_back(Item(text));
    ClothesInfo& item = *manager->clothes.back();
    ClothesInfo::ClothesVariant& variant = *item.variants.at(0);
    ClothesInfo::ImageInfo& layer = *variant.layers.at(0)->imageInfo;
    item.RetrievePreviewImage(false);
    item.RetrieveAllVariantPreviewImages();
    // The callback may be null when the caller only wants the picture loaded.
    layer.RetrieveImage(nullptr, false, "", false);
    ASSERT_TRUE(StepUntil([&] {
        return item.previewImage->HasSprite() && variant.previewImage->HasSprite() && layer.HasSprite();
    }));

    // Naming the item as the open one keeps its variants' previews as well, and just the layer
    // picture goes.
    manager->CleanupAllButTopLevelPreviewTextures(&item);
    EXPECT_TRUE(item.previewImage->HasSprite());
    EXPECT_TRUE(variant.previewImage->HasSprite());
    EXPECT_FALSE(layer.HasSprite());

    // With no item open, the variants' previews are released too and the item's own preview
    // remains.
    manager->CleanupAllButTopLevelPreviewTextures(nullptr);
    EXPECT_TRUE(item.previewImage->HasSprite());
    EXPECT_FALSE(variant.previewImage->HasSprite());
}

TEST_F(ClothesSprites, AVariantsReplyFillsTheItemOrMarksTheError) {
    const std::string hat =
        R"({"clothesId": "hat", "clothesName": "Hat", "groupId": "hats", "category": "accessories",
        "hasVariants": true})";
    const std::string good =
        R"({"variantId": "%", "positioning": {"pos": ["0", "1", "0"], "size": ["1", "1", "1"],
        "rotation": ["0", "0", "0"]}})";
    // Puts the id in place of the percent sign, giving a variant with complete positioning.
    auto variant = [&](const std::string& id) {
        std::string text = good;
        text.replace(text.find('%'), 1, id);
        return nlohmann::json::parse(text);
    };
    struct Case {
        const char* name;
        bool reply;
        nlohmann::json scriptData;
        size_t variants;
        bool populated;
    };
    // Variant "b" has no positioning, so it is dropped while "a" and "c" on either side of it are
    // kept.
    const nlohmann::json twoOfThree = {
        {"variants", {variant("a"), nlohmann::json{{"variantId", "b"}}, variant("c")}}};
    for (const Case& c : {Case{"no reply", false, {}, 0, false},
                          Case{"no variants key", true, nlohmann::json::object(), 0, false},
                          Case{"two valid of three", true, twoOfThree, 2, true}}) {
        auto item = Item(hat);
        BackendEventResponse reply;
        reply.ScriptData = c.scriptData;
        int answers = 0;
        // Set as if a request were running, so that the check below proves the handler clears it
        // on each path.
        item->IsPopulatingVariants = true;
        item->HandlePopulateVariantsResponse(c.reply ? &reply : nullptr, [&](ClothesInfo*) { ++answers; });
        // The callback runs exactly once, on failure as on success.
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_FALSE(item->IsPopulatingVariants) << c.name;
        EXPECT_EQ(item->variants.size(), c.variants) << c.name;
        EXPECT_EQ(item->HasPopulatedVariantDetails, c.populated) << c.name;
        // Error and populated are opposites here: a reply that drops one bad variant still counts
        // as populated.
        EXPECT_EQ(item->ErrorPopulatingVariants, !c.populated) << c.name;
    }
    // Populated: answered at once with true; offline without local assets nothing can be asked.
    auto populated = Item(hat);
    // The temporary reply lives until the end of this statement, which is enough because the
    // handler is done with it by then. A null callback is accepted.
    populated->HandlePopulateVariantsResponse(&*std::make_unique<BackendEventResponse>(BackendEventResponse{
                                                  false, nlohmann::json::object(), twoOfThree}),
                                              nullptr);
    int answers = 0;
    EXPECT_TRUE(populated->PopulateVariants([&](ClothesInfo*) { ++answers; }));
    EXPECT_EQ(answers, 1);
    auto fresh = Item(hat);
    EXPECT_FALSE(fresh->CanPopulate());
    // The refusal is reported twice, by the false result and by the callback, which brings the
    // count to two. No request is left marked as running.
    EXPECT_FALSE(fresh->PopulateVariants([&](ClothesInfo*) { ++answers; }));
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(fresh->IsPopulatingVariants);
}

}  // namespace
