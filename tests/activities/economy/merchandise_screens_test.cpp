// The merchandise designer, its option entries and the cart on a screen manager with the game's
// own templates: the lists and their walking, the empty-list messages, the summaries, the
// paintings' order, the lazy pictures and the amoebas' portraits, and the cart's rows and deletes.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../world/amoeba/life/screens/screens_fixture.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/merchandise/cart_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_general_screen.h"
#include "activities/economy/merchandise/merchandise_amoeba_list_entry.h"
#include "activities/economy/merchandise/merchandise_delayed_image_list_entry.h"
#include "activities/economy/merchandise/merchandise_options_list_entry.h"
#include "activities/economy/merchandise/merchandise_static_item_screen.h"
#include "activities/economy/shopify_manager.h"
#include "activities/media/amoeba_snapshot_maker.h"
#include "activities/media/media_manager.h"
#include "activities/online/image_cache.h"
#include "base/records/single_owned_item_instance.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/background_writer.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/services/analytics/analytics_service.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine/ui/layout_element.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

using Group = ScreenManager::ScreenGroup;
using Lists = MerchandiseAmoebaGeneralScreen::OptionsList;

// An event as the analytics service receives it: the names the game maps go out under the
// service's own (item_name, price, index, remove_from_cart).
struct LoggedEvent {
    std::string name;
    std::vector<engine::AnalyticsParameter> parameters;
    // Gives a pointer into this event's own list, or null when the parameter was not sent. It
    // lasts as long as the event stays in place.
    const engine::AnalyticsValue* Find(const std::string& parameter) const {
        for (const auto& p : parameters)
            if (p.name == parameter) return &p.value;
        return nullptr;
    }
};

// Takes the place of the analytics service and writes down what reaches it. It holds only a
// reference to the fixture's list, so that list has to live as long as events are logged.
class RecordingAnalytics : public engine::AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<LoggedEvent>& events) : events_(events) {}
    bool LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>& parameters) override {
        // The name arrives as a view into the caller's text, so it is copied into a string that
        // outlasts the call.
        events_.push_back({std::string(name), parameters});
        return true;
    }
    void SetCollectionEnabled(bool) override {}
    bool collectionEnabled() const override { return true; }

private:
    std::vector<LoggedEvent>& events_;
};

// Tab-separated, with twelve columns as in the header; empty cells keep their tabs so that later
// cells stay in their column. StoreEnclosure needs the enclosure row and the cart tests need the
// mug row.
const std::string kTable =
    "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon\t"
    "AltTutorialIcon\tDescription\tTutorial\n"
    "enclosure_basic\t\tSTOREITEM\tDigital\tEnclosures\tBasic\t\tN\t\t\t\t\n"
    "merch_mug\t\tSTOREITEM\tMerchandise\tMerchandise\tMug\t\tY\t\t\t\t\n";

std::string LabelOf(const engine::ui::Button* button) {
    const engine::ui::Text* text = button ? button->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    return text ? text->text() : std::string("<none>");
}

// Looks at the whole chain of parents: a part that is switched on inside a hidden container is not
// shown. Null counts as not shown.
bool Shown(const engine::Component* component) {
    return component && component->gameObject().activeInHierarchy();
}

// The entry's layout height.
float EntryHeight(const engine::Component& entry) {
    const auto* layout = entry.GetComponent<engine::ui::LayoutElement>();
    // Without a layout element the answer is -1, which no expected height equals.
    return layout ? layout->minHeight() : -1.0f;
}

// The amoeba's body colour as its genetics record holds it.
engine::Color BodyColourOf(const engine::Guid& amoeba) {
    const auto genetics = AmoebaFile::LoadAmoebaGenetics(amoeba);
    return genetics ? engine::Color(genetics->bodyColor) : engine::Color::white();
}

// Calls the button's handlers directly, so it also works on a button that is hidden. The assertion
// ends only this helper; the calling test goes on after a null button.
void Press(engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
}

