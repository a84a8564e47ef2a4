// The gallery screens: entries newest first on pages of 3 x 3 thumbnails with one bullet per page
// (none for one page, only the empty text for none), the stored index left in its order, the last
// page given up when its only entry is deleted, a refill reusing its pages and thumbnails, a title
// saved only when changed, sharing a certificate as its own file and a painting as a framed
// picture into the outbox, and the parental gate asked first when sharing is switched off.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../world/amoeba/life/screens/screens_fixture.h"
#include "activities/media/media_detail_screen.h"
#include "activities/media/media_manager.h"
#include "activities/media/media_viewer.h"
#include "activities/media/simple_image_maker.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/files.h"
#include "engine/core/templates.h"
#include "engine/render/texture_2d.h"
#include "engine/services/share/outbox_share_sheet.h"

namespace {

using MediaType = MediaManager::MediaType;
using Group = ScreenManager::ScreenGroup;

// Gives the gallery and detail screens real entries to show. Add writes a picture file and
// registers it with the MediaManager; OpenGallery and OpenDetail then push a screen and step two
// frames so that it has filled itself. Tests press buttons by calling the screens' handlers, step
// the game, and read the outcome from the screens, the entries and the files on disk. A returned
// screen reference is good until that screen is popped.
class GalleryTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The templates are registered before their names are handed to Manager.
        MediaViewer::RegisterTemplate();
        ParentalControlsUnlockScreen::RegisterTemplate();
        mediaObject = &engine::GameObject::Create("Managers");
        media = &mediaObject->AddComponent<MediaManager>();
        screens = &Manager({MediaViewer::TemplateName, MediaDetailScreen::TemplateName,
                            ParentalControlsUnlockScreen::TemplateName});
    }
    void TearDown() override {
        if (mediaObject) engine::DestroyImmediate(*mediaObject);
        ScreensTest::TearDown();
    }
    // An entry with a picture file, made `daysAgo` days ago.
    MediaManager::Entry Add(MediaType type, int daysAgo, int pictureWidth = 40, int pictureHeight = 30) {
        // A fresh Guid keeps the entries' files apart, and the extension matches the encoding
        // chosen below: JPG for a certificate, PNG for the rest.
        const std::string relative = "/drawings/picture-" + engine::Guid::NewGuid().ToString() +
                                     (type == MediaType::BirthCertificate ? ".jpg" : ".png");
        const std::string full = AmoebaFile::CurrentRoot() + relative;
        // The folder has to exist before the picture is written into it.
        engine::Files::CreateDirectory(engine::Files::ParentFolder(full));
        auto picture = engine::Texture2D::Create(pictureWidth, pictureHeight);
        picture->Fill(engine::Color32(120, 60, 200, 255));
        picture->Apply();
        engine::Files::WriteAllBytes(
            full, type == MediaType::BirthCertificate ? picture->EncodeToJPG(90) : picture->EncodeToPNG());
        // A larger daysAgo makes an older entry, which is how the tests fix the order in the
        // gallery.
        return media->AddMedia(type, "", engine::DateTime::Now() - engine::TimeSpan::FromDays(daysAgo),
                               relative, {}, UploadPriority::Low);
    }
    MediaViewer& OpenGallery() {
        auto* viewer = screens->CreateActiveScreen<MediaViewer>(Group::Normal, true);
        // ASSERT_NE returns without a value, so it cannot be used in a function that returns a
        // reference.
        EXPECT_NE(viewer, nullptr);
        game.Step(2);
        return *viewer;
    }
    static int ShownEntries(const MediaViewerPage& page) {
        int shown = 0;
        // A page keeps a thumbnail for its empty cells too, so a cell counts when it holds an
        // entry.
        for (const auto& thumbnail : page.uiEntries)
            if (thumbnail && thumbnail->entry()) ++shown;
        return shown;
    }
    MediaDetailScreen& OpenDetail(const MediaManager::Entry& entry) {
        auto* detail = screens->CreateActiveScreen<MediaDetailScreen>(Group::Normal, true);
        EXPECT_NE(detail, nullptr);
        // The entry is set before the first frame, so the screen does not run a frame without one.
        detail->setEntry(entry);
        game.Step(2);
        return *detail;
    }
    // The files of the outbox folder the last share went to.
    static std::vector<std::string> Shared(const MediaDetailScreen& detail) {
        std::vector<std::string> names;
        // Before a first share there may be no sharer; the list is then empty.
        if (!detail.sharer()) return names;
        for (const std::string& file : engine::Files::ListFiles(detail.sharer()->lastLocation()))
            names.push_back(engine::Files::FileName(file));
        return names;
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 60) {
        for (int i = 0; i < frames && !done(); ++i) game.Step();
        // The condition is asked once more after the loop, so it must be repeatable, and a success
        // in the very last frame still counts.
        return done();
    }

    engine::GameObject* mediaObject = nullptr;
    MediaManager* media = nullptr;
    ScreenManager* screens = nullptr;
};

