// The 2048 board's records: the best score of each size kept for the account in
// "userinfo"/"2048.dat", a new storage root reloading them, and the chosen size saved with the
// owned board.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "activities/online/account_manager.h"
#include "base/storage/amoeba_file.h"
#include "two048_fixture.h"

namespace {

using Direction = Two048Item::SlideDirection;

class Two048HighScoresTest : public Two048Test {
protected:
    void SetUp() override {
        engine::GameObject::Create("Account").AddComponent<AccountManager>();
        Two048Item::highScores.reset();
        Two048Item::highScoresRoot.clear();
        Two048Test::SetUp();
    }
    std::filesystem::path HighScoresFile() const {
        return std::filesystem::path(AmoebaFile::CurrentRoot()) / "userinfo" / "2048.dat";
    }
    void EndGameWithScore(int mergedPair) {
        // The Right slide merges two tiles and leaves one free cell without a move.
        Lay({{2, 4, 2}, {8, 2, 8}, {32, mergedPair, mergedPair}});
        ASSERT_TRUE(board->BeginSlide(Direction::Right));
        Settle();
    }
};

TEST_F(Two048HighScoresTest, ABeatenBestScoreIsANewRecordSavedOnce) {
    ASSERT_NE(Two048Item::highScores, nullptr);
    EXPECT_EQ(Two048Item::highScores->highScoreEntries.size(), 4u);
    EndGameWithScore(64);
    ASSERT_TRUE(board->GameEnded());
    EXPECT_EQ(board->currentScore(), 128);
    EXPECT_EQ(board->gameEndedText->text(), "New Record!");
    AmoebaFile::FlushPendingSaves();
    auto saved = AmoebaFile::Load2048HighScores();
    ASSERT_TRUE(saved);
    bool found = false;
    for (const auto& entry : saved->highScoreEntries)
        if (entry.dim == 3) {
            found = true;
            EXPECT_EQ(entry.score, 128);
        }
    EXPECT_TRUE(found);
    game.Step(2);
    EXPECT_EQ(board->bestScoreText->text(), "128");
    // The same score again is no record: nothing is written.
    std::filesystem::remove(HighScoresFile());
    board->UpdateAndSaveHighScoresIfRequired();
    AmoebaFile::FlushPendingSaves();
    EXPECT_FALSE(std::filesystem::exists(HighScoresFile()));
}

TEST_F(Two048HighScoresTest, ALowerScoreEndsAsGameOverAndKeepsTheBest) {
    Two048Item::highScores->highScoreEntries[0].score = 1000;
    EndGameWithScore(64);
    EXPECT_EQ(board->gameEndedText->text(), "Game Over!");
    EXPECT_EQ(Two048Item::highScores->highScoreEntries[0].score, 1000);
}

TEST_F(Two048HighScoresTest, ABoardOfAnotherStorageRootReloadsTheHighScores) {
    Two048HighScores stored;
    stored.highScoreEntries.push_back({0, 4, 12345});
    ASSERT_TRUE(AmoebaFile::Save2048HighScores(stored));
    AmoebaFile::FlushPendingSaves();
    // Held for the same root: the next board keeps what is held.
    Two048Item* same = MakeBoard();
    EXPECT_NE(same->bestScoreText->text(), "12,345");
    // Held for another root: the next board loads the account's record.
    Two048Item::highScoresRoot = "another account";
    Two048Item* other = MakeBoard();
    game.Step(1);
    EXPECT_EQ(other->bestScoreText->text(), "12,345");
    EXPECT_EQ(Two048Item::highScores->highScoreEntries.size(), 4u) << "the missing sizes are added";
}

TEST_F(Two048HighScoresTest, AnOwnedBoardSavesItsSizeAndStartsWithItNextTime) {
    auto instance = std::make_shared<SingleOwnedItemInstance>(engine::DateTime::Now(), 0,
                                                              engine::Guid::NewGuid(), "item_2048");
    engine::GameObject* root = engine::Templates::Instantiate(Two048Templates::ItemTemplate);
    Two048Item* owned = root->GetComponentInChildren<Two048Item>(true);
    owned->SetOwnedInstance(instance);
    game.Step(1);
    EXPECT_EQ(owned->Dim(), 4);
    owned->showDialogForDifficultySelection = false;
    owned->OnDifficultyPressed();
    EXPECT_EQ(owned->Dim(), 5);
    AmoebaFile::FlushPendingSaves();

    engine::GameObject* again = engine::Templates::Instantiate(Two048Templates::ItemTemplate);
    Two048Item* next = again->GetComponentInChildren<Two048Item>(true);
    next->SetOwnedInstance(instance);
    game.Step(1);
    EXPECT_EQ(next->Dim(), 5);
    EXPECT_EQ(next->difficultyText->text(), "5x5");
}

}  // namespace