// Puts the merchandise screens on a screen manager with a small inventory, shop and gallery that
// the tests fill themselves. A test stores enclosures or paintings first and then calls Open,
// because the lists are checked right after opening.
class MerchandiseScreensTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Comes after the base SetUp, so that the recorder is the service in place when the
        // screens log their presses.
        engine::Services::Get().SetAnalytics(std::make_unique<RecordingAnalytics>(events));
        AmoebaFile::ConnectOwnedInstanceSaver();
        // The link is a raw pointer to a member of this fixture, so TearDown has to take it back.
        AmoebaFile::SetInventoryLink(&inventory);
        inventory.PopulateAvailable(kTable);
        MerchandiseAmoebaMugScreen::RegisterTemplate();
        MerchandiseAmoebaTShirtScreen::RegisterTemplate();
        MerchandisePaintingMugScreen::RegisterTemplate();
        MerchandisePaintingPosterScreen::RegisterTemplate();
        MerchandiseStaticItemScreen::RegisterTemplate();
        CartScreen::RegisterTemplate();
        manager = &Manager(
            {MerchandiseAmoebaMugScreen::TemplateName, MerchandiseAmoebaTShirtScreen::TemplateName,
             MerchandisePaintingMugScreen::TemplateName, MerchandisePaintingPosterScreen::TemplateName,
             MerchandiseStaticItemScreen::TemplateName, CartScreen::TemplateName});
        // A screen at the bottom of the stack, so the screens under test can pop themselves.
        for (auto& held : manager->screenPrefabs)
            if (auto* base = dynamic_cast<screens_fixture::BaseScreen*>(held.get()))
                base->gameObject().SetActive(true);
        // Without this screen the one under test would be the last of its group. The check below
        // makes sure that exactly one lies there before a test begins.
        manager->CreateActiveScreen<screens_fixture::BaseScreen>(Group::Normal, true);
        game.Step();
        ASSERT_EQ(manager->GetAllActiveScreens(Group::Normal).size(), 1u);
    }
    void TearDown() override {
        // The screens go first, while inventory, shop and gallery still exist. Only after that is
        // the inventory link removed, and the base class tears down the rest.
        if (managerObject) engine::DestroyImmediate(*managerObject);
        managerObject = nullptr;
        game.Step();
        AmoebaFile::SetInventoryLink(nullptr);
        ScreensTest::TearDown();
    }

    // An owned enclosure whose group holds a saved amoeba of each name; their GUIDs.
    std::vector<engine::Guid> StoreEnclosure(const std::vector<std::string>& names) {
        // Builds the chain of records that leads from an owned item to its amoebas: the inventory
        // item carries the enclosure's GUID, the enclosure's metadata names the group, and the
        // group lists the amoebas. Traits, genetics and states are saved for each of them.
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        for (const std::string& name : names) {
            AmoebaMaker& amoeba = MakeAmoeba();
            amoeba.traits->traitsRawValues.name = name;
            AmoebaFile::AmoebaRecords records;
            records.guid = amoeba.guid;
            // The records only point at the living amoeba's values, so they are saved while that
            // amoeba exists.
            records.traits = &amoeba.traits->traitsRawValues;
            records.genetics = &amoeba.genetics->geneticsRawValues;
            AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
            AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Low);
            amoeba.stateDynamics->SaveStates(UploadPriority::Low);
            group.amoebaGUIDs.push_back(amoeba.guid);
        }
        AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Low);
        EnclosureMetaData meta;
        meta.setEnclosureGUID(engine::Guid::NewGuid());
        meta.creationDate = engine::DateTime(2026, 3, 1, 12, 0, 0);
        meta.amoebaGroupGUID = group.groupGUID;
        AmoebaFile::SaveEnclosureMetaData(meta, false, UploadPriority::Never);
        InventoryManager::Instance instance;
        EXPECT_EQ(inventory.AddItem("enclosure_basic", meta.enclosureGUID(), instance), InventoryError::None);
        // The records must be on disk before a screen reads them, and before a test writes a
        // portrait whose file time is compared with theirs.
        AmoebaFile::FlushPendingSaves();
        return group.amoebaGUIDs;
    }

    // A painting file of one colour in the user root and its gallery entry.
    void AddPainting(const std::string& name, const engine::DateTime& date,
                     const std::vector<engine::Guid>& painters, bool writeFile = true) {
        // The gallery entry keeps the path relative to the user root; the file itself is written
        // below that root.
        const std::string relative = "/paintings/" + name + ".png";
        // Without the file the entry is still added, which gives a painting whose picture is
        // missing.
        if (writeFile) {
            auto texture = engine::Texture2D::Create(8, 8);
            texture->Fill(engine::Color32{200, 40, 40, 255});
            engine::Files::CreateDirectory(AmoebaFile::CurrentRoot() + "/paintings");
            engine::Files::WriteAllBytes(AmoebaFile::CurrentRoot() + relative, texture->EncodeToPNG());
        }
        media.GetAllEntries().push_back(std::make_shared<MediaManager::MediaEntry>(
            MediaManager::MediaType::AmoebaDrawing, "", date, relative, painters));
    }

    ScreenBase* TopScreen() { return manager->CurrentTopmostScreen(Group::Normal); }

    template <class T>
    T* Open() {
        T* screen = manager->CreateActiveScreen<T>(Group::Normal, true);
        EXPECT_NE(screen, nullptr);
        // Two frames let the new screen build its lists and choose its first entries.
        game.Step(2);
        return screen;
    }

    // Searches from the newest event backwards. The pointer refers into the list, so it must be
    // used before another event is logged or the list is cleared.
    const LoggedEvent* LastEvent(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    static std::vector<std::string> Titles(const MerchandiseCustomizationScreen::ListGroup& group) {
        std::vector<std::string> titles;
        // An entry that was destroyed shows as "<gone>" and so makes a comparison fail instead of
        // being skipped.
        for (const auto& entry : group.entries) titles.push_back(entry ? entry->GetTitle() : "<gone>");
        return titles;
    }

    // Counts the snapshot makers that are alive. One that has finished removes itself, so 0 means
    // that no portrait is being made.
    static int Makers() {
        return int(engine::GameObject::FindObjectsOfType<AmoebaSnapshotMaker>(true).size());
    }

    std::vector<LoggedEvent> events;
    InventoryManager inventory;
    ShopifyManager shop;
    MediaManager media;
    ScreenManager* manager = nullptr;
};

