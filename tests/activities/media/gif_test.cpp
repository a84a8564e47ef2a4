// Animated GIFs: recording allowed only above 700 MB, the recording control that reaches the
// capture service once per change, the award contests (kept without a list, stopped by a list
// with no valid award, deadlines without a zone taken as UTC and shown in local time, their
// texts), the share id in the link, the default sharing text, and the three screens: the record
// button (events in order, paused while hidden), the GIF screen (the preview in the screen's
// shape, the message set only on a change) and the share popup (closing after a failure and 2 s
// after a share).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../world/amoeba/life/screens/screens_fixture.h"
#include "../online/recording_transport.h"
#include "activities/media/animated_gif_panel.h"
#include "activities/media/gif_service.h"
#include "activities/media/media_gif_screen.h"
#include "activities/media/share_gif_popup_screen.h"
#include "activities/online/account_manager.h"
#include "activities/online/privacy_manager.h"
#include "activities/parental/parental_controls_manager.h"
#include "activities/parental/parental_controls_unlock_screen.h"
#include "backend/backend_service.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/brick_client_manager.h"
#include "base/online_events/in_process_backend.h"
#include "base/shell/screens/dialog_box.h"
#include "engine/core/files.h"
#include "engine/core/preferences.h"
#include "engine/render/quality_settings.h"
#include "engine/services/analytics/analytics_service.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"

namespace {

using Json = nlohmann::json;
using Award = GifService::AnimatedGIFAward;
using Group = ScreenManager::ScreenGroup;

// The capture service, counting what reaches it.
class CountingCapture : public engine::GifCapture {
public:
    void StartService() override { ++started; }
    void SetCaptureMethod(engine::GifCaptureMethod m) override { method = m; }
    void SetDefaultLastFrameOverlay(const std::string& path) override { overlay = path; }
    // There is no separate call for resuming, so a resume arrives here as another start and is
    // counted in starts; it also ends the pause.
    void StartRecording() override {
        ++starts;
        recording = true;
        paused = false;
    }
    // A paused capture does not count as recording: the two flags are not set together.
    void PauseRecording() override {
        ++pauses;
        recording = false;
        paused = true;
    }
    void StopRecording() override {
        ++stops;
        recording = paused = false;
    }
    bool isRecording() const override { return recording; }
    bool isPaused() const override { return paused; }
    void SetShareText(const std::string& text) override { shareText = text; }
    // The share is just noted. Nothing reports its end, so a test raises shareDismissed itself
    // when it needs that.
    void Share(engine::GifShareNetwork network, const engine::GifShareConfig& config) override {
        shares.push_back({network, config});
    }
    // With no preview image and a version that stays 0, the screens have no picture to draw during
    // these tests.
    const engine::RgbaImage* previewImage() const override { return nullptr; }
    uint64_t previewVersion() const override { return 0; }
    void StartPlayback() override { ++playbacks; }
    void StopPlayback() override {}
    // Stays true after a stop, as starts is not reset: a recording that has ended can still be
    // shown and shared.
    bool hasRecording() const override { return starts > 0; }
    // Frames and time are ignored, so the length of a recording plays no part in these tests.
    void SubmitFrame(const engine::RgbaImage&, double) override {}
    void Update(double) override {}

    int started = 0, starts = 0, pauses = 0, stops = 0, playbacks = 0;
    bool recording = false, paused = false;
    // Starts as Render so that finding Blit later proves that GifService set it.
    engine::GifCaptureMethod method = engine::GifCaptureMethod::Render;
    std::string overlay, shareText;
    std::vector<std::pair<engine::GifShareNetwork, engine::GifShareConfig>> shares;
};

class RecordingAnalytics : public engine::AnalyticsService {
public:
    // Names go into the caller's vector by reference, so a test can read them after this object
    // has been handed to Services; the vector must outlive its use.
    explicit RecordingAnalytics(std::vector<std::string>& names) : names_(names) {}
    // Parameters are dropped; the tests compare the names of events and their order.
    bool LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>&) override {
        names_.emplace_back(name);
        return true;
    }
    void SetCollectionEnabled(bool) override {}
    bool collectionEnabled() const override { return true; }

private:
    std::vector<std::string>& names_;
};

