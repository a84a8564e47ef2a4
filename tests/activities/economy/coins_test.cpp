// The coin balance against the real backend on a temporary database: awards told to it or kept
// for later, its figure winning, the 32-bit ceiling, the counting text and the sentence, the old
// pending files taken over, and a coin record changed outside the game.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "activities/economy/coin_text_updater.h"
#include "activities/economy/coins_owned_sentence_text.h"
#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/records/pending_offline_data.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine_test/headless_engine.h"

namespace {

// Runs the coin and score managers as components in a headless engine and checks the balance they
// hold, show and save. StartGame builds the managers on one object, and QuitGame destroys that
// object and flushes the saves, so QuitGame followed by StartGame acts as a restart that reads the
// files back. Tests that need no backend set the static offline flag before StartGame; the others
// wait with LoggedIn and Settle. Pointers to the managers are good from StartGame until QuitGame
// and are filled anew by the next start.
class Coins : public ::testing::Test {
protected:
    // Preferences outlive a single game object, so they are cleared before and after a test. The
    // restart hook gets a function that does nothing, as there is no main scene to load here.
    void SetUp() override {
        engine::Preferences::ResetForTests();
        AccountManager::restartMainScene = [] {};
    }
    void TearDown() override {
        // The flag is static: left at true, it would put the next test offline as well.
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
        engine::Preferences::ResetForTests();
    }
    // The managers in the game's order; online they log in to the backend.
    void StartGame() {
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        account = &root->AddComponent<AccountManager>();
        root->AddComponent<RemoteUpdateManager>();
        score = &root->AddComponent<ScoreManager>();
        iap = &root->AddComponent<IAPManager>();
        game.Step(2);
    }
    void QuitGame() {
        // The order matters: destroy the managers, step so that they really go and queue their
        // last saves, then flush so that the next start finds the files complete.
        engine::Destroy(*root);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
    }
    bool LoggedIn() {
        // At a sixtieth of a second a frame, 300 frames are five seconds of game time. A login
        // that does not come ends in false instead of an endless loop.
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        return account->isAuthenticated();
    }
    // Steps until no request is in flight.
    void Settle() {
        for (int i = 0; i < 300 && client->inFlightCount() > 0; ++i) game.Step(1);
        game.Step(2);
    }

