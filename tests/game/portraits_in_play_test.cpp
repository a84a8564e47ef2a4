// The amoebas' portraits as the playground makes them on entry: each maker's capture is drawn
// and handed on within one frame, so no capture is left waiting between frames, and every
// amoeba's newest portrait shows it whole, framed with a clear margin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "activities/media/amoeba_snapshots.h"
#include "activities/media/offscreen_image_maker.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "game_run/game_run.h"
#include "startup/launch_payload.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::PlaygroundInFront;

// Plays in two runs over the same save: the first makes the pond's enclosure and quits, and the
// second launches straight into that enclosure, so its entry is watched from the first frame. The
// loop then follows the image makers frame by frame, and the saved portraits are read back and
// sampled only once they are gone.
TEST(AmoebaSnapshots, EnteringThePlaygroundPortraysEachAmoebaWithinTheFrameOfItsCapture) {
    GameRun run;
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    const engine::Guid enclosure = PlaygroundInFront()->enclosureGUID;
    run.Quit();

    run.Start(LaunchPayload::MakeEnclosurePayload(enclosure));
    int seenMakers = 0, leftPending = 0;
    std::vector<OffscreenImageMaker*> last;
    for (int frame = 0; frame < 900; ++frame) {
        run.Frames(1);
        const std::vector<OffscreenImageMaker*> now =
            engine::GameObject::FindObjectsOfType<OffscreenImageMaker>();
        for (OffscreenImageMaker* maker : now) {
            // A maker counts as seen when the previous frame's list lacks it, so one that lives
            // for several frames adds 1, not one per frame.
            if (std::find(last.begin(), last.end(), maker) == last.end()) ++seenMakers;
            if (maker->capturePending()) ++leftPending;
        }
        last = now;
        // Stops only after some maker has appeared and none is left; an empty list before the
        // first capture must not end the watch. Otherwise 900 frames is the limit.
        if (game_run::InPlay() && seenMakers > 0 && now.empty()) break;
    }
    ASSERT_TRUE(game_run::InPlay());
    EXPECT_GE(seenMakers, 2) << "a portrait for each amoeba (and its certificates)";
    EXPECT_EQ(leftPending, 0) << "each capture is handed on at the end of the frame that drew it";
    const std::vector<AmoebaMaker*> amoebas = game_run::LiveAmoebas();
    ASSERT_EQ(amoebas.size(), 2u) << "the first pond's two amoebas";

    for (AmoebaMaker* amoeba : amoebas) {
        // Writes out queued saves first, since the portrait is loaded through storage just below.
        AmoebaFile::FlushPendingSaves();
        std::shared_ptr<engine::Texture2D> portrait = AmoebaSnapshots::LoadAmoebaSnapshot(amoeba->guid);
        ASSERT_NE(portrait, nullptr) << "the newest portrait of " << amoeba->guid.ToString();
        const int w = portrait->width(), h = portrait->height();
        int body = 0, edge = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                // The margin is a fiftieth of each side: at a width of 500 it is 10 pixels, so the
                // sampled columns 0, 4, 8, 492 and 496 belong to it.
                const bool inEdge = x < w / 50 || x >= w - w / 50 || y < h / 50 || y >= h - h / 50;
                const float alpha = portrait->GetPixel(x, y).a;
                // The margin has the stricter limit, so even a faint trace there fails, while the
                // body counts only pixels more than half opaque.
                if (inEdge && alpha > 0.1f) ++edge;
                if (!inEdge && alpha > 0.5f) ++body;
            }
        // At least a tenth of the samples must be body: 500 by 500 gives 125 * 125 / 10, so more
        // than 1562.
        EXPECT_GT(body, (w / 4) * (h / 4) / 10) << "the amoeba fills a good part of its portrait";
        EXPECT_EQ(edge, 0) << "a clear margin on each side";
    }
}

}  // namespace