// A complete, valid award as the backend would send it. Tests overwrite or erase one field at a
// time, so a rejection can be traced to that field.
Json AwardData(const std::string& deadline, const std::string& shareMessage = "Dance! #Zindelo") {
    return {{"title", "Best Dance"},
            {"shareMessage", shareMessage},
            {"instructions", "Record a dance."},
            {"deadline", deadline},
            {"coins", 2500},
            {"numWinners", 3}};
}

// Lets a test hand award data straight to ProcessAnimatedGIFAwardsInfo without a request, which
// keeps the transport's counts at what the service itself asked for.
BackendEventResponse Reply(Json scriptData) {
    BackendEventResponse response;
    response.ScriptData = std::move(scriptData);
    return response;
}

class GifTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Preferences::ResetForTests();
        // As at the program's start: a privacy change in an earlier test may have switched the
        // analytics off.
        AmoebaAnalytics::disableAllAnalytics = false;
        // Replaced by an empty function so that the account manager can ask for a restart without
        // disturbing the test.
        AccountManager::restartMainScene = [] {};
        auto owned = std::make_unique<CountingCapture>();
        // The raw pointer is taken before the move: Services owns the capture from then on, and
        // the tests still read its counters.
        capture = owned.get();
        engine::Services::Get().SetGifCapture(std::move(owned));
        engine::Services::Get().SetAnalytics(std::make_unique<RecordingAnalytics>(events));
        std::string error;
        service =
            backend::BackendService::Open(engine::Files::Combine(game.dataFolder().path(), "gif.sqlite"),
                                          backend::BackendSettings{}, error);
        ASSERT_TRUE(service) << error;
        MediaGIFScreen::RegisterTemplate();
        ParentalControlsUnlockScreen::RegisterTemplate();
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        // The transport works on *service. As a fixture member, the service outlives the Managers
        // object, which TearDown destroys.
        auto transportOwned = std::make_unique<RecordingTransport>(*service);
        transport = transportOwned.get();
        // Set before the account manager is added, so that its sign-in already goes through this
        // transport.
        client->SetTransport(std::move(transportOwned));
        account = &root->AddComponent<AccountManager>();
        gifObject = &engine::GameObject::Create("Gif");
        // Added after the capture was installed; creating the service calls StartService, which
        // the first test counts.
        gif = &gifObject->AddComponent<GifService>();
        screens = &Manager({MediaGIFScreen::TemplateName, ShareGIFPopupScreen::TemplateName,
                            ParentalControlsUnlockScreen::TemplateName});
        // The sign-in takes a number of frames, with 300 as the limit. A failure is not reported
        // here, so a test that needs the account asserts it.
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        // Lets requests from the start-up finish, so their replies do not land in the middle of a
        // test.
        for (int i = 0; i < 300 && client->inFlightCount() > 0; ++i) game.Step(1);
    }
    void TearDown() override {
        // The memory size and the local offset are overrides shared by the whole process, so they
        // are cleared for the tests that follow.
        SetMemory(std::nullopt);
        engine::DateTime::SetLocalOffsetForTests(std::nullopt);
        if (gifObject) engine::DestroyImmediate(*gifObject);
        if (root) engine::DestroyImmediate(*root);
        ScreensTest::TearDown();
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // An empty value removes the override; without a desktop device the call does nothing.
    static void SetMemory(std::optional<int> megabytes) {
        if (auto* device = engine::Services::Get().desktopDevice())
            device->SetSystemMemoryForTests(megabytes);
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) game.Step();
        return done();
    }

    CountingCapture* capture = nullptr;
    std::vector<std::string> events;
    std::unique_ptr<backend::BackendService> service;
    engine::GameObject* root = nullptr;
    engine::GameObject* gifObject = nullptr;
    BrickClientManager* client = nullptr;
    RecordingTransport* transport = nullptr;
    AccountManager* account = nullptr;
    GifService* gif = nullptr;
    ScreenManager* screens = nullptr;
};

