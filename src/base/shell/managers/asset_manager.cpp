/*
 * Fills the assets the template left unset, sizes the text styles and warms up sprites over
 * several frames, then answers look-ups by name or style. Awake merges the registered templates,
 * fills the sprite queue and measures the fonts, and PreloadRoutine, started by OnEnable, relies
 * on that work being done. The routine drains allSpritesToPreload through ShowBatch while effect
 * copies remain, and UpdatePercent works out progress from the same queue. Look-ups read the
 * fields that Awake filled; Update refits cachedFonts in place when the screen height changes.
 */
#include "base/shell/managers/asset_manager.h"

#include <algorithm>
#include <thread>

#include "base/shell/input/camera_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/render_font_metrics.h"
#include "engine/ui/text_generator.h"

namespace {

constexpr int kMaxMeasuredFontSize = 300;
// Wide enough that the line's height, not its width, decides the fitted size: the 62 letters and
// digits would have to average over 1600 units each to fill it, while the size stops at 300.
constexpr float kMeasureBoxWidth = 100000.0f;

// A cached height of zero or less counts as not set, and the engine's own screen height is used
// instead.
float ScreenHeightPixels() {
    const int cached = CameraManager::screenHeight();
    return float(cached > 0 ? cached : engine::Screen::height());
}

// Serves fields that test false while unset, such as a SpriteAsset without a sprite. A field that
// is already set keeps its value and the new one is dropped.
template <class T>
void FillIfEmpty(T& field, T value) {
    if (!field) field = std::move(value);
}

// A vector cannot be tested with `!`, so lists need their own overload. One entry is enough for a
// list to count as set, even if that entry holds no sprite.
void FillIfEmpty(std::vector<SpriteAsset>& field, std::vector<SpriteAsset> value) {
    if (field.empty()) field = std::move(value);
}

// Takes the folder name instead of loaded clips, so nothing is read when the set already has some.
// With the two overloads above, the caller has loaded the value before the check is made.
void FillIfEmpty(AssetManager::ClipSet& field, std::string_view name) {
    if (field.empty()) field = AssetFolder::LoadClipSet(name);
}

struct WarmUpTemplates {
    std::vector<std::string> images;
    std::vector<std::string> effects;
};

// The static is built on the first call, so names can be registered before any manager exists and
// whatever the order of static initialisation. Awake copies the names out; one added later reaches
// only managers that wake after it.
WarmUpTemplates& AddedWarmUpTemplates() {
    static WarmUpTemplates added;
    return added;
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// --- Text styles ---

void AssetManager::FontInfo::ApplyTo(engine::ui::Text& text) const {
    // With best fit left on, the text would choose its own size and ignore the fontSize set below.
    text.resizeTextForBestFit = false;
    text.setFont(font);
    text.fontSize = fontSize;
    text.fontStyle = fontStyle;
}

// The settings keep a bare pointer to `metrics`, so the metrics must outlive them; callers keep
// both in the same scope. The box is one line high: a fraction of 0.05 on a 1080 pixel screen
// gives a height of 54.
engine::ui::TextGenerationSettings AssetManager::FontInfo::LineSettings(engine::ui::FontMetrics& metrics,
                                                                        float screenHeight) const {
    engine::ui::TextGenerationSettings settings;
    settings.font = &metrics;
    // A style that has not been measured yet has fontSize 0, which is raised to 1 here.
    settings.fontSize = std::max(1, fontSize);
    settings.fontStyle = fontStyle;
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 0;
    settings.resizeTextMaxSize = kMaxMeasuredFontSize;
    settings.generationExtents = {kMeasureBoxWidth, fontSizeFrac * screenHeight};
    return settings;
}

void AssetManager::FontInfo::Preload(engine::ui::Text* text, const std::string* characters,
                                     bool setFontSize) {
    if (!font) return;
    // This gives the text the size held before fitting; the assignment after the layout brings it
    // up to date.
    if (text) ApplyTo(*text);
    engine::ui::RenderFontMetrics metrics(font);
    engine::ui::TextGenerator generator;
    generator.Populate(characters ? std::string_view(*characters) : defaultCharacters,
                       LineSettings(metrics, ScreenHeightPixels()));
    // AddCharactersForFont passes false here, so laying out extra characters never changes the
    // size fitted to the letters and digits.
    if (setFontSize) fontSize = generator.fontSizeUsedForBestFit();
    if (text) text->fontSize = fontSize;
    // A size of 0 means the style was never fitted, so there is no size to render glyphs at.
    if (fontSize > 0) font->RequestCharacters(cachedFontGlyphs, fontSize, fontStyle);
}

void AssetManager::FontInfo::PreloadMeasured(engine::ui::Text* text, int fittedSize, float screenHeight) {
    if (!font) return;
    if (text) ApplyTo(*text);
    engine::ui::RenderFontMetrics metrics(font);
    engine::ui::TextGenerationSettings settings = LineSettings(metrics, screenHeight);
    // The size is already known, so best fit is switched off and the layout runs once at exactly
    // fittedSize instead of searching again.
    settings.resizeTextForBestFit = false;
    settings.fontSize = fittedSize;
    engine::ui::TextGenerator generator;
    generator.Populate(defaultCharacters, settings);
    fontSize = fittedSize;
    if (text) text->fontSize = fontSize;
    if (fontSize > 0) font->RequestCharacters(cachedFontGlyphs, fontSize, fontStyle);
}

// Groups the styles by font object, measures each group on one thread and joins the results by
// style. With the default definitions and a bold font that loads, Title and Button form one group
// and Content and SubContent the other, so one helper thread runs beside the caller. If bold fell
// back to regular, there is a single group and no helper.
std::map<AssetManager::FontType, int> AssetManager::FitFontSizes(const std::map<FontType, FontInfo>& fonts,
                                                                 float screenHeight) {
    // The styles of one font, in the order they are kept; a font is only ever used by one thread.
    using Style = std::pair<FontType, const FontInfo*>;
    std::vector<std::vector<Style>> byFont;
    for (const auto& [type, info] : fonts) {
        // Skipping styles without a font also keeps null out of the groups, so the comparison of
        // font pointers below only matches real fonts.
        if (!info.font) continue;
        auto same = std::find_if(byFont.begin(), byFont.end(), [&](const auto& styles) {
            return styles.front().second->font == info.font;
        });
        if (same == byFont.end())
            byFont.push_back({Style{type, &info}});
        else
            same->push_back(Style{type, &info});
    }
    // Sized in full before a thread starts: each thread appends only to its own inner vector, so
    // no lock is needed, and the outer vector must not grow while they run.
    std::vector<std::vector<int>> sizes(byFont.size());
    auto measure = [&](size_t f) {
        // Sizes are appended in the order of the group's styles, so sizes[f][i] belongs to
        // byFont[f][i]. The final loop depends on that pairing.
        for (const auto& [type, info] : byFont[f]) {
            engine::ui::RenderFontMetrics metrics(info->font);
            sizes[f].push_back(engine::ui::TextGenerator::BestFitSize(
                defaultCharacters, info->LineSettings(metrics, screenHeight)));
        }
    };
    std::vector<std::thread> helpers;
    for (size_t f = 1; f < byFont.size(); ++f) helpers.emplace_back(measure, f);
    // The calling thread takes group 0 itself, which is why the helpers start at 1.
    if (!byFont.empty()) measure(0);
    // The helpers hold references to this function's locals, so they must be joined before the
    // results are read and before it returns.
    for (std::thread& helper : helpers) helper.join();

    std::map<FontType, int> fitted;
    for (size_t f = 0; f < byFont.size(); ++f)
        for (size_t i = 0; i < byFont[f].size(); ++i) fitted[byFont[f][i].first] = sizes[f][i];
    return fitted;
}

// The sizes stay 0 until MeasureFonts fits them. On a 1080 pixel screen the line heights come to
// 54 for Title, 37.8 for Content, 30.24 for SubContent and 43.2 for Button.
std::vector<AssetManager::FontInfo> AssetManager::DefaultFontDefinitions() {
    const auto regular = engine::Font::Default();
    auto bold = engine::Font::Load(engine::Font::SystemFontPath("DejaVuSans-Bold.ttf"));
    // Without the bold file, Title and Button share the regular font object, and FitFontSizes then
    // puts the four styles in one group.
    if (!bold) bold = regular;
    using engine::FontStyle;
    return {FontInfo{bold, FontStyle::Normal, 0.05f, FontType::Title, 0},
            FontInfo{regular, FontStyle::Normal, 0.035f, FontType::Content, 0},
            FontInfo{regular, FontStyle::Normal, 0.028f, FontType::SubContent, 0},
            FontInfo{bold, FontStyle::Normal, 0.04f, FontType::Button, 0}};
}

// --- Creation ---

bool AssetManager::LoadFromAssetFolder() {
    // Without a folder the fields stay as the template set them. Awake ignores the result and
    // still falls back to the default text styles.
    if (AssetFolder::Path().empty()) return false;
    if (!femaleNamesAsset) femaleNamesAsset = AssetFolder::LoadText("names/female_first_names");
    if (!maleNamesAsset) maleNamesAsset = AssetFolder::LoadText("names/male_first_names");
    if (!lastNamesAsset) lastNamesAsset = AssetFolder::LoadText("names/last_names");
    if (pianoSongs.empty()) pianoSongs = AssetFolder::LoadTexts("piano");
    FillIfEmpty(unknownBadge, AssetFolder::LoadSprite("icons/unknown_badge"));
    FillIfEmpty(notAvailableBadge, AssetFolder::LoadSprite("icons/not_available_badge"));
    FillIfEmpty(femaleIcon, AssetFolder::LoadSprite("icons/gender_female"));
    FillIfEmpty(maleIcon, AssetFolder::LoadSprite("icons/gender_male"));
    FillIfEmpty(storeIcons, AssetFolder::LoadSprites("store"));
    FillIfEmpty(healthIcons, AssetFolder::LoadSprites("health"));
    FillIfEmpty(tutorialIcons, AssetFolder::LoadSprites("tutorial"));
    FillIfEmpty(badgeIcons, AssetFolder::LoadSprites("badges"));
    FillIfEmpty(babysitReceiveCoins, AssetFolder::LoadSprite("icons/babysit_receive_coins"));
    FillIfEmpty(babysitReceiveCoinsDisabled, AssetFolder::LoadSprite("icons/babysit_receive_coins_disabled"));
    FillIfEmpty(babysitGiveCoins, AssetFolder::LoadSprite("icons/babysit_give_coins"));
    FillIfEmpty(babysitGiveCoinsDisabled, AssetFolder::LoadSprite("icons/babysit_give_coins_disabled"));
    FillIfEmpty(amoebaClipPurr, "amoeba/purr");
    FillIfEmpty(amoebaClipHappy, "amoeba/happy");
    FillIfEmpty(amoebaClipAngry, "amoeba/angry");
    FillIfEmpty(amoebaClipExcited, "amoeba/excited");
    FillIfEmpty(amoebaClipCurious, "amoeba/curious");
    FillIfEmpty(amoebaClipEffort, "amoeba/effort");
    FillIfEmpty(amoebaClipEating, "amoeba/eating");
    return true;
}

// The total follows the queue as it grows. After Awake the queue only shrinks, so the total stays
// as the fixed base for UpdatePercent. Slots without a sprite are queued and counted too.
void AssetManager::QueueSprite(const SpriteAsset& sprite) {
    allSpritesToPreload.push_back(sprite);
    initialTotalSpritesToPreload_ = int(allSpritesToPreload.size());
}

void AssetManager::QueueSprites(const std::vector<SpriteAsset>& sprites) {
    for (const SpriteAsset& sprite : sprites) QueueSprite(sprite);
}

void AssetManager::AddWarmUpImageTemplate(const std::string& name) {
    AddOnce(AddedWarmUpTemplates().images, name);
}

void AssetManager::AddWarmUpEffectTemplate(const std::string& name) {
    AddOnce(AddedWarmUpTemplates().effects, name);
}

void AssetManager::ClearWarmUpTemplates() {
    AddedWarmUpTemplates() = {};
}

// The canvas has to sit below the root, because Awake looks for it among the children when
// preloadCanvas is unset.
void AssetManager::BuildTemplate(engine::GameObject& root) {
    engine::GameObject& canvas = engine::GameObject::Create("PreloadCanvas", &root.transform());
    canvas.AddComponent<engine::ui::Canvas>();
    root.AddComponent<AssetManager>();
}

void AssetManager::Awake() {
    // Nothing is set up on a component that AwakeSingleton turns down.
    if (!AwakeSingleton(false)) return;
    // Names the template already lists are not added twice, which would show each sprite twice in
    // the same image template.
    for (const std::string& name : AddedWarmUpTemplates().images) AddOnce(preloadImagePrefabs, name);
    for (const std::string& name : AddedWarmUpTemplates().effects) AddOnce(preloadParticleSystems, name);
    if (loadFromAssetFolder) {
        LoadFromAssetFolder();
        if (cachedFontDefinitions.empty()) cachedFontDefinitions = DefaultFontDefinitions();
    }

    // ShowBatch takes sprites from the back of the queue, so the ones queued last here are warmed
    // up first.
    QueueSprites(preloadSprites);
    QueueSprite(femaleIcon);
    QueueSprite(maleIcon);
    QueueSprites(storeIcons);
    QueueSprites(healthIcons);
    QueueSprites(badgeIcons);
    QueueSprites(tutorialIcons);
    QueueSprite(unknownBadge);
    QueueSprite(notAvailableBadge);
    QueueSprite(babysitGiveCoins);
    QueueSprite(babysitGiveCoinsDisabled);
    QueueSprite(babysitReceiveCoins);
    QueueSprite(babysitReceiveCoinsDisabled);
    allParticleSystemsToPreload = preloadParticleSystems;

    if (!preloadCanvas)
        preloadCanvas = engine::Ref<engine::ui::Canvas>(GetComponentInChildren<engine::ui::Canvas>(true));
    // The warm-up images are shown under this canvas, so it is switched on here; PreloadRoutine
    // switches it off when it ends.
    if (auto* canvas = preloadCanvas.get()) canvas->gameObject().SetActive(true);
    if (!preloadText)
        preloadText = engine::Ref<engine::ui::Text>(GetComponentInChildren<engine::ui::Text>(true));

    // When two definitions share a fontType, the later one replaces the earlier.
    for (const FontInfo& definition : cachedFontDefinitions) cachedFonts[definition.fontType] = definition;
    // Must follow the search for preloadText and the filling of cachedFonts, since it uses both.
    MeasureFonts();

    isSingletonLoaded = false;
    singletonLoadingPercentComplete = 0;
    // The weight grows by half a point per queued sprite: 40 sprites give 20.
    singletonLoadingWeight = float(initialTotalSpritesToPreload_) * 0.5f;
}

// Remembers the height before measuring, so Update stays quiet until the height changes again. The
// styles share one preloadText, which ends up with the last style that has a font. Styles without
// one have no fitted size and are passed over.
void AssetManager::MeasureFonts() {
    fontsMeasuredForHeight_ = ScreenHeightPixels();
    // Measuring is most of it, and each font is measured on a thread of its own; the glyphs are
    // then rendered here, style by style in the order the styles are kept.
    const std::map<FontType, int> fitted = FitFontSizes(cachedFonts, fontsMeasuredForHeight_);
    for (auto& [type, info] : cachedFonts) {
        auto size = fitted.find(type);
        if (size != fitted.end())
            info.PreloadMeasured(preloadText.get(), size->second, fontsMeasuredForHeight_);
    }
}

void AssetManager::Update() {
    // Both heights are whole pixel counts turned into floats by the same function, so an exact
    // comparison is enough.
    if (Manager() == this && ScreenHeightPixels() != fontsMeasuredForHeight_) MeasureFonts();
}

void AssetManager::OnEnable() {
    // The flag is never cleared, so disabling and enabling the manager again does not start a
    // second warm-up.
    if (routineStarted_ || Manager() != this) return;
    routineStarted_ = true;
    StartRoutine(PreloadRoutine());
}

// --- Warm-up ---

engine::Routine AssetManager::PreloadRoutine() {
    while (!CanPreload) co_await engine::NextFrame{};

    for (const std::string& name : allParticleSystemsToPreload) {
        engine::GameObject* copy = engine::Templates::Instantiate(name);
        if (!copy) continue;
        // Puts the copy far from the origin while it plays.
        copy->transform().SetPositionAndRotation({5000.0f, 5000.0f, 5000.0f}, engine::Quaternion(1, 0, 0, 0));
        if (auto* effect = copy->GetComponentInChildren<engine::ParticleSystem>(true)) effect->Play();
        effectCopies.emplace_back(copy);
    }
    // Three passes count this down to 0 and the fourth destroys the effects, so the loop shows at
    // most four batches.
    int effectFrames = 3;

    for (;;) {
        // Drops references whose object was destroyed elsewhere, so that the test below counts
        // only living copies.
        std::erase_if(effectCopies, [](const engine::Ref<engine::GameObject>& e) { return !e; });
        if (allSpritesToPreload.empty() || effectCopies.empty()) break;
        // Taken before the clean-up, so the time spent destroying the last batch counts against
        // this frame's budget.
        const double startedAt = engine::Time::RealNow();
        if (effectFrames < 1)
            DestroyEffects();
        else
            --effectFrames;
        // Each batch lives for one frame: it is removed here just before the next is shown, and
        // the last one is removed after the loop.
        DestroyWarmUpImages();
        ShowBatch(startedAt);
        UpdatePercent();
        co_await engine::NextFrame{};
    }

    DestroyWarmUpImages();
    // When the sprites run out first, the effect copies would otherwise play on far off-screen.
    DestroyEffects();
    HandOverNames();
    UpdatePercent();
    if (auto* canvas = preloadCanvas.get()) canvas->gameObject().SetActive(false);
    preloadCanvas.reset();
    // Set after the clean-up and the handing over of the names, so whoever sees the manager as
    // loaded finds both done.
    isSingletonLoaded = true;
    singletonLoadingPercentComplete = 100;
}

// Stops once the time budget is spent and at least minSpritesToPreloadPerFrame sprites were taken,
// or when the queue is empty. A slow frame therefore still takes 15, and a fast one goes on past
// 15 until the time is up. Empty slots count towards the 15 but make no image.
void AssetManager::ShowBatch(double startedAt) {
    engine::Transform* parent = preloadCanvas ? &preloadCanvas->transform() : nullptr;
    int done = 0;
    while (!allSpritesToPreload.empty()) {
        const SpriteAsset sprite = allSpritesToPreload.back();
        allSpritesToPreload.pop_back();
        ++done;
        if (sprite) {
            // Each sprite is shown once per image template, so two templates make two images for
            // it.
            for (const std::string& name : preloadImagePrefabs) {
                engine::GameObject* image = engine::Templates::Instantiate(name, parent);
                if (!image) continue;
                if (auto* graphic = image->GetComponentInChildren<engine::ui::Image>(true))
                    graphic->sprite = sprite.sprite;
                warmUpImages.emplace_back(image);
            }
        }
        const double elapsedMs = (engine::Time::RealNow() - startedAt) * 1000.0;
        if (elapsedMs >= double(msToPreloadPerFrame) && done >= minSpritesToPreloadPerFrame) break;
    }
}

void AssetManager::DestroyWarmUpImages() {
    for (const auto& image : warmUpImages)
        if (auto* go = image.get()) engine::Destroy(*go);
    warmUpImages.clear();
}

void AssetManager::DestroyEffects() {
    for (const auto& effect : effectCopies)
        if (auto* go = effect.get()) engine::Destroy(*go);
    effectCopies.clear();
}

// The pointers lead into this manager's own fields, so they hold only while it lives; a missing
// list is passed as null. The flag is set even without a generator, and UpdatePercent falls back
// on it when nameGeneratorInitialized is unset.
void AssetManager::HandOverNames() {
    namesHandedOver_ = true;
    if (initializeNameGenerator)
        initializeNameGenerator(femaleNamesAsset ? &*femaleNamesAsset : nullptr,
                                maleNamesAsset ? &*maleNamesAsset : nullptr,
                                lastNamesAsset ? &*lastNamesAsset : nullptr);
}

// Ready names give 10 points and the sprites up to 90. With 40 queued and 10 left, done is 0.75,
// which makes 67.5, or 77.5 once the names are ready.
void AssetManager::UpdatePercent() {
    const bool namesReady = nameGeneratorInitialized ? nameGeneratorInitialized() : namesHandedOver_;
    // With nothing to warm up, the warm-up counts as done (no division by an empty queue).
    const float done = initialTotalSpritesToPreload_ > 0
                           ? 1.0f - float(allSpritesToPreload.size()) / float(initialTotalSpritesToPreload_)
                           : 1.0f;
    singletonLoadingPercentComplete = (namesReady ? namesLoadingPercentage : 0.0f) + done * 100.0f * 0.9f;
}

// --- Look-ups ---

std::shared_ptr<engine::Sprite> AssetManager::GetIcon(const std::vector<SpriteAsset>& sprites,
                                                      std::string_view name, bool useUnknownSprite) const {
    // Only the bare file name is compared, so a caller may pass a name with a folder and
    // extension. The match is exact, and the first sprite with the name wins.
    const std::string wanted = engine::Files::FileNameWithoutExtension(name);
    for (const SpriteAsset& sprite : sprites) {
        if (!sprite) {
            engine::Log::Warning("Found null Sprite while searching for: " + std::string(name));
            continue;
        }
        if (sprite.name == wanted) return sprite.sprite;
    }
    // The result can still be null when unknownBadge itself has no sprite.
    return useUnknownSprite ? unknownBadge.sprite : nullptr;
}

std::shared_ptr<engine::Sprite> AssetManager::GetStoreIcon(std::string_view name,
                                                           bool useUnknownSprite) const {
    return GetIcon(storeIcons, name, useUnknownSprite);
}

std::shared_ptr<engine::Sprite> AssetManager::GetHealthIcon(std::string_view name) const {
    return GetIcon(healthIcons, name, true);
}

std::shared_ptr<engine::Sprite> AssetManager::GetBadgeIcon(std::string_view name) const {
    return GetIcon(badgeIcons, name, true);
}

// Looks among the tutorial icons first, then the store icons. It gives null when neither has the
// name, not the unknown badge.
std::shared_ptr<engine::Sprite> AssetManager::GetTutorialIcon(std::string_view name) const {
    if (auto icon = GetIcon(tutorialIcons, name, false)) return icon;
    return GetIcon(storeIcons, name, false);
}

// Any value other than genderFemale gives the male icon.
std::shared_ptr<engine::Sprite> AssetManager::GetGenderIcon(int gender) const {
    return gender == genderFemale ? femaleIcon.sprite : maleIcon.sprite;
}

// --- Fonts ---

const AssetManager::FontInfo* AssetManager::GetFontInfo(FontType type) const {
    auto it = cachedFonts.find(type);
    return it == cachedFonts.end() ? nullptr : &it->second;
}

// A style that is not cached leaves the text untouched.
void AssetManager::ApplyFont(engine::ui::Text& text, FontType type) const {
    if (const FontInfo* info = GetFontInfo(type)) info->ApplyTo(text);
}

float AssetManager::FontTypeHeightFrac(FontType type) const {
    const FontInfo* info = GetFontInfo(type);
    return info ? info->fontSizeFrac : 0.0f;
}

// For example, a fraction of 0.04 on a 1080 pixel screen gives 43.2 pixels; an unknown style gives
// 0.
float AssetManager::FontTypeScreenHeight(FontType type) const {
    return FontTypeHeightFrac(type) * ScreenHeightPixels();
}

// A null list means every cached style, while an empty one renders nothing. Listed types that are
// not cached are skipped.
void AssetManager::AddCharactersForFont(const std::string& characters,
                                        const std::vector<FontType>* fontTypes) {
    if (fontTypes) {
        for (FontType type : *fontTypes)
            if (auto it = cachedFonts.find(type); it != cachedFonts.end())
                it->second.Preload(preloadText.get(), &characters, false);
        return;
    }
    for (auto& [type, info] : cachedFonts) info.Preload(preloadText.get(), &characters, false);
}

void AssetManager::PreloadFontCharacters(engine::ui::Text& text, std::string_view str) {
    if (const auto& font = text.font()) font->RequestCharacters(str, text.fontSize, text.fontStyle);
}
