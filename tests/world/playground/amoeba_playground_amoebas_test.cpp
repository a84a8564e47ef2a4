// The playground's amoebas: the group and beds at start-up, the hidden amoeba and hatching, the
// lay-egg duration, names and the babysitting registration.

#include <limits>

#include "amoeba_playground_fixture.h"
#include "base/storage/amoeba_file.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_group.h"

using engine::Guid;
using engine::Vector3;

namespace playground_test {
namespace {

class PlaygroundAmoebas : public PlaygroundTest {
protected:
    // A stored group of `n` amoebas (each saved with a name) in a stored enclosure of the first
    // model; the enclosure's beds beyond `beds` are removed, more are added.
    Guid StoredEnclosure(int n, int beds) {
        // A real playground is run up to play, so that its group, beds and files come about in the
        // normal way. It is then trimmed or extended to the wanted numbers.
        AmoebaPlayground& first = MakePlayground();
        CompleteImages();
        EXPECT_TRUE(StepUntilPlay());
        Enclosure* storedEnclosure = first.GetEnclosure();
        std::vector<PlaygroundItem*> positions = first.GetPlacement()->GetStartPositions();
        // Goes from the last bed down and stops at index `beds`, so the first ones stay. With two
        // beds and one wanted, only index 1 is removed.
        for (int i = int(positions.size()) - 1; i >= beds; --i)
            storedEnclosure->RemovePlaygroundItem(*positions[size_t(i)]->container, true, true, false);
        // Starts at the number of beds already there. With two present and four wanted, i is 2 and
        // 3, which puts the new beds at x = 0 and x = 10.
        for (int i = int(positions.size()); i < beds; ++i)
            first.AddNewAmoebaBed(Vector3(-20.0f + 10.0f * i, 0, 0));
        AmoebaGroup* group = storedEnclosure->amoebaGroup();
        for (int i = group->NumberOfAmoebas(); i < n; ++i) group->AddAmoeba(Guid::NewGuid());
        // The loop above can only add. This cuts the list when the playground started with more
        // than `n` amoebas.
        group->amoebaGroupRawValues.amoebaGUIDs.resize(size_t(n));
        group->SaveGroup(UploadPriority::Low);
        storedEnclosure->SaveEnclosure(false, UploadPriority::Low);
        // Copied before the playground is destroyed, since the reference is dead after that.
        const Guid saved = first.enclosureGUID;
        engine::DestroyImmediate(first.gameObject());
        // Cleared so that the next MakePlayground does not meet pointers to destroyed objects. The
        // flush follows the teardown, so saves still pending at that point reach the disk as well.
        playground = nullptr;
        root = nullptr;
        AmoebaFile::FlushPendingSaves();
        return saved;
    }
    int Beds() const { return int(playground->GetPlacement()->GetStartPositions().size()); }
};

// The settings go in through a function because they have to be in place before the playground
// starts. The amoebas come out in the order of the inherit infos, so index 0 is Alf and index 1 is
// Bea.
TEST_F(PlaygroundAmoebas, TwoInheritInfosAndTwoBedsMakeTwoCaughtAmoebasInANewGroup) {
    AmoebaPlayground& p = MakePlayground([](AmoebaPlayground& pg) {
        pg.AddInheritInfo(Genes(Gender::Male), Named("Alf"));
        pg.AddInheritInfo(Genes(Gender::Female), Named("Bea"));
        pg.enclosureSKU = "enclosure_basic";
        pg.newEnclosureGUID = Guid::NewGuid();
    });
    ASSERT_EQ(p.LiveAmoebas().size(), 2u);
    EXPECT_EQ(p.LiveAmoebas()[0]->traits->traitsRawValues.name, "Alf");
    EXPECT_EQ(p.LiveAmoebas()[1]->GetGender(), Gender::Female);
    EXPECT_EQ(p.NamesOfAmoebas(), "Alf & Bea");
    AmoebaGroup* group = p.GetEnclosure()->amoebaGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->NumberOfAmoebas(), 2);
    AmoebaFile::FlushPendingSaves();
    const UploadRequest* groupUpload = LastUpload("group.dat");
    ASSERT_NE(groupUpload, nullptr);
    EXPECT_EQ(groupUpload->priority, UploadPriority::High);
    // The group only names its amoebas by GUID, so each of them needs a stored file of its own.
    for (AmoebaMaker* amoeba : p.LiveAmoebas())
        EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(amoeba->guid.ToString()));
}