TEST_F(GifTest, RecordingIsAllowedOnlyAboveSevenHundredMegabytes) {
    // One start, from the service that SetUp created.
    EXPECT_EQ(capture->started, 1);
    EXPECT_EQ(capture->method, engine::GifCaptureMethod::Blit);
    EXPECT_NE(capture->overlay.find("gif_overlay.png"), std::string::npos);
    // 700 itself is refused and 701 allowed, so the limit is exclusive.
    for (const auto& [megabytes, allowed] : {std::pair{700, false}, std::pair{701, true}}) {
        SCOPED_TRACE(megabytes);
        // The service is built again after the memory is set, so a figure it reads while starting
        // is the new one.
        engine::DestroyImmediate(*gifObject);
        SetMemory(megabytes);
        gifObject = &engine::GameObject::Create("Gif");
        gif = &gifObject->AddComponent<GifService>();
        EXPECT_EQ(gif->AllowRecordings(), allowed);
        EXPECT_EQ(gif->NotifyNotEnoughRAM(), !allowed);
    }
}

TEST_F(GifTest, TwoPausesAndOneResumeReachTheCaptureOnce) {
    // Without a recording there is nothing paused, so the call must not start one.
    gif->ResumeRecording();
    EXPECT_EQ(capture->starts, 0) << "nothing to resume";
    // Two different levels make each switch visible: 4 while recording, 0 while paused or stopped.
    gif->gifAntiAliasing = 4;
    gif->antiAliasing = 0;
    gif->StartRecording();
    EXPECT_EQ(engine::QualitySettings::antiAliasing, 4);
    gif->PauseRecording();
    // The service is paused already, so this call must not reach the capture.
    gif->PauseRecording();
    EXPECT_EQ(capture->pauses, 1);
    EXPECT_EQ(engine::QualitySettings::antiAliasing, 0);
    gif->ResumeRecording();
    gif->ResumeRecording();
    // One start came from StartRecording and one from the first resume; the second resume found
    // the recording running and added nothing.
    EXPECT_EQ(capture->starts, 2) << "the start and one resume";
    EXPECT_EQ(engine::QualitySettings::antiAliasing, 4);
    gif->StopRecording();
    EXPECT_EQ(capture->stops, 1);
    EXPECT_EQ(engine::QualitySettings::antiAliasing, 0);
    EXPECT_FALSE(gif->IsRecording());
}

TEST_F(GifTest, AReplyWithoutAwardsKeepsTheListAndAsksAgainTenSecondsAfterTheReply) {
    ASSERT_TRUE(account->isAuthenticated());
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"animatedGIFAwards", {AwardData("2026-03-01T10:00:00")}}}));
    ASSERT_EQ(gif->animatedGIFAwards.size(), 1u);
    // A reply lacking the awards key is treated differently from one with an empty list: it says
    // nothing about the awards, so the old ones stay.
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"other", 1}}));
    EXPECT_EQ(gif->animatedGIFAwards.size(), 1u) << "kept as it was";
    EXPECT_TRUE(gif->allAnimatedGIFAwardsExpired);
    // With its one award expired the service still wants new ones, which is what allows the
    // request below.
    EXPECT_TRUE(gif->IsLoadingAnimatedGIFAwardsInfo());
    // The one award lies behind: the request goes out, and its reply (the backend's, with no
    // award) waits 10 s before the next.
    transport->answers["GetAnimatedGIFAwardsInfo"] = {{"scriptData", {{"other", 1}}}};
    gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
    // The pause is counted from the reply, so it has to arrive before the clock is moved.
    EXPECT_TRUE(StepUntil([&] { return !gif->retrievingAnimatedGIFAwardsInfo; }));
    EXPECT_EQ(transport->Count("GetAnimatedGIFAwardsInfo"), 1);
    gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
    // Nine seconds after the reply is still too early. The 1.5 added below makes 10.5, and the
    // request goes out within the call, before a frame has passed.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(9));
    gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
    EXPECT_EQ(transport->Count("GetAnimatedGIFAwardsInfo"), 1);
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(1.5));
    gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
    EXPECT_EQ(transport->Count("GetAnimatedGIFAwardsInfo"), 2);
}

