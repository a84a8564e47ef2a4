// The pong table in the running game (the pong section of tools/input_scripts/toys_1.txt): the
// player buys it in the store opened from the playground's store button,
// moves it in edit mode, and plays it: a held touch gives the player the paddle of the touched
// half, the nearest amoeba walks to the other end, takes its paddle with its
// head, the table counts down and serves, and the finger moves the player's paddle. The picture
// of the game shows the amoeba's head and paddle on the table, the ball in the field and the
// scores.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/economy/store/store_screen.h"
#include "activities/toys/activity/pong/pong_ball.h"
#include "activities/toys/activity/pong/pong_behavior.h"
#include "activities/toys/activity/pong/pong_item.h"
#include "activities/toys/activity/pong/pong_paddle.h"
#include "aim_at_items.h"
#include "backend/sql_database.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/amoeba_playground.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game_run::GameRun;

const char* const script = "toys_1.txt";

// The lines of the toys' script from the one starting with `from` to the one before `to`.
std::string ScriptBetween(const std::string& from, const std::string& to) {
    const std::string whole = engine::Files::ReadAllText(game_run::InputScriptPath(script)).value_or("");
    const size_t start = from.empty() ? 0 : game_run::InputScriptUpTo(script, from).size();
    const size_t end = to.empty() ? whole.size() : game_run::InputScriptUpTo(script, to).size();
    return start < end ? whole.substr(start, end - start) : std::string();
}

void GiveCoins(const std::string& dataFolder, int coins) {
    std::string error;
    auto db = backend::SqlDatabase::OpenSqlite(dataFolder + "/backend.sqlite", error);
    ASSERT_TRUE(db) << error;
    std::vector<backend::SqlRow> rows;
    ASSERT_TRUE(db->Exec("UPDATE players SET coins = " + std::to_string(coins), {}, &rows, error)) << error;
}

std::vector<std::string> Purchases(const std::string& dataFolder) {
    std::string error;
    auto db = backend::SqlDatabase::OpenSqlite(dataFolder + "/backend.sqlite", error);
    std::vector<backend::SqlRow> rows;
    std::vector<std::string> skus;
    if (db && db->Exec("SELECT sku FROM purchases", {}, &rows, error))
        for (const auto& row : rows) skus.push_back(!row.empty() && row[0] ? *row[0] : std::string());
    return skus;
}

// A straight drag of the script started at `from` (view pixels) instead: each touch lies as far
// along the way from `from` to the drag's last point as it lies along the script's own way, with
// the script's timing.
std::string DraggedFrom(const std::string& drag, Vector2 from) {
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    struct Line {
        std::string text, command;
        int finger = -1;
        std::optional<Vector2> at;  // view pixels, for a down or a move
    };
    std::vector<Line> lines;
    std::vector<Vector2> way;
    std::istringstream in(drag);
    for (std::string text; std::getline(in, text);) {
        Line line;
        line.text = text;
        float x = 0, y = 0;
        if (game_run::ReadTouch(text, line.command, line.finger, x, y) &&
            (line.command == "down" || line.command == "move"))
            way.push_back(*(line.at = Vector2(x * w, (1 - y) * h)));
        lines.push_back(line);
    }
    if (way.empty()) return drag;
    const Vector2 start = way.front(), end = way.back();
    const float length = glm::length(end - start);
    std::string moved;
    for (const Line& line : lines) {
        if (!line.at) {
            moved += line.text + "\n";
            continue;
        }
        const float share = length > 0 ? glm::length(*line.at - start) / length : 1.0f;
        const Vector2 at = from + (end - from) * share;
        moved +=
            line.command + " " + std::to_string(line.finger) + " " + game_run::ScriptPixel(at.x, at.y) + "\n";
    }
    return moved;
}

PongItem* TableInPlay() {
    for (PongItem* table : engine::GameObject::FindObjectsOfType<PongItem>(false))
        if (table->IsInPlaygroundMode()) return table;
    return nullptr;
}

// The picture of a frame and the main camera's view of the world on it.
struct Picture {
    std::shared_ptr<engine::Texture2D> image;
    Vector2 PixelOf(const Vector3& world) const {
        const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The share of the pixels within `radius` pixels of the world point that pass `test`.
    template <class Test>
    float ShareNear(const Vector3& world, int radius, Test test) const {
        const Vector2 p = PixelOf(world);
        int passed = 0, all = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                if (dx * dx + dy * dy > radius * radius) continue;
                ++all;
                passed += test(image->GetPixel(int(p.x) + dx, int(p.y) + dy)) ? 1 : 0;
            }
        return all ? float(passed) / float(all) : 0.0f;
    }
    // Pixels near white in the rectangle of `text` on the world-space canvas.
    int BrightPixelsIn(const engine::ui::Text& text) const {
        const auto& rect = engine::ui::RectTransform::Of(text.gameObject());
        const engine::Rect r = rect.rect();
        const Vector2 a = PixelOf(rect.transform().TransformPoint(Vector3(r.x, r.y, 0)));
        const Vector2 b = PixelOf(rect.transform().TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0)));
        int bright = 0;
        for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y)
            for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x) {
                const engine::Color c = image->GetPixel(x, y);
                bright += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f ? 1 : 0;
            }
        return bright;
    }
};

