// The off-screen makers: a portrait of a stored amoeba, built from its records in front of the
// maker's own camera, written to the path the caller gives (the texture left to the listener or
// released) or added to the amoeba's saved snapshots; a maker without an amoeba stays idle; and
// birth certificates, each under its own name and in the gallery dated at the amoeba's birth, and
// none in the gallery when its file could not be written.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../world/amoeba/life/screens/screens_fixture.h"
#include "activities/media/amoeba_snapshot_maker.h"
#include "activities/media/birth_certificate_maker.h"
#include "activities/media/media_manager.h"
#include "activities/media/offscreen_image_maker.h"
#include "engine/core/background_writer.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/physics2d.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

// Drives the makers frame by frame and checks what they hand to their listeners, what they put on
// disk and what they leave behind in the game. The fixture puts an amoeba's records on disk and
// hands out a switched-off maker; a test fills in its fields and attaches its listener before
// switching it on, since work starts from there. Loops that step the game stop at a frame limit,
// so a maker that never reports fails an assertion instead of hanging the run. The last test
// leaves amoebas out and photographs a fixed scene, so that pictures can be compared pixel by
// pixel.
class SnapshotMakerTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        AmoebaSnapshotMaker::RegisterTemplate();
    }
    // A stored amoeba: its records on disk.
    engine::Guid StoredAmoeba() {
        // The live amoeba stays in the scene after this method returns; only its guid is handed
        // on. A test that needs the maker alone has to destroy it.
        AmoebaMaker& amoeba = MakeAmoeba();
        AmoebaFile::AmoebaRecords records;
        records.guid = amoeba.guid;
        // The records point into the live amoeba's own values and copy nothing here, so the amoeba
        // has to exist until the saves below have been made.
        records.traits = &amoeba.traits->traitsRawValues;
        records.genetics = &amoeba.genetics->geneticsRawValues;
        AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
        AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Low);
        amoeba.stateDynamics->SaveStates(UploadPriority::Low);
        // Makers and tests look the amoeba up by guid, so the records have to be on disk before
        // the guid is given out.
        AmoebaFile::FlushPendingSaves();
        return amoeba.guid;
    }
    AmoebaSnapshotMaker& Maker() {
        engine::GameObject* object = engine::Templates::Instantiate(AmoebaSnapshotMaker::TemplateName);
        EXPECT_NE(object, nullptr);
        EXPECT_FALSE(object->activeSelf()) << "made switched off, to be set up first";
        // The copy is photographed where the maker stands. A place this far from the origin keeps
        // what stands near the origin out of the picture.
        object->transform().setPosition({5000.0f, -20000.0f, 0.0f});
        return *object->GetComponent<AmoebaSnapshotMaker>();
    }
};

// What the listener saw at the moment of saving. The maker removes itself afterwards, so path and
// texture are taken here; the shared pointer keeps the texture object alive, which lets a test
// still ask whether it was destroyed.
struct Saved {
    int times = 0;
    std::string path;
    std::shared_ptr<engine::Texture2D> texture;
};