TEST_F(GifTest, AwardsWithoutNumWinnersAreInvalidAndStopTheRequests) {
    Json award = AwardData("2026-03-01T10:00:00");
    // One missing field makes the award invalid. The list is present but keeps nothing, which the
    // service takes as an answer: there are no upcoming awards.
    award.erase("numWinners");
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"animatedGIFAwards", {award, award}}}));
    EXPECT_TRUE(gif->animatedGIFAwards.empty());
    EXPECT_TRUE(gif->HasRetrievedNoUpcomingAwards);
    EXPECT_FALSE(gif->IsLoadingAnimatedGIFAwardsInfo());
    // Sixty seconds in steps of twenty, each longer than the ten-second wait, so it is the answer
    // and not the wait that holds the requests back.
    for (int i = 0; i < 3; ++i) {
        game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(20));
        gif->RetrieveAnimatedGIFAwardsInfoIfRequired();
        game.Step(2);
    }
    EXPECT_EQ(transport->Count("GetAnimatedGIFAwardsInfo"), 0);
}

TEST_F(GifTest, ADeadlineWithoutAZoneIsUtcShownInLocalTimeAndSkippedOncePassed) {
    // Two hours ahead of UTC: 17:00 in the data must be shown as 7:00 PM. If the text were taken
    // as local time, it would show 5:00 PM.
    engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan::FromHours(2));
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"animatedGIFAwards", {AwardData("2026-06-01T17:00:00")}}}));
    const Award* next = gif->GetNextAnimatedGIFAward();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetString("{deadline}"), "1 June 7:00 PM");
    // One minute after the deadline in UTC. Locally it is 19:01, so comparing local with UTC
    // values would give a different answer before that moment.
    game.deviceClock().Set(engine::DateTime(2026, 6, 1, 17, 1, 0, 0, engine::DateTimeKind::Utc));
    // The award stays in the list but is passed over once its deadline lies behind, and with no
    // other award the result is null.
    EXPECT_EQ(gif->GetNextAnimatedGIFAward(), nullptr);
    EXPECT_TRUE(gif->allAnimatedGIFAwardsExpired);
}