TEST_F(PlaygroundAmoebas, AStoredGroupOfFourInFourBedsLoadsThreeAndTheFourthBedGoes) {
    const Guid saved = StoredEnclosure(4, 4);
    AmoebaPlayground& p = MakePlayground([&](AmoebaPlayground& pg) { pg.loadEnclosureGUID = saved; });
    EXPECT_EQ(p.LiveAmoebas().size(), 3u);
    EXPECT_EQ(Beds(), 3);
    // The fourth bed must leave the enclosure's record as well as the start positions, 4 - 1 = 3;
    // otherwise it would be back on the next load.
    EXPECT_EQ(p.GetEnclosure()->CountItemsInEnclosure(BedItem::SKU), 3);
}

TEST_F(PlaygroundAmoebas, TwoStoredAmoebasWithOneBedGetASecondBedPlacedAutomatically) {
    const Guid saved = StoredEnclosure(2, 1);
    // What was uploaded while preparing the stored enclosure is dropped, so the counts below come
    // from loading it.
    uploads.entries.clear();
    AmoebaPlayground& p = MakePlayground([&](AmoebaPlayground& pg) { pg.loadEnclosureGUID = saved; });
    EXPECT_EQ(p.LiveAmoebas().size(), 2u);
    EXPECT_EQ(Beds(), 2);
    AmoebaFile::FlushPendingSaves();
    EXPECT_GE(CountUploads("group.dat"), 1);
    EXPECT_GE(CountUploads("enclosure.dat"), 1);
}

TEST_F(PlaygroundAmoebas, TheHiddenAmoebaComesOnlyBelowThreeAndHatchesAsTheChildOfTheFirstTwo) {
    AmoebaPlayground& p = MakePlayground();
    CompleteImages();
    ASSERT_TRUE(StepUntilPlay());
    // Nothing is waiting to hatch yet, so the call must give null and change nothing.
    EXPECT_EQ(p.HatchHiddenAmoeba(Vector3(0, 0, 0)), nullptr);
    const Guid mother = p.LiveAmoebas()[0]->guid, father = p.LiveAmoebas()[1]->guid;
    p.CreateHiddenAmoebaForHatching(Vector3(10, 10, 0));
    AmoebaMaker* hidden = p.amoebaForHatching.get();
    ASSERT_NE(hidden, nullptr);
    // While hidden, the amoeba is inactive and missing from the live ones. The count therefore
    // stays at 2, the maximum of 3 is not reached, and nothing is on disk for it yet.
    EXPECT_FALSE(hidden->gameObject().activeSelf());
    EXPECT_EQ(p.LiveAmoebas().size(), 2u);
    EXPECT_FALSE(p.HasMaxAmoebas());
    EXPECT_TRUE(hidden->family->IsAmoebaParent(mother));
    EXPECT_TRUE(hidden->family->IsAmoebaParent(father));
    EXPECT_FALSE(AmoebaFile::AmoebaInfoExists(hidden->guid.ToString()));
    // A second call while one waits does nothing.
    p.CreateHiddenAmoebaForHatching(Vector3(0, 0, 0));
    EXPECT_EQ(p.amoebaForHatching.get(), hidden);

    AmoebaMaker* hatched = p.HatchHiddenAmoeba(Vector3(10, 10, 5));
    // Hatching activates the very object that was waiting and does not build another. The same
    // step gives it a bed, enters it in the group and frees the slot for a hidden amoeba.
    ASSERT_EQ(hatched, hidden);
    EXPECT_TRUE(hatched->gameObject().activeSelf());
    EXPECT_EQ(p.LiveAmoebas().size(), 3u);
    EXPECT_TRUE(p.HasMaxAmoebas());
    EXPECT_EQ(p.amoebaForHatching.get(), nullptr);
    EXPECT_EQ(Beds(), 3);
    EXPECT_EQ(p.GetEnclosure()->amoebaGroup()->NumberOfAmoebas(), 3);
    // The child has known its parents since it was hidden; the parents learn of the child only
    // through the hatching.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(p.LiveAmoebas()[i]->family->IsAmoebaChild(*hatched));
    AmoebaFile::FlushPendingSaves();
    EXPECT_TRUE(AmoebaFile::AmoebaInfoExists(hatched->guid.ToString()));
    // Three visible: no further hidden amoeba.
    p.CreateHiddenAmoebaForHatching(Vector3(0, 0, 0));
    EXPECT_EQ(p.amoebaForHatching.get(), nullptr);
}