TEST_F(SnapshotMakerTest, APortraitByGUIDIsWrittenOnlyToTheGivenPath) {
    // With false the listener may keep the texture, with true the maker destroys it after
    // reporting. File, path and the missing snapshot folder have to come out the same in both
    // rounds.
    for (bool destroyTexture : {false, true}) {
        SCOPED_TRACE(destroyTexture);
        const engine::Guid amoeba = StoredAmoeba();
        const std::string path = AmoebaFile::CurrentRoot() + "/portraits/" + amoeba.ToString() + ".png";
        engine::Files::CreateDirectory(engine::Files::ParentFolder(path));
        AmoebaSnapshotMaker& maker = Maker();
        maker.amoebaGUID = amoeba;
        maker.saveToPath = path;
        maker.destroyTextureWhenDoneIfOverridePath = destroyTexture;
        Saved saved;
        // The listener writes into a local of this round by reference, so the maker has to report
        // while the round is still running. The counter catches a second report as well as a
        // missing one.
        maker.onSaved.AddListener([&saved](AmoebaSnapshotMaker* m) {
            ++saved.times;
            saved.path = m->Path();
            saved.texture = m->capturedTexture;
        });
        // This reference turns null once the maker is destroyed. The plain reference `maker` does
        // not, and must not be used after that.
        engine::Ref<AmoebaSnapshotMaker> held(maker);
        maker.gameObject().SetActive(true);
        // Ends at the first report or after 30 steps; in the latter case the count is still 0 and
        // the next assertion stops the test.
        for (int i = 0; i < 30 && saved.times == 0; ++i) game.Step();
        ASSERT_EQ(saved.times, 1);
        EXPECT_EQ(saved.path, path);
        // The file is encoded and written on the writer's thread.
        engine::BackgroundWriter::Shared().Wait();
        EXPECT_TRUE(engine::Files::FileExists(path));
        EXPECT_FALSE(engine::Files::DirectoryExists(AmoebaFile::CurrentRoot() + "/amoebasnapshots/" +
                                                    amoeba.ToString()))
            << "no snapshot record is added";
        ASSERT_NE(saved.texture, nullptr);
        EXPECT_EQ(saved.texture->isDestroyed(), destroyTexture);
        // The maker is given one more step after its report before it is expected to be gone.
        game.Step();
        EXPECT_EQ(held.get(), nullptr) << "the maker removed itself";
        // A destroyed texture has no pixels to read, so the picture itself is checked only in the
        // round that keeps it.
        if (destroyTexture) continue;
        // The amoeba fills the middle with its body colour; the edges stay clear.
        const auto genetics = AmoebaFile::LoadAmoebaGenetics(amoeba);
        ASSERT_TRUE(genetics);
        const engine::Color body(genetics->bodyColor);
        // Accepts a mostly opaque pixel whose channels each lie within 0.1 of the body colour: for
        // a body red of 0.6, a red of 0.55 counts and one of 0.75 does not. The tolerance leaves
        // room for shading and blending.
        const auto near = [&body](engine::Color c) {
            return c.a > 0.5f && std::abs(c.r - body.r) < 0.1f && std::abs(c.g - body.g) < 0.1f &&
                   std::abs(c.b - body.b) < 0.1f;
        };
        const int w = saved.texture->width(), h = saved.texture->height();
        int middle = 0, edge = 0;
        // Looks at every fourth pixel in both directions, one in sixteen. A picture of 512 by 512
        // would give 128 * 128 = 16384 samples.
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const engine::Color c = saved.texture->GetPixel(x, y);
                // The strip is a fiftieth of each side, rounded down: at a width of 512 it is 10
                // pixels, columns 0 to 9 and 502 to 511. That is well inside a 5 % margin of about
                // 25 pixels, so a slightly uneven fit still passes.
                const bool inEdge = x < w / 50 || x >= w - w / 50 || y < h / 50 || y >= h - h / 50;
                if (inEdge && c.a > 0.1f) ++edge;
                if (!inEdge && near(c)) ++middle;
            }
        // Given the sampling step, 200 samples stand for about 3200 pixels of body colour, enough
        // to rule out a few stray matches.
        EXPECT_GT(middle, 200);
        EXPECT_EQ(edge, 0) << "a margin of 5 % on each side in the tighter direction";
    }
}

// Both events are numbered by the step they happen in. If the camera is seen fitted after step 2,
// the report has to come during step 5; one frame earlier or later fails.
TEST_F(SnapshotMakerTest, APortraitIsCapturedThreeFramesAfterItsCameraIsFitted) {
    const engine::Guid amoeba = StoredAmoeba();
    AmoebaSnapshotMaker& maker = Maker();
    maker.amoebaGUID = amoeba;
    maker.saveToPath = AmoebaFile::CurrentRoot() + "/portrait.png";
    int frame = 0, fittedIn = -1, savedIn = -1;
    // Runs inside a step, while `frame` still holds that step's number, because the loop raises it
    // only afterwards.
    maker.onSaved.AddListener([&](AmoebaSnapshotMaker*) { savedIn = frame; });
    engine::Ref<AmoebaSnapshotMaker> held(maker);
    maker.gameObject().SetActive(true);
    for (frame = 1; frame <= 30 && savedIn < 0; ++frame) {
        game.Step();
        // The maker may already be gone after the step that saved the picture, so the reference is
        // tested before the flag is read. Only the first sighting is kept.
        if (fittedIn < 0 && held.get() && held->cameraResized) fittedIn = frame;
    }
    ASSERT_GE(fittedIn, 1) << "the camera was fitted to the copy";
    EXPECT_EQ(savedIn, fittedIn + 3);
}

