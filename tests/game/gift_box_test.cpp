// The daily gift box as the player meets it on the enclosure's second day: a pink box tied with
// a yellow ribbon and bow, drawn in its own colours where it stands, not a flat square.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "aim_at_items.h"
#include "engine/core/date_time.h"
#include "engine/render/texture_2d.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "startup/launch_payload.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/coin_items.h"

namespace {

using game_run::GameRun;
using game_run::InPlay;
using game_run::PlaygroundInFront;

std::shared_ptr<engine::Texture2D> ReadPicture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return engine::Texture2D::FromImageBytes(bytes);
}

TEST(CoinAndGiftItems, TheDailyGiftBoxIsDrawnAsAPinkBoxWithAYellowRibbon) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    ASSERT_TRUE(run.FramesUntil(InPlay, 600));
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Quit();
    engine::DateTime::ShiftDeviceClock(engine::TimeSpan::FromDays(1));
    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    ASSERT_TRUE(run.FramesUntil(InPlay, 900));
    run.Frames(60);
    game_run::CloseShownHints(run);
    const std::vector<GiftItem*> gifts = PlaygroundInFront()->GetEnclosure()->GetItemsInEnclosure<GiftItem>();
    ASSERT_EQ(gifts.size(), 1u);
    const engine::GameObject& gift = gifts.front()->gameObject();
    ASSERT_TRUE(game_run::Seen(gift, 0.9f, 100));

    // Its own pixels in the frame the player sees: the box's pink and the ribbon's yellow both
    // take a good share, as a flat square of one colour never would.
    const std::vector<engine::Vector2> own = game_run::OwnPixels(gift);
    ASSERT_TRUE(run.Play("shot gift_box.png\n"));
    ASSERT_FALSE(run.shots().empty());
    const std::shared_ptr<engine::Texture2D> frame = ReadPicture(run.shots().back());
    ASSERT_NE(frame, nullptr);
    int pink = 0, yellow = 0;
    for (const engine::Vector2& p : own) {
        const engine::Color c = frame->GetPixel(int(p.x), int(p.y));
        if (c.r > 0.5f && c.g < 0.35f && c.b > 0.2f && c.b < 0.6f) ++pink;
        if (c.r > 0.85f && c.g > 0.65f && c.b < 0.4f) ++yellow;
    }
    const float count = float(own.size());
    EXPECT_GT(float(pink) / count, 0.3f) << pink << " pink of " << own.size();
    EXPECT_GT(float(yellow) / count, 0.15f) << yellow << " yellow of " << own.size();
}

}  // namespace
