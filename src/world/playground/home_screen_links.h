#pragma once
// What the home screen asks of the parts above it: the screens of the activities it pushes by
// class name, the parental controls, the account and privacy state, the mini games, the friends'
// lists and the download of a friend's amoebas. Start-up fills the links; an empty link reads as
// "that part is absent" (no screen, parental controls off, offline and logged out, no mini game).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/records/amoeba_group_values.h"
#include "engine/core/guid.h"

class AmoebaHomeScreen;
class ScreenBase;
class PlaygroundScreenBase;

struct HomeScreenLinks {
    // One amoeba of a friend's group, as the friends' lists give it.
    struct FriendAmoeba {
        std::string playerId;
        engine::Guid amoebaGUID;
        std::string name;
    };
    // A game of the Games panel: the number its launch takes, its name (for the log), its title
    // (its button's) and whether it squashes insects (the parents' switch for that hides it).
    struct MiniGameButton {
        int gameId = 0;
        std::string name;
        std::string title;
        bool squashesInsects = false;
    };
    using DownloadDone = std::function<void(bool success, const std::vector<engine::Guid>& storedGUIDs,
                                            const std::string& amoebaNames)>;

    // Pushes the screen of that class into `from`'s group above it; false without one.
    static inline std::function<bool(ScreenBase& from, std::string_view screenClass)> pushScreen;
    // Pushes the passcode screen; `onValid` runs after a valid passcode.
    static inline std::function<bool(ScreenBase& from, std::function<void()> onValid)> pushParentalUnlock;
    static inline std::function<bool()> parentalControlsEnabled;
    static inline std::function<bool()> shouldDisableSettings;
    static inline std::function<bool()> shouldDisableMiniGames;
    static inline std::function<bool()> shouldDisableInsectSquashing;
    // Account and connection.
    static inline std::function<bool()> isDownloadingAccountData;
    static inline std::function<bool()> isAuthenticated;
    static inline std::function<bool()> isAuthenticating;
    static inline std::function<bool()> isSocialLinked;
    static inline std::function<bool()> hasInternet;
    // Privacy.
    static inline std::function<bool()> privacyAllowsSocialInfoStorage;
    static inline std::function<std::string()> personalizedPrivacyName;
    static inline std::function<void(const std::string& privacyMessage, const std::string& regionMessage)>
        showPrivacyChangeRequiredDialog;
    static inline std::function<void()> launchPrivacyWebPage;
    // Mini games: false for a game that cannot be launched; `onExit` runs when it is left.
    static inline std::function<bool(int gameId, std::function<void(int gameId)> onExit)> launchMiniGame;
    // The games of the Games panel, top to bottom, read as its template is made; empty: none.
    static inline std::function<std::vector<MiniGameButton>()> miniGames;
    // The online panels. `buildOnlinePanels` runs while the template is made and fills its friends',
    // friend's amoebas' and babysitting panels with their lists and puts the Facebook button on the
    // template; `connectOnlinePanels` runs at each copy's creation and subscribes its handlers to
    // the lists' entry events. Empty, the panels keep their plain texts.
    static inline std::function<void(AmoebaHomeScreen&)> buildOnlinePanels;
    static inline std::function<void(AmoebaHomeScreen&)> connectOnlinePanels;
    // The badges panel: runs while the template is made and puts the economy's badge list on the
    // screen's badges panel. Empty, the panel stays blank.
    static inline std::function<void(AmoebaHomeScreen&)> buildBadgesPanel;
    // Friends: fills the screen's friend's amoeba list; the babysitting instruction's two names.
    static inline std::function<void(AmoebaHomeScreen&, const std::string& playerId,
                                     const std::string& displayName)>
        populateFriendAmoebas;
    static inline std::function<void(AmoebaHomeScreen&, const std::string& first, const std::string& second)>
        setBabysitAmoebaNames;
    // Marks a group made for a friend's amoebas as a babysitting group.
    static inline std::function<void(const engine::Guid& group)> markBabysitGroup;
    // Downloads the friend's amoebas as new local amoebas; the owner's per-frame step is off while
    // it runs.
    static inline std::function<void(ScreenBase& owner, const std::vector<FriendAmoeba>&, DownloadDone)>
        downloadFriendAmoebas;
    // The playground's load fields for a friend's amoebas.
    static inline std::function<void(PlaygroundScreenBase&, const AmoebaGroupValues&)> loadFriendAmoebas;
    // Start-up: the opening sequence preference, the rate-app page.
    static inline std::function<bool()> showIntroOnStartup;
    static inline std::function<void(bool)> setShowIntroOnStartup;
    static inline std::function<void()> launchRateApp;

    static void Clear() {
        pushScreen = {};
        pushParentalUnlock = {};
        parentalControlsEnabled = {};
        shouldDisableSettings = {};
        shouldDisableMiniGames = {};
        shouldDisableInsectSquashing = {};
        isDownloadingAccountData = {};
        isAuthenticated = {};
        isAuthenticating = {};
        isSocialLinked = {};
        hasInternet = {};
        privacyAllowsSocialInfoStorage = {};
        personalizedPrivacyName = {};
        showPrivacyChangeRequiredDialog = {};
        launchPrivacyWebPage = {};
        launchMiniGame = {};
        miniGames = {};
        buildOnlinePanels = {};
        connectOnlinePanels = {};
        buildBadgesPanel = {};
        populateFriendAmoebas = {};
        markBabysitGroup = {};
        setBabysitAmoebaNames = {};
        downloadFriendAmoebas = {};
        loadFriendAmoebas = {};
        showIntroOnStartup = {};
        setShowIntroOnStartup = {};
        launchRateApp = {};
    }
    // The value of a flag link, false when it is empty.
    static bool Ask(const std::function<bool()>& link) { return link && link(); }
};