TEST_F(SnapshotMakerTest, AMakerWithoutAnAmoebaStaysIdle) {
    // Capturing starts before the maker is switched on, so a message logged during activation is
    // caught too.
    engine::LogCapture log;
    AmoebaSnapshotMaker& maker = Maker();
    // Everything but the guid is supplied. A file at this path would show that a path alone is
    // enough to start a capture.
    maker.saveToPath = AmoebaFile::CurrentRoot() + "/nobody.png";
    int saved = 0;
    maker.onSaved.AddListener([&saved](AmoebaSnapshotMaker*) { ++saved; });
    engine::Ref<AmoebaSnapshotMaker> held(maker);
    maker.gameObject().SetActive(true);
    // Ten steps give a wrongly started capture, which is taken three frames after the fitting,
    // time to show itself.
    game.Step(10);
    EXPECT_EQ(saved, 0);
    EXPECT_NE(held.get(), nullptr) << "idle, not gone";
    // A negative count means no countdown to a capture is running; zero or more would mean that
    // one is pending.
    EXPECT_LT(maker.captureFramesRemain, 0);
    EXPECT_FALSE(engine::Files::FileExists(maker.saveToPath));
    bool logged = false;
    for (const auto& entry : log.entries()) logged |= entry.message == "Amoeba not specified for snapshot";
    EXPECT_TRUE(logged);
}

// No path is set on these makers, which is what sends the portrait to the amoeba's stored
// snapshots. Both rounds use the same guid, so the second has to add to the list the first one
// saved, not replace it.
TEST_F(SnapshotMakerTest, APortraitByGUIDJoinsTheStoredSnapshots) {
    const engine::Guid amoeba = StoredAmoeba();
    EXPECT_FALSE(AmoebaFile::LoadAmoebaSnapshotsData(amoeba)) << "no record yet";
    // The loop value is the list length expected after the round: 1, then 2.
    for (size_t portraits : {1u, 2u}) {
        AmoebaSnapshotMaker& maker = Maker();
        maker.amoebaGUID = amoeba;
        std::string path;
        maker.onSaved.AddListener([&path](AmoebaSnapshotMaker* m) { path = m->Path(); });
        maker.gameObject().SetActive(true);
        for (int i = 0; i < 30 && path.empty(); ++i) game.Step();
        ASSERT_FALSE(path.empty());
        // Picture and record reach the disk by separate ways: this waits for the image file, the
        // flush below for the record that lists it.
        engine::BackgroundWriter::Shared().Wait();
        EXPECT_TRUE(engine::Files::FileExists(path));
        AmoebaFile::FlushPendingSaves();
        const std::optional<SnapshotsData> saved = AmoebaFile::LoadAmoebaSnapshotsData(amoeba);
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->snapshots.size(), portraits);
        // The record stores just a file name. The path rebuilt from the newest entry has to be the
        // very path the maker reported, or the picture could not be found again later.
        EXPECT_EQ(AmoebaFile::GetAmoebaSnapshotImagePath(amoeba, saved->snapshots.back().originalFileName),
                  path);
        // Lets this round's maker finish removing itself before the next one is made.
        game.Step();
    }
}