// The deadline as the backend may write it; a text past 64 characters is none, read in one pass.
TEST(GifDeadline, TheBackendsFormsReadAndLongTextsAreRefusedWithoutACrash) {
    // A fixed offset makes the results independent of the machine's time zone.
    engine::DateTime::SetLocalOffsetForTests(engine::TimeSpan::Zero());
    struct Case {
        std::string text;
        std::optional<engine::DateTime> utc;
    };
    // The parts that a case leaves out are midnight, which is also what a date without a time must
    // read as.
    auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return std::optional<engine::DateTime>(
            engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Utc));
    };
    // Offsets are subtracted to reach UTC: 17:00+02:00 is 15:00, 17:00 -0130 is 18:30, and a bare
    // date with -05:00 is 5:00. With am or pm the hour must be a 12-hour one, so 12:00:10am is ten
    // seconds past midnight and 13:00 PM is refused; slashed dates may also use 24 hours. Seconds
    // need two digits, and their fraction is dropped. The length limit counts the blanks in front:
    // 56 + 8 characters make 64 and are read, 59 + 8 make 67 and are refused.
    const std::vector<Case> cases = {
        {"2026-06-01T17:00:00", at(2026, 6, 1, 17)},
        {"  2026-6-1 17:05  ", at(2026, 6, 1, 17, 5)},
        {"2026-06-01", at(2026, 6, 1)},
        {"2026-06-01 ", at(2026, 6, 1)},
        {"2026-06-01T17:00:30.125Z", at(2026, 6, 1, 17, 0, 30)},
        {"2026-06-01T17:00+02:00", at(2026, 6, 1, 15)},
        {"2026-06-01T17:00 -0130", at(2026, 6, 1, 18, 30)},
        {"2026-06-01-05:00", at(2026, 6, 1, 5)},
        {"6/1/2026 5:00 PM", at(2026, 6, 1, 17)},
        {"6/1/2026 12:00:10am", at(2026, 6, 1, 0, 0, 10)},
        {"06/01/2026 17:00 Z", at(2026, 6, 1, 17)},
        {"6/1/2026", at(2026, 6, 1)},
        {"2026-02-29", std::nullopt},
        {"2026-06-01T24:00", std::nullopt},
        {"6/1/2026 13:00 PM", std::nullopt},
        {"2026-06-01T17", std::nullopt},
        {"2026-06-01T17:00:3", std::nullopt},
        {"2026-06-01+2", std::nullopt},
        {"20260-06-01", std::nullopt},
        {"6/1/20261", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
        {std::string(50000, ' ') + "2026-06-01", std::nullopt},
        {"2026-06-01T17:00:00." + std::string(50000, '0'), std::nullopt},
        {std::string(59, ' ') + "6/1/2026", std::nullopt},
        {std::string(56, ' ') + "6/1/2026", at(2026, 6, 1)},
    };
    for (const Case& c : cases) {
        const auto read = GifService::ParseDeadline(c.text);
        // Shortened to 80 characters, so a failure does not print fifty thousand blanks.
        EXPECT_EQ(read.has_value(), c.utc.has_value()) << c.text.substr(0, 80);
        // Both must hold a value before they are dereferenced; a mismatch has been reported above.
        if (read && c.utc) {
            EXPECT_EQ(read->ToUniversalTime(), *c.utc) << c.text.substr(0, 80);
        }
    }
    // This test has no fixture whose TearDown would clear the override.
    engine::DateTime::SetLocalOffsetForTests(std::nullopt);
}

TEST_F(GifTest, AwardTextsFillInCoinsWinnersAndDeadline) {
    struct Case {
        int coins;
        const char* text;
    };
    // One coin takes the singular and zero the plural, and thousands are separated by a comma.
    for (const Case c : {Case{1, "1 coin"}, Case{0, "0 coins"}, Case{2500, "2,500 coins"}}) {
        Json data = AwardData("2026-06-01T17:00:00Z");
        data["coins"] = c.coins;
        // The award is made straight from the data, without the service, so its texts are tested
        // apart from the handling of lists.
        const Award award(data);
        ASSERT_TRUE(award.isValid);
        EXPECT_EQ(award.GetString("Award: {coins}, winners: {numWinners}"),
                  std::string("Award: ") + c.text + ", winners: 3");
    }
    struct Parse {
        const char* text;
        bool valid;
    };
    // The three valid forms name the same moment: 19:00 at +02:00 is 17:00 UTC, like the two
    // without a zone. 30 February has the right shape but is no date, so the award is invalid.
    for (const Parse p : {Parse{"6/1/2026 5:00:00 PM", true}, Parse{"2026-06-01 17:00", true},
                          Parse{"2026-06-01T19:00:00+02:00", true}, Parse{"2026-02-30T10:00:00", false},
                          Parse{"soon", false}}) {
        SCOPED_TRACE(p.text);
        const Award award(AwardData(p.text));
        EXPECT_EQ(award.isValid, p.valid);
        if (p.valid) {
            EXPECT_EQ(award.deadline, engine::DateTime(2026, 6, 1, 17, 0));
        }
    }
}

