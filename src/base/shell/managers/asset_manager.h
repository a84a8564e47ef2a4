#pragma once
// The manager that holds the game's shared assets and hands them out: icon sprites by name, the
// amoebas' sound sets, the piano songs and the three name lists. It owns the four text styles
// (FontType), each sized from a fraction of the screen height, and renders their glyphs at start.
// On its turn in the loading queue it warms up its sprites and some particle effects over a few
// frames, then hands the name lists to the name generator and reports loaded.
//
// Its assets come from the made asset folder (AssetFolder) when the template leaves them unset.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/shell/managers/asset_records.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/text_generator.h"

class AssetManager : public Singleton<AssetManager> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using ClipSet = std::vector<Clip>;

    enum class FontType { Title = 0, Content = 1, SubContent = 2, Button = 3 };

    // One text style: a font and its line height as a fraction of the screen height.
    class FontInfo {
    public:
        std::shared_ptr<engine::Font> font;
        engine::FontStyle fontStyle = engine::FontStyle::Normal;
        float fontSizeFrac = 0.03f;
        FontType fontType = FontType::Content;
        int fontSize = 0;  // worked out at start

        // Lays `characters` (the letters and digits when null) out in one line of the style's
        // height, which renders them; with `setFontSize` the fitting size becomes `fontSize`. Then
        // renders the cached glyphs at that size. `text`, when given, gets the style applied.
        void Preload(engine::ui::Text* text, const std::string* characters, bool setFontSize);
        // The same with the fitting size already measured (FitFontSizes): renders the letters and
        // digits at it, which then becomes `fontSize`, and the cached glyphs.
        void PreloadMeasured(engine::ui::Text* text, int fittedSize, float screenHeight);
        // One line of the letters and digits, fitted to the style's height on this screen.
        engine::ui::TextGenerationSettings LineSettings(engine::ui::FontMetrics& metrics,
                                                        float screenHeight) const;
        void ApplyTo(engine::ui::Text& text) const;
    };

    static constexpr int minSpritesToPreloadPerFrame = 15;
    static constexpr float namesLoadingPercentage = 10.0f;
    static constexpr int genderFemale = 0;
    static constexpr std::string_view defaultCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr std::string_view cachedFontGlyphs =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-_+=~`[]{}|\\:;\"'<>,.?/ ";

    // Filled in by the layer that owns the random name generator: it takes the three lists, and
    // tells whether it has been initialised. Without them the lists are only kept here.
    static inline std::function<void(const TextAsset* female, const TextAsset* male, const TextAsset* last)>
        initializeNameGenerator;
    static inline std::function<bool()> nameGeneratorInitialized;

    // Templates that the game's layers bring for the warm-up (an image to show each sprite in, an
    // effect to play off-screen), added before the manager is made; a manager made after takes
    // them besides its own lists. The shell brings its warm-up image; effects come with the
    // subsystems that have them.
    static void AddWarmUpImageTemplate(const std::string& name);
    static void AddWarmUpEffectTemplate(const std::string& name);
    static void ClearWarmUpTemplates();
    // The manager's template: the manager with a canvas below it for the warm-up images.
    static void BuildTemplate(engine::GameObject& root);

    // Template values (left empty, they are read from the asset folder at creation).
    bool loadFromAssetFolder = true;
    std::optional<TextAsset> femaleNamesAsset, maleNamesAsset, lastNamesAsset;
    std::vector<TextAsset> pianoSongs;
    std::vector<std::string> preloadImagePrefabs;  // templates holding a UI image
    SpriteAsset unknownBadge;
    SpriteAsset notAvailableBadge;
    std::vector<SpriteAsset> preloadSprites;
    SpriteAsset femaleIcon, maleIcon;
    std::vector<SpriteAsset> storeIcons, healthIcons, badgeIcons, tutorialIcons;
    std::vector<std::string> preloadParticleSystems;  // templates holding a particle system
    SpriteAsset babysitReceiveCoins, babysitReceiveCoinsDisabled, babysitGiveCoins, babysitGiveCoinsDisabled;
    ClipSet amoebaClipPurr, amoebaClipHappy, amoebaClipAngry, amoebaClipExcited, amoebaClipCurious,
        amoebaClipEffort, amoebaClipEating;
    std::vector<FontInfo> cachedFontDefinitions;
    engine::Ref<engine::ui::Canvas> preloadCanvas;
    engine::Ref<engine::ui::Text> preloadText;

    // Fills every asset the template left empty from the asset folder; false when it has none.
    bool LoadFromAssetFolder();
    // The four text styles on the system's DejaVu fonts.
    static std::vector<FontInfo> DefaultFontDefinitions();
    // The size each style's letters and digits fit its line at, by style: what Preload sets, as
    // measured styles one after another give it. The fonts are measured at once, each on a thread
    // of its own, its styles in turn; a style without a font has none.
    static std::map<FontType, int> FitFontSizes(const std::map<FontType, FontInfo>& fonts,
                                                float screenHeight);

    std::shared_ptr<engine::Sprite> GetIcon(const std::vector<SpriteAsset>& sprites, std::string_view name,
                                            bool useUnknownSprite) const;
    std::shared_ptr<engine::Sprite> GetStoreIcon(std::string_view name, bool useUnknownSprite) const;
    std::shared_ptr<engine::Sprite> GetHealthIcon(std::string_view name) const;
    std::shared_ptr<engine::Sprite> GetBadgeIcon(std::string_view name) const;
    std::shared_ptr<engine::Sprite> GetTutorialIcon(std::string_view name) const;
    std::shared_ptr<engine::Sprite> GetGenderIcon(int gender) const;

    void ApplyFont(engine::ui::Text& text, FontType type) const;
    float FontTypeHeightFrac(FontType type) const;
    float FontTypeScreenHeight(FontType type) const;
    const FontInfo* GetFontInfo(FontType type) const;
    // Renders `characters` for the listed styles (every style when null).
    void AddCharactersForFont(const std::string& characters, const std::vector<FontType>* fontTypes);
    // Renders every character of `str` into the text's font at the text's size and style.
    static void PreloadFontCharacters(engine::ui::Text& text, std::string_view str);

    int initialTotalSpritesToPreload() const { return initialTotalSpritesToPreload_; }
    size_t spritesStillToPreload() const { return allSpritesToPreload.size(); }
    bool namesHandedOver() const { return namesHandedOver_; }

    void Awake() override;
    void OnEnable() override;
    // Measures the text styles again when the screen height changed since they were measured.
    void Update() override;

private:
    void MeasureFonts();

    void QueueSprite(const SpriteAsset& sprite);
    void QueueSprites(const std::vector<SpriteAsset>& sprites);
    engine::Routine PreloadRoutine();
    void ShowBatch(double startedAt);
    void DestroyWarmUpImages();
    void DestroyEffects();
    void UpdatePercent();
    void HandOverNames();

    std::vector<SpriteAsset> allSpritesToPreload;
    std::vector<std::string> allParticleSystemsToPreload;
    int initialTotalSpritesToPreload_ = 0;
    std::map<FontType, FontInfo> cachedFonts;
    float fontsMeasuredForHeight_ = -1.0f;
    std::vector<engine::Ref<engine::GameObject>> warmUpImages;
    std::vector<engine::Ref<engine::GameObject>> effectCopies;
    bool routineStarted_ = false;
    bool namesHandedOver_ = false;
};
