/*
 * Declares the interface through which hints are looked up, shown, recorded and spaced apart. An
 * id from TutorialEntry is passed to ShowTutorial, an EntryDescription holds the texts, width and
 * layout of one hint, and the caller gets back a TutorialPopupPanel. When that popup is dismissed
 * it calls SetLastTutorialTimeToCurrent on the manager, so the spacing asked about through
 * HasElapsedSinceLastTutorialTime runs from the closing of a hint. Completion and the need for
 * display are asked and set by separate methods, both by entry id.
 */
#pragma once
// The manager of the game's hints: it holds the catalogue of hint entries, builds and shows the
// popup of an entry on request, and keeps the record of which hints the player has completed and
// which must be shown at the next chance (userinfo/tutorials.dat). The screens decide when to
// show which hint and where to place it; the manager also spaces hints in engine time.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/records/tutorials_info.h"
#include "base/shell/managers/singleton_behaviour.h"
#include "base/ui/ui_links.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

// Forward declarations are enough because both panels appear here only as pointers and references.
// Code that touches their members has to include the panel headers itself.
class TutorialPopupPanel;
class InfoPopupPanel;

// Callers reach the instance through Manager(), which can yield null;
// TutorialPopupPanel::DismissPopup tests for that before using it.
class TutorialManager : public Singleton<TutorialManager> {
public:
    // The entry ids, each equal to its own name; InitialTutorial is PlaygroundHomeScreen.
    struct TutorialEntry {
        // The ids are views of string literals, which live for the whole program, so a view may be
        // kept without copying its text.
        static constexpr std::string_view PondDragAmoebas = "PondDragAmoebas";
        static constexpr std::string_view PondPressNext = "PondPressNext";
        static constexpr std::string_view PlaygroundNewOwner = "PlaygroundNewOwner";
        static constexpr std::string_view PlaygroundEdit = "PlaygroundEdit";
        static constexpr std::string_view PlaygroundShop = "PlaygroundShop";
        static constexpr std::string_view PlaygroundPictures = "PlaygroundPictures";
        // Has the same text as PlaygroundHomeScreen, so methods that take an id cannot tell the
        // two apart: completing one completes the other. Changing only one of the strings would
        // split them into two hints.
        static constexpr std::string_view InitialTutorial = "PlaygroundHomeScreen";
        static constexpr std::string_view PlaygroundHomeScreen = "PlaygroundHomeScreen";
        static constexpr std::string_view PlaygroundUserMessage = "PlaygroundUserMessage";
        static constexpr std::string_view PlaygroundMiniGames = "PlaygroundMiniGames";
        static constexpr std::string_view PlaygroundGIFRecording = "PlaygroundGIFRecording";
        static constexpr std::string_view PlaygroundGIFRecordingReminder = "PlaygroundGIFRecordingReminder";
        static constexpr std::string_view PlaygroundPoo = "PlaygroundPoo";
        static constexpr std::string_view PlaygroundFood = "PlaygroundFood";
        static constexpr std::string_view PlaygroundCoinsMood = "PlaygroundCoinsMood";
        static constexpr std::string_view PlaygroundInteractable = "PlaygroundInteractable";
        static constexpr std::string_view PlaygroundGiftBox = "PlaygroundGiftBox";
        static constexpr std::string_view PlaygroundItem = "PlaygroundItem";
        static constexpr std::string_view PlaygroundSidebarLegend = "PlaygroundSidebarLegend";
        static constexpr std::string_view PlaygroundEyes = "PlaygroundEyes";
        static constexpr std::string_view PlaygroundGoodInteraction = "PlaygroundGoodInteraction";
        static constexpr std::string_view PlaygroundInsects = "PlaygroundInsects";
        static constexpr std::string_view PlaygroundInsectSwarm = "PlaygroundInsectSwarm";
        static constexpr std::string_view PlaygroundAlien = "PlaygroundAlien";
        static constexpr std::string_view PlaygroundAlienGift = "PlaygroundAlienGift";
        static constexpr std::string_view PlaygroundStrayHummingBird = "PlaygroundStrayHummingBird";
        static constexpr std::string_view PlaygroundNoRoomForGift = "PlaygroundNoRoomForGift";
        static constexpr std::string_view PlaygroundFailedPlacement = "PlaygroundFailedPlacement";
        static constexpr std::string_view PlaygroundStrayBloppoBird = "PlaygroundStrayBloppoBird";
        static constexpr std::string_view PlaygroundHabibaSnail = "PlaygroundHabibaSnail";
        static constexpr std::string_view PlaygroundMiniSnail = "PlaygroundMiniSnail";
        static constexpr std::string_view PlaygroundZorks = "PlaygroundZorks";
        static constexpr std::string_view PlaygroundButterfly = "PlaygroundButterfly";
        static constexpr std::string_view PlaygroundBuyManyItems = "PlaygroundBuyManyItems";
        static constexpr std::string_view PlaygroundRegisterBabysit = "PlaygroundRegisterBabysit";
        static constexpr std::string_view PlaygroundRegisterBabysitFailure =
            "PlaygroundRegisterBabysitFailure";
        static constexpr std::string_view PlaygroundFacebookToBabysit = "PlaygroundFacebookToBabysit";
        static constexpr std::string_view PlaygroundBabysit = "PlaygroundBabysit";
        static constexpr std::string_view PlaygroundFreeCoins = "PlaygroundFreeCoins";
        static constexpr std::string_view PlaygroundScanCodes = "PlaygroundScanCodes";
        static constexpr std::string_view PlaygroundSharesInstallsAndCoins =
            "PlaygroundSharesInstallsAndCoins";
        static constexpr std::string_view PlaygroundBuyMoreAmoebas = "PlaygroundBuyMoreAmoebas";
        static constexpr std::string_view PlaygroundWonMicrobes = "PlaygroundWonMicrobes";
        static constexpr std::string_view ReachedNewLevel = "ReachedNewLevel";
        static constexpr std::string_view LogOnToFacebookToViewFriends = "LogOnToFacebookToViewFriends";
        static constexpr std::string_view NoAmoebas = "NoAmoebas";
        static constexpr std::string_view EditorDrag = "EditorDrag";
        static constexpr std::string_view SocialSharingSnapshot = "SocialSharingSnapshot";
        static constexpr std::string_view MicroscopeInstructions = "MicroscopeInstructions";
        static constexpr std::string_view MicroscopeNoDeathsInstructions = "MicroscopeNoDeathsInstructions";
    };