TEST_F(GifTest, ShareId123MakesTheLinkAndAnEmptyAwardMessageSharesTheDefaultText) {
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"animatedGIFAwards", {AwardData("2026-06-01T17:00:00", "")}}}));
    // The id is a number in the reply, and the link is made from it.
    transport->answers["GetAnimatedGIFShareID"] = {{"scriptData", {{"shareid", 123}}}};
    // Empty until the callback runs, which tells a share that failed from one that has not ended
    // yet.
    std::optional<std::pair<bool, std::string>> result;
    gif->Share(GifService::ShareNetwork::Native, [&](bool ok, const std::string& url) {
        result = {ok, url};
    });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->first);
    EXPECT_EQ(result->second, "?sid=123");
    EXPECT_EQ(capture->shareText, "Check out my zindelos! #Zindelo");
    ASSERT_EQ(capture->shares.size(), 1u);
    EXPECT_EQ(capture->shares[0].first, engine::GifShareNetwork::Native);
    EXPECT_EQ(capture->shares[0].second.link, "?sid=123");
    // The fallback image travels with the share; the check is for its file name, as the folder
    // depends on the machine.
    EXPECT_NE(capture->shares[0].second.fallbackImagePath.find("gif_fallback.png"), std::string::npos);

    // The backend's own id, and a reply without one.
    transport->answers.clear();
    // Without the reset the wait below would end at once on the previous result.
    result.reset();
    gif->Share(GifService::ShareNetwork::Mail, [&](bool ok, const std::string& url) { result = {ok, url}; });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::pair(true, std::string("?sid=1")));
    // The id is text and not a number, so the service reports a failure and passes no link.
    transport->answers["GetAnimatedGIFShareID"] = {{"scriptData", {{"shareid", "one"}}}};
    result.reset();
    gif->Share(GifService::ShareNetwork::Native, [&](bool ok, const std::string& url) {
        result = {ok, url};
    });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::pair(false, std::string()));
    // Still two: the failed share stopped before the capture service.
    EXPECT_EQ(capture->shares.size(), 2u);
}