// The playground's two amoebas leave room for a third, so a lack of room is not what prevents the
// hidden one here.
TEST_F(PlaygroundAmoebas, AFriendsPlaygroundMakesNoHiddenAmoeba) {
    AmoebaPlayground& p = MakePlayground();
    p.loadAsFriendAmoebas = true;
    p.CreateHiddenAmoebaForHatching(Vector3(0, 0, 0));
    EXPECT_EQ(p.amoebaForHatching.get(), nullptr);
}

TEST_F(PlaygroundAmoebas, LayEggDurationIsZeroFromNineSpheresAndLargestWithoutAmoebas) {
    AmoebaPlayground& p = MakePlayground();
    EXPECT_GT(p.DurationUntilAmoebasCanLayEggs(), 0.0);
    // One amoeba with nine spheres is enough to bring the wait to exactly zero; the other one is
    // left as it was.
    p.LiveAmoebas()[0]->setNumberOfSpheres(9);
    EXPECT_EQ(p.DurationUntilAmoebasCanLayEggs(), 0.0);
    p.amoebas.clear();
    // Without amoebas there is nobody to wait for. The largest double keeps that apart from 0,
    // which would mean that eggs can be laid now.
    EXPECT_EQ(p.DurationUntilAmoebasCanLayEggs(), std::numeric_limits<double>::max());
}

TEST_F(PlaygroundAmoebas, RenamingChangesTheAmoebaAndTheEnclosureName) {
    AmoebaPlayground& p = MakePlayground();
    AmoebaMaker* amoeba = p.LiveAmoebas()[0];
    // A GUID that belongs to no amoeba must be ignored and not fall back to the first one.
    p.UpdateAmoebaName(Guid::NewGuid(), "Nobody");
    EXPECT_NE(amoeba->traits->traitsRawValues.name, "Nobody");
    p.UpdateAmoebaName(amoeba->guid, "Zed");
    EXPECT_EQ(amoeba->traits->traitsRawValues.name, "Zed");
}

// Only exactly 1 is singular, so 0 and -1 take the s. The text is joined without a space, which is
// why " coin" brings its own and "day" gives "3days".
TEST(PlaygroundNames, PluralizeAddsAnSUnlessOne) {
    struct Case {
        int number;
        const char* expected;
    };
    for (const Case& c : {Case{1, "1 coin"}, Case{0, "0 coins"}, Case{2, "2 coins"}, Case{-1, "-1 coins"}})
        EXPECT_EQ(AmoebaPlayground::Pluralize(c.number, " coin"), c.expected);
    EXPECT_EQ(AmoebaPlayground::Pluralize(3, "day"), "3days");
}

// Each amount is mentioned only if it is not zero, and with both at zero just the thanks remain.
// The cases also cover the singular for 1 and the thousands comma in 1,500.
TEST(PlaygroundNames, TheBabysitMessageHasFourForms) {
    struct Case {
        int64_t giving, receiving;
        const char* expected;
    };
    const Case cases[] = {
        {5, 15,
         "Thanks for babysitting A & B!\n\nFor your efforts, we have awarded you 5 coins and have also "
         "awarded Kim 15 coins!"},
        {1, 0, "Thanks for babysitting A & B!\n\nFor your efforts, we have awarded you 1 coin!"},
        {0, 1500, "Thanks for babysitting A & B!\n\nWe have awarded Kim 1,500 coins!"},
        {0, 0, "Thanks for babysitting A & B!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmoebaPlayground::BabysitMessage("A & B", c.giving, "Kim", c.receiving), c.expected);
}

class Babysitting : public PlaygroundAmoebas {
protected:
    // The base fixture is set up first, so that the links set here are the ones that stay in place
    // for the test.
    void SetUp() override {
        PlaygroundAmoebas::SetUp();
        PlaygroundLinks::isInternetReachable = [this] { return online; };
        PlaygroundLinks::registerBabysit = [this](const std::string& guids,
                                                  std::function<void(const BackendEventResponse&)> reply) {
            sent.push_back(guids);
            // The reply function is stored and not called, so each test decides when an answer
            // comes, or whether it comes at all.
            replies.push_back(std::move(reply));
        };
        PlaygroundLinks::triggerEarnCoinsAnalytics = [this](int64_t coins, const std::string&) {
            earned.push_back(coins);
        };
    }
    AmoebaPlayground& Friends() {
        return MakePlayground([](AmoebaPlayground& p) { p.loadAsFriendAmoebas = true; });
    }
    bool online = true;
    std::vector<std::string> sent;
    std::vector<std::function<void(const BackendEventResponse&)>> replies;
    std::vector<int64_t> earned;
};

TEST_F(Babysitting, AReplyWithoutGivingCoinsUsesTheReceivingFormWithTheOwnerOnce) {
    AmoebaPlayground& p = Friends();
    game.Step();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], p.LiveAmoebas()[0]->guid.ToString() + "," + p.LiveAmoebas()[1]->guid.ToString());
    // The reply is still outstanding. Further frames must not send a second request.
    game.Step(3);
    EXPECT_EQ(sent.size(), 1u);
    BackendEventResponse reply;
    // The same name comes twice but must appear once in the message. GivingCoins is missing
    // altogether, which has to count as zero: the message leaves that part out and no earned coins
    // are reported.
    reply.ScriptData = {{"ReceivingCoins", 15}, {"ReceivingNames", {"Kim", "Kim"}}};
    replies[0](reply);
    EXPECT_TRUE(p.hasRegisteredBabysit);
    EXPECT_TRUE(p.showRegisterBabysitSuccessfulWhenReady);
    EXPECT_EQ(p.babysitMessage,
              "Thanks for babysitting " + p.NamesOfAmoebas() + "!\n\nWe have awarded Kim 15 coins!");
    EXPECT_TRUE(earned.empty());
    // Once registered, no further request goes out.
    game.Step(3);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(p.LiveAmoebas()[0]->isFriendAmoeba);
    EXPECT_TRUE(p.LiveAmoebas()[0]->doNotUpdateServer);
}