TEST_F(SnapshotMakerTest, TwoCertificatesGetTwoNamesAndTwoGalleryEntriesDatedAtBirth) {
    // The fixture registers only the portrait maker's template; the certificate's has to be
    // registered before it can be instantiated.
    BirthCertificateMaker::RegisterTemplate();
    engine::GameObject& mediaObject = engine::GameObject::Create("Media");
    // The gallery exists before the makers run, so there is something for the finished
    // certificates to be entered in.
    MediaManager& media = mediaObject.AddComponent<MediaManager>();
    const engine::Guid amoeba = StoredAmoeba();
    std::vector<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* object = engine::Templates::Instantiate(BirthCertificateMaker::TemplateName);
        ASSERT_NE(object, nullptr);
        // The two makers stand 2000 apart, at 8000 and 10000, so neither can appear in the other's
        // picture.
        object->transform().setPosition({8000.0f + 2000.0f * float(i), -20000.0f, 0.0f});
        auto* maker = object->GetComponent<BirthCertificateMaker>();
        maker->amoebaGUID = amoeba;
        // Counts the steps completed before the one now running. It is 0 in the first step, 1 in
        // the second and 2 in the third, so a report in the third step stores 2.
        int frames = 0, savedOnFrame = -1;
        std::string path;
        maker->onSaved.AddListener([&](BirthCertificateMaker* m) {
            path = m->Path();
            savedOnFrame = frames;
        });
        object->SetActive(true);
        game.Step();
        frames = 1;
        // After one step the texts are filled in but nothing is captured yet, which is the moment
        // to read them while the maker still exists.
        ASSERT_TRUE(path.empty());
        EXPECT_EQ(maker->nameText->text(), "named " + AmoebaMaker::GetNameOfAmoeba(amoeba, false));
        EXPECT_EQ(maker->dateOfBirthText->text(),
                  "was born on " + AmoebaMaker::GetDateOfBirth(amoeba).ToString("d MMMMM yyyy"));
        // A "{0}" left in the text would mean the metrics were never put into their pattern.
        EXPECT_EQ(maker->metricsText->text().find("{0}"), std::string::npos);
        for (; frames < 10 && path.empty(); ++frames) game.Step();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(savedOnFrame, 2) << "captured in its third frame";
        // There is no wait for the writer here, unlike with portraits: the certificate's file has
        // to be on disk by the time the listener is called.
        EXPECT_TRUE(engine::Files::FileExists(path));
        EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
        paths.push_back(path);
    }
    EXPECT_NE(paths[0], paths[1]);
    const std::vector<MediaManager::Entry> entries =
        media.GetEntriesOfType(MediaManager::MediaType::BirthCertificate);
    ASSERT_EQ(entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Entries are matched to paths by index, so the gallery also has to return them in the
        // order they were made.
        EXPECT_EQ(entries[i]->GetFullPath(), paths[i]);
        // The date has to be the birth, not the moment of capture, which would differ between the
        // two certificates.
        EXPECT_EQ(entries[i]->dateCreated, AmoebaMaker::GetDateOfBirth(amoeba));
        EXPECT_EQ(entries[i]->amoebaGUIDs, std::vector<engine::Guid>{amoeba});
    }
    EXPECT_TRUE(media.HasBirthCertificate(amoeba));
    engine::DestroyImmediate(mediaObject);
}

TEST_F(SnapshotMakerTest, ACertificateWhoseFileWasNotWrittenIsNotInTheGalleryButStillReported) {
    BirthCertificateMaker::RegisterTemplate();
    engine::GameObject& mediaObject = engine::GameObject::Create("Media");
    MediaManager& media = mediaObject.AddComponent<MediaManager>();
    const engine::Guid amoeba = StoredAmoeba();
    // A file where the certificates' folder should be.
    engine::Files::WriteAllBytes(AmoebaFile::CurrentRoot() + "/certificates", std::vector<uint8_t>(4, 1));
    // A folder cannot be created where a file of that name already lies, so the certificate's
    // write fails.
    engine::GameObject* object = engine::Templates::Instantiate(BirthCertificateMaker::TemplateName);
    ASSERT_NE(object, nullptr);
    object->transform().setPosition({8000.0f, -20000.0f, 0.0f});
    auto* maker = object->GetComponent<BirthCertificateMaker>();
    maker->amoebaGUID = amoeba;
    int saved = 0;
    maker->onSaved.AddListener([&saved](BirthCertificateMaker*) { ++saved; });
    engine::LogCapture log;
    object->SetActive(true);
    for (int i = 0; i < 10 && saved == 0; ++i) game.Step();
    // The report still comes once, so whoever waits for the maker is not left waiting when the
    // write fails.
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(media.GetAllEntries().empty());
    EXPECT_FALSE(media.HasBirthCertificate(amoeba));
    EXPECT_TRUE(log.Contains("The birth certificate was not written, so it is not added to the gallery"));
    engine::DestroyImmediate(mediaObject);
}

