// Pictures of the activity toys in play, drawn headless and checked by their facts: an amoeba's
// head on a lit piano key, and an amoeba at its mole group with a mole up and the score shown.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "activities/toys/activity/piano/piano_behavior.h"
#include "activities/toys/activity/piano/piano_item.h"
#include "activities/toys/activity/whackamole/whack_a_mole_behavior.h"
#include "activities/toys/activity/whackamole/whack_a_mole_item.h"
#include "activity_fixture.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/text.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace {

using engine::Vector3;

class ActivityPictures : public activity_test::ActivityTest {
protected:
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        // Kept for a look when asked for.
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
    // The frame's colour where the camera shows a world point.
    engine::Color At(const engine::Texture2D& frame, Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame.GetPixel(int(p.x), int(p.y));
    }
    static bool Near(engine::Color a, engine::Color b, float tolerance) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }
};

TEST_F(ActivityPictures, AnAmoebasHeadStrikesALitPianoKey) {
    PianoItem& piano = MakeItem<PianoItem>(ActivityToyTemplates::PianoTemplate, {0, 15, 0});
    AmoebaMaker& near = MakeAmoebaAt({-5, -20, 0}, 3);
    AmoebaMaker& far = MakeAmoebaAt({30, -40, 0}, 3);
    near.cannotGrow = far.cannotGrow = true;
    // The other amoeba rests, so that it does not come over to sniff the player.
    Manager(far).StartBlankBehavior(false, 1000);
    auto& behavior = Get<PianoBehavior>(near);
    PianoBehavior::FullSong song;
    song.tempo = 1;
    song.skillLevel = 0;
    for (auto key : {PianoItem::Keys::E, PianoItem::Keys::G, PianoItem::Keys::E, PianoItem::Keys::C})
        song.notes.push_back({key, 0, 2});
    behavior.songs = {song};
    // As a tap on the case starts it: the closest amoeba, called by the player.
    ASSERT_TRUE(piano.ActivateBehavior(near, true));
    // Until the head has just struck a key and pulls back from it.
    const PianoItem::KeyEntry* lit = nullptr;
    for (int frame = 0; frame < 60 * 30 && !lit; ++frame) {
        game.Step();
        if (behavior.currentState != PianoBehavior::PianoState::PlayPullBack) continue;
        // The lit key nearest the head: the one it struck.
        const Vector3 head = near.amoebaController()->head.get()->transform().position();
        float nearest = 1e9f;
        for (const auto& key : piano.keys) {
            const float d = glm::length(engine::Vector2(key.sprite.get()->transform().position() - head));
            if (key.sprite.get()->color != key.naturalColor && d < nearest) {
                lit = &key;
                nearest = d;
            }
        }
    }
    ASSERT_NE(lit, nullptr);
    auto frame = Picture("piano_played");
    ASSERT_NE(frame, nullptr);
    const Vector3 head = near.amoebaController()->head.get()->transform().position();
    const Vector3 keyAt = lit->sprite.get()->transform().position();
    // The head has just begun to pull back from the key it struck (within 3 units of its middle).
    EXPECT_LT(glm::length(engine::Vector2(head - keyAt)), 8.0f);
    EXPECT_TRUE(piano.GetKeyEntryFromWorldPosition(keyAt) == lit);
    // The lit key shows its pressed colour, bluer than a key at rest, above the head's reach.
    const Vector3 keyTop = keyAt + Vector3(0, lit->size.y * 0.4f, 0);
    const engine::Color shown = At(*frame, keyTop);
    EXPECT_GT(shown.b, shown.r + 0.03f) << shown.r << " " << shown.g << " " << shown.b;
    // The piano's keys at rest are white.
    const auto& rest = piano.keys.back();
    EXPECT_TRUE(Near(At(*frame, rest.sprite.get()->transform().position()), engine::Color::white(), 0.1f));
}

TEST_F(ActivityPictures, AnAmoebaPlaysAtItsMoleGroupWithAMoleUpAndTheScoreShown) {
    WhackAMoleItem& board = MakeItem<WhackAMoleItem>(ActivityToyTemplates::WhackAMoleTemplate, {0, 5, 0});
    AmoebaMaker& near = MakeAmoebaAt({-45, 0, 0}, 3);
    AmoebaMaker& far = MakeAmoebaAt({40, -45, 0}, 3);
    near.cannotGrow = far.cannotGrow = true;
    // As a tap on the board starts it: the closest amoeba, called by the player.
    board.ActivateWithClosestAmoeba(true, nullptr, nullptr);
    game.Step();
    ASSERT_TRUE(board.HasBegan);
    WhackAMoleMole* up = nullptr;
    for (int frame = 0; frame < 20 * 60 * 2 && !up; ++frame) {
        game.Step(1, 0.05f);
        if (!board.IsPlaying()) continue;
        for (const auto& mole : board.moles)
            if (mole.get()->currentState == WhackAMoleMole::State::WaitForHit) up = mole.get();
    }
    ASSERT_NE(up, nullptr);
    ASSERT_TRUE(board.IsInUseByAmoeba(near));
    auto frame = Picture("whackamole_played");
    ASSERT_NE(frame, nullptr);
    // The mole stands at full size, its brown fur over its hole.
    EXPECT_EQ(up->moleSprite.get()->transform().localScale(), up->moleInitialScale);
    int fur = 0;
    for (float dx : {-2.0f, 0.0f, 2.0f})
        for (float dy : {-2.0f, 0.0f, 2.0f})
            fur += Near(At(*frame, up->transform().position() + Vector3(dx, dy, 0)),
                        engine::Color(0.55f, 0.38f, 0.25f, 1), 0.1f);
    EXPECT_GE(fur, 3);
    // The amoeba stands at its group's side, its head within a few head sizes of its holes.
    const WhackAMoleItem::AmoebaUser* user = board.GetAmoebaUser(near);
    ASSERT_NE(user, nullptr);
    const Vector3 head = near.amoebaController()->head.get()->transform().position();
    EXPECT_LT(glm::length(engine::Vector2(head - user->moleGroup->CenterPosition())), 20.0f);
    const auto state = Get<WhackAMoleBehavior>(near).currentState;
    EXPECT_NE(state, WhackAMoleBehavior::WhackAMoleState::Approach);
    EXPECT_NE(state, WhackAMoleBehavior::WhackAMoleState::BackupAndEnd);
    // The score shows the game's count.
    EXPECT_EQ(board.scoreText.get()->text(), std::to_string(board.score));
}

}  // namespace
