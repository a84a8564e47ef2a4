#include <gtest/gtest.h>

#include "engine/services/json_util.h"
#include "engine/services/md5.h"

namespace {

using engine::Json;
using engine::JsonUtil;
using engine::Md5;

TEST(Md5Test, KnownDigestsInLowerCaseHex) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"123456", "e10adc3949ba59abbe56e057f20f883e"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& c : cases) EXPECT_EQ(Md5::Hex(std::string_view(c.text)), c.digest) << c.text;
}

// The crypto library started ahead on its own thread gives the same digests, also to digests
// asked for while it may still be starting, and a second start-up is nothing.
TEST(Md5Test, DigestsAfterAStartUpInTheBackgroundAreTheKnownOnes) {
    Md5::StartUpInBackground();
    EXPECT_EQ(Md5::Hex(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
    Md5::StartUpInBackground();
    const uint8_t bytes[] = {'1', '2', '3', '4', '5', '6'};
    EXPECT_EQ(Md5::Hex(std::span<const uint8_t>(bytes)), "e10adc3949ba59abbe56e057f20f883e");
}

TEST(JsonUtilTest, DamagedTextGivesNothingAndAReason) {
    std::string why;
    EXPECT_FALSE(JsonUtil::Parse("{\"a\": ", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(JsonUtil::Parse("{\"a\": 1}"));
}

static std::string Nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += i % 2 ? "[" : "{\"a\":";
    text += inner;
    for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "]" : "}";
    return text;
}

TEST(JsonUtilTest, NestingPastSixtyFourLevelsIsRefused) {
    std::string error;
    EXPECT_TRUE(JsonUtil::Parse(Nested(64), &error)) << error;
    EXPECT_FALSE(JsonUtil::Parse(Nested(65), &error));
    EXPECT_NE(error.find("nested more than 64 levels"), std::string::npos) << error;
    EXPECT_FALSE(JsonUtil::Parse(Nested(100000), &error));
    EXPECT_NE(error.find("nested more than 64 levels"), std::string::npos) << error;
    // Brackets inside strings are text, not nesting.
    std::string brackets(500, '[');
    EXPECT_TRUE(JsonUtil::Parse("{\"a\": \"" + brackets + "\\\"" + brackets + "\"}", &error)) << error;
}

TEST(JsonUtilTest, TypedLookupsGiveValuesOnlyOfTheirKind) {
    auto j =
        *JsonUtil::Parse(R"({"s": "text", "i": 5, "d": 2.5, "whole": 3.0, "b": true, "o": {}, "a": [1]})");
    EXPECT_EQ(JsonUtil::GetString(j, "s"), "text");
    EXPECT_EQ(JsonUtil::GetString(j, "i"), std::nullopt);
    EXPECT_EQ(JsonUtil::GetInt(j, "i"), 5);
    EXPECT_EQ(JsonUtil::GetInt(j, "whole"), 3);
    EXPECT_EQ(JsonUtil::GetInt(j, "d"), std::nullopt);
    EXPECT_EQ(JsonUtil::GetDouble(j, "i"), 5.0);
    EXPECT_EQ(JsonUtil::GetBool(j, "b"), true);
    EXPECT_NE(JsonUtil::GetObject(j, "o"), nullptr);
    EXPECT_EQ(JsonUtil::GetObject(j, "a"), nullptr);
    EXPECT_NE(JsonUtil::GetArray(j, "a"), nullptr);
    EXPECT_EQ(JsonUtil::StringOr(j, "missing", "fallback"), "fallback");
    EXPECT_EQ(JsonUtil::IntOr(Json::array(), "i", 7), 7);  // not an object
}

}  // namespace