TEST_F(GifTest, RecordingTwiceOpensTheGifScreenWithItsEventsInOrder) {
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    // Build returns the object of the panel, and the component is fetched from it.
    AnimatedGIFPanel* panel = AnimatedGIFPanel::Build(canvas).GetComponent<AnimatedGIFPanel>();
    game.Step();
    panel->RecordButtonPressed();
    EXPECT_TRUE(panel->uiIsRecording);
    EXPECT_EQ(panel->recordButtonImage->color(), engine::Color(0.0f, 0.78f, 0.0f, 1.0f));
    // Enough frames for the turning button to have left its starting angle.
    game.Step(30);
    EXPECT_NE(panel->imageRotation, 0.0f) << "spins while recording";
    // The second press ends the recording, and the button goes back to its resting angle and
    // colour before a frame has passed; the screen itself opens in the next frames.
    panel->RecordButtonPressed();
    EXPECT_FALSE(panel->uiIsRecording);
    EXPECT_EQ(panel->imageRotation, 0.0f);
    EXPECT_EQ(panel->recordButtonImage->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    game.Step(2);
    EXPECT_NE(screens->GetActiveScreen<MediaGIFScreen>(Group::Normal), nullptr);
    EXPECT_EQ(capture->playbacks, 1);
    std::vector<std::string> gifEvents;
    // Other parts of the program log to the same list, so it is filtered by name; the order of
    // what remains is kept.
    for (const std::string& name : events)
        if (name.find("GIF") != std::string::npos) gifEvents.push_back(name);
    EXPECT_EQ(gifEvents,
              (std::vector<std::string>{"PlaygroundRecordGIFStarted", "PlaygroundRecordGIFEnded"}));
    engine::Destroy(canvas);
}

TEST_F(GifTest, HidingThePanelPausesTheRecordingShowingContinuesItAndDestroyingEndsIt) {
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& object = AnimatedGIFPanel::Build(canvas);
    game.Step();
    object.GetComponent<AnimatedGIFPanel>()->RecordButtonPressed();
    // Switching off the canvas also disables the panel below it, and the pause reaches the capture
    // at once, without a frame in between.
    canvas.SetActive(false);
    EXPECT_EQ(capture->pauses, 1);
    EXPECT_TRUE(gif->isPaused);
    canvas.SetActive(true);
    // The second start is the resume: the panel continues a recording that it had paused by being
    // hidden.
    EXPECT_EQ(capture->starts, 2);
    EXPECT_TRUE(gif->IsRecording());
    // Destroyed immediately so that the stop can be checked on the next line; a recording must not
    // run on without the panel that can end it.
    engine::DestroyImmediate(canvas);
    EXPECT_EQ(capture->stops, 1);
    EXPECT_FALSE(gif->IsRecording());
}

TEST_F(GifTest, TheGifScreenKeepsTheScreensShapeAndSetsItsMessageOnlyOnAChange) {
    auto* screen = screens->CreateActiveScreen<MediaGIFScreen>(Group::Normal, true);
    ASSERT_NE(screen, nullptr);
    game.Step(2);
    engine::ui::RectTransform& container = *screen->gifContainer;
    engine::ui::RectTransform& area = *container.parentRect();
    // A square area on a 2:1 screen: as wide as the area, half as high.
    const float side = area.rect().height;
    // Adding to sizeDelta changes the rectangle by the same amount wherever the anchors are. An
    // area 600 wide and 400 high gets -200 and becomes 400 x 400.
    area.setSizeDelta(area.sizeDelta() + engine::Vector2(side - area.rect().width, 0));
    ASSERT_NEAR(area.rect().width, side, 0.5f);
    // The screen size is passed in, so the test does not depend on the device. In a 400 x 400 area
    // a 2:1 shape is limited by the width and becomes 400 x 200.
    screen->LayoutGifContainer(2000, 1000);
    EXPECT_NEAR(container.rect().width, side, 0.5f);
    EXPECT_NEAR(container.rect().height, side / 2, 0.5f);

    // No reply has been processed yet, so the screen is still waiting for awards.
    EXPECT_EQ(screen->messageText->text(), screen->loadingMessage);
    // An empty list is a valid answer and switches the text from loading to no awards, unlike a
    // reply without the key.
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"animatedGIFAwards", Json::array()}}));
    game.Step();
    EXPECT_EQ(screen->messageText->text(), screen->noAwardsMessage);
    Json award = AwardData("2026-06-01T17:00:00");
    // With no instructions the message consists of the deadline, the coins and the winners.
    award["instructions"] = "";
    gif->ProcessAnimatedGIFAwardsInfo(Reply({{"animatedGIFAwards", {award}}}));
    game.Step();
    EXPECT_EQ(screen->messageText->text(), "Next deadline: 1 June 5:00 PM\nAward: 2,500 coins\nWinners: 3");
    // This text serves as a marker: a screen that wrote its message in each frame would replace it
    // within the next three.
    screen->messageText->setText("changed by hand");
    game.Step(3);
    EXPECT_EQ(screen->messageText->text(), "changed by hand") << "the same award sets nothing";
}

