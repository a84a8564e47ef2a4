/*
 * Exercises sharing, analytics and push through the services of a headless engine and judges them
 * by what they leave on disk or hand to a callback. The share tests fill a request, pass it
 * through a helper that steps one frame, then look into the folder named by the outcome's
 * location. The analytics tests read the log file back as one JSON value per line. The push test
 * expects a refusal with a reason, since no push service is available there.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/analytics/file_analytics.h"
#include "engine/services/image_file.h"
#include "engine/services/json_util.h"
#include "engine/services/services.h"
#include "engine/services/share/outbox_share_sheet.h"
#include "engine_test/headless_engine.h"

namespace {

using engine::Files;
using engine::ShareOutcome;
using engine::ShareResult;

class ShareTest : public engine_test::EngineTest {
protected:
    // Sends the request and steps a single frame so that the callback can fill `outcome`. The
    // callback holds a reference to this local variable, so the step has to come before the
    // return. An empty result means that nothing was reported within that frame, which is why
    // callers test the optional before reading it.
    std::optional<ShareOutcome> Share(engine::ShareRequest request) {
        std::optional<ShareOutcome> outcome;
        engine::Services::Get().share().Share(std::move(request),
                                              [&](const ShareOutcome& o) { outcome = o; });
        // Checked before the step: a callback run from inside Share() itself would already have
        // set the outcome.
        EXPECT_FALSE(outcome) << "the share reports in a later frame";
        game.Step();
        return outcome;
    }
};

TEST_F(ShareTest, TextAndPictureLandSideBySideInTheOutbox) {
    engine::ShareRequest request;
    request.text = "Check out my amoeba owner badge!";
    request.image = engine::RgbaImage(4, 3, {10, 200, 30, 255});
    request.contentDescription = "Badge";
    auto outcome = Share(std::move(request));
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->result, ShareResult::Completed) << outcome->error;
    EXPECT_EQ(Files::ParentFolder(outcome->location), engine::OutboxShareSheet::OutboxFolder());
    EXPECT_EQ(Files::ReadAllText(Files::Combine(outcome->location, "share.txt")),
              "Check out my amoeba owner badge!");
    auto picture = engine::ImageFile::Load(Files::Combine(outcome->location, "image.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 4);
    // PNG is lossless, so the pixel must come back exactly, alpha included.
    EXPECT_EQ(picture->At(1, 1), (engine::RgbaPixel{10, 200, 30, 255}));
}

TEST_F(ShareTest, AFileIsCopiedUnderItsOwnName) {
    // The source lies outside the outbox, so finding painting.png in the share's own folder shows
    // that a copy was made under the same base name.
    std::string source = game.dataFolder() / "painting.png";
    ASSERT_TRUE(engine::ImageFile::SavePng(source, engine::RgbaImage(2, 2)));
    engine::ShareRequest request;
    request.text = "A painting";
    request.imagePath = source;
    auto outcome = Share(std::move(request));
    ASSERT_TRUE(outcome && outcome->result == ShareResult::Completed);
    EXPECT_TRUE(Files::FileExists(Files::Combine(outcome->location, "painting.png")));
}

// Each case pairs a requested file name with the name expected on disk. Leading folders are
// dropped, so "../../escape.txt" becomes "escape.txt". Names that leave nothing usable, such as
// ".." or an empty one, become "attachment". Control characters and backslashes turn into
// underscores, so "a\nb\x7f.gif" gives "a_b_.gif".
TEST_F(ShareTest, AttachedFileNamesStayInsideTheirShareFolder) {
    struct Case {
        std::string fileName;
        std::string expected;
    };
    const Case cases[] = {
        {"../../escape.txt", "escape.txt"}, {"..", "attachment"},         {"", "attachment"},
        {"share.txt", "attachment"},        {"a\nb\x7f.gif", "a_b_.gif"}, {"..\\up.gif", ".._up.gif"},
    };
    for (const auto& c : cases) {
        engine::ShareRequest request;
        // Text is sent in every case so that share.txt exists too; an attachment asking for that
        // name has to give way and becomes "attachment".
        request.text = "text";
        request.fileBytes = {1, 2, 3};
        request.fileName = c.fileName;
        auto outcome = Share(std::move(request));
        ASSERT_TRUE(outcome && outcome->result == ShareResult::Completed) << c.fileName;
        EXPECT_EQ(Files::ReadAllText(Files::Combine(outcome->location, "share.txt")), "text") << c.fileName;
        // Exactly two files, the text and the attachment: neither has overwritten the other and
        // nothing extra was written.
        EXPECT_EQ(Files::ListFiles(outcome->location).size(), 2u) << c.fileName;
        EXPECT_TRUE(Files::FileExists(Files::Combine(outcome->location, c.expected))) << c.fileName;
    }
    // The first case climbs two folders, so this looks for a stray copy in the data folder,
    // outside the share's own one.
    EXPECT_FALSE(Files::FileExists(game.dataFolder() / "escape.txt"));
}

// The picture is stored as image.png, the very name the attachment asks for. The picture keeps it
// and the attachment gets the prefix "file-"; loading one and comparing the bytes of the other
// shows that the contents were not swapped.
TEST_F(ShareTest, APictureAndAFileOfTheSameNameAreBothKept) {
    engine::ShareRequest request;
    request.image = engine::RgbaImage(2, 2);
    request.fileBytes = {1, 2, 3};
    request.fileName = "image.png";
    auto outcome = Share(std::move(request));
    ASSERT_TRUE(outcome && outcome->result == ShareResult::Completed);
    EXPECT_TRUE(engine::ImageFile::Load(Files::Combine(outcome->location, "image.png")));
    EXPECT_EQ(Files::ReadAllBytes(Files::Combine(outcome->location, "file-image.png")),
              (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ShareTest, AMissingFileFailsAndLeavesNothingBehind) {
    engine::ShareRequest request;
    request.text = "lost";
    request.imagePath = game.dataFolder() / "no-such.png";
    auto outcome = Share(std::move(request));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->result, ShareResult::Failed);
    EXPECT_FALSE(outcome->error.empty());
    // The request also had text, which could have been written before the missing picture was
    // noticed. Both listings must be empty, so a failed share leaves no folder with only a
    // share.txt in it.
    EXPECT_TRUE(Files::ListDirectories(engine::OutboxShareSheet::OutboxFolder()).empty());
    EXPECT_TRUE(Files::ListFiles(engine::OutboxShareSheet::OutboxFolder()).empty());
}

class AnalyticsTest : public engine_test::EngineTest {
protected:
    // Cuts the log at its newlines and parses each piece; a missing file gives an empty list. For
    // the text "{}\n[]\n" the newlines are at 2 and 5, so the pieces start at 0 and 3, and the
    // loop ends when start reaches the size, 6.
    std::vector<engine::Json> Lines() {
        std::vector<engine::Json> lines;
        auto text = Files::ReadAllText(engine::FileAnalytics::FilePath());
        if (!text) return lines;
        size_t start = 0;
        while (start < text->size()) {
            size_t end = text->find('\n', start);
            lines.push_back(*engine::JsonUtil::Parse(text->substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTheirKindsOfValue) {
    auto& analytics = engine::Services::Get().analytics();
    EXPECT_TRUE(analytics.LogEvent(
        "share",
        {{"content_type", std::string("AnimatedGIF")}, {"value", 2.0}, {"ParameterCoins", int64_t(5)}}));
    EXPECT_TRUE(analytics.LogEvent("MicroscopeEntered", {}));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "share");
    EXPECT_EQ(lines[0]["params"]["content_type"], "AnimatedGIF");
    // The value 2.0 has to stay a float in the file although it is whole, while the int64_t 5
    // stays an integer.
    EXPECT_TRUE(lines[0]["params"]["value"].is_number_float());
    EXPECT_TRUE(lines[0]["params"]["ParameterCoins"].is_number_integer());
    EXPECT_EQ(lines[0]["params"]["ParameterCoins"], 5);
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_EQ(lines[1]["event"], "MicroscopeEntered");
}

TEST_F(AnalyticsTest, NothingIsWrittenWhileCollectionIsOff) {
    auto& analytics = engine::Services::Get().analytics();
    analytics.SetCollectionEnabled(false);
    EXPECT_FALSE(analytics.LogEvent("app_open", {}));
    EXPECT_FALSE(Files::FileExists(engine::FileAnalytics::FilePath()));
    analytics.SetCollectionEnabled(true);
    EXPECT_TRUE(analytics.LogEvent("app_open", {}));
    // A count of one also shows that the event refused earlier was not kept back and written once
    // collection was on again.
    EXPECT_EQ(Lines().size(), 1u);
}

TEST(PushTest, TheDesktopSaysPushIsUnavailableAndRegistrationGetsNoToken) {
    engine_test::HeadlessEngine game;
    auto& push = engine::Services::Get().push();
    EXPECT_FALSE(push.available());
    EXPECT_FALSE(push.unavailableReason().empty());
    int tokens = 0;
    // Subscribed before registering, so a token announced during registration would be counted as
    // well.
    push.tokenReceived.Subscribe([&](const std::string&) { ++tokens; });
    std::optional<engine::PushTokenResult> result;
    push.Register([&](const engine::PushTokenResult& r) { result = r; });
    game.Step();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->token.empty());
    EXPECT_EQ(result->error, push.unavailableReason());
    EXPECT_EQ(tokens, 0);
}

}  // namespace