bool IsFieldGreen(const engine::Color& c) {
    return c.g > c.r + 0.1f && c.g > c.b && c.r < 0.35f;
}

bool IsChalk(const engine::Color& c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f;
}

TEST(PongInPlay, ThePongTableIsBoughtPlacedAndPlayedByThePlayerAgainstAnAmoeba) {
    GameRun run;
    ASSERT_TRUE(run.StartAfterFirstPond([&] {
        // The three toys' prices on the account.
        GiveCoins(run.dataFolder(), 1000);
    }));
    // Into the playground, the store scrolled down to the activity toys, and the table's row.
    ASSERT_TRUE(game_run::ScriptSteps::PlayAsWhole(
        run, game_run::ScriptSteps::BeforeLastTap(ScriptBetween("", "# Buy, and yes"))));
    ASSERT_TRUE(game_run::TapStoreRow(run, "Pong"));
    auto* store = dynamic_cast<StoreScreen*>(game_run::ScreenInFront());
    ASSERT_NE(store, nullptr) << online_play::Stack();
    StoreItemsList& list = *store->digitalStoreItemsList;
    EXPECT_EQ(list.detailTitleText->text(), "Pong");
    EXPECT_EQ(list.detailDescriptionText->text(), "A game of pong for amoebas.");
    EXPECT_EQ(list.detailPriceText->text(), "300");

    // Bought and confirmed; back in the playground, where the table stands.
    ASSERT_TRUE(run.Play(ScriptBetween("# Buy, and yes", "# The purchase's notice")));
    ASSERT_TRUE(
        run.FramesUntil([] { return online_play::DialogSaying("Successfully purchased one Pong!"); }, 600))
        << online_play::Stack();
    EXPECT_EQ(Purchases(run.dataFolder()), std::vector<std::string>{"item_pong"});
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), 700);
    ASSERT_TRUE(run.Play(ScriptBetween("# The purchase's notice", "# The table's hint")));
    PongItem* table = nullptr;
    ASSERT_TRUE(run.FramesUntil([&] { return (table = TableInPlay()) != nullptr; }, 300))
        << "the bought table stands in the playground";
    AmoebaPlayground* playground = game_run::PlaygroundInFront();
    ASSERT_NE(playground, nullptr);
    const Vector3 bought = table->transform().position();
    // The table's hint, when one has come, hidden with its button.
    if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) {
        ASSERT_TRUE(run.Play(hide));
    }

    // Edit mode: its hint hidden, the table dragged from where the game put it to the middle of
    // the enclosure, then Done.
    ASSERT_TRUE(run.Play(ScriptBetween("# Edit mode", "down 0 0.5 0.674")));
    ASSERT_TRUE(playground->IsInEditMode());
    ASSERT_TRUE(run.Play(ScriptBetween("down 0 0.5 0.674", "# The table dragged")));
    ASSERT_TRUE(run.Play(DraggedFrom(ScriptBetween("# The table dragged", "# Done"),
                                     game_run::PixelOf(table->transform().position()))));
    ASSERT_TRUE(run.Play(ScriptBetween("# Done", "# A touch on the table")));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600)) << online_play::Stack();
    ASSERT_EQ(TableInPlay(), table);
    // A hint that came meanwhile is hidden before the touch on the table.
    if (const std::string hide = game_run::TapOnHintsHide(); !hide.empty()) {
        ASSERT_TRUE(run.Play(hide));
    }
    EXPECT_FALSE(playground->IsInEditMode());
    EXPECT_EQ(playground->GetEnclosure()->CountItemsInEnclosure("item_pong"), 1);
    EXPECT_GT(glm::length(table->transform().position() - bought), 20.0f) << "moved in edit mode";
    for (AmoebaMaker* amoeba : game_run::LiveAmoebas())
        EXPECT_EQ(amoeba->behaviorManager()->GetBehavior<PongBehavior>()->allPongItems.size(), 1u);

    // The held touch on the table and the game up to its picture: the finger keeps the paddle of
    // the touched half, the amoeba plays the other one against the player. The touch lands on the
    // left half of the table, where it stands now.
    const Vector3 leftHalf = table->transform().TransformPoint(
        table->innerAreaBounds.center - Vector3(table->innerAreaBounds.extents.x / 2, 0, 0));
    // The script aims its touch by the table's middle; the table may have been turned by the
    // amoebas' pushes since, so the touch is aimed here at the left half itself.
    std::string held;
    std::istringstream lines(ScriptBetween("# A touch on the table", "shot toys_pong.png"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("aim ", 0) != 0) held += line + "\n";
    const Vector2 onLeftHalf =
        game_run::PixelOf(leftHalf) - game_run::FirstTouch(held).value_or(Vector2(0.0f));
    ASSERT_TRUE(run.Play(game_run::Shifted(held, onLeftHalf)));
    const int playerSlot = table->playerPaddle.get() == table->paddles[0].get() ? 0 : 1;
    ASSERT_EQ(table->playerPaddle.get(), table->paddles[size_t(playerSlot)].get())
        << "the finger moves a paddle";
    const int amoebaSlot = 1 - playerSlot;
    PongBehavior* pong = table->PlayingBehavior(amoebaSlot);
    AmoebaMaker* player = pong ? pong->amoebaMaker() : nullptr;
    ASSERT_NE(player, nullptr) << "an amoeba at the other end";
    EXPECT_EQ(table->PlayingBehavior(playerSlot), nullptr);
    EXPECT_FALSE(pong->IsAgainstOtherAmoeba());
    EXPECT_EQ(pong->currentState, PongBehavior::PongState::Playing);
    EXPECT_TRUE(pong->HasPickedUpPaddle(table->paddles[size_t(amoebaSlot)]->rb.get()));
    EXPECT_FLOAT_EQ(pong->awardUnitsPerSecondGoodMultiplier, 2.5f);
    EXPECT_TRUE(table->IsGameInProgress());
    EXPECT_NE(table->paddles[size_t(playerSlot)]->transform().localPosition().y, 0.0f)
        << "the player's paddle has moved";
    EXPECT_EQ(table->nameText[size_t(amoebaSlot)]->text(), player->traits->traitsRawValues.name);

    // A hint that has come over the play meanwhile is hidden with a second finger (the first keeps
    // the paddle): it may stand over the table.
    if (std::string hide =
            game_run::TapOnHintButton([](const std::string& label) { return label == "Hide"; });
        !hide.empty()) {
        hide.replace(hide.find("down 0 "), 7, "down 1 ");
        hide.replace(hide.find("up 0"), 4, "up 1");
        ASSERT_TRUE(run.Play(hide));
        EXPECT_TRUE(run.FramesUntil([&] { return !playground->currentTutorialPanel.get(); }, 60));
    }

    // The picture: the amoeba's head and its paddle on the table, the ball in the field between
    // the paddles, the scores in the field.
    ASSERT_TRUE(run.Play("shot toys_pong.png\n"));
    ASSERT_FALSE(run.shots().empty());
    const auto bytes = engine::Files::ReadAllBytes(run.shots().back());
    ASSERT_TRUE(bytes.has_value());
    Picture picture{engine::Texture2D::FromImageBytes(*bytes)};
    ASSERT_NE(picture.image, nullptr);
    const Vector2 low = picture.PixelOf(table->transform().TransformPoint({-31, -19, 0}));
    const Vector2 high = picture.PixelOf(table->transform().TransformPoint({31, 19, 0}));
    const auto onTable = [&](const Vector3& world) {
        const Vector2 p = picture.PixelOf(world);
        return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y;
    };
    const Vector3 head = player->amoebaController()->head->transform().position();
    EXPECT_TRUE(onTable(head));
    EXPECT_LT(picture.ShareNear(head, 3, IsFieldGreen), 0.5f) << "the head is drawn over the table";
    EXPECT_TRUE(game_run::Seen(player->gameObject())) << "the amoeba at its end of the table";
    const Vector3 paddle = table->paddles[size_t(amoebaSlot)]->transform().position();
    EXPECT_TRUE(onTable(paddle));
    EXPECT_GT(picture.ShareNear(paddle, 2, IsChalk), 0.5f) << "the amoeba's paddle";
    ASSERT_TRUE(table->ball->gameObject().activeInHierarchy());
    const float ballX = table->ball->transform().localPosition().x;
    EXPECT_GT(ballX, table->outsideLeftX);
    EXPECT_LT(ballX, table->outsideRightX);
    EXPECT_GT(picture.ShareNear(table->ball->transform().position(), 4, IsChalk), 0.1f) << "the ball";
    for (const auto& score : table->scoreText) {
        EXPECT_EQ(score->text().size(), 1u);
        EXPECT_GT(picture.BrightPixelsIn(*score.get()), 20) << "the score " << score->text();
    }
    game_run::KeepPictures(run, "toys_pong");

    // The rest of the script: the finger lifted, the playground still in front.
    ASSERT_TRUE(
        run.Play(game_run::Shifted(ScriptBetween("shot toys_pong.png", "# ---- The piano"), onLeftHalf)));
    EXPECT_TRUE(game_run::InPlay());
    EXPECT_EQ(table->playerPaddle.get(), nullptr);
}

}  // namespace