// ---- Designer

TEST_F(MerchandiseScreensTest, TheMugWalksFromTheAmoebasToTheColoursAndCannotAddToTheCart) {
    StoreEnclosure({"Ann"});
    auto* mug = Open<MerchandiseAmoebaMugScreen>();
    ASSERT_NE(mug, nullptr);
    ASSERT_EQ(mug->lists.size(), 2u);
    EXPECT_EQ(mug->lists[0].listID, "amoebas");
    EXPECT_EQ(mug->lists[1].listID, "colors");
    EXPECT_EQ(mug->currentListID, "amoebas");
    EXPECT_EQ(mug->optionsTitle->text(), "Select Amoeba");
    EXPECT_FALSE(Shown(mug->prevButton.get()));
    // The button names the list it leads to; on the last list it offers the cart instead.
    EXPECT_EQ(LabelOf(mug->nextButton.get()), "Color >");
    EXPECT_TRUE(Shown(mug->lists[0].scrollRect.get()));
    EXPECT_FALSE(Shown(mug->lists[1].scrollRect.get()));

    Press(mug->nextButton.get());
    const LoggedEvent* next = LastEvent("MerchOptionsNextPress");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->Find("index"), nullptr);
    // The event carries the index of the list that was left: 0 when going on from the amoebas, 1
    // when coming back from the colours.
    EXPECT_EQ(std::get<int64_t>(*next->Find("index")), 0);
    EXPECT_EQ(mug->optionsTitle->text(), "Select Color");
    EXPECT_TRUE(Shown(mug->prevButton.get()));
    EXPECT_EQ(LabelOf(mug->prevButton.get()), "< Amoeba");
    EXPECT_EQ(LabelOf(mug->nextButton.get()), "Add To Cart >");

    // On the last list this press tries to add to the cart. The shop of this fixture has no
    // merchandise, so the dialog appears and the screen stays on its list.
    Press(mug->nextButton.get());
    game.Step(2);
    auto* dialog = dynamic_cast<DialogBox*>(TopScreen());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(
        dialog->messageText->text(),
        "Unfortunately the item you selected is currently not available. Change your options and try again.");
    EXPECT_EQ(mug->currentListID, "colors");
    dialog->OnYesPressed();
    game.Step(2);

    Press(mug->prevButton.get());
    const LoggedEvent* prev = LastEvent("MerchOptionsPrevPress");
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(std::get<int64_t>(*prev->Find("index")), 1);
    EXPECT_EQ(mug->currentListID, "amoebas");
    // Cleared because the event of the earlier press would otherwise still be found.
    events.clear();
    // The button is hidden on the first list; its handler is called all the same and must do
    // nothing.
    Press(mug->prevButton.get());
    EXPECT_EQ(LastEvent("MerchOptionsPrevPress"), nullptr) << "nothing before the first list";
}

TEST_F(MerchandiseScreensTest, WithoutAmoebasTheAmoebaScreenShowsItsMessageThoughColoursAreThere) {
    auto* mug = Open<MerchandiseAmoebaMugScreen>();
    ASSERT_NE(mug, nullptr);
    ASSERT_NE(mug->ColorsGroup(), nullptr);
    // The three colours do not depend on what the player owns, so a check for any filled list
    // would let the screen open. The amoeba list alone decides here.
    EXPECT_EQ(mug->ColorsGroup()->entries.size(), 3u);
    EXPECT_TRUE(mug->IsShowingEmptyError());
    EXPECT_FALSE(Shown(mug->mainContainer.get()));
    EXPECT_EQ(mug->emptyMessage->text(), "You must have at least one amoeba to buy this item.");
}