// A portrait and a certificate of a stored amoeba, made while the game runs: the game's random
// stream goes on as if they had not been made, and the physics world never holds the copy they
// photograph.
TEST_F(SnapshotMakerTest, MakersLeaveTheGamesRandomStreamAndPhysicsWorldAsTheyWere) {
    BirthCertificateMaker::RegisterTemplate();
    for (const bool certificate : {false, true}) {
        SCOPED_TRACE(certificate);
        const engine::Guid amoeba = StoredAmoeba();
        // Only the maker runs: the live amoeba the records came from goes.
        for (AmoebaMaker* live : engine::GameObject::FindObjectsOfType<AmoebaMaker>(true))
            engine::Destroy(live->gameObject());
        // Destruction is carried out by this step. It has to come before the seeding below, or the
        // vanishing amoeba could still draw from the stream and spoil the comparison.
        game.Step();
        engine::Random::InitState(99);
        const engine::Vector3 at(5000.0f, -20000.0f, 0.0f);
        engine::GameObject* object = engine::Templates::Instantiate(
            certificate ? BirthCertificateMaker::TemplateName : AmoebaSnapshotMaker::TemplateName);
        ASSERT_NE(object, nullptr);
        object->transform().setPosition(at);
        if (certificate)
            object->GetComponent<BirthCertificateMaker>()->amoebaGUID = amoeba;
        else
            object->GetComponent<AmoebaSnapshotMaker>()->amoebaGUID = amoeba;
        engine::Ref<engine::GameObject> held(*object);
        object->SetActive(true);
        int seen = 0;
        for (int i = 0; i < 30 && held.get(); ++i) {
            game.Step();
            // The box of 200 by 200 is centred on the maker and is searched after every step, so a
            // collider that exists for just part of the run still adds to the sum.
            seen += int(engine::Physics2D::OverlapBoxAll({at.x, at.y}, {200.0f, 200.0f}, 0.0f).size());
        }
        ASSERT_EQ(held.get(), nullptr) << "the maker finished and removed itself";
        EXPECT_EQ(seen, 0) << "no collider of the copy in the world";
        // A new stream with the same seed gives the first number after seeding. The shared stream
        // gives the same one only if the maker drew nothing from it or put its state back.
        engine::RandomStream fresh(99);
        EXPECT_EQ(engine::Random::Shared().NextUInt(), fresh.NextUInt());
    }
}

// A maker over a scene of its own, with nothing random in it: what it hands on is its picture.
class FixedSceneMaker : public OffscreenImageMaker {
public:
    // Points to the caller's variable and has to be set before the maker is switched on, because
    // the capture writes through it without a check.
    std::shared_ptr<engine::Texture2D>* picture = nullptr;

protected:
    // Moves the picture out to the caller before the maker is destroyed, so the pixels outlive the
    // maker and its scene.
    void OnImageCaptured(std::shared_ptr<engine::Texture2D> texture) override {
        *picture = std::move(texture);
        DestroyMaker();
    }
};

struct FixedScene {
    float cameraSize;
    std::vector<std::pair<engine::Color32, float>> sprites;  // colour and side, from the back
};