    // The values of InfoButton.buttonID on hint buttons.
    struct ButtonType {
        // TutorialPopupPanel compares the pressed button's buttonID with these two values. A
        // button with another id counts as neither, so ActionPressed and HideNextPressed both
        // return false for it.
        static constexpr int ActionButton = 1;
        static constexpr int HideNextButton = 2;
    };

    enum class LayoutType { Standard = 0, FullHeightSprite = 1, FullWidthSprite = 2 };

    // The content and look of one hint. A default-constructed description has empty texts, no
    // notification, the Standard layout and a quarter of the screen as its width.
    struct EntryDescription {
        float widthFrac = 0.25f;  // of the screen width
        std::string title, mainText, leftButtonText, middleButtonText, rightButtonText;
        bool playNotification = false;
        LayoutType layoutType = LayoutType::Standard;
        std::string icon;

        // Has to be spelled out because the constructor below suppresses the implicit one. Without
        // it, indexing the entries map with operator[] would not compile.
        EntryDescription() = default;
        // The parameters take the icon before the layout type, the reverse of the member order.
        // Five strings stand side by side, so swapping two of them compiles silently: the order is
        // title, main text, then the left, middle and right button. The strings are taken by value
        // and moved, so a temporary passed in is not copied.
        EntryDescription(float widthFracValue, std::string titleValue, std::string mainTextValue,
                         std::string leftButtonTextValue, std::string middleButtonTextValue,
                         std::string rightButtonTextValue, bool playNotificationValue, std::string iconValue,
                         LayoutType layoutTypeValue)
            : widthFrac(widthFracValue),
              title(std::move(titleValue)),
              mainText(std::move(mainTextValue)),
              leftButtonText(std::move(leftButtonTextValue)),
              middleButtonText(std::move(middleButtonTextValue)),
              rightButtonText(std::move(rightButtonTextValue)),
              playNotification(playNotificationValue),
              layoutType(layoutTypeValue),
              icon(std::move(iconValue)) {}
    };

    using TutorialsInfo = ::TutorialsInfo;
    using DismissListener = std::function<void(InfoPopupPanel&)>;