TEST_F(GalleryTest, AnEmptyGalleryShowsOnlyItsText) {
    MediaViewer& viewer = OpenGallery();
    EXPECT_TRUE(viewer.pages.empty());
    EXPECT_TRUE(viewer.paginationBullets.empty());
    EXPECT_TRUE(viewer.emptyText->gameObject().activeSelf());
}

TEST_F(GalleryTest, PagesHoldNineEntriesNewestFirstWithBulletsOnlyForMoreThanOnePage) {
    struct Case {
        int entries, pages, bullets, lastPageShown;
    };
    // The cases sit on the edge of a page: nine entries fill one exactly, and the tenth opens a
    // second page that shows 1.
    for (const Case c : {Case{1, 1, 0, 1}, Case{9, 1, 0, 9}, Case{10, 2, 2, 1}}) {
        SCOPED_TRACE(c.entries);
        // The manager lives through all three cases, so the entries of the previous one are
        // dropped first.
        media->userMedia.mediaEntries.clear();
        // Added oldest last, so the index is not already newest first.
        for (int i = 0; i < c.entries; ++i) Add(MediaType::AmoebaDrawing, i * 2 % 7 + i);
        // A copy taken before the gallery opens; it would differ afterwards if the viewer sorted
        // the manager's own list instead of its copy.
        const std::vector<MediaManager::Entry> stored = media->GetAllEntries();
        MediaViewer& viewer = OpenGallery();
        ASSERT_EQ(int(viewer.pages.size()), c.pages);
        EXPECT_EQ(int(viewer.paginationBullets.size()), c.bullets);
        EXPECT_FALSE(viewer.emptyText->gameObject().activeSelf());
        ASSERT_EQ(viewer.pages.back()->uiEntries.size(), 9u) << "every cell is there, empty ones hidden";
        EXPECT_EQ(ShownEntries(*viewer.pages.back()), c.lastPageShown);
        // Equal dates are allowed, as the order between them is not fixed here.
        for (size_t i = 1; i < viewer.allEntries.size(); ++i)
            EXPECT_GE(viewer.allEntries[i - 1]->dateCreated, viewer.allEntries[i]->dateCreated);
        EXPECT_EQ(media->GetAllEntries(), stored) << "the stored index keeps its order";
        // The next case needs a viewer built from its own entries, so this one is removed first.
        screens->PopScreen(Group::Normal, &viewer, false);
        game.Step(2);
    }
}

TEST_F(GalleryTest, ThumbnailsOfTheCurrentPageLoadOnePerFrame) {
    for (int i = 0; i < 3; ++i) Add(MediaType::Screenshot, i);
    MediaViewer& viewer = OpenGallery();
    // The condition covers all nine cells of the page. Six of them have no entry, so an empty cell
    // has to report itself loaded as well, or the wait would run out.
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& thumbnail : viewer.pages[0]->uiEntries)
            if (!thumbnail->thumbnailLoaded) return false;
        return true;
    }));
    for (const auto& thumbnail : viewer.pages[0]->uiEntries) {
        if (thumbnail->entry()) {
            EXPECT_NE(thumbnail->thumbnailImage->sprite, nullptr);
        }
    }
}

TEST_F(GalleryTest, DeletingTheLastPagesOnlyEntryReturnsToTheNewLastPage) {
    for (int i = 0; i < 10; ++i) Add(MediaType::AmoebaDrawing, i);
    MediaViewer& viewer = OpenGallery();
    // Screens are counted from 0, so this is the second page, which holds the oldest entry alone.
    viewer.scrollSnap->GoToScreen(1);
    game.Step();
    // The list runs newest first, so the last is the oldest. The handle is kept to read the
    // entry's deleted flag once the gallery has let go of it.
    MediaManager::Entry oldest = viewer.allEntries.back();
    MediaDetailScreen& detail = OpenDetail(oldest);
    detail.OnDeleteButtonPressed();
    game.Step(2);
    // The button leads to a question first; the cast gives null if another screen is on top.
    auto* dialog = dynamic_cast<DialogBox*>(screens->CurrentTopmostScreen(Group::Normal));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), "Permanently delete Painting?");
    dialog->buttonYes->onClick.Invoke();
    game.Step(3);
    EXPECT_TRUE(oldest->deleted);
    // Both the dialog and the detail screen have closed, leaving the gallery on top.
    EXPECT_EQ(screens->CurrentTopmostScreen(Group::Normal), &viewer);
    ASSERT_EQ(viewer.pages.size(), 1u);
    EXPECT_EQ(viewer.scrollSnap->CurrentPage(), 0);
    EXPECT_EQ(viewer.allEntries.size(), 9u);
}

