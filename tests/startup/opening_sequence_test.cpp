// The opening scene: the wait before the fade-in, the titles, the fades near the target, the
// explosion and the music, the skip button, the launch into "Main", and the intro's amoebas,
// which are display copies and save nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/online_events/brick_client_manager.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/screens/loading_screen.h"
#include "base/shell/screens/screen_links.h"
#include "base/storage/amoeba_file.h"
#include "base/storage/storage_links.h"
#include "base/ui/text/progressive_text.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/storage/nrbf.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"
#include "startup/backend_link.h"
#include "startup/camera_path_follower.h"
#include "startup/game_scenes.h"
#include "startup/opening_scene.h"
#include "startup/opening_sequence.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_mesh_wrapper.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/body_links.h"
#include "world/amoeba/life/amoeba_genetics.h"

namespace {

namespace fs = std::filesystem;

// A signed-in player, as when the intro is played again from the main scene: saves would land.
class SignedInAccount : public AccountLink {
public:
    std::string CurrentUserId() const override { return "intro-player"; }
    LoginType CurrentLoginType() const override { return LoginType::Device; }
};

class OpeningSequenceTest : public engine_test::EngineTest {
protected:
    // The flags, preferences and links set here are static and outlive a test, so TearDown puts
    // them back. Scenes are registered last, because the tests load them by name.
    void SetUp() override {
        BrickClientManager::offline = true;  // "Main" runs without a backend here
        engine::Preferences::ResetForTests();
        GlobalLayers::SetUpProjectLayers();
        game.engine().RequireModule<engine::AudioModule>();
        GameScenes::Register();
    }
    void TearDown() override {
        // The test that signs in passes the address of a local in its body. That object no longer
        // exists when TearDown runs, so the link is dropped before anything else here could follow
        // it.
        AmoebaFile::SetAccountLink(nullptr);
        BrickClientManager::offline = false;
        BackendLink::Clear();
        ScreenLinks::Clear();
        engine::Log::SetEnabled(true);  // the main scene's initializer silences it
        engine::Preferences::ResetForTests();
    }