TEST_F(MerchandiseScreensTest, TheTShirtStartsWithBlackAndMediumAndSumsUpInOrder) {
    StoreEnclosure({"Ann"});
    auto* shirt = Open<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    EXPECT_EQ(Titles(*shirt->ColorsGroup()), (std::vector<std::string>{"Black", "White", "Blue"}));
    EXPECT_EQ(Titles(*shirt->SizesGroup()),
              (std::vector<std::string>{"Extra Small", "Small", "Medium", "Large", "Extra Large"}));
    EXPECT_EQ(shirt->GetSelectedEntryInList(Lists::Colors)->GetTitle(), "Black");
    // Medium is the third of five sizes, so the choice at the start is not simply the first entry,
    // as it is for the colour.
    EXPECT_EQ(shirt->GetSelectedEntryInList(Lists::Sizes)->GetTitle(), "Medium");
    EXPECT_EQ(shirt->optionsSummary->text(), "Amoeba: Ann\nColor: Black\nSize: Medium");
    EXPECT_EQ(shirt->previewImage->color(), engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(shirt->IsShowingEmptyError());
    // The colour's overlay colour reaches the texts over the preview.
    auto* blue = shirt->FindEntry(Lists::Colors, "Blue");
    // One choice changes both the shirt and the texts over it: blue and black shirts differ from
    // the white one, whose overlay texts turn black to stay readable.
    shirt->SelectEntry(blue, true);
    EXPECT_EQ(shirt->previewImage->color(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(shirt->previewText->color(), engine::Color(1, 1, 1, 1));
    shirt->SelectEntry(shirt->FindEntry(Lists::Colors, "White"), true);
    EXPECT_EQ(shirt->loadingText->color(), engine::Color(0, 0, 0, 1));
    EXPECT_EQ(shirt->optionsSummary->text(), "Amoeba: Ann\nColor: White\nSize: Medium");
}

TEST(MerchandisePadding, ASummaryIsPaddedToItsMinimumLines) {
    struct Case {
        const char* text;
        int minimum;
        const char* padded;
    };
    // Blank lines and line ends at the close are removed first, then line ends are added up to the
    // minimum. In the second case one line is left and two ends make it three. A text that already
    // has more lines than asked for is not cut.
    const Case cases[] = {
        {"Amoeba: Ann\nColor: Black\n", 1, "Amoeba: Ann\nColor: Black"},
        {"Amoeba: Ann\n \r\n", 3, "Amoeba: Ann\n\n"},
        {"$12.00", 2, "$12.00\n"},
        {"", 2, "\n"},
        {"a\nb\nc", 2, "a\nb\nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MerchandiseCustomizationScreen::PadWithMinimumLines(c.text, c.minimum), c.padded) << c.text;
}

TEST_F(MerchandiseScreensTest, PaintingsAreListedNewestFirstAndAMissingFileIsLeftOut) {
    const auto painters = StoreEnclosure({"Ann"});
    // Added out of order on purpose. "gone" has the latest date, so it would come first if its
    // missing file did not keep it out.
    AddPainting("old", engine::DateTime(2026, 3, 2, 9, 0, 0), painters);
    AddPainting("gone", engine::DateTime(2026, 3, 9, 9, 0, 0), painters, false);
    AddPainting("new", engine::DateTime(2026, 3, 7, 9, 0, 0), painters);
    auto* poster = Open<MerchandisePaintingPosterScreen>();
    ASSERT_NE(poster, nullptr);
    ASSERT_NE(poster->ImagesGroup(), nullptr);
    EXPECT_EQ(poster->lists[0].title, "Select Painting");
    const auto& entries = poster->ImagesGroup()->entries;
    ASSERT_EQ(entries.size(), 2u);
    auto* newest = dynamic_cast<MerchandiseDelayedImageListEntry*>(entries[0].get());
    auto* oldest = dynamic_cast<MerchandiseDelayedImageListEntry*>(entries[1].get());
    ASSERT_TRUE(newest && oldest);
    EXPECT_EQ(newest->subTitle->text(), "7 March 2026");
    EXPECT_EQ(oldest->subTitle->text(), "2 March 2026");
    EXPECT_EQ(newest->GetTitle(), "Ann");
    EXPECT_EQ(poster->GetSelectedEntryInList(Lists::Images), newest);
    // Only the selected painting is read.
    EXPECT_TRUE(newest->SuccessfullyLoaded);
    EXPECT_FALSE(oldest->hasLoaded);
    // The large picture shares the entry's sprite, so the painting is not read a second time.
    EXPECT_EQ(poster->loadedImage->sprite, newest->image->sprite);
    EXPECT_EQ(poster->optionsSummary->text(), "Painted by: Ann\nDate: 7 March 2026\nColor: Black");
    // Heights are shares of a 1920 high screen: 0.157 of it is 301.44.
    EXPECT_NEAR(EntryHeight(*newest), 1920 * 0.157f, 0.01f);
}

TEST_F(MerchandiseScreensTest, APaintingScreenWithoutPaintingsSaysHowToGetOne) {
    // There is an amoeba but no painting, so the message has to name the paintings and not the
    // amoebas.
    StoreEnclosure({"Ann"});
    auto* mug = Open<MerchandisePaintingMugScreen>();
    ASSERT_NE(mug, nullptr);
    EXPECT_TRUE(mug->IsShowingEmptyError());
    EXPECT_EQ(
        mug->emptyMessage->text(),
        "You must have at least one amoeba painting to buy this item. Collect paintings by buying a drawing "
        "book in the digital store.");
}

TEST_F(MerchandiseScreensTest, TheStaticItemScreenWithoutListsAndItsBackKey) {
    auto* item = Open<MerchandiseStaticItemScreen>();
    ASSERT_NE(item, nullptr);

    EXPECT_TRUE(item->IsShowingEmptyError());
    EXPECT_EQ(item->emptyMessage->text(), "No options for this item are available. Please try again later.");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // After it comes a GUID in its 36-character form, 32 digits and 4 hyphens, which gives each
    // screen a tag of its own.
    EXPECT_EQ(item->cacheTag.rfind("MerchandiseStaticItemScreen-", 0), 0u);
    EXPECT_EQ(item->cacheTag.size(), std::string("MerchandiseStaticItemScreen-").size() + 36);

    // The details button opens only a web page.
    std::vector<std::string> opened;
    // Only the desktop device lets a test take the place of the opener.
    auto* device = dynamic_cast<engine::DesktopDevice*>(&engine::Services::Get().device());
    ASSERT_NE(device, nullptr);
    device->SetUrlOpenerForTests([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Four addresses are pressed, and only the https one may reach the opener; the script, the
    // file and the empty address are dropped.
    for (const char* address :
         {"javascript:alert(1)", "file:///etc/passwd", "", "https://shop.example/mug"}) {
        item->onlineStoreURL = address;
        Press(item->detailsButton.get());
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://shop.example/mug"}));
    ASSERT_NE(LastEvent("MerchOptionsDetailsPress"), nullptr);
    // The opener writes to a local vector, so it must not stay behind when the test ends.
    device->SetUrlOpenerForTests({});

    // A picture the screen tagged in the image cache goes with the screen.
    ImageCache& cache = engine::GameObject::Create("ImageCache").AddComponent<ImageCache>();
    auto picture = engine::Texture2D::Create(4, 4);
    picture->Fill(engine::Color32{1, 2, 3, 255});
    const std::string path = AmoebaFile::CurrentRoot() + "/shop_picture.png";
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, picture->EncodeToPNG()));
    // Keeps the texture object itself alive, so that it can still be asked afterwards whether the
    // engine has released it.
    std::shared_ptr<engine::Texture2D> tagged;
    cache.RetrieveImage(path, false, item->cacheTag,
                        [&tagged](ImageCache::CacheEntry& entry) { tagged = entry.Texture(); });
    // The picture comes through a callback some frames later; after 20 frames without it the test
    // fails instead of waiting on.
    for (int i = 0; i < 20 && !tagged; ++i) game.Step();
    ASSERT_NE(tagged, nullptr);
    EXPECT_FALSE(tagged->isDestroyed());

    // The back key closes the details first, then the screen.
    item->detailsOverlay->gameObject().SetActive(true);
    // With the details open the key closes only them and the screen stays on top. The next press
    // reaches the screen itself.
    PressBack();
    EXPECT_FALSE(item->detailsOverlay->gameObject().activeSelf());
    EXPECT_EQ(TopScreen(), item);
    PressBack();
    EXPECT_NE(TopScreen(), item);
    game.Step(2);
    EXPECT_TRUE(tagged->isDestroyed()) << "the screen's tag was the texture's last";
}

// ---- Entries

TEST_F(MerchandiseScreensTest, TheSelectedEntryCannotBePressedAgain) {
    StoreEnclosure({"Ann"});
    auto* shirt = Open<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    auto* medium = shirt->FindEntry(Lists::Sizes, "Medium");
    auto* large = shirt->FindEntry(Lists::Sizes, "Large");
    ASSERT_TRUE(medium && large);
    auto button = [](MerchandiseOptionsListEntry* entry) {
        return entry->GetComponentInChildren<engine::ui::Button>(true);
    };
    // The chosen entry's button is switched off and the others stay on. After the press below the
    // two have to change places, or the old choice could not be picked again.
    EXPECT_FALSE(button(medium)->interactable());
    EXPECT_TRUE(button(large)->interactable());
    // A press on the entry's own button reaches the screen.
    Press(button(large));
    EXPECT_EQ(shirt->GetSelectedEntryInList(Lists::Sizes), large);
    EXPECT_FALSE(button(large)->interactable());
    EXPECT_TRUE(button(medium)->interactable());
    EXPECT_EQ(shirt->optionsSummary->text(), "Amoeba: Ann\nColor: Black\nSize: Large");
    // 1920 * 0.09164 is about 175.95, lower than a painting's entry.
    EXPECT_NEAR(EntryHeight(*large), 1920 * 0.09164f, 0.01f);
}

TEST_F(MerchandiseScreensTest, AnUpToDatePortraitIsReusedAndAnOlderOneMadeAgain) {
    const auto guids = StoreEnclosure({"Ann", "Bob"});
    // Ann's portrait is newer than her records, Bob's older than his.
    auto portrait = engine::Texture2D::Create(16, 16);
    // A plain green that a rendered portrait would not have. Finding 200 in the middle pixel
    // further down proves that this file was loaded.
    portrait->Fill(engine::Color32{10, 200, 30, 255});
    for (const engine::Guid& guid : guids) {
        const std::string path = AmoebaFile::GetMerchandiseAmoebaImagePath(guid.ToString());
        engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
        ASSERT_TRUE(engine::Files::WriteAllBytes(path, portrait->EncodeToPNG()));
    }
    const std::string bobs = AmoebaFile::GetMerchandiseAmoebaImagePath(guids[1].ToString());
    // Puts the file two hours back instead of touching the records, so the test does not depend on
    // how finely the file system keeps its times.
    std::filesystem::last_write_time(bobs, std::filesystem::last_write_time(bobs) - std::chrono::hours(2));
    // Bob's records changed after his portrait was written.
    EXPECT_TRUE(MerchandiseAmoebaListEntry::PortraitIsUpToDate(guids[0]));
    EXPECT_FALSE(MerchandiseAmoebaListEntry::PortraitIsUpToDate(guids[1]));

    auto* shirt = Open<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    auto& amoebas = shirt->AmoebasGroup()->entries;
    ASSERT_EQ(amoebas.size(), 2u);
    auto* ann = dynamic_cast<MerchandiseAmoebaListEntry*>(amoebas[0].get());
    auto* bob = dynamic_cast<MerchandiseAmoebaListEntry*>(amoebas[1].get());
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(ann->amoebaName->text(), "Ann");
    EXPECT_TRUE(ann->SuccessfullyLoaded) << "the file was loaded, no maker needed";
    EXPECT_EQ(Makers(), 0);
    ASSERT_NE(ann->amoebaTexture, nullptr);
    EXPECT_EQ(ann->amoebaTexture->GetPixel(8, 8).ToColor32().g, 200);
    EXPECT_TRUE(Shown(shirt->previewAmoebaImage.get()));
    EXPECT_FALSE(Shown(shirt->loadingText.get()));
    // Not selected: Bob's portrait is neither loaded nor made.
    EXPECT_FALSE(bob->hasAttemptedMerchandiseImage);
    // Until its portrait is there, an entry shows the image in the amoeba's body colour.
    EXPECT_EQ(bob->amoebaImage->color(), engine::Color(BodyColourOf(guids[1])));

    shirt->SelectEntry(bob, true);
    // Choosing the entry is what starts the maker, in the same call and with no frame between.
    EXPECT_EQ(Makers(), 1) << "the old portrait is made again";
    EXPECT_FALSE(Shown(shirt->previewAmoebaImage.get()));
    EXPECT_TRUE(Shown(shirt->loadingText.get()));
    // Taken before the maker has finished, so that the later time can be told from this one.
    const auto before = std::filesystem::last_write_time(bobs);
    for (int i = 0; i < 30 && !bob->SuccessfullyLoaded; ++i) game.Step();
    ASSERT_TRUE(bob->SuccessfullyLoaded);
    EXPECT_EQ(Makers(), 0) << "the maker removed itself";
    // The file is encoded and written on the writer's thread.
    engine::BackgroundWriter::Shared().Wait();
    EXPECT_GT(std::filesystem::last_write_time(bobs), before) << "the file was written anew";
    EXPECT_TRUE(MerchandiseAmoebaListEntry::PortraitIsUpToDate(guids[1]));
    game.Step();
    EXPECT_TRUE(Shown(shirt->previewAmoebaImage.get())) << "the preview follows the frame after";
    EXPECT_EQ(shirt->previewAmoebaImage->sprite, bob->amoebaImage->sprite);
}

TEST_F(MerchandiseScreensTest, AnAmoebaWithoutRecordFilesHasItsPortraitMade) {
    AmoebaGroupValues group;
    group.groupGUID = engine::Guid::NewGuid();
    const engine::Guid stranger = engine::Guid::NewGuid();
    // The group lists a GUID for which no traits, genetics or states were ever saved.
    group.amoebaGUIDs.push_back(stranger);
    AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Low);
    EnclosureMetaData meta;
    meta.setEnclosureGUID(engine::Guid::NewGuid());
    meta.amoebaGroupGUID = group.groupGUID;
    AmoebaFile::SaveEnclosureMetaData(meta, false, UploadPriority::Never);
    InventoryManager::Instance instance;
    ASSERT_EQ(inventory.AddItem("enclosure_basic", meta.enclosureGUID(), instance), InventoryError::None);
    AmoebaFile::FlushPendingSaves();
    auto* mug = Open<MerchandiseAmoebaMugScreen>();
    ASSERT_NE(mug, nullptr);
    auto* entry = dynamic_cast<MerchandiseAmoebaListEntry*>(mug->AmoebasGroup()->GetFirstEntry());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetTitle(), "") << "no traits: no name";
    EXPECT_TRUE(entry->hasAttemptedMerchandiseImage);
    // There is no portrait file yet, and missing records must not make that count as up to date.
    EXPECT_FALSE(MerchandiseAmoebaListEntry::PortraitIsUpToDate(stranger));
    EXPECT_EQ(Makers(), 1);
}

TEST_F(MerchandiseScreensTest, OpeningADesignerLoadsOnlyTheSelectedPictures) {
    const auto guids = StoreEnclosure({"Ann", "Bob", "Cy"});
    AddPainting("one", engine::DateTime(2026, 3, 2, 9, 0, 0), guids);
    AddPainting("two", engine::DateTime(2026, 3, 3, 9, 0, 0), guids);
    auto* shirt = Open<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    // Counts the entries that have tried to get their portrait: of the three amoebas only the
    // chosen one should have.
    int attempted = 0;
    for (const auto& held : shirt->AmoebasGroup()->entries)
        if (auto* entry = dynamic_cast<MerchandiseAmoebaListEntry*>(held.get()))
            attempted += entry->hasAttemptedMerchandiseImage ? 1 : 0;
    EXPECT_EQ(attempted, 1);
    EXPECT_EQ(Makers(), 1) << "one portrait for the selected amoeba";
    auto* poster = Open<MerchandisePaintingPosterScreen>();
    ASSERT_NE(poster, nullptr);
    int read = 0;
    for (const auto& held : poster->ImagesGroup()->entries)
        if (auto* entry = dynamic_cast<MerchandiseDelayedImageListEntry*>(held.get()))
            read += entry->hasLoaded ? 1 : 0;
    EXPECT_EQ(read, 1);
    // The shirt screen still lies under the poster, so the one maker counted here is its own. A
    // second would come from the poster.
    EXPECT_EQ(Makers(), 1) << "the painting screen makes no portrait";
}

TEST_F(MerchandiseScreensTest, APortraitThatArrivesAfterItsEntryIsGoneIsReleasedAndStillWritten) {
    const auto guids = StoreEnclosure({"Ann"});
    auto* shirt = Open<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    auto makers = engine::GameObject::FindObjectsOfType<AmoebaSnapshotMaker>(true);
    ASSERT_EQ(makers.size(), 1u);
    std::shared_ptr<engine::Texture2D> arrived;
    // Takes a share in the captured texture, so that its state can be checked after the maker and
    // the entry are gone.
    makers[0]->onSaved.AddListener(
        [&arrived](AmoebaSnapshotMaker* maker) { arrived = maker->capturedTexture; });
    // Closes the screen while the maker is still at work, so the portrait arrives with no entry
    // left to take it.
    shirt->CancelButtonPressed();
    game.Step();
    for (int i = 0; i < 30 && !arrived; ++i) game.Step();
    ASSERT_NE(arrived, nullptr) << "the maker outlived the screen and saved";
    // Releasing the texture must not lose the picture: the file is still written, as checked
    // below.
    EXPECT_TRUE(arrived->isDestroyed()) << "nobody owned the portrait, so it was released";
    // The file is encoded and written on the writer's thread.
    engine::BackgroundWriter::Shared().Wait();
    EXPECT_TRUE(engine::Files::FileExists(AmoebaFile::GetMerchandiseAmoebaImagePath(guids[0].ToString())));
    game.Step();
    EXPECT_EQ(Makers(), 0);
}

// ---- Pictures

// Pixels of the frame (y up) near `colour`, every fourth pixel.
int CountNear(const engine::Texture2D& frame, engine::Color colour, float x0, float y0, float x1, float y1) {
    // The corners are shares of the 1080 by 1920 frame, turned into pixels here. Taking every
    // fourth pixel in both directions looks at one in sixteen, so the limits in the tests count
    // samples and not pixels. A channel may differ by 0.08, about 20 of 255 steps.
    int n = 0;
    for (int y = int(y0 * 1920); y < int(y1 * 1920); y += 4)
        for (int x = int(x0 * 1080); x < int(x1 * 1080); x += 4) {
            const engine::Color c = frame.GetPixel(x, y);
            if (std::abs(c.r - colour.r) < 0.08f && std::abs(c.g - colour.g) < 0.08f &&
                std::abs(c.b - colour.b) < 0.08f)
                ++n;
        }
    return n;
}

// Adds a capture of the drawn frame to the screen tests, for checks on what is really visible and
// not only on the state of the parts.
class MerchandisePictureTest : public MerchandiseScreensTest {
protected:
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        // A frame is run first, so that the capture shows the changes made just before the call.
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        // Kept for a look when asked for.
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
};

TEST_F(MerchandisePictureTest, TheTShirtDesignerShowsTheAmoebaPortraitOnTheBlackShirt) {
    const auto guids = StoreEnclosure({"Ann"});
    auto* shirt = Open<MerchandiseAmoebaTShirtScreen>();
    ASSERT_NE(shirt, nullptr);
    auto* ann = dynamic_cast<MerchandiseAmoebaListEntry*>(shirt->AmoebasGroup()->GetFirstEntry());
    ASSERT_NE(ann, nullptr);
    // Waits up to 30 frames for the portrait, since the chosen amoeba has no file yet and its
    // picture has to be made.
    for (int i = 0; i < 30 && !ann->SuccessfullyLoaded; ++i) game.Step();
    ASSERT_TRUE(ann->SuccessfullyLoaded);
    game.Step(3);
    auto frame = Picture("merchandise_tshirt");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Shown(shirt->previewAmoebaImage.get()));
    // The black shirt around the portrait, the amoeba's body colour on its chest.
    EXPECT_GT(CountNear(*frame, engine::Color(0, 0, 0, 1), 0.2f, 0.5f, 0.8f, 0.88f), 3000);
    const engine::Color body = BodyColourOf(guids[0]);
    // The body is also counted at 0.8 of its brightness, so that its shaded parts help to reach
    // the limit.
    EXPECT_GT(CountNear(*frame, body, 0.36f, 0.61f, 0.64f, 0.78f) +
                  CountNear(*frame, body * 0.8f, 0.36f, 0.61f, 0.64f, 0.78f),
              40);
    EXPECT_EQ(shirt->optionsTitle->text(), "Select Amoeba");
    EXPECT_EQ(shirt->optionsSummary->text(), "Amoeba: Ann\nColor: Black\nSize: Medium");
}

TEST_F(MerchandisePictureTest, TheEmptyCartShowsItsFrameAndNoRows) {
    auto* cart = Open<CartScreen>();
    ASSERT_NE(cart, nullptr);
    game.Step(3);
    auto frame = Picture("merchandise_cart");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(cart->totalPrice->text(), "Empty");
    // The cart frame's teal rim down the left edge; the list area is the frame's light face.
    EXPECT_GT(CountNear(*frame, engine::Color(0.2f, 0.5f, 0.52f, 1), 0.0f, 0.3f, 0.01f, 0.7f), 20);
    // Of about 57,000 samples more than a quarter must show the bare face; rows lying over it
    // would lower the count.
    const int light = CountNear(*frame, engine::Color(0.93f, 0.96f, 0.95f, 1), 0.1f, 0.25f, 0.9f, 0.8f);
    EXPECT_GT(light, 15000) << "no rows in the list";
}

// ---- Cart

class CartScreenTest : public MerchandiseScreensTest {
protected:
    // Puts one article into the shop, built on the inventory's mug from the table above. The
    // inventory owns the mug and the shop only points at it.
    void SetUp() override {
        MerchandiseScreensTest::SetUp();
        InventoryItem* mug = inventory.GetInventoryItemBySKU("merch_mug");
        ASSERT_NE(mug, nullptr);
        // The item's own price, which goes to the analytics. It differs from the $0.00 that the
        // empty variant shows in the cart, so the two cannot be mixed up.
        mug->realWorldCost = 12.5;
        shop.merchandiseISOCurrencyCode = "USD";
        shop.merchandise.push_back(std::make_unique<ShopifyManager::Merchandise>(Product(), mug));
    }
    // The line refers to the last article of the shop without owning it, so SetUp must have added
    // one before.
    void AddLine() {
        shop.cart.push_back(
            std::make_unique<ShopifyManager::CartEntry>(ProductVariant(), shop.merchandise.back().get(), 1));
    }
    // Collects the rows afresh from the list. Ask again after a change instead of keeping the
    // pointers, since the rows may have been rebuilt.
    std::vector<CartListEntry*> Rows(CartScreen& cart) {
        return cart.cartList->content->gameObject().GetComponentsInChildren<CartListEntry>(true);
    }
};

TEST_F(CartScreenTest, AnEmptyCartSaysSoWithoutCheckout) {
    auto* cart = Open<CartScreen>();
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->totalPrice->text(), "Empty");
    EXPECT_TRUE(Rows(*cart).empty());
    EXPECT_FALSE(Shown(cart->checkoutButton.get()));
}

TEST_F(CartScreenTest, ALineWithoutOptionsShowsItsPriceFirstAndDeletingTheLastEmptiesTheCart) {
    AddLine();
    auto* cart = Open<CartScreen>();
    ASSERT_NE(cart, nullptr);
    auto rows = Rows(*cart);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->title->text(), "Mug");
    // The variant has no options to describe, so the price moves up into the first line and the
    // second stays empty.
    EXPECT_EQ(rows[0]->description1->text(), "$0.00");
    EXPECT_EQ(rows[0]->description2->text(), "");
    EXPECT_FALSE(Shown(rows[0]->previewImage.get())) << "no picture yet";
    EXPECT_TRUE(Shown(cart->checkoutButton.get()));
    EXPECT_EQ(cart->totalPrice->text(), "$0.00");
    EXPECT_NEAR(rows[0]->GetComponent<engine::ui::LayoutElement>()->minHeight(), 1920 * 0.26667f, 0.01f);

    // "No" keeps the line.
    Press(rows[0]->deleteButton.get());
    game.Step(2);
    auto* question = dynamic_cast<DialogBox*>(TopScreen());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->messageText->text(), "Delete the item \"Mug\"?");
    EXPECT_EQ(question->buttonYesText(), "Yes");
    EXPECT_EQ(question->buttonCancelText(), "No");
    // "No" must leave both the line in the shop and the event log as they were.
    Press(question->buttonCancel.get());
    game.Step(2);
    EXPECT_EQ(shop.NumberOfEntries(), 1);
    EXPECT_EQ(LastEvent("remove_from_cart"), nullptr);

    Press(Rows(*cart)[0]->deleteButton.get());
    game.Step(2);
    question = dynamic_cast<DialogBox*>(TopScreen());
    ASSERT_NE(question, nullptr);
    Press(question->buttonYes.get());
    game.Step(2);
    EXPECT_EQ(shop.NumberOfEntries(), 0);
    EXPECT_EQ(cart->totalPrice->text(), "Empty");
    EXPECT_TRUE(Rows(*cart).empty());
    EXPECT_FALSE(Shown(cart->checkoutButton.get()));
    const LoggedEvent* removed = LastEvent("remove_from_cart");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(std::get<std::string>(*removed->Find("item_name")), "Mug");
    // 12.5 is the item's own cost and not the line's $0.00.
    EXPECT_EQ(std::get<double>(*removed->Find("price")), 12.5);
    EXPECT_EQ(std::get<std::string>(*removed->Find("currency")), "USD");
}

TEST_F(CartScreenTest, ThePictureShowsOnceTheLineHasOne) {
    AddLine();
    auto* cart = Open<CartScreen>();
    ASSERT_NE(cart, nullptr);
    auto texture = engine::Texture2D::Create(4, 4);
    // The sprite is set after the screen was opened, so the row has to look again by itself; one
    // frame later it shows the very same sprite.
    shop.cart.back()->sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4));
    game.Step();
    EXPECT_TRUE(Shown(Rows(*cart)[0]->previewImage.get()));
    EXPECT_EQ(Rows(*cart)[0]->previewImage->sprite, shop.cart.back()->sprite);
}

}  // namespace