// A refill keeps each page and each thumbnail that shows the same entry (an empty cell is made
// anew); after the newest entry goes, every thumbnail moves up one slot, and each page's children
// stand in its slots' order.
TEST_F(GalleryTest, ARefillReusesThePagesAndThumbnailsInTheirSlots) {
    for (int i = 0; i < 10; ++i) Add(MediaType::AmoebaDrawing, i);
    MediaViewer& viewer = OpenGallery();
    // Leaves time for the thumbnails to load, which the check for a second load below depends on.
    game.Step(12);
    // These are copies of the references, so a page or thumbnail that was replaced differs from
    // its old reference, and one that was destroyed reads as null.
    const std::vector<engine::Ref<MediaViewerPage>> pages = viewer.pages;
    const std::vector<engine::Ref<MediaViewerEntry>> thumbnails = viewer.uiEntries;
    ASSERT_EQ(thumbnails.size(), 18u);
    // Slot order is the order in uiEntries; a reused thumbnail must also be moved to the same
    // place among the page's children, or it would be laid out in its old cell.
    auto inSlotOrder = [&] {
        for (const auto& page : viewer.pages) {
            int slot = 0;
            for (const auto& thumbnail : page->uiEntries) {
                if (&thumbnail->transform() != page->transform().GetChild(slot)) return false;
                ++slot;
            }
        }
        return true;
    };
    viewer.Populate();
    game.Step();
    EXPECT_EQ(viewer.pages, pages);
    // Slots 10 to 17 are the second page's empty cells, which are made anew and so not compared.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(viewer.uiEntries[i], thumbnails[i]) << i;
    EXPECT_TRUE(viewer.uiEntries[0]->thumbnailLoaded) << "no second load";
    EXPECT_TRUE(inSlotOrder());

    media->DeleteEntry(viewer.allEntries.front());
    viewer.Populate();
    game.Step();
    ASSERT_EQ(viewer.pages.size(), 1u);
    EXPECT_EQ(viewer.pages[0], pages[0]);
    // The thumbnail of slot 9 was the first of the second page and now stands in slot 8, the last
    // of the first page, so it changes its parent as well as its slot.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(viewer.uiEntries[i], thumbnails[i + 1]) << i;
    EXPECT_TRUE(inSlotOrder());
    EXPECT_EQ(pages[1].get(), nullptr) << "the second page is gone";
}

TEST_F(GalleryTest, ATitleIsSavedOnLeavingOnlyWhenChanged) {
    MediaManager::Entry entry = Add(MediaType::Screenshot, 0);
    const std::string index = AmoebaFile::CurrentRoot() + "/media/mediainfo.dat";
    // The unchanged title has to come first: the second pass renames the entry, and the field
    // would no longer start as "Photo".
    for (const std::string typed : {"Photo", "Our day out"}) {
        SCOPED_TRACE(typed);
        // A save still waiting from before would otherwise write the index after its deletion and
        // pass for one made by the screen.
        AmoebaFile::FlushPendingSaves();
        engine::Files::DeleteFile(index);
        MediaDetailScreen& detail = OpenDetail(entry);
        EXPECT_EQ(detail.titleInputField->text(), "Photo");
        detail.titleInputField->setText(typed);
        detail.OnBackButtonPressed();
        game.Step(2);
        // Saves are deferred, so without this the file might not be there yet even though the
        // title was changed.
        AmoebaFile::FlushPendingSaves();
        EXPECT_EQ(engine::Files::FileExists(index), typed != "Photo");
        EXPECT_EQ(entry->title, typed);
    }
}