    // The opening scene as the program loads it; its first frame has not run.
    OpeningSequence& Load() {
        EXPECT_TRUE(engine::SceneManager::LoadScene("OpeningSequence"));
        auto* sequence = engine::GameObject::FindObjectOfType<OpeningSequence>(true);
        EXPECT_NE(sequence, nullptr);
        return *sequence;
    }
    // One channel of constant samples at 48000 a second, so the length in seconds sets when
    // playback ends: Clip(0.5f) holds 24000 samples.
    static std::shared_ptr<engine::AudioClip> Clip(float seconds) {
        return engine::AudioClip::FromSamples("tone", std::vector<float>(size_t(seconds * 48000), 0.1f), 1,
                                              48000);
    }
    static CameraPathFollower& Flight() {
        return *engine::GameObject::FindObjectOfType<CameraPathFollower>(true);
    }
    static bool MainLoaded() { return engine::SceneManager::GetSceneByName("Main") != nullptr; }
    // Also tells whether a reference into the opening scene may still be used. Once this is false,
    // the sequence and its children are gone.
    static bool OpeningLoaded() { return engine::SceneManager::GetSceneByName("OpeningSequence") != nullptr; }
    // The camera held on the flight's axis, `distance` before the target.
    static void HoldCameraBeforeTarget(float distance) {
        CameraPathFollower& flight = Flight();
        // With no control points the follower has no path to move along, so the position set next
        // stays put over the following frames.
        flight.controlPoints.clear();
        flight.transform().setPosition({0.0f, 0.0f, OpeningScene::endTargetZ - distance});
    }
};

TEST_F(OpeningSequenceTest, SkipIntroShowsTheOverlayAtOnceWithoutMusicAndMainActivatesAtNinetyPercent) {
    // Stored before the load, since skipIntro() must already answer true before the first frame.
    engine::Preferences::SetInt("skipintro", 1);
    OpeningSequence& sequence = Load();
    // With a clip in place, isPlaying() being false later means the music was not started, not
    // that there was nothing to play.
    sequence.music->setClip(Clip(5));
    LoadingScreen* overlay = sequence.loadingOverlay.get();
    ASSERT_NE(overlay, nullptr);
    // Before the first frame: the overlay covers the screen, its bar hidden, at 0 %.
    EXPECT_TRUE(sequence.skipIntro());
    EXPECT_TRUE(overlay->gameObject().activeInHierarchy());
    EXPECT_FALSE(overlay->progressSlider->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(overlay->ProgressPercent(), 0.0f);

    game.Step(2);
    ASSERT_NE(sequence.asyncLoadOperation(), nullptr);
    // A shared pointer of the test's own keeps the operation alive after the scene that started it
    // has ended, so isDone() can still be asked below.
    const std::shared_ptr<engine::AsyncOperation> load = sequence.asyncLoadOperation();
    // The load waits at 0.9 until its scene may activate, which is why "Main" is not there yet
    // although the launch has been requested.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(MainLoaded());
    EXPECT_TRUE(sequence.triggerLaunch());
    EXPECT_FALSE(sequence.music->isPlaying());
    for (const auto& amoeba : sequence.amoebas) EXPECT_FALSE(amoeba->gameObject().activeSelf());

    game.Step();  // the first frame at which the launch is requested and the load is at 0.9
    // From here on neither `sequence` nor `overlay` may be touched, because their scene ended in
    // the last step.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(MainLoaded());
    EXPECT_FALSE(OpeningLoaded());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
}

// The start needs both half a second and five frames, and the cases let one or the other decide.
// At 240 frames a second the five frames pass early and time decides. At 0.25 s a frame, four
// frames are already a full second, so the fifth frame decides.
struct StartWaitCase {
    const char* name;
    float frameTime;
    int framesBefore;  // no fade-in yet after this many frames
    int framesBy;      // the fade-in has begun after this many
};

class OpeningStartWaitTest : public OpeningSequenceTest,
                             public ::testing::WithParamInterface<StartWaitCase> {};

TEST_P(OpeningStartWaitTest, FadeInWaitsForHalfASecondAndFiveFrames) {
    const StartWaitCase& c = GetParam();
    OpeningSequence& sequence = Load();
    game.Step(c.framesBefore, c.frameTime);
    EXPECT_FALSE(Flight().enabled());
    EXPECT_FLOAT_EQ(sequence.fadeInRemain(), 0.0f);
    // Runs just the difference, so both counts are measured from the load. The slow case goes from
    // 4 to 6 and so avoids a check at frame 5, where steps of 0.1 s add up to about 0.5 s and
    // rounding could tip the result.
    game.Step(c.framesBy - c.framesBefore, c.frameTime);
    EXPECT_TRUE(Flight().enabled());
    EXPECT_GT(sequence.fadeInRemain(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, OpeningStartWaitTest,
    ::testing::Values(StartWaitCase{"fast_frames", 1.0f / 240.0f, 119, 122},  // 0.496 s, then 0.508 s
                      StartWaitCase{"slow_frames", 1.0f / 10.0f, 4, 6},       // 0.4 s, then 0.6 s
                      StartWaitCase{"frames_outlast_time", 1.0f / 4.0f, 4, 5}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(OpeningSequenceTest, TheFadeInClearsTheColourOverHalfASecond) {
    OpeningSequence& sequence = Load();
    game.Step(30);  // 0.5 s of frames of 1/60 s: the fade-in begins
    ASSERT_FLOAT_EQ(sequence.fadeInRemain(), 0.5f);
    // 15 frames are 0.25 s, half of the fade, so alpha is near 0.5. The 16 after that bring the
    // total to 31 frames or 0.517 s, just past the end, where alpha must be exactly 0 and not
    // negative.
    game.Step(15);
    EXPECT_NEAR(sequence.subscreenFadeImage->color().a, 0.5f, 0.02f);
    game.Step(16);
    EXPECT_FLOAT_EQ(sequence.subscreenFadeImage->color().a, 0.0f);
}

TEST_F(OpeningSequenceTest, TitlesNeverOverlap) {
    OpeningSequence& sequence = Load();
    // Replaced before the first frame, so the sequence types these instead of its own titles. The
    // pairs share no letters, so a single 'G' or 'C' tells which pair is on the screen.
    sequence.textInfo = {{"Ab", "Cdef", 0.1f, 0.1f, 0.3f}, {"Gh", "Ij", 0.0f, 0.0f, 0.2f}};
    engine::ui::Text& title = *sequence.titleText->text.get();
    engine::ui::Text& subtitle = *sequence.subtitleText->text.get();
    double firstPairShown = -1, secondPairStarted = -1;
    // The limit of 400 frames is 4 s and stops the loop if the second pair never comes. Each time
    // is latched once, the first when both texts are complete and the second when the title is
    // next empty.
    for (int i = 0; i < 400 && secondPairStarted < 0; ++i) {
        game.Step(1, 0.01f);
        if (firstPairShown < 0 && title.text() == "Ab" && subtitle.text() == "Cdef")
            firstPairShown = engine::Time::time();
        if (firstPairShown >= 0 && title.text().empty()) secondPairStarted = engine::Time::time();
        // While the first pair is up nothing of the second shows.
        if (!title.text().empty() && title.text()[0] == 'G') {
            EXPECT_EQ(subtitle.text().find('C'), std::string::npos);
        }
    }
    ASSERT_GE(firstPairShown, 0);
    ASSERT_GE(secondPairStarted, 0);
    // The last letter is held one letter's time before the text counts as typed, then 0.3 s.
    EXPECT_GE(secondPairStarted - firstPairShown, 0.3 + 0.05 - 0.011);
    // The slack is about one frame below and two above: the gap must lie between 0.339 s and 0.371
    // s.
    EXPECT_LT(secondPairStarted - firstPairShown, 0.3 + 0.05 + 0.021);
    // Two letters at 0.05 s each are typed well within 0.2 s, and the pair's own hold of 0.2 s
    // cannot have run out yet, so the title must be complete and still up.
    game.Advance(0.2, 0.01f);
    EXPECT_EQ(title.text(), "Gh");
}

TEST_F(OpeningSequenceTest, SkipDuringTheFlightFadesHalfASecondAndLaunchesWithoutTheExplosion) {
    OpeningSequence& sequence = Load();
    sequence.music->setClip(Clip(20));
    sequence.explosion->setClip(Clip(1));
    // 40 frames are 0.667 s, past the half-second wait, so the flight and the music have begun
    // before the skip.
    game.Step(40);
    ASSERT_TRUE(Flight().enabled());
    EXPECT_TRUE(sequence.music->isPlaying());
    sequence.OnSkipIntroPressed();
    EXPECT_EQ(engine::Preferences::GetInt("skipintro", 0), 1);
    game.Step(29);  // 0.483 s
    EXPECT_FALSE(sequence.triggerLaunch());
    // After 29 of the fade's 30 frames alpha is about 0.967, nearly covered but not yet launched.
    EXPECT_GT(sequence.fullscreenFadeImage->color().a, 0.9f);
    EXPECT_FALSE(MainLoaded());
    // The launch and the activation of "Main" come in one frame, which also ends this scene.
    bool explosionBeforeLaunch = false;
    int frames = 0;
    while (!MainLoaded() && frames < 3) {
        // Read before the step, because the step may end the opening scene and `sequence` with it.
        explosionBeforeLaunch = explosionBeforeLaunch || sequence.playedExplosion();
        game.Step();
        ++frames;
    }
    EXPECT_TRUE(MainLoaded());
    EXPECT_LE(frames, 2);  // by 0.517 s
    EXPECT_FALSE(explosionBeforeLaunch);
}

TEST_F(OpeningSequenceTest, ACameraThatNearsTheTargetDuringTheFinalFadePlaysNoExplosion) {
    OpeningSequence& sequence = Load();
    sequence.music->setClip(Clip(20));
    sequence.explosion->setClip(Clip(1));
    game.Step(70);  // past the fade-in
    // One unit outside the explosion's range, which shows that nothing has set it off before the
    // skip is pressed.
    HoldCameraBeforeTarget(251);
    game.Step();
    ASSERT_FALSE(sequence.playedExplosion());
    sequence.OnSkipIntroPressed();
    // Inside the explosion's 250 units while the final fade runs.
    HoldCameraBeforeTarget(249);
    bool exploded = false;
    for (int i = 0; i < 40 && !MainLoaded(); ++i) {
        game.Step();
        // OpeningLoaded() must come first: in the frame that activates "Main" it is false, and the
        // short circuit keeps the destroyed sequence from being read.
        exploded = exploded || (OpeningLoaded() && sequence.playedExplosion());
    }
    EXPECT_TRUE(MainLoaded());
    EXPECT_FALSE(exploded);
}

TEST_F(OpeningSequenceTest, NearingTheTargetFadesToItsColourThenTheExplosionEndsTheIntro) {
    OpeningSequence& sequence = Load();
    sequence.music->setClip(Clip(20));
    sequence.explosion->setClip(Clip(0.5f));
    game.Step(70);  // past the fade-in
    const engine::Color target = sequence.fadeOutAtTargetColor;
    // Moves the camera, runs exactly one frame and checks the fade. Each call therefore costs a
    // frame, which counts in the music fade further down. The streamed distance names the failing
    // call.
    auto expectFade = [&](float units, float alpha) {
        HoldCameraBeforeTarget(units);
        game.Step();
        EXPECT_NEAR(sequence.subscreenFadeImage->color().a, alpha, 1e-4) << units;
        // From 300 units outward alpha is 0 and the colour cannot be seen, so it is compared
        // inside that distance alone.
        if (units < 300) {
            EXPECT_FLOAT_EQ(sequence.subscreenFadeImage->color().g, target.g) << units;
        }
    };
    expectFade(301, 0.0f);
    // The fade follows the squared distance: 0 at 300 units and 1 at 100, since 300² - 100² =
    // 80000. At 299 alpha is about 0.0075, at 251 about 0.338, at 249 about 0.350 and at 200
    // exactly 0.625.
    expectFade(299, 1.0f - (299.0f * 299.0f - 10000) / 80000);
    expectFade(251, 1.0f - (251.0f * 251.0f - 10000) / 80000);
    EXPECT_FALSE(sequence.playedExplosion());
    expectFade(249, 1.0f - (249.0f * 249.0f - 10000) / 80000);
    EXPECT_TRUE(sequence.playedExplosion());
    EXPECT_TRUE(sequence.explosion->isPlaying());
    expectFade(200, 0.625f);
    HoldCameraBeforeTarget(99);
    // The calls at 249 and 200 ran one frame each, and 28 more make 30, or 0.5 s. A volume of 0.5
    // then means the music takes one second to fade out.
    game.Step(28);  // half of the music fade: 30 frames since the explosion
    // At 99 units the formula would give about 1.0025, so this also checks that alpha is capped at
    // 1.
    EXPECT_FLOAT_EQ(sequence.subscreenFadeImage->color().a, 1.0f);
    EXPECT_NEAR(sequence.music->volume(), 0.5f, 0.02f);
    EXPECT_FALSE(sequence.triggerLaunch());
    // The explosion's 0.5 s end, then the final fade of 0.5 s launches the game.
    float fullFade = 0;
    for (int i = 0; i < 120 && !MainLoaded(); ++i) {
        // Taken before each step, so after the loop it holds the last value seen while the opening
        // scene still existed.
        fullFade = sequence.fullscreenFadeImage->color().a;
        game.Step();
    }
    EXPECT_TRUE(MainLoaded());
    EXPECT_GT(fullFade, 0.9f);
}

TEST_F(OpeningSequenceTest, ASecondLaunchRequestDoesNothing) {
    OpeningSequence& sequence = Load();
    game.Step(40);
    sequence.ShowLoadingProgressScreenAndLaunchGame();
    LoadingScreen* overlay = sequence.loadingScreen();
    ASSERT_EQ(overlay, sequence.loadingOverlay.get());
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    // Switching the overlay off by hand is the probe: a later request that did anything would
    // switch it on again. Both ways of asking for a launch are tried.
    overlay->gameObject().SetActive(false);
    sequence.ShowLoadingProgressScreenAndLaunchGame();
    sequence.FadeOutAndLoadGame();
    EXPECT_FALSE(overlay->gameObject().activeSelf());
    // One frame is enough, because the first request still stands and the load has had 40 frames
    // to reach 0.9.
    game.Step();
    EXPECT_TRUE(MainLoaded());
}

TEST_F(OpeningSequenceTest, TheFrameRateIsSixtyAtStartAndAgainOnFocus) {
    // Starts from a different rate, so a 60 afterwards must have been set by the sequence. Losing
    // the focus leaves the rate alone; gaining it sets 60 again.
    engine::Time::setTargetFrameRate(30);
    OpeningSequence& sequence = Load();
    game.Step();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    engine::Time::setTargetFrameRate(30);
    sequence.OnApplicationFocus(false);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    sequence.OnApplicationFocus(true);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

// A genetics asset as the asset maker writes it.
TextAsset GeneticsAsset(const std::string& name, Float4 bodyColor) {
    GeneticsValues genes;
    genes.bodyAspectRatio = 1.5f;
    genes.relativeSphereScale = 1.0f;
    genes.eyeScale = 0.5f;
    genes.numberOfEyes = 2;
    genes.bodyColor = bodyColor;
    const std::vector<uint8_t> bytes = engine::nrbf::Encode(genes, AmoebaFile::recordLibraryName);
    // Built from the iterator range, since the encoded bytes may include zeros and a C string
    // would end at the first one.
    return {name, std::string(bytes.begin(), bytes.end())};
}

TEST_F(OpeningSequenceTest, IntroAmoebasAreDisplayCopiesFrozenAtTheFadeInAndALaunchSavesNoAmoeba) {
    SignedInAccount account;
    AmoebaFile::SetAccountLink(&account);
    std::vector<std::string> events;
    OpeningSequence& sequence = Load();
    BodyLinks::customEvent = [&](std::string_view name, int) { events.emplace_back(name); };
    // Two assets for five amoebas cover the three cases in one run: a readable record for the
    // first, an unreadable one for the second, and none for the other three.
    sequence.genetics = {GeneticsAsset("amoeba_1", Float4(0.1f, 0.2f, 0.3f, 1)),
                         {"amoeba_2", "not a record"}};
    ASSERT_EQ(sequence.amoebas.size(), 5u);
    engine::LogCapture log;
    game.Step(2);  // switched on in the first frame, built in the next
    EXPECT_TRUE(log.Contains("Could not load genesis amoeba genetics: amoeba_2, Exception: "));
    for (const auto& ref : sequence.amoebas) {
        AmoebaMaker& amoeba = *ref.get();
        EXPECT_TRUE(amoeba.gameObject().activeSelf());
        EXPECT_TRUE(amoeba.IsDisplayAmoeba());
        EXPECT_TRUE(amoeba.doNotSerialize);
        EXPECT_TRUE(amoeba.doNotUpdateServer);
        EXPECT_TRUE(amoeba.cannotGrow);
        EXPECT_TRUE(amoeba.HadGenesis());
    }
    const Float4& inherited = sequence.amoebas[0]->genetics->geneticsRawValues.bodyColor;
    EXPECT_FLOAT_EQ(inherited.x, 0.1f);
    EXPECT_FLOAT_EQ(inherited.z, 0.3f);
    // The unreadable asset and the amoebas past the last asset get genes of their own.
    EXPECT_GT(sequence.amoebas[1]->genetics->geneticsRawValues.bodyAspectRatio, 0.0f);
    EXPECT_GT(sequence.amoebas[4]->genetics->geneticsRawValues.bodyAspectRatio, 0.0f);

    // With the two frames before, this makes 32 frames or 0.533 s, just past the wait. Frozen
    // means that the mesh wrappers are disabled and the spheres' bodies are out of the physics
    // simulation.
    game.Step(30);  // the fade-in freezes them
    for (const auto& ref : sequence.amoebas) {
        for (AmoebaMeshWrapper* wrapper : ref->gameObject().GetComponentsInChildren<AmoebaMeshWrapper>(false))
            EXPECT_FALSE(wrapper->enabled());
        for (AmoebaSphere* sphere : ref->amoebaController()->LiveSpheres())
            EXPECT_FALSE(sphere->rb->simulated());
    }

    game.Step(60);
    // Flushed before the skip, so a save queued during the intro would reach the disk and be found
    // below. The second flush does the same for saves queued by the launch and by the first frames
    // of "Main".
    AmoebaFile::FlushPendingSaves();
    sequence.OnSkipIntroPressed();
    for (int i = 0; i < 60 && !MainLoaded(); ++i) game.Step();
    ASSERT_TRUE(MainLoaded());
    game.Step(5);
    AmoebaFile::FlushPendingSaves();
    EXPECT_EQ(std::count(events.begin(), events.end(), "AmoebaBirthEvent"), 0);
    std::vector<std::string> amoebaFiles;
    // Counts just the files under an "amoebas" folder, so other files written on the way to "Main"
    // do not fail the test.
    for (const auto& entry : fs::recursive_directory_iterator(game.dataFolder().path()))
        if (entry.is_regular_file() && entry.path().string().find("/amoebas/") != std::string::npos)
            amoebaFiles.push_back(entry.path().string());
    // The streamed part runs when the check fails, and then the list has an element, so front() is
    // not called on an empty vector.
    EXPECT_TRUE(amoebaFiles.empty()) << amoebaFiles.front();
}

TEST_F(OpeningSequenceTest, AnAmoebaPlacedSwitchedOnIsLoggedAndUsed) {
    OpeningSequence& sequence = Load();
    AmoebaMaker& placedOn = *sequence.amoebas[2].get();
    // Marked before it is switched on, so the amoeba never becomes active without the mark.
    placedOn.doNotSerialize = true;
    placedOn.gameObject().SetActive(true);
    // Capturing begins after the switch-on, so the message must come from the sequence's own
    // frames. Index 2 is IntroAmoeba3, as the names count from 1.
    engine::LogCapture log;
    game.Step(2);
    EXPECT_TRUE(log.Contains("Amoeba in opening scene must start off as inactive: IntroAmoeba3"));
    EXPECT_TRUE(placedOn.IsDisplayAmoeba());
    EXPECT_TRUE(placedOn.HadGenesis());
}

TEST_F(OpeningSequenceTest, TheFlightPassesTheExplosionAndEndsInsideTheFullFade) {
    const std::vector<CameraPathFollower::ControlPoint> path = OpeningScene::CameraPath();
    float nearest = 1e9f;
    float lastZ = path.front().position.z;
    // Samples every 0.01 s and goes half a second past the last control point, so the pose held
    // after the end of the path is checked too. The tolerance of 0.001 units allows for rounding.
    for (float t = 0; t <= path.back().time + 0.5f; t += 0.01f) {
        const CameraPathFollower::Pose pose = CameraPathFollower::PoseAt(path, t);
        EXPECT_GE(pose.position.z, lastZ - 1e-3f) << "the camera flies backwards at " << t;
        lastZ = pose.position.z;
        nearest = std::min(nearest, OpeningScene::endTargetZ - pose.position.z);
    }
    EXPECT_LT(nearest, 100.0f);  // the colour fade is complete
    // Every title pair is up before the camera is 300 units from the target.
    float typedSeconds = 0;
    // Adds up how long the pairs take one after another. The extra letter is the hold after the
    // last one: a subtitle of four letters takes 0.05 * 5 = 0.25 s.
    for (const OpeningSequence::TextInfo& info : OpeningScene::Titles())
        typedSeconds += info.startDelay + info.subTitleAdditionalDelay +
                        0.05f * float(info.subTitle.size() + 1) + info.fullDisplayDuration;
    // Without the last pair's hold, the sum is the moment at which that pair is fully typed. The
    // camera must then still be outside the 300 units where the colour fade begins.
    const float lastPairStarts = typedSeconds - OpeningScene::Titles().back().fullDisplayDuration;
    EXPECT_GT(OpeningScene::endTargetZ - CameraPathFollower::PoseAt(path, lastPairStarts).position.z, 300.0f);
}

}  // namespace