    static constexpr float spriteWidthFrac = 0.2f;
    static constexpr float spriteSpacingFrac = 0.02f;
    // The legend's measures are fractions too, not pixels, so its rows can scale with the screen.
    static constexpr float statusBarLegendRowHeightFrac = 0.05f;
    static constexpr float statusBarLegendTextWidthFrac = 0.1225f;
    static constexpr float statusBarLegendImagePadFrac = 0.0225f;
    static constexpr float statusBarLegendLineSpacingFrac = 0.015f;
    static constexpr float statusBarLegendLastLineSpacingFrac = 0.00625f;
    // Four width steps for popups, as fractions like widthFrac: on a screen 1000 pixels wide they
    // give 250, 400, 550 and 650 pixels. The smallest equals the default of widthFrac, so the two
    // should change together.
    static constexpr float smallWidthFrac = 0.25f;
    static constexpr float mediumWidthFrac = 0.4f;
    static constexpr float largeWidthFrac = 0.55f;
    static constexpr float hugeWidthFrac = 0.65f;
    // The game's web site, quoted by the hint about scanning codes.
    static inline std::string webSiteAddress = "www.zindelo.com";

    // Template values.
    std::shared_ptr<engine::AudioClip> notificationAudioClip;
    std::shared_ptr<engine::Sprite> followSprite;
    // By the test in StateRow::ShouldShowAtDetailLevel, Medium (1) admits rows of level Low (0)
    // and Medium (1) and leaves out High (2) and NeverShow (3). High is the largest usable
    // setting: with NeverShow here, 3 >= 3 would admit the very rows meant to stay hidden.
    UiLinks::DetailLevel statusBarLegendDetailLevel = UiLinks::DetailLevel::Medium;
    std::string tutorialPopupPrefab = "TutorialPopupPanel";
    // Loads the hint sound, the "Follow" icon and the popup pictures from the asset folder.
    bool loadFromAssetFolder = true;

    engine::Ref<engine::AudioSource> audioSource;
    // Engine time of the last hint, refreshed when a tutorial popup is dismissed. It starts at 0.
    double lastTutorialTime = 0.0;
    // The field is public but Save is private, so outside code that edits the record directly
    // cannot write it out itself. The Mark methods are the route meant for callers.
    TutorialsInfo tutorialsInfo;
    // The transparent comparator std::less<> lets find take a string_view id without building a
    // std::string first. The map sorts by key, so walking it does not give the order of Catalogue,
    // which returns a vector for that reason.
    std::map<std::string, EntryDescription, std::less<>> entries;

    TutorialManager();
    // A declared copy constructor suppresses both the implicit default constructor, hence the one
    // above, and the implicit move, so moving a manager copies it. A new field needs a look at
    // this constructor's definition as well.
    TutorialManager(const TutorialManager& other);

    // The 48 entries of the catalogue, in their order.
    static std::vector<std::pair<std::string, EntryDescription>> Catalogue();

    // With the defaults there is no replacement sprite, no listener, no request to mark the hint
    // complete and no muting. The last two parameters are both bools, so passing noSound means
    // spelling out markComplete before it. The listener receives the base type InfoPopupPanel, so
    // one that wants ActionPressed or HideNextPressed has to cast to TutorialPopupPanel.
    TutorialPopupPanel* ShowTutorial(std::string_view entry, engine::Transform& parent,
                                     std::shared_ptr<engine::Sprite> overrideSprite = nullptr,
                                     DismissListener onDismiss = nullptr, bool markComplete = false,
                                     bool noSound = false);

    bool IsComplete(std::string_view entry) const;
    void MarkComplete(std::string_view entry);
    void MarkIncomplete(std::string_view entry);
    // A separate question from IsComplete: each state has its own pair of setters, so a caller
    // that cares about both has to ask both.
    bool RequiresDisplay(std::string_view entry) const;
    void MarkRequiresDisplay(std::string_view entry);
    void MarkDoesNotRequireDisplay(std::string_view entry);
    void ResetAllTutorials();

    // TutorialPopupPanel calls this on dismissal, before the base class closes the popup, so the
    // time a hint stays open does not count towards the gap before the next one.
    void SetLastTutorialTimeToCurrent();
    bool HasElapsedSinceLastTutorialTime(double seconds) const;
    double DaysSinceSetup() const;

    std::shared_ptr<engine::Sprite> GetSpriteForTutorial(std::string_view entry) const;
    // Static, so it needs no manager instance and depends on no per-instance setting.
    static float GetTextWidthFrac(LayoutType layoutType, float fullWidthFrac, bool hasSprite);
    void PlayNotification();

    // The new-level text: "a new badge", "2 new badges & 1,500 coins".
    static std::string NewLevelText(int badges, int coins);

    void Awake() override;
    void Start() override;

private:
    // Both builders take a popup that already exists and return nothing, so the panel has to be
    // created before they run.
    void BuildStatusBarLegend(TutorialPopupPanel& popup);
    void BuildNewLevel(TutorialPopupPanel& popup);
    void LoadRecord();
    void Save();
};