TEST_F(GifTest, ThePopupClosesAfterAFailureAndTwoSecondsAfterAShare) {
    struct Case {
        const char* name;
        Json answer;
        float closedWithin;  // seconds after the answer
        float openAfter;
    };
    // Times count from the release of the answer. The failed share must be gone by 1.5 s and has
    // no minimum; the successful one must be open at 1.9 s and gone by 2.5 s, which brackets the
    // two seconds.
    const Case cases[] = {{"failure", {{"error", {{"server", "UNAVAILABLE"}}}}, 1.5f, 0.0f},
                          {"share", {{"scriptData", {{"shareid", 7}}}}, 2.5f, 1.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->answers["GetAnimatedGIFShareID"] = c.answer;
        // Holds the reply back until Release, so the popup can be examined in the middle of its
        // request.
        transport->holdAnswers = true;
        auto* popup = screens->CreateActiveScreen<ShareGIFPopupScreen>(Group::Normal, true);
        ASSERT_NE(popup, nullptr);
        // The reference turns null once the popup is destroyed, whereas the plain pointer would
        // dangle, so the checks after the first frame's go through it.
        engine::Ref<ShareGIFPopupScreen> held(popup);
        game.Step();
        EXPECT_TRUE(popup->isSharing);
        EXPECT_FALSE(popup->contentsRT->gameObject().activeSelf());
        // Nothing closes it while the share id is asked for.
        capture->shareDismissed.Raise();
        PressBack();
        ASSERT_TRUE(held) << "open while the share id is asked for";
        EXPECT_FALSE(held->animateOutCoroutine.IsRunning());
        transport->Release();
        // The released reply is handled within the call, so the state changes without a frame
        // passing.
        EXPECT_FALSE(held->isSharing);
        if (c.openAfter > 0) {
            game.Advance(c.openAfter);
            EXPECT_TRUE(held) << "still open";
        }
        // For the successful share this is 2.5 - 1.9 = 0.6 s more, for the failed one the full 1.5
        // s.
        game.Advance(c.closedWithin - c.openAfter);
        EXPECT_FALSE(held) << "closed";
        // A dialog left open would lie over the popup of the next case.
        if (DialogBox* dialog = screens->GetActiveScreenDerivedFrom<DialogBox>(Group::Normal))
            dialog->PopScreen(nullptr, false);
        game.Step(2);
    }
}

TEST_F(GifTest, ShareAsksForAPrivacyChangeOrThePasscodeBeforeThePopup) {
    auto& object = engine::GameObject::Create("Gates");
    // SetUp creates neither of these managers, so the other tests share without the two questions.
    auto& privacy = object.AddComponent<PrivacyManager>();
    auto& parental = object.AddComponent<ParentalControlsManager>();
    auto* screen = screens->CreateActiveScreen<MediaGIFScreen>(Group::Normal, true);
    ASSERT_NE(screen, nullptr);
    game.Step(2);

    // Essential privacy together with this region blocks sharing, and the dialog asks for a change
    // instead of opening the popup.
    privacy.privacySettings.privacyType = PrivacyType::Essential;
    privacy.privacySettings.region = PrivacyManager::EEARegion;
    screen->OnShareButtonPressed();
    game.Step(2);
    auto* dialog = dynamic_cast<DialogBox*>(screens->CurrentTopmostScreen(Group::Normal));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(),
              "You must change your privacy settings to \"Personalized\" or \"Non-Personalized\" to share "
              "animated GIFs.");
    dialog->PopScreen(dialog, false);
    game.Step(2);

    // The privacy question is settled first, so that what stops the next press is the parental
    // gate.
    privacy.privacySettings.privacyType = PrivacyType::Personalized;
    parental.settings.passcodeVerifier = "verifier";
    parental.settings.email = "parent@example.com";
    parental.settings.parentalControlsEnabled = true;
    parental.settings.disableSocialSharing = true;
    ASSERT_TRUE(parental.ShouldDisableSocialSharing());
    screen->OnShareButtonPressed();
    game.Step(2);
    auto* gate = dynamic_cast<ParentalControlsUnlockScreen*>(screens->CurrentTopmostScreen(Group::Normal));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(screens->GetActiveScreen<ShareGIFPopupScreen>(Group::Normal), nullptr) << "no popup yet";
    // Calling the stored callbacks has the effect of a correct passcode without typing one; the
    // interrupted share then goes on to the popup.
    for (const auto& valid : gate->passcodeValidCallback) valid();
    game.Step(2);
    EXPECT_NE(screens->GetActiveScreen<ShareGIFPopupScreen>(Group::Normal), nullptr);
    engine::DestroyImmediate(object);
}

}  // namespace