TEST_F(GalleryTest, ACertificateIsSharedAsItsFileAndAPaintingAsAFramedPicture) {
    MediaManager::Entry certificate = Add(MediaType::BirthCertificate, 1);
    MediaDetailScreen& first = OpenDetail(certificate);
    first.OnShareButtonPressed();
    ASSERT_TRUE(StepUntil([&] { return !first.waitingForShare; }));
    const std::vector<std::string> shared = Shared(first);
    // The file keeps its own name in the outbox, whereas the painting below arrives as image.png.
    EXPECT_NE(std::find(shared.begin(), shared.end(), engine::Files::FileName(certificate->path)),
              shared.end());
    EXPECT_NE(std::find(shared.begin(), shared.end(), "share.txt"), shared.end());
    first.OnBackButtonPressed();
    game.Step(2);

    MediaManager::Entry painting = Add(MediaType::AmoebaDrawing, 2, 64, 48);
    MediaDetailScreen& second = OpenDetail(painting);
    second.OnShareButtonPressed();
    // The second press comes while the first share is still waiting and must not start another.
    second.OnShareButtonPressed();
    ASSERT_TRUE(StepUntil([&] { return !second.waitingForShare; }));
    EXPECT_EQ(Shared(second), (std::vector<std::string>{"image.png", "share.txt"}));
    // A missing file reads as empty text here, so it fails the comparison instead of ending the
    // test.
    EXPECT_EQ(engine::Files::ReadAllText(second.sharer()->lastLocation() + "/share.txt").value_or(""),
              MediaManager::GetSharingString(MediaType::AmoebaDrawing, {}));
    EXPECT_TRUE(second.shareButton->interactable());
}

TEST_F(GalleryTest, AFramedPictureIsCapturedInItsMakersSecondFrame) {
    MediaManager::Entry painting = Add(MediaType::AmoebaDrawing, 2, 64, 48);
    MediaDetailScreen& detail = OpenDetail(painting);
    detail.OnShareButtonPressed();  // the detail screen's maker template is made with its first share
    ASSERT_TRUE(StepUntil([&] { return !detail.waitingForShare; }));
    // The maker is created directly, without the screen, so its frames can be counted from the
    // moment it is activated.
    engine::GameObject* object =
        engine::Templates::Instantiate(MediaDetailScreen::ShareImageMakerTemplateName);
    ASSERT_NE(object, nullptr);
    object->transform().setPosition(engine::Vector3(-5000, -5000, 0));
    auto* maker = object->GetComponent<SimpleImageMaker>();
    maker->mediaEntry = painting;
    int frame = 0, capturedIn = -1;
    bool successful = false;
    // The listener captures frame by reference and so records the loop's count at the time of the
    // capture.
    maker->onCaptured.AddListener([&](SimpleImageMaker*, std::shared_ptr<engine::Texture2D>, bool ok) {
        capturedIn = frame;
        successful = ok;
    });
    // Activated last, once the entry and the listener are in place, so nothing can be captured
    // unheard.
    object->SetActive(true);
    // The count starts at 1 and the loop stops once a capture is recorded. A capture during
    // SetActive would give 0, and none within ten frames leaves -1.
    for (frame = 1; frame <= 10 && capturedIn < 0; ++frame) game.Step();
    EXPECT_TRUE(successful);
    EXPECT_EQ(capturedIn, 2);
}

TEST_F(GalleryTest, WithSharingSwitchedOffThePasscodeComesFirstAndCancellingEndsTheShare) {
    engine::GameObject& parentalObject = engine::GameObject::Create("Parental");
    auto& parental = parentalObject.AddComponent<ParentalControlsManager>();
    parental.settings.passcodeVerifier = "verifier";
    parental.settings.email = "parent@example.com";
    parental.settings.parentalControlsEnabled = true;
    parental.settings.disableSocialSharing = true;
    // Confirms that the settings above really switch sharing off; otherwise the gate would be
    // missing for the wrong reason.
    ASSERT_TRUE(parental.ShouldDisableSocialSharing());
    MediaDetailScreen& detail = OpenDetail(Add(MediaType::BirthCertificate, 0));
    detail.OnShareButtonPressed();
    game.Step(2);
    auto* gate = dynamic_cast<ParentalControlsUnlockScreen*>(screens->CurrentTopmostScreen(Group::Normal));
    ASSERT_NE(gate, nullptr);
    // The share stays pending while the gate is open, and the outbox shows that nothing has been
    // sent ahead of the answer.
    EXPECT_TRUE(detail.waitingForShare);
    EXPECT_TRUE(engine::Files::ListDirectories(engine::OutboxShareSheet::OutboxFolder()).empty())
        << "nothing shared";
    gate->CancelScreen();
    game.Step(3);
    EXPECT_FALSE(detail.waitingForShare);
    EXPECT_TRUE(detail.shareButton->interactable());
    EXPECT_EQ(detail.sharer()->lastLocation(), "");
    // TearDown does not know this object, so the test removes it and its settings itself.
    engine::DestroyImmediate(parentalObject);
}

}  // namespace
