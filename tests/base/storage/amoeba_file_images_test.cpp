// Image names, formats and the background write with its one writer thread.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "storage_fixture.h"

namespace {

using engine::DateTime;
using engine::Files;
using engine::Guid;
using engine::Texture2D;
using Format = AmoebaFile::ImageFormat;

// Byte i holds i * 7 cut to eight bits, so neighbouring bytes differ and a swapped row, column or
// channel shows up when pixels are compared. Byte 36 is 252, and byte 37 would be 259 and is
// stored as 3.
std::shared_ptr<Texture2D> Picture(int w = 3, int h = 2) {
    auto texture = Texture2D::Create(w, h);
    std::span<uint8_t> pixels = texture->rawData();
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    return texture;
}

// Copies the bytes out of the texture's span, so the result can still be compared after a save has
// destroyed the texture.
std::vector<uint8_t> Pixels(const Texture2D& texture) {
    std::span<const uint8_t> raw = texture.GetRawTextureData();
    return {raw.begin(), raw.end()};
}

// The fixture for tests that may leave work with the image writer. That writer is reached through
// static functions, so what one test leaves pending would otherwise run on into the next.
class AmoebaFileImages : public StorageTest {
protected:
    // Pending writes finish first, while the base fixture's state still stands. In the other order
    // a late write or its callback could run after the base has been torn down.
    void TearDown() override {
        AmoebaFile::FinishBackgroundImageWrites();
        StorageTest::TearDown();
    }
    // Frames until the writer thread has finished what it was given (bounded).
    void PumpUntilWritten(const std::string& path) {
        // Stops once the file exists or after 500 rounds of at least 2 ms, about one second, so a
        // write that never lands fails the test instead of hanging it. The file can appear before
        // its callback has run, so a test that needs the callback must go on pumping.
        for (int i = 0; i < 500 && !Files::FileExists(path); ++i) {
            AmoebaFile::UpdateBackgroundImageWrites();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(AmoebaFileImages, FormatsExtensionsAndMimeTypes) {
    struct Case {
        Format format;
        const char* extension;
        const char* mime;
    };
    // EXR and Raw share the generic octet-stream type, so the MIME type alone does not tell them
    // apart; the extension does.
    for (Case c : {Case{Format::PNG, ".png", "image/png"}, Case{Format::JPEG, ".jpg", "image/jpeg"},
                   Case{Format::EXR, ".exr", "application/octet-stream"},
                   Case{Format::Raw, ".raw", "application/octet-stream"}}) {
        EXPECT_EQ(AmoebaFile::GetImageFormatExtension(c.format), c.extension);
        EXPECT_EQ(AmoebaFile::GetImageMIMEType(c.format), c.mime);
    }
    // None has neither an extension nor a MIME type: both lookups give an empty string and log
    // which case was missing, rather than failing.
    EXPECT_EQ(AmoebaFile::GetImageFormatExtension(Format::None), "");
    EXPECT_TRUE(log.Contains("Missing extension case for ImageFormat: None"));
    EXPECT_EQ(AmoebaFile::GetImageMIMEType(Format::None), "");
    EXPECT_TRUE(log.Contains("Missing MIME case for ImageFormat: None"));
    EXPECT_EQ(AmoebaFile::ClothesImageMIMEType(), "image/png");

    // The extension comes back in lower case, without its dot and without the query:
    // "photo.JPG?size=2" gives "jpg". A name with no dot comes back whole, so "NoDot" gives
    // "nodot", and callers can't take a non-empty result as proof of an extension.
    EXPECT_EQ(AmoebaFile::GetExtension("http://x.org/photo.JPG?size=2"), "jpg");
    EXPECT_EQ(AmoebaFile::GetExtension("NoDot"), "nodot");
    // An escaped space at the end does not count as part of the extension.
    EXPECT_EQ(AmoebaFile::GetExtension("a.png%20"), "png");
    // Both spellings, jpg and jpeg, lead to the same format in either case, though saving uses
    // ".jpg".
    EXPECT_EQ(AmoebaFile::GetImageFormatFromExtension("a.jpg"), Format::JPEG);
    EXPECT_EQ(AmoebaFile::GetImageFormatFromExtension("a.JPEG"), Format::JPEG);
    EXPECT_EQ(AmoebaFile::GetImageFormatFromExtension("a.raw"), Format::Raw);
    EXPECT_EQ(AmoebaFile::GetImageFormatFromExtension("a.gif"), Format::None);
    EXPECT_TRUE(log.Contains("Unrecognized image extension: a.gif"));
}

TEST_F(AmoebaFileImages, APaintingIsNamedByTheTwelveHourDateAndANewGuid) {
    // The clock is fixed at 13:05:09, which the twelve-hour name writes as 01-05-09. A painting
    // made at 01:05:09 on the same day would share that prefix, so the date alone can't keep names
    // apart.
    DateTime::SetDeviceClock(std::make_shared<engine::ManualDeviceClock>(
        DateTime(2019, 4, 3, 13, 5, 9, 0, engine::DateTimeKind::Utc)));
    Guid amoeba = Guid::NewGuid();
    std::string first = AmoebaFile::SaveAmoebaDrawing(amoeba, Picture(), Format::PNG, true, nullptr);
    std::string second = AmoebaFile::SaveAmoebaDrawing(amoeba, Picture(), Format::PNG, true, nullptr);
    // The returned path starts at "/drawings/" and leaves out the root, whereas
    // SaveAmoebaSnapshotImage returns the full path.
    std::string prefix = "/drawings/" + amoeba.ToString() + "/painting-19-04-03-01-05-09-";
    ASSERT_TRUE(first.starts_with(prefix)) << first;
    EXPECT_TRUE(first.ends_with("-3x2.png")) << first;
    // A guid's text is 32 hex digits and 4 hyphens, 36 characters. Checking the total length shows
    // that nothing else stands between the date and the size.
    EXPECT_EQ(first.size(), prefix.size() + 36 + std::string("-3x2.png").size());
    // Clock, amoeba and picture size are the same for both, so the guid is what keeps the second
    // painting from overwriting the first.
    EXPECT_NE(first, second);
}

TEST_F(AmoebaFileImages, AnImmediateSaveOfAnUnknownExtensionCallsBackWritesNothingAndDestroys) {
    auto texture = Picture();
    std::string called;
    std::string path = Root() + "/screenshots/x.gif";
    // The third argument asks for a background write and the fourth for the texture to be
    // destroyed. The callback still gets the path although nothing was written, so hearing back is
    // no proof that a file exists.
    AmoebaFile::SaveImage(path, texture, false, true, [&](const std::string& p) { called = p; });
    EXPECT_EQ(called, path);
    EXPECT_FALSE(OnDisk(path));
    // The destroy flag holds on failure too; a caller that passed true must not use the texture
    // afterwards, whatever became of the save.
    EXPECT_TRUE(texture->isDestroyed());
}

// Encoded on the writer's thread from a copy of the pixels: the file holds the bytes an immediate
// save writes, the caller hears at once, and the picture can be read before it is on the disk.
TEST_F(AmoebaFileImages, APictureSavedInTheBackgroundHasTheBytesOfAnImmediateSave) {
    // Three pixel layouts with three encoders make nine rounds. The layouts reuse the same three
    // file names, so from the second layout on an older file already lies at the path, and the
    // read must give the new bytes, not the old ones.
    for (engine::TextureFormat format :
         {engine::TextureFormat::RGBA32, engine::TextureFormat::RGB24, engine::TextureFormat::Alpha8})
        for (const std::string extension : {".png", ".jpg", ".exr"}) {
            SCOPED_TRACE(std::to_string(int(format)) + extension);
            // Width and height differ, so swapping them would change the file. An RGB24 row is 5 *
            // 3 = 15 bytes, which also catches code that counts on rows being a multiple of four
            // bytes.
            auto texture = Texture2D::Create(5, 3, format, false);
            std::span<uint8_t> pixels = texture->rawData();
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 11);
            // The folder "later/new" does not exist in the first round, so the background write
            // has to make it.
            const std::string now = Root() + "/now/x" + extension,
                              later = Root() + "/later/new/x" + extension;
            // The reference file is written first because this save leaves the texture alive,
            // while the background save below destroys it.
            ASSERT_TRUE(AmoebaFile::SaveImageToDiskImmediate(now, *texture));
            const std::vector<uint8_t> expected = Read(now);
            ASSERT_FALSE(expected.empty());

            std::string called;
            AmoebaFile::SaveImageInBackground(later, texture, true,
                                              [&](const std::string& p) { called = p; });
            // Nothing has been pumped or finished yet: SaveImageInBackground calls back before it
            // returns, unlike SaveImage, whose callback waits for a later update.
            EXPECT_EQ(called, later);
            EXPECT_TRUE(texture->isDestroyed());
            // Both calls must answer for a picture that is still on its way to the disk, so no
            // wait is needed before them.
            EXPECT_TRUE(AmoebaFile::ImageFileExists(later));
            EXPECT_EQ(AmoebaFile::ReadImageFileBytes(later), expected) << "before or after it lands";
            EXPECT_EQ(Read(later), expected);
        }
}

TEST_F(AmoebaFileImages, ABackgroundSaveOutsideTheDataFolderIsRefusedButCallsBack) {
    // This is next to the data folder, not in it: the data root is temp.path() + "/p2/".
    const std::string outside = temp.path() + "/outside.png";
    std::string called;
    AmoebaFile::SaveImageInBackground(outside, Picture(), false, [&](const std::string& p) { called = p; });
    // A refused path is reported to the callback just like a saved one; the log and the missing
    // file are what tell them apart.
    EXPECT_EQ(called, outside);
    EXPECT_TRUE(log.Contains("Refused a picture path outside the data folder: " + outside));
    EXPECT_FALSE(OnDisk(outside));
    EXPECT_FALSE(AmoebaFile::ImageFileExists(outside));
}

TEST_F(AmoebaFileImages, APortraitRoundTripsAsPng) {
    Guid amoeba = Guid::NewGuid(), snapshot = Guid::NewGuid();
    auto original = Picture(4, 3);
    // Taken before the save, so the comparison at the end does not depend on what the save does
    // with the texture.
    auto pixels = Pixels(*original);
    std::string path = AmoebaFile::SaveAmoebaSnapshotImage(amoeba, snapshot, original, false, nullptr);
    EXPECT_EQ(path, Root() + "/amoebasnapshots/" + amoeba.ToString() + "/amoebasnapshot-" +
                        snapshot.ToString() + ".png");
    auto bytes = Read(path);
    // A PNG file opens with an eight-byte signature whose second byte is 'P'. The size is asserted
    // first so that reading bytes[1] can't run past the end.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    // Loading takes the bare file name and finds the folder from the amoeba, so the full path that
    // the save returned has to be cut down first.
    auto loaded = AmoebaFile::LoadAmoebaSnapshotImage(amoeba, Files::FileName(path));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 4);
    EXPECT_EQ(loaded->height(), 3);
    EXPECT_EQ(Pixels(*loaded), pixels);
    EXPECT_TRUE(loaded->hasMipmaps());

    // Deleting a portrait that is not there does nothing: the other one stays, nothing is logged.
    log.Clear();
    // The name has the right form but a fresh guid, so it passes the name check and reaches the
    // case of a file that isn't there.
    AmoebaFile::DeleteAmoebaSnapshotImage(amoeba, "amoebasnapshot-" + Guid::NewGuid().ToString() + ".png");
    EXPECT_TRUE(Files::FileExists(path));
    EXPECT_TRUE(log.entries().empty());
    AmoebaFile::DeleteAmoebaSnapshotImage(amoeba, Files::FileName(path));
    EXPECT_FALSE(OnDisk(path));
}

TEST_F(AmoebaFileImages, ALoadedPictureIsAnRgbaTextureReadyToDraw) {
    // The source has no alpha channel, so the 255 in each loaded pixel has to come from loading.
    // Red and blue become 255, 0, 0, 255 and 0, 0, 255, 255, which would also show swapped
    // channels.
    auto original = Texture2D::Create(2, 1, engine::TextureFormat::RGB24);
    original->SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    original->SetPixel(1, 0, engine::Color(0, 0, 1, 1));
    // The picture is written straight to the place where the id "m1" is looked up: the folder plus
    // the id plus ".png".
    std::string path = Root() + "/merchandise/amoebaimages/m1.png";
    ASSERT_TRUE(AmoebaFile::SaveImageToDiskImmediate(path, *original));
    auto loaded = AmoebaFile::GetMerchandiseAmoebaImage("m1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->format(), engine::TextureFormat::RGBA32);
    EXPECT_FALSE(loaded->isDestroyed());
    EXPECT_EQ(Pixels(*loaded), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_TRUE(AmoebaFile::GetMerchandiseAmoebaImageDate("m1"));
}

TEST_F(AmoebaFileImages, SavesOfAMissingTextureAreRefused) {
    Guid amoeba = Guid::NewGuid();
    bool called = false;
    auto callback = [&](const std::string&) { called = true; };
    // A missing texture gives an empty path and a log line that names what was lost, and the
    // callback stays silent. This differs from an unknown extension or a refused path, where the
    // callback is still run.
    EXPECT_EQ(AmoebaFile::SaveAmoebaDrawing(amoeba, nullptr, Format::PNG, false, callback), "");
    EXPECT_TRUE(
        log.Contains("Could not save a painting of amoeba " + amoeba.ToString() + ": there is no texture"));
    EXPECT_EQ(AmoebaFile::SaveAmoebaCertificate(amoeba, "birth", nullptr, Format::JPEG, true, callback), "");
    EXPECT_TRUE(log.Contains("Could not save the certificate \"birth\" of amoeba " + amoeba.ToString() +
                             ": there is no texture"));
    EXPECT_EQ(AmoebaFile::SaveScreenshot(nullptr, Format::JPEG, callback), "");
    EXPECT_TRUE(log.Contains("Could not save a photo: there is no texture"));
    // Both ways of moving the writer on are used before the check, so a callback that had merely
    // been put off would show up here.
    AmoebaFile::UpdateBackgroundImageWrites();
    AmoebaFile::FinishBackgroundImageWrites();
    EXPECT_FALSE(called);
    // The refusal comes before any folder is made, so even the account's root does not exist.
    EXPECT_FALSE(Files::DirectoryExists(Root()));
}

TEST_F(AmoebaFileImages, LoadingMissingOrBrokenPicturesGivesNothing) {
    EXPECT_FALSE(AmoebaFile::LoadImage(Root() + "/screenshots/none.png", false, false));
    // Three bytes are no PNG, so the file is found but can't be decoded. That case is logged with
    // its path.
    ASSERT_TRUE(Files::WriteAllBytes(Root() + "/screenshots/bad.png", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(AmoebaFile::LoadImage(Root() + "/screenshots/bad.png", false, false));
    EXPECT_TRUE(log.Contains("Could not read the picture " + Root() + "/screenshots/bad.png"));
    // Three bytes can't fill even one RGBA pixel of four bytes, so the raw loader must give
    // nothing instead of reading past the data.
    ASSERT_TRUE(Files::WriteAllBytes(Root() + "/screenshots/short.raw", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(AmoebaFile::LoadImage(Root() + "/screenshots/short.raw", false, false));
    EXPECT_FALSE(AmoebaFile::GetMerchandiseAmoebaImageDate(Guid::NewGuid().ToString()));
}

// Every path and name below reaches a picture that exists; only the refusal keeps it out.
TEST_F(AmoebaFileImages, PicturesOutsideTheDataFolderAreRefused) {
    std::string inside = Root() + "/screenshots/good.png";
    ASSERT_TRUE(AmoebaFile::SaveImageToDiskImmediate(inside, *Picture()));
    // Loading the picture from its proper place first shows that its bytes are good, so the copies
    // below can fail only because of where they are.
    ASSERT_TRUE(AmoebaFile::LoadImage(inside, false, false));
    auto bytes = Read(inside);
    std::string outside = temp.path() + "/outside.png";
    ASSERT_TRUE(Files::WriteAllBytes(outside, bytes));

    // The first path is plainly outside, and the second climbs two folders up from the account's
    // root to the same file. The third stays inside and names the good picture, yet is refused as
    // well: a path with a "." or ".." piece is turned down, not resolved.
    for (const std::string& path : {outside, AmoebaFile::DataRoot() + "12345/../../outside.png",
                                    AmoebaFile::DataRoot() + "12345/./screenshots/good.png"}) {
        log.Clear();
        EXPECT_FALSE(AmoebaFile::LoadImage(path, false, false)) << path;
        EXPECT_TRUE(log.Contains("Refused a picture path outside the data folder: " + path)) << path;
    }
    std::string written = temp.path() + "/written.png";
    EXPECT_FALSE(AmoebaFile::SaveImageToDiskImmediate(written, *Picture()));
    EXPECT_FALSE(AmoebaFile::WriteAllBytes(AmoebaFile::DataRoot() + "../written.png", bytes));
    // This save asks for the background. Finishing the writes before looking means that a file
    // which was merely late would be caught.
    AmoebaFile::SaveImage(written, Picture(), true, true, nullptr);
    AmoebaFile::FinishBackgroundImageWrites();
    EXPECT_FALSE(Files::FileExists(written));
}

TEST_F(AmoebaFileImages, PictureNamesThatAreNoFileNameAreRefused) {
    Guid amoeba = Guid::NewGuid(), other = Guid::NewGuid();
    std::string kept = AmoebaFile::SaveAmoebaSnapshotImage(other, Guid::NewGuid(), Picture(), false, nullptr);
    // Building a path does not check the name, and the save accepts it because the result is
    // inside the data folder. The refusal belongs to the calls below that take a name from a
    // caller.
    std::string nested = AmoebaFile::GetAmoebaSnapshotImagePath(amoeba, "sub/nested.png");
    ASSERT_TRUE(AmoebaFile::SaveImageToDiskImmediate(nested, *Picture()));
    ASSERT_TRUE(
        AmoebaFile::SaveImageToDiskImmediate(Root() + "/merchandise/amoebaimages/sub/m.png", *Picture()));

    EXPECT_FALSE(AmoebaFile::LoadAmoebaSnapshotImage(amoeba, "sub/nested.png"));
    // From this amoeba's folder, which the nested picture brought into being, the name climbs into
    // the other amoeba's folder and would delete its portrait.
    AmoebaFile::DeleteAmoebaSnapshotImage(amoeba, "../" + other.ToString() + "/" + Files::FileName(kept));
    EXPECT_TRUE(Files::FileExists(kept));
    AmoebaFile::DeleteAmoebaSnapshotImage(amoeba, "sub/nested.png");
    EXPECT_TRUE(Files::FileExists(nested));
    // With ".png" added, "sub/m" would reach the picture saved above in "sub", so an empty result
    // can only come from the refusal.
    EXPECT_FALSE(AmoebaFile::GetMerchandiseAmoebaImage("sub/m"));
    EXPECT_FALSE(AmoebaFile::GetMerchandiseAmoebaImageDate("sub/m"));
    EXPECT_TRUE(log.Contains("Refused an unsafe folder or file name: \"sub/m\""));
}

TEST_F(AmoebaFileImages, TheBackgroundWriteEncodesNextFrameAndCallsBackOnTheMainThread) {
    auto texture = Picture();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    std::string called;
    std::string path = Root() + "/drawings/a/b.png";
    // The callback writes to locals of this test, so it must have run, or been finished in
    // TearDown's place, before they go. The loops below see to that.
    AmoebaFile::SaveImage(path, texture, true, true, [&](const std::string& p) {
        called = p;
        callbackThread = std::this_thread::get_id();
    });
    // The folder is made within the call, before any encoding.
    EXPECT_TRUE(Files::DirectoryExists(Root() + "/drawings/a"));
    EXPECT_FALSE(texture->isDestroyed());  // nothing is encoded within the call

    PumpUntilWritten(path);
    // The file can't exist before the picture is encoded, and with the destroy flag set the
    // texture is gone by then.
    EXPECT_TRUE(texture->isDestroyed());
    ASSERT_TRUE(OnDisk(path));
    // The file may be on the disk while its callback still waits for an update on this thread,
    // hence a second bounded wait of up to 500 rounds.
    for (int i = 0; i < 500 && called.empty(); ++i) {
        AmoebaFile::UpdateBackgroundImageWrites();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(called, path);
    EXPECT_EQ(callbackThread, mainThread);
    auto loaded = AmoebaFile::LoadImage(path, false, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
}

TEST_F(AmoebaFileImages, ShutdownWritesWhatIsStillPending) {
    std::string path = Root() + "/drawings/c/d.png";
    bool called = false;
    AmoebaFile::SaveImage(path, Picture(), true, true, [&](const std::string&) { called = true; });
    // No update has run, so this one call has to encode, write and call back. It must come before
    // the end of the test because the callback refers to a local.
    AmoebaFile::FinishBackgroundImageWrites();
    EXPECT_TRUE(OnDisk(path));
    EXPECT_TRUE(called);
}

TEST_F(AmoebaFileImages, RawBytesAndAReplaceableEncoder) {
    auto texture = Picture(1, 1);
    EXPECT_EQ(AmoebaFile::GetImageBytes(*texture, Format::Raw), Pixels(*texture));
    EXPECT_FALSE(AmoebaFile::GetImageBytes(*texture, Format::None));
    // A value outside the enum is treated like None and gives nothing.
    EXPECT_FALSE(AmoebaFile::GetImageBytes(*texture, static_cast<Format>(9)));
    auto jpeg = AmoebaFile::GetImageBytes(*texture, Format::JPEG);
    ASSERT_TRUE(jpeg);
    // A JPEG file starts with the marker bytes FF D8.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    // This encoder returns its own arguments as bytes, which makes visible what GetImageBytes
    // hands over: {2, 120} means JPEG's enum value and the quality.
    AmoebaFile::SetImageEncoder([](const Texture2D&, Format format, int quality) {
        return std::optional<std::vector<uint8_t>>(
            std::vector<uint8_t>{static_cast<uint8_t>(format), static_cast<uint8_t>(quality)});
    });
    EXPECT_EQ(AmoebaFile::GetImageBytes(*texture, Format::JPEG), (std::vector<uint8_t>{2, 120}));
    // The encoder is set on the class, not on an object, so one left in place would reach later
    // tests.
    AmoebaFile::SetImageEncoder(nullptr);

    // Raw files hold bare pixel bytes, as the first check showed, so saving and loading must give
    // back exactly what went in.
    std::string path = Root() + "/x/one.raw";
    ASSERT_TRUE(AmoebaFile::SaveImageToDiskImmediate(path, *texture));
    auto loaded = AmoebaFile::LoadImage(path, false, true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Pixels(*loaded), Pixels(*texture));
}

}  // namespace