// A picture is the same whether the maker's target was made for it, made ahead in idle frames, or
// kept from a maker before it that drew another picture, of other colours or covering more, into it.
TEST_F(SnapshotMakerTest, APictureIsTheSameThroughANewAMadeAheadAndAKeptTarget) {
    // Builds a scene under a root of its own, runs the maker once and returns the pixels. The
    // calls differ only in the scene, so any other difference between two pictures has to come
    // from the render target.
    const auto capture = [this](const FixedScene& scene) {
        engine::GameObject& root = engine::GameObject::Create("FixedSceneMaker");
        // Switched off while it is put together, so the maker cannot start on a half-built scene
        // or without its `picture` pointer.
        root.SetActive(false);
        root.transform().setPosition({-7000.0f, 9000.0f, 0.0f});
        auto& own = root.AddComponent<engine::Camera>();
        own.orthographic = true;
        // The orthographic size is half the visible height: at 4 the camera sees 8 units, which
        // over 512 pixels gives 64 pixels to a unit.
        own.orthographicSize = scene.cameraSize;
        own.clearFlags = engine::CameraClearFlags::SolidColor;
        own.backgroundColor = engine::Color(1, 1, 1, 0);
        // The same width, height and depth are asked for in MakeAhead below, so a target made
        // ahead fits this maker.
        own.targetTexture = engine::RenderTexture::Create(512, 512, 24);
        auto& maker = root.AddComponent<FixedSceneMaker>();
        float z = 12.0f;
        for (const auto& [color, side] : scene.sprites) {
            auto& sprite = engine::GameObject::Create("Sprite");
            sprite.transform().SetParent(&root.transform(), false);
            // The offset from the centre makes the picture lopsided, so one that came out mirrored
            // or upside down would not compare equal.
            sprite.transform().setLocalPosition({0.3f, -0.2f, z});
            z -= 1.0f;
            auto texture = engine::Texture2D::Create(4, 4);
            texture->Fill(color);
            texture->Apply();
            // The last argument is pixels per unit. The texture is 4 pixels wide, so a side of 3
            // gives 4 / 3 pixels per unit and a sprite 3 units wide.
            sprite.AddComponent<engine::SpriteRenderer>().sprite =
                engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f / side);
        }
        std::shared_ptr<engine::Texture2D> picture;
        maker.picture = &picture;
        engine::Ref<FixedSceneMaker> held(maker);
        root.SetActive(true);
        for (int i = 0; i < 10 && !picture; ++i) game.Step();
        EXPECT_EQ(held.get(), nullptr) << "the maker went";
        EXPECT_NE(picture, nullptr);
        // Without a picture the result is empty, which the size check on the first capture
        // catches.
        return picture ? picture->GetPixels32() : std::vector<engine::Color32>{};
    };
    // The half-transparent green square lies over the red one, so the result also depends on
    // blending. At 3 units the larger covers 192 of 512 pixels and leaves the corners free.
    const FixedScene shown{4.0f, {{{200, 40, 40, 255}, 3.0f}, {{40, 200, 40, 128}, 2.0f}}};
    const FixedScene otherColours{4.0f, {{{20, 20, 220, 255}, 3.0f}, {{250, 250, 0, 90}, 2.5f}}};
    // The camera sees 2 units and the sprite is 40 wide, so every pixel of the target is drawn
    // over and any remainder would show in the next picture's empty corners.
    const FixedScene coveringAll{1.0f, {{{90, 10, 160, 200}, 40.0f}}};

    engine::RenderTexture::ForgetAhead();
    // With both stores emptied, the reference picture can only come from a newly made target.
    OffscreenImageMaker::ForgetSparedTargets();
    const std::vector<engine::Color32> made = capture(shown);
    ASSERT_EQ(made.size(), size_t(512 * 512));
    EXPECT_EQ(made.front(), engine::Color32(255, 255, 255, 0)) << "the corners show the background";

    struct Before {
        const char* what;
        const FixedScene* earlier;  // drawn first into the target kept for the next maker
        bool madeAhead;
    };
    for (const Before& before : {Before{"a target made ahead", nullptr, true},
                                 Before{"kept after other colours", &otherColours, false},
                                 Before{"kept after a picture covering it all", &coveringAll, false}}) {
        SCOPED_TRACE(before.what);
        OffscreenImageMaker::ForgetSparedTargets();
        if (before.madeAhead) {
            engine::RenderTexture::MakeAhead(512, 512, 24);
            // MakeAhead only places the request; this call makes the target and returns whether
            // there was one to make.
            ASSERT_TRUE(engine::RenderTexture::MakeNextAhead());
        }
        if (before.earlier) {
            // The earlier picture has to differ from the reference, or a kept target that was not
            // cleared would go unnoticed.
            EXPECT_NE(capture(*before.earlier), made);
        }
        EXPECT_EQ(capture(shown), made);
        // The target made ahead has been used up by the capture. In the other rounds none was
        // requested, so the count is zero there as well.
        EXPECT_EQ(engine::RenderTexture::aheadReady(), 0u);
    }
    OffscreenImageMaker::ForgetSparedTargets();
}

}  // namespace
