/*
 * The table pairs each hint's ID with its width, texts, button labels, sound flag, icon name and
 * layout. The TutorialManager constructor copies it into entries, where ShowTutorial looks a hint
 * up by ID and builds a popup from what it finds. An ID without a row is logged there as an error
 * and gives no popup, except PlaygroundSidebarLegend, which is built in code before the lookup.
 * ReachedNewLevel is built in code too, which is why its row has no texts.
 */
#include "base/ui/tutorial/tutorial_manager.h"

// The fixed content of the game's hints, in the catalogue's order. Placeholders in braces are
// filled in by the screen that shows the hint.
std::vector<std::pair<std::string, TutorialManager::EntryDescription>> TutorialManager::Catalogue() {
    // Every row gives its values in the same order, and an empty string leaves that part out; a
    // row with no button labels gets no button row. Which button a label belongs to, not its
    // wording, decides the button's ID. An icon name must be known to AssetManager, or Start logs
    // it as missing. Rows such as PlaygroundItem name no icon yet use a picture layout: a picture
    // appears there when the caller passes overrideSprite. ShowTutorial does not replace
    // placeholders such as {0} or {from}; it keeps the text element in popup->mainText.
    return {
        {"PondDragAmoebas",
         EntryDescription(smallWidthFrac, "", "Drag a baby amoeba into each vial to bring them home", "",
                          "Hide", "", false, "", LayoutType::Standard)},
        {"PondPressNext", EntryDescription(smallWidthFrac, "", "Click “Next” to bring these babies home", "",
                                           "", "", false, "", LayoutType::Standard)},
        {"PlaygroundNewOwner",
         EntryDescription(hugeWidthFrac, "Congratulations!",
                          "Congratulations on becoming a new amoeba parent! You should check up on {0} and "
                          "{1} at least once a day or they'll get bored, hungry, and lonely. Your babies "
                          "will grow faster and be healthier if you visit every day.",
                          "", "OK", "", false, "", LayoutType::Standard)},
        {"PlaygroundUserMessage",
         EntryDescription(hugeWidthFrac, "", "You have a new message from {from} dated {date}!\n{contents}",
                          "", "OK", "", false, "", LayoutType::Standard)},
        {"PlaygroundEdit",
         EntryDescription(
             mediumWidthFrac, "",
             "Edit your babies' playground to re-position items and create fun environments for them.",
             "Edit Now", "", "Next>", false, "", LayoutType::Standard)},
        {"PlaygroundShop", EntryDescription(mediumWidthFrac, "",
                                            "Buy items to keep your babies happy. There are many ways to "
                                            "earn free coins, or you can buy them.",
                                            "Shop Now", "", "Next>", false, "", LayoutType::Standard)},
        {"PlaygroundPictures",
         EntryDescription(mediumWidthFrac, "",
                          "Take pictures to track your babies' growth and share them online. The first "
                          "growth spurt should occur within the next 5 minutes.",
                          "Take Picture", "", "Next>", false, "", LayoutType::Standard)},
        {"PlaygroundHomeScreen",
         EntryDescription(mediumWidthFrac, "",
                          "Play mini games to win coins, buy more amoebas, and view your friends' amoebas.",
                          "Go Home", "", "Next>", false, "", LayoutType::Standard)},
        {"PlaygroundGIFRecording",
         EntryDescription(mediumWidthFrac, "",
                          "Tap the record button to start recording a video. Press it a second time to share "
                          "it online and win lots of free coins!",
                          "", "", "Hide", false, "", LayoutType::Standard)},
        {"PlaygroundGIFRecordingReminder",
         EntryDescription(
             largeWidthFrac, "",
             "Don't forget to take part in our video contests to win lots of free coins! Tap the record "
             "button to start recording, tap it a second time to stop the recording and share it online!",
             "", "", "Hide", true, "tutorial-recording", LayoutType::Standard)},
        {"PlaygroundPoo",
         EntryDescription(largeWidthFrac, "",
                          "Too much poo will reduce mood, increase stress, and attract insects. Tap the poo "
                          "to clean up. You can also buy a toilet or a poo Robot.",
                          "Buy Toilet/Robot", "", "Hide", true, "tutorial-poo", LayoutType::Standard)},
        {"PlaygroundFood",
         EntryDescription(
             largeWidthFrac, "",
             "Your amoebas are getting hungry! There are several cheap food items available in the store.",
             "Buy Food", "", "Hide", true, "food-pizza", LayoutType::Standard)},
        {"PlaygroundMiniGames",
         EntryDescription(largeWidthFrac, "",
                          "Don't forget to try out the mini games in the home screen, you can now win extra "
                          "coins by playing!",
                          "Play Games", "", "Hide", true, "tutorial-alien", LayoutType::Standard)},
        {"PlaygroundCoinsMood",
         EntryDescription(largeWidthFrac, "",
                          "You will be awarded coins every few minutes. They will appear more frequently "
                          "when your amoebas have a high mood. Tap the coins to collect them.",
                          "Buy Items", "", "Hide", true, "icon-coin", LayoutType::Standard)},
        {"PlaygroundBuyManyItems",
         EntryDescription(largeWidthFrac, "",
                          "There are tons of amoeba toys to buy! Each day you will have additional chances "
                          "to earn free coins and items, or you can purchase coins in the store.",
                          "Buy Items", "", "Hide", true, "icon-piano", LayoutType::Standard)},
        {"PlaygroundInteractable",
         EntryDescription(largeWidthFrac, "",
                          "You can encourage your babies to play with any item by tapping it! Try dragging a "
                          "Zork ball or a Red ball to watch your babies chase it.",
                          "Buy Items", "", "Hide", true, "tutorial-balls", LayoutType::Standard)},
        {"PlaygroundGiftBox",
         EntryDescription(largeWidthFrac, "",
                          "You have received your first gift box! A new gift box will appear once in a while "
                          "when you visit your amoebas. Tap it to win your prize.",
                          "", "", "Hide", true, "icon-gift", LayoutType::Standard)},
        {"PlaygroundItem", EntryDescription(largeWidthFrac, "", "You have a new playground item!", "OK", "",
                                            "", true, "", LayoutType::FullHeightSprite)},
        {"PlaygroundEyes",
         EntryDescription(largeWidthFrac, "", "You can tell a lot from an amoebas eyes!", "", "", "Hide",
                          true, "tutorial-eyes", LayoutType::FullWidthSprite)},
        {"PlaygroundGoodInteraction",
         EntryDescription(largeWidthFrac, "",
                          "An amoeba's mood, boredom, and stress improve at a faster rate if you play with "
                          "them by interacting with the playground items!",
                          "Hide", "", "", true, "tutorial-touch", LayoutType::FullHeightSprite)},
        {"PlaygroundInsects",
         EntryDescription(largeWidthFrac, "",
                          "Mpomopopls and Impapopopls are insects that pop up regularly. They show up more "
                          "frequently when there's a lot of poo. Squash them so they don't bug your amoebas! "
                          "Buy a bloppo bird to eat the insects.",
                          "Buy Bloppo Bird", "", "Hide", true, "tutorial-insects", LayoutType::Standard)},
        {"PlaygroundInsectSwarm",
         EntryDescription(largeWidthFrac, "",
                          "A swarm of insects has arrived! Help prevent future swarms by cleaning up the "
                          "poo. Buy a bloppo bird to eat the insects.",
                          "Buy Bloppo Bird", "", "Hide", true, "tutorial-insectswarm", LayoutType::Standard)},
        {"PlaygroundAlien",
         EntryDescription(largeWidthFrac, "",
                          "Zuze the gift-giving alien has arrived! Zuze visits every two days, within the "
                          "first minute while caring for your amoebas. He's a busy alien, so tap him to "
                          "collect your gift before he leaves!",
                          "Hide", "", "", true, "tutorial-alien", LayoutType::FullHeightSprite)},
        {"PlaygroundAlienGift", EntryDescription(largeWidthFrac, "", "Zuze has given you a {0}!", "OK", "",
                                                 "", true, "tutorial-alien", LayoutType::FullHeightSprite)},
        {"PlaygroundStrayHummingBird",
         EntryDescription(largeWidthFrac, "",
                          "There's a hummingbird with your amoebas! They visit every 5 minutes or so. Buy "
                          "hummingbirds in the store to make them permanent residents!",
                          "Buy Feeder", "", "Hide", true, "tutorial-strayhummingbird", LayoutType::Standard)},
        {"PlaygroundStrayBloppoBird",
         EntryDescription(largeWidthFrac, "",
                          "There's a bloppo bird with your amoebas! Bloppo birds love eating insects. You "
                          "can buy bloppo birds in the store to keep them around for fast cleanup!",
                          "Buy Bloppo Bird", "", "Hide", true, "tutorial-straybloppobird",
                          LayoutType::Standard)},
        {"PlaygroundHabibaSnail",
         EntryDescription(
             largeWidthFrac, "",
             "Habiba the mega snail has arrived! Tap her to encourage your amoebas to play with her. Buy "
             "some mini snails in the store and watch them follow her like a happy snail family!",
             "Buy Snails", "", "Hide", true, "tutorial-habibasnail", LayoutType::Standard)},
        {"PlaygroundMiniSnail",
         EntryDescription(largeWidthFrac, "",
                          "You have adopted a mini snail! Mini snails like to follow Habiba the Mega Snail "
                          "around. You can buy more snails in the store to make a whole snail family!",
                          "Buy Snails", "", "Hide", true, "tutorial-snail", LayoutType::Standard)},
        {"PlaygroundZorks",
         EntryDescription(largeWidthFrac, "",
                          "A group of free-range Zorks have arrived! Closely related to Blork Fish, Zorks "
                          "are rather unintelligent fish, but they help keep your babies entertained. Tap "
                          "one to encourage your amoebas to play with them!",
                          "", "", "Hide", true, "icon-zork", LayoutType::Standard)},
        {"PlaygroundButterfly",
         EntryDescription(
             largeWidthFrac, "",
             "Gamalat the butterfly has arrived! She doesn't do much, but it's nice to watch her fly by.",
             "Hide", "", "", true, "tutorial-butterfly", LayoutType::Standard)},
        {"PlaygroundNoRoomForGift", EntryDescription(largeWidthFrac, "",
                                                     "There wasn't enough room to place your gift box in the "
                                                     "playground, so we added it to your inventory instead.",
                                                     "OK", "", "", true, "", LayoutType::Standard)},
        {"PlaygroundFailedPlacement",
         EntryDescription(largeWidthFrac, "",
                          "There wasn't enough room to place a new item in your playground. Instead it has "
                          "been saved to your inventory.",
                          "OK", "", "", true, "", LayoutType::FullHeightSprite)},
        {"PlaygroundRegisterBabysit",
         EntryDescription(largeWidthFrac, "", "Congratulations! You have successfully babysat some amoebas!",
                          "", "", "OK", true, "", LayoutType::Standard)},
        {"PlaygroundRegisterBabysitFailure",
         EntryDescription(largeWidthFrac, "",
                          "We could not register this babysitting session with the server. To ensure you get "
                          "awarded for babysitting please make sure you are connected to the Internet.",
                          "", "", "OK", true, "", LayoutType::Standard)},
        {"PlaygroundFacebookToBabysit",
         EntryDescription(largeWidthFrac, "",
                          "If you log on to Zindelo through Facebook from the home screen you can babysit "
                          "your friends' amoebas to earn free coins!",
                          "Go To Home Screen", "", "Hide", true, "tutorial-facebook", LayoutType::Standard)},
        {"PlaygroundBabysit",
         EntryDescription(
             largeWidthFrac, "",
             "You can earn free coins by babysitting your friends' amoebas from the home screen! If none of "
             "your Facebook friends are using Zindelo then you can invite your friends to play.",
             "", "", "Hide", true, "tutorial-facebook", LayoutType::Standard)},
        {"PlaygroundFreeCoins",
         EntryDescription(largeWidthFrac, "",
                          "If you need some extra free coins you can watch some videos in the store.",
                          "Visit Store", "", "Hide", true, "icon-coin", LayoutType::Standard)},
        {"PlaygroundScanCodes",
         EntryDescription(
             largeWidthFrac, "",
             std::string("From the settings panel in the home screen you can scan QR codes you find on "
                         "social media or flyers to win coins and items. If you look around at ") +
                 webSiteAddress + " you may find a code to get you started!",
             "Go To Home Screen", "", "Hide", true, "tutorial-promo-code", LayoutType::Standard)},
        {"PlaygroundSharesInstallsAndCoins",
         EntryDescription(
             largeWidthFrac, "",
             "You have been awarded coins due to your shared GIFs leading to new Zindelo installs!", "", "",
             "Hide", true, "icon-coin", LayoutType::Standard)},
        {"PlaygroundBuyMoreAmoebas",
         EntryDescription(largeWidthFrac, "",
                          "Your amoebas seem to be growing nicely! You can always buy more babies and an "
                          "additional enclosure from the amoeba pond.",
                          "Visit Pond", "", "Hide", true, "tutorial-babyamoebas", LayoutType::Standard)},
        {"PlaygroundWonMicrobes",
         EntryDescription(largeWidthFrac, "",
                          "Click the edit button to the left to access your new microscope & microbe colony! "
                          "When an amoeba is looking through the microscope, tap it to view the colony so "
                          "you can help your amoebas hatch and raise their pet microbes!",
                          "View Inventory", "", "Hide", true, "icon-microbes-tutorial",
                          LayoutType::Standard)},
        {"ReachedNewLevel",
         EntryDescription(largeWidthFrac, "", "", "", "", "", false, "", LayoutType::Standard)},
        {"EditorDrag", EntryDescription(mediumWidthFrac, "",
                                        "Drag items on and off the toolbar to put them in storage. Your "
                                        "amoebas like change, so rotate their items regularly!",
                                        "", "Hide", "", false, "", LayoutType::Standard)},
        {"SocialSharingSnapshot", EntryDescription(smallWidthFrac, "", "Take a Snapshot or view your media.",
                                                   "", "Hide", "", false, "", LayoutType::Standard)},
        {"LogOnToFacebookToViewFriends",
         EntryDescription(smallWidthFrac, "",
                          "Log on to Facebook to view your friends and babysit their amoebas to earn coins",
                          "", "", "", false, "", LayoutType::Standard)},
        {"NoAmoebas", EntryDescription(smallWidthFrac, "", "Visit the pond to catch some amoebas", "", "", "",
                                       false, "", LayoutType::Standard)},
        {"MicroscopeInstructions",
         EntryDescription(largeWidthFrac, "",
                          "Feed your colony at least once a day for optimal growth and survival. Keep the "
                          "colony health above the red danger zone to keep your microbes alive. Microbes "
                          "leave and get replaced when fully mature and healthy.",
                          "", "Hide", "", false, "microbe-egg-jelly", LayoutType::Standard)},
        {"MicroscopeNoDeathsInstructions",
         EntryDescription(largeWidthFrac, "",
                          "Feed your colony at least once a day for optimal growth. Keep the colony health "
                          "above the red danger zone to keep your microbes happy. Microbes leave and get "
                          "replaced when fully mature and healthy.",
                          "", "Hide", "", false, "microbe-egg-jelly", LayoutType::Standard)},
    };
}