    engine_test::HeadlessEngine game;
    engine::GameObject* root = nullptr;
    BrickClientManager* client = nullptr;
    ScoreManager* score = nullptr;
    IAPManager* iap = nullptr;
    AccountManager* account = nullptr;
};

TEST_F(Coins, AnOfflineAwardCountsAtOnceAndWaitsInBothRecordsUnderOneBatch) {
    BrickClientManager::offline = true;
    StartGame();
    EXPECT_EQ(iap->NumberOfCoins(), 0) << "a new player starts with no coins";
    std::vector<std::pair<bool, bool>> answers;  // (a reply came, flag)
    // The answer comes before AwardFreeCoins returns: it is checked below without a step between.
    // Offline it is (no reply, true), as the award counts although no backend was asked.
    iap->AwardFreeCoins(5, "Playground Coin", [&](const BackendEventResponse* reply, bool ok) {
        answers.push_back({reply != nullptr, ok});
    });
    EXPECT_EQ(iap->NumberOfCoins(), 5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(false, true));
    iap->AwardFreeCoins(7, "Alien Gift");
    // These refer into the running managers, so they must not be used after QuitGame; the checks
    // after the restart go through iap and score again.
    const UnauthenticatedInfo& coins = iap->coinsInfo.unauthenticatedInfo;
    const UnauthenticatedInfo& points = score->scoreInfo.unauthenticatedInfo;
    EXPECT_EQ(coins.coins, 12);
    EXPECT_EQ(points.coins, 12);
    EXPECT_EQ(coins.points, 0);
    EXPECT_FALSE(coins.transactionGUID.IsEmpty());
    // 5 + 7 make 12 pending coins in both records, and the shared GUID marks the two copies as one
    // batch.
    EXPECT_EQ(coins.transactionGUID, points.transactionGUID);

    // Both records keep it across a restart.
    QuitGame();
    StartGame();
    EXPECT_EQ(iap->NumberOfCoins(), 12);
    EXPECT_EQ(iap->coinsInfo.unauthenticatedInfo.coins, 12);
    EXPECT_EQ(score->scoreInfo.unauthenticatedInfo.coins, 12);
}

TEST_F(Coins, OnlineTheBackendsFigureWinsAndTheBatchSettles) {
    StartGame();
    ASSERT_TRUE(LoggedIn());
    Settle();
    EXPECT_EQ(iap->NumberOfCoins(), 250) << "the starting balance, fetched at login";
    // The five coins show at once, 250 + 5 = 255. The figure is still 255 after the backend has
    // answered, so the award is not counted a second time.
    iap->AwardFreeCoins(5, "Playground Coin");
    EXPECT_EQ(iap->NumberOfCoins(), 255);
    Settle();
    EXPECT_EQ(iap->NumberOfCoins(), 255);
    EXPECT_FALSE(iap->HasUnauthenticatedData());

    BackendEventResponse reply;
    // 120 is lower than the 255 held here, which shows that the reply replaces the balance and is
    // not merged as a maximum.
    reply.ScriptData = {{"NewNumberOfCoins", 120}};
    iap->UpdateNumberOfCoinsFromBackendResponse(reply);
    EXPECT_EQ(iap->NumberOfCoins(), 120);
    reply.ScriptData = {{"other", 1}};
    iap->UpdateNumberOfCoinsFromBackendResponse(reply);
    EXPECT_EQ(iap->NumberOfCoins(), 120) << "a reply without the key changes nothing";
}

TEST_F(Coins, TheBalanceIsFetchedAgainEveryThirtySeconds) {
    // The refreshes after the start, as the seconds since the start at which each was asked.
    std::vector<double> asked;
    double started = 0;
    // Stands in for the account request and notes when it was asked. It must be set before
    // StartGame to catch the requests of the start too, and it uses locals by reference, so it is
    // taken out again below.
    IAPManager::SetAccountDetailsSender([&](IAPManager::AccountDetailsDone done) {
        asked.push_back(engine::Time::unscaledTime() - started);
        done(false, int64_t(250));
    });
    started = engine::Time::unscaledTime();
    StartGame();
    ASSERT_TRUE(LoggedIn());
    // 100 seconds hold the refreshes at 30, 60 and 90, while the one at 120 stays outside.
    // Requests in the first second belong to the start and are filtered out below.
    game.Advance(100);
    IAPManager::SetAccountDetailsSender({});
    std::vector<double> refreshes;
    for (double at : asked)
        if (at > 1) refreshes.push_back(at);
    ASSERT_EQ(refreshes.size(), 3u);
    for (size_t i = 0; i < refreshes.size(); ++i) EXPECT_NEAR(refreshes[i], 30.0 * double(i + 1), 0.1) << i;
}

TEST_F(Coins, BalancesStopAtTheLargest32BitNumberAndNegativeAwardsAreRefused) {
    BrickClientManager::offline = true;
    StartGame();
    iap->SetNumberOfCoins(2147483000);
    // 2147483000 + 1000 would be 2147484000, which is 353 above the largest int32, so the balance
    // stops at 2147483647.
    iap->AwardFreeCoins(1000, "Alien Gift");
    EXPECT_EQ(iap->NumberOfCoins(), 2147483647);
    // Starts as true, so the false below can come only from the refused award's callback.
    bool answer = true;
    iap->AwardFreeCoins(-5, "Alien Gift", [&](const BackendEventResponse*, bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(iap->NumberOfCoins(), 2147483647);
    iap->SetNumberOfCoins(-3);
    EXPECT_EQ(iap->NumberOfCoins(), 0);

    // Cut down to 32 bits, 5000000000 would wrap to 705032704; the pending amount has to stop at
    // the ceiling instead.
    iap->AddUnauthenticatedData(int64_t(5000000000), 0);
    int32_t coins = 0, points = 0, mark = 0;
    iap->GetUnauthenticatedInfo(coins, points, mark);
    EXPECT_EQ(coins, 2147483647);
}

TEST_F(Coins, TheCountingTextStepsByTheTableAndLandsExactly) {
    BrickClientManager::offline = true;
    StartGame();
    auto& shown = engine::GameObject::Create("Coins");
    auto& text = shown.AddComponent<engine::ui::Text>();
    auto& counter = shown.AddComponent<CoinTextUpdater>();
    game.Step(1);
    EXPECT_EQ(text.text(), "0");

    iap->SetNumberOfCoins(250000);
    struct Band {
        float over;
        float step;
    };
    // Sorted from far to near, because the loop below takes the first band whose limit the
    // distance exceeds. At 250000 to go that is 11323.4 a frame; after 14 such frames 91472.4 are
    // left and the step becomes 1233.5.
    const Band bands[] = {{100000, 11323.4f}, {10000, 1233.5f}, {1000, 113.6f}, {100, 13.7f}, {50, 3.8f}};
    int slowFrames = 0;
    for (int frame = 0; frame < 2000 && counter.lastLerpedNumber != 250000.0f; ++frame) {
        const float before = counter.lastLerpedNumber;
        const float distance = 250000.0f - before;
        game.Step(1);
        const float moved = counter.lastLerpedNumber - before;
        bool banded = false;
        for (const Band& band : bands)
            if (distance > band.over) {
                // Near 250000 neighbouring floats lie 1/64 apart, so rounding can shift a step by
                // almost 0.008; the tolerance is just above that.
                EXPECT_NEAR(moved, band.step, 0.01f) << "at " << before;
                banded = true;
                break;
            }
        if (!banded) {
            ++slowFrames;
            // 30 coins a second at 60 frames are 0.5 a frame. It is an upper limit because the
            // last step may be shorter to land exactly on the balance.
            EXPECT_LE(moved, 30.0f / 60.0f + 0.001f) << "at " << before;
        }
    }
    EXPECT_EQ(counter.lastLerpedNumber, 250000.0f);
    EXPECT_EQ(text.text(), "250,000");
    // The last stretch (under 50 coins) at 30 coins a second, one sixtieth of a second a frame.
    EXPECT_GE(slowFrames, 90);
    EXPECT_LE(slowFrames, 100);

    iap->SetNumberOfCoins(0);
    game.Step(1);
    EXPECT_NEAR(counter.lastLerpedNumber, 250000.0f - 11323.4f, 0.1f) << "a drop counts down the same way";
}

TEST_F(Coins, TheSentenceSaysHowManyCoins) {
    BrickClientManager::offline = true;
    StartGame();
    auto& shown = engine::GameObject::Create("Sentence");
    auto& text = shown.AddComponent<engine::ui::Text>();
    shown.AddComponent<CoinsOwnedSentenceText>();
    // Only 1 takes the singular; 0 takes the plural, and 1250 shows the thousands separator.
    const std::pair<int, const char*> cases[] = {
        {1, "You Have 1 Coin"}, {0, "You Have 0 Coins"}, {1250, "You Have 1,250 Coins"}};
    for (const auto& [coins, sentence] : cases) {
        iap->SetNumberOfCoins(coins);
        game.Step(1);
        EXPECT_EQ(text.text(), sentence);
    }
}

TEST_F(Coins, TheOldPendingFilesAreTakenOverOnce) {
    BrickClientManager::offline = true;
    StartGame();
    PendingOfflineData oldCoins;
    oldCoins.coins = 40;
    oldCoins.points = 3;
    PendingOfflineData oldPoints;
    oldPoints.points = 9;
    // Saved while the managers already run, so it is the next start that finds both files. The 3
    // points of the coin file stay in the coin record and are not added to the 9 of the score
    // record.
    AmoebaFile::SaveUserInfoRecord(oldCoins, "pendingcoins.dat", UploadPriority::Never);
    AmoebaFile::SaveUserInfoRecord(oldPoints, "pendingpoints.dat", UploadPriority::Never);
    QuitGame();

    StartGame();
    EXPECT_EQ(iap->coinsInfo.unauthenticatedInfo.coins, 40);
    EXPECT_EQ(iap->coinsInfo.unauthenticatedInfo.points, 3);
    EXPECT_EQ(score->scoreInfo.unauthenticatedInfo.points, 9);
    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<PendingOfflineData>("pendingcoins.dat"));
    EXPECT_FALSE(AmoebaFile::LoadUserInfoRecord<PendingOfflineData>("pendingpoints.dat"));
    QuitGame();

    StartGame();
    // Taking the file over again would have made 80.
    EXPECT_EQ(iap->coinsInfo.unauthenticatedInfo.coins, 40) << "taken over once, not twice";
}

TEST_F(Coins, ACoinRecordChangedOutsideTheGameLosesItsBalanceAndPendingAmounts) {
    BrickClientManager::offline = true;
    StartGame();
    iap->AwardFreeCoins(30, "Alien Gift");
    QuitGame();

    // Written as the game would, but without its hash: as a hand edit of the file.
    StartGame();
    // Copied before the managers go, since the record lives inside iap.
    CoinsInfo edited = iap->coinsInfo;
    edited.numberOfCoins = 999999;
    // Both managers must be gone before the edited record is written; otherwise their own save on
    // quitting could replace it.
    engine::Destroy(*iap);
    engine::Destroy(*score);
    game.Step(1);
    AmoebaFile::SaveCoinsInfo(edited);
    QuitGame();

    StartGame();
    EXPECT_EQ(iap->NumberOfCoins(), 0);
    EXPECT_EQ(iap->coinsInfo.unauthenticatedInfo.coins, 0);
    // The score record was not edited, yet its copy of the 30 pending coins is dropped with the
    // coin record's.
    EXPECT_EQ(score->scoreInfo.unauthenticatedInfo.coins, 0);
    iap->AwardFreeCoins(2, "Alien Gift");
    QuitGame();

    StartGame();
    EXPECT_EQ(iap->NumberOfCoins(), 2) << "the game's own saves are trusted again";
}

TEST_F(Coins, AMissingCompanionIsAcceptedOncePerInstallation) {
    BrickClientManager::offline = true;
    StartGame();
    iap->AwardFreeCoins(30, "Alien Gift");
    const std::string companion =
        AmoebaFile::GetDataFilePath(AmoebaFile::userInfoDirectory, "", AmoebaFile::coinsSealFile);
    QuitGame();
    // Makes sure that the deletion below really removes something; without the file the test would
    // prove nothing.
    ASSERT_TRUE(engine::Files::FileExists(companion));

    engine::Files::DeleteFile(companion);
    StartGame();
    EXPECT_EQ(iap->NumberOfCoins(), 30) << "files from before the companion existed";
    QuitGame();

    engine::Files::DeleteFile(companion);
    StartGame();
    EXPECT_EQ(iap->NumberOfCoins(), 0) << "a companion removed again is not accepted";
}

}  // namespace