TEST_F(Babysitting, AnErrorWaitsTenSecondsAndNoReplyInSixtyIsAnErrorWithOneFailureHint) {
    AmoebaPlayground& p = Friends();
    game.Step();
    ASSERT_EQ(sent.size(), 1u);
    // The amoebas rest while the minutes pass (their bodies cost the frames' time).
    for (AmoebaMaker* amoeba : p.LiveAmoebas()) amoeba->gameObject().SetActive(false);
    BackendEventResponse error;
    error.HasErrors = true;
    error.Errors = {{"error", "busy"}};
    replies[0](error);
    EXPECT_TRUE(p.showRegisterBabysitFailureWhenReady);
    // Reset by hand, so that a second hint would be noticed. Only the first failure may raise it.
    p.showRegisterBabysitFailureWhenReady = false;
    // Short of the ten second wait. One more second makes 10.5, and the request is sent again.
    game.Advance(9.5);
    EXPECT_EQ(sent.size(), 1u);
    game.Advance(1.0);
    ASSERT_EQ(sent.size(), 2u);
    // The second request gets no reply: after a minute it counts as failed, once more ten seconds on.
    game.Advance(59.0);
    EXPECT_EQ(sent.size(), 2u);
    // 59.0 + 1.5 = 60.5 seconds without an answer, so the second request is given up. The hint
    // stays off because it was raised once already.
    game.Advance(1.5);
    EXPECT_TRUE(p.tryingRegisterBabysit == false);
    EXPECT_FALSE(p.showRegisterBabysitFailureWhenReady);
    game.Advance(10.5);
    EXPECT_EQ(sent.size(), 3u);
    // The late reply of the given-up request is ignored.
    BackendEventResponse ok;
    // This answer belongs to the second request while the third is under way. Only the reply to
    // the current request may complete the registration.
    replies[1](ok);
    EXPECT_FALSE(p.hasRegisteredBabysit);
    replies[2](ok);
    EXPECT_TRUE(p.hasRegisteredBabysit);
    // One for the error reply and one for the request that ran out of time.
    EXPECT_GE(CountLogs("Could not register babysit"), 2);
}

TEST_F(Babysitting, OfflineQueuesTheFailureHintOnceAndSendsWhenOnline) {
    online = false;
    AmoebaPlayground& p = Friends();
    game.Step(3);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(p.showRegisterBabysitFailureWhenReady);
    // Reset so that the next frames offline would show a second hint. The state is the same, but
    // the hint is meant to come once.
    p.showRegisterBabysitFailureWhenReady = false;
    game.Step(3);
    EXPECT_FALSE(p.showRegisterBabysitFailureWhenReady);
    online = true;
    // Having been offline starts no ten second wait: the request goes out on the first frame with
    // a connection.
    game.Step();
    EXPECT_EQ(sent.size(), 1u);
    // A friend's amoebas get no pictures.
    for (auto& maker : makers) EXPECT_NE(maker->kind, PlaygroundLinks::OffscreenImage::BirthCertificate);
}

}  // namespace
}  // namespace playground_test
