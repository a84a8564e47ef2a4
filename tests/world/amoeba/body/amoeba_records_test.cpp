/*
 * Follows an amoeba's records from birth through saving, loading, copying and pruning. Live
 * amoebas come from the fixture, which records upload requests and events, so a test can count
 * saves per file and read their priority, and compare the bytes on disk. The marks against saving
 * or uploading are set in the callback given to MakeAmoeba or Load, because birth and loading may
 * already write. The helpers at the end stand in for the enclosure's own record of items, whose
 * change notices make an amoeba forget items that have left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body_test_fixture.h"
#include "engine/core/log.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/playground/playground_item.h"

namespace body_test {
namespace {

// Gives the first request for the file, or null when there is none. The pointer leads into the
// entries vector, so it must not be used after another request is added or the vector is cleared.
const UploadRequest* Upload(const RecordingUploads& uploads, std::string_view file) {
    for (const auto& e : uploads.entries)
        if (e.fileName == file) return &e;
    return nullptr;
}

// ---- Life cycle

TEST_F(BodyTest, ANewAmoebaIsBornOnceAndSavedWhole) {
    AmoebaMaker& maker = MakeAmoeba();
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), 1);
    EXPECT_EQ(events.front().quantity, 1);
    const UploadRequest* traits = Upload(uploads, "traits.dat");
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->priority, UploadPriority::Low);
    for (auto file : {"genetics.dat", "traits.dat", "structure.dat", "family.dat", "exploration.dat",
                      "spherestate.dat", "skills.dat", "states.dat"})
        EXPECT_TRUE(FileExists(maker.guid, file)) << file;
    // A second genesis on a living amoeba must change nothing: no further birth event and no
    // second sphere.
    maker.AmoebaGenesis();
    game.Step();
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), 1);
    EXPECT_EQ(maker.bodySpheres.size(), 1u);
}

TEST_F(BodyTest, InheritedGenesWithFreshTraitsOrInheritedTraitsWithRandomGenes) {
    GeneticsValues genes = FixedGenes();
    genes.bodyAspectRatio = 1.25f;
    AmoebaMaker& a = MakeAmoebaWithGenes(genes);
    EXPECT_FLOAT_EQ(a.genetics->geneticsRawValues.bodyAspectRatio, 1.25f);
    EXPECT_EQ(a.traits->traitsRawValues.name, "");
    TraitsValues traitsValues;
    traitsValues.name = "Pip";
    // A null argument means that part is not inherited. Null genes are drawn at random, so just
    // the range of the aspect ratio, 1 to 2.3, can be checked.
    AmoebaMaker& b = MakeAmoeba([&](AmoebaMaker& m) { m.Inherit(nullptr, &traitsValues); });
    EXPECT_EQ(b.traits->traitsRawValues.name, "Pip");
    EXPECT_GE(b.genetics->geneticsRawValues.bodyAspectRatio, 1.0f);
    EXPECT_LE(b.genetics->geneticsRawValues.bodyAspectRatio, 2.3f);
}

TEST_F(BodyTest, AGuidWithoutAFolderMakesANewAmoebaWithoutABirth) {
    const engine::Guid absent = engine::Guid::NewGuid();
    AmoebaMaker& maker = Load(absent);
    // The unknown GUID is not taken over. The replacement gets its own, and it neither reports a
    // birth nor writes its traits.
    EXPECT_NE(maker.guid, absent);
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), 0);
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    EXPECT_FALSE(FileExists(maker.guid, "traits.dat"));
}

TEST_F(BodyTest, StatesAreSavedInTheFirstFrameAndEveryTwelveSeconds) {
    AmoebaMaker& maker = MakeAmoeba({}, false);
    game.Step();
    EXPECT_EQ(uploads.Count("states.dat"), 2);  // the birth's whole save and the first frame's
    // 11.9 s falls just short of the 12 s interval counted from the first frame's save, and the
    // further 0.2 s crosses it at 12.1 s.
    game.Advance(11.9);
    EXPECT_EQ(uploads.Count("states.dat"), 2);
    game.Advance(0.2);
    EXPECT_EQ(uploads.Count("states.dat"), 3);
    maker.amoebaController()->paused = true;
    // Unpaused, 30 s would bring at least two more saves, so an unchanged count shows that the
    // pause holds back the periodic one.
    game.Advance(30);
    EXPECT_EQ(uploads.Count("states.dat"), 3);
}

TEST_F(BodyTest, SwitchingOffSavesTheStates) {
    AmoebaMaker& maker = MakeAmoeba();
    const int before = uploads.Count("states.dat");
    maker.gameObject().SetActive(false);
    EXPECT_EQ(uploads.Count("states.dat"), before + 1);
}

// ---- The marks against saving

TEST_F(BodyTest, AnAmoebaMarkedBeforeActivationWritesNothing) {
    GeneticsValues genes = FixedGenes();
    AmoebaMaker& maker = MakeAmoeba([&](AmoebaMaker& m) {
        m.Inherit(&genes, nullptr);
        m.doNotSerialize = true;
    });
    // Growth, 13 s of play (more than the 12 s between state saves) and switching off are all
    // occasions on which an unmarked amoeba saves. The flush then forces out anything still
    // waiting, before the folder is looked for.
    GrowTo(maker, 5);
    game.Advance(13);
    maker.gameObject().SetActive(false);
    AmoebaFile::FlushPendingSaves();
    EXPECT_FALSE(engine::Files::DirectoryExists(AmoebaFolder(maker.guid)));
    EXPECT_TRUE(uploads.entries.empty());
}

TEST_F(BodyTest, ACopyOfALiveAmoebaNeverOverwritesItsFiles) {
    AmoebaMaker& live = MakeAmoeba();
    GrowTo(live, 4);
    const engine::Guid id = live.guid;
    std::vector<std::vector<uint8_t>> before;
    // The bytes are taken once growth is done and before the copy loads. The comparison at the end
    // walks amoebaFiles in the same order, which is what keeps index k matched to its file.
    for (auto file : AmoebaFile::amoebaFiles) before.push_back(FileBytes(id, file));
    uploads.entries.clear();
    live.amoebaController()->paused = true;  // the live one keeps still while the copy runs
    // and its exposure record, which saves every 5 s paused or not, waits too.
    live.amoebaExposure()->setEnabled(false);
    // Thirty days pass on the device clock, so the copy has growth to catch up on while loading.
    // Without that there would be no changed state that could wrongly reach the live one's files.
    game.AdvanceDeviceClock(engine::TimeSpan::FromDays(30));
    AmoebaMaker& copy = Load(id, [](AmoebaMaker& m) {
        m.doNotSerialize = true;
        m.doNotUpdateServer = true;
    });
    EXPECT_EQ(copy.guid, id);
    EXPECT_GT(copy.numberOfSpheres(), 4);  // it caught up, in memory only
    PlaygroundItem item;
    item.ownedInstance = std::make_shared<PlaygroundItem::OwnedInstance>();
    // An owned GUID is needed, or the item would not be recorded as explored at all and the copy
    // would have nothing to hold back.
    item.ownedInstance->guid = engine::Guid::NewGuid();
    copy.AddExploredPlaygroundItem(item);
    EXPECT_TRUE(copy.HasExploredPlaygroundItem(item));
    game.Advance(13);
    copy.gameObject().SetActive(false);
    size_t k = 0;
    for (auto file : AmoebaFile::amoebaFiles) EXPECT_EQ(FileBytes(id, file), before[k++]) << file;
    EXPECT_TRUE(uploads.entries.empty());
}

TEST_F(BodyTest, NotUpdatingTheServerWritesWithoutQueueing) {
    GeneticsValues genes = FixedGenes();
    AmoebaMaker& maker = MakeAmoeba([&](AmoebaMaker& m) {
        m.Inherit(&genes, nullptr);
        m.doNotUpdateServer = true;
    });
    GrowTo(maker, 4);
    EXPECT_TRUE(FileExists(maker.guid, "spherestate.dat"));
    // Requests are still made under this mark, but with priority Never. Files on disk and an
    // upload queue are thus separate matters: doNotSerialize stops both, doNotUpdateServer just
    // the second.
    for (const auto& e : uploads.entries) EXPECT_EQ(e.priority, UploadPriority::Never) << e.fileName;
}

// ---- The saved body

TEST_F(BodyTest, ASavedBodyComesBackWithItsCountsAndSettings) {
    AmoebaMaker& maker = Load(SaveBody(7, 2));
    EXPECT_EQ(maker.numberOfSpheres(), 7);
    EXPECT_EQ(maker.numberOfAnchors(), 2);
    EXPECT_EQ(maker.bodySpheres.size(), 7u);
    EXPECT_EQ(maker.anchorSpheres.size(), 2u);
    int k = 0;
    for (const auto& info : maker.amoebaSpheresInfo) {
        // The expected values follow the pattern of the saved body: sphere k has growth scale 0.5
        // + k/100, depth 2 + k % 3, and is a grower when k is even. Sphere 3 therefore has 0.53,
        // depth 2, and does not grow.
        EXPECT_FLOAT_EQ(info->growthScale, 0.5f + float(k) / 100) << k;
        EXPECT_EQ(info->maxGrowthDepth, 2 + k % 3);
        EXPECT_EQ(info->grower, k % 2 == 0);
        ++k;
    }
    // The loaded state is dropped once the body has been built from it; from then on the live
    // spheres are the source for saving.
    EXPECT_FALSE(maker.matchAmoebaSphereState.has_value());
    // The next growth is one table step after the newest sphere.
    EXPECT_NEAR(maker.nextAnchorSphereIncrease,
                AmoebaMaker::GetUnixSeconds(maker.lastCreationDate) + 50 * 3600.0, 1.0);
    // What is written back is read from the live body.
    CombinedAmoebaSphereState state = maker.BuildSphereState();
    ASSERT_EQ(state.amoebaSphereStates.size(), 7u);
    ASSERT_EQ(state.amoebaAnchorStates.size(), 2u);
    EXPECT_TRUE(state.amoebaSphereStates[0].isHead);
    EXPECT_FLOAT_EQ(state.amoebaSphereStates[3].growthScale, 0.53f);
    // The saved scale is a diameter, hence twice the radius.
    EXPECT_FLOAT_EQ(state.amoebaSphereStates[0].scale.x, 2 * maker.SphereRadius());
    // Positions are saved relative to the parent, so the local position is the one to compare.
    const engine::Vector3 p = maker.bodySpheres[2]->transform().localPosition();
    EXPECT_FLOAT_EQ(state.amoebaSphereStates[2].position.x, p.x);
}

// Seven spheres and two anchors are cut down to one of each. The growth scale of 0.5 is that of
// saved sphere 0, which shows that the survivor is the first and not a fresh one.
TEST_F(BodyTest, ATadpoleKeepsOnlyTheFirstSphereAndAnchor) {
    AmoebaMaker& maker = Load(SaveBody(7, 2), [](AmoebaMaker& m) { m.forceAsTadpole = true; });
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    EXPECT_EQ(maker.numberOfAnchors(), 1);
    EXPECT_FLOAT_EQ(maker.amoebaSpheresInfo.front()->growthScale, 0.5f);
}

TEST_F(BodyTest, ASavedBodyWithoutSpheresOrAnchorsCountsAsMissing) {
    engine::LogCapture log;
    // Either gap makes the whole body unusable. With 3 spheres and no anchor, the spheres are not
    // kept: the amoeba starts again with one sphere and one anchor.
    for (auto [spheres, anchors] : {std::pair{0, 1}, std::pair{3, 0}}) {
        AmoebaMaker& maker = Load(SaveBody(spheres, anchors));
        EXPECT_EQ(maker.numberOfSpheres(), 1) << spheres << "/" << anchors;
        EXPECT_EQ(maker.numberOfAnchors(), 1);
        EXPECT_EQ(maker.bodySpheres.size(), 1u);
    }
    EXPECT_TRUE(log.Contains("has no sphere or no anchor"));
}

TEST_F(BodyTest, OverTenSavedSpheresKeepTheFirstTen) {
    engine::LogCapture log;
    AmoebaMaker& maker = Load(SaveBody(14, 2));
    EXPECT_EQ(maker.numberOfSpheres(), 10);
    // The last one kept is index 9, and 0.5 + 9/100 = 0.59. Had the newest ten been kept, the last
    // would be index 13 with 0.63.
    EXPECT_FLOAT_EQ(maker.amoebaSpheresInfo.back()->growthScale, 0.59f);
    EXPECT_TRUE(log.Contains("the first 10 are kept"));
}

TEST_F(BodyTest, AFolderWithoutGenesOrTraitsGetsFreshOnesSavedAtOnce) {
    engine::LogCapture log;
    // The two false arguments leave the genes and traits out of the saved folder. The folder
    // itself exists, so the GUID and the four spheres are kept, unlike for a GUID with no folder.
    const engine::Guid id = SaveBody(4, 1, false, false);
    AmoebaMaker& maker = Load(id);
    EXPECT_EQ(maker.guid, id);
    EXPECT_EQ(maker.numberOfSpheres(), 4);
    EXPECT_GE(maker.genetics->geneticsRawValues.bodyAspectRatio, 1.0f);
    EXPECT_TRUE(FileExists(id, "genetics.dat"));
    EXPECT_TRUE(FileExists(id, "traits.dat"));
    EXPECT_TRUE(AmoebaFile::LoadAmoebaGenetics(id).has_value());
    EXPECT_TRUE(log.Contains("could not be read"));
}

// ---- Explored items

// Entries of the enclosure record for the given owned-item GUIDs.
void PlaceItems(Enclosure& enclosure, const std::vector<engine::Guid>& guids) {
    // Replaces whatever the record held, so the list given is the complete content afterwards.
    enclosure.enclosureMetaData.items.clear();
    for (const engine::Guid& guid : guids) {
        Enclosure::EnclosureItem entry;
        entry.itemGUID = guid;
        enclosure.enclosureMetaData.items.push_back(entry);
    }
}

// Takes the item's entry out of the record and tells the listeners, as a removal does.
void TakeOut(Enclosure& enclosure, PlaygroundItem& item) {
    // The entry goes before the listeners are told, so one that consults the record finds the item
    // already gone. The item must have an ownedInstance, as its GUID is read here.
    std::erase_if(enclosure.enclosureMetaData.items,
                  [&](const Enclosure::EnclosureItem& e) { return e.itemGUID == item.ownedInstance->guid; });
    enclosure.NotifyChangeListeners(Enclosure::ChangeListenerType::ItemRemoved, &item);
}

TEST_F(BodyTest, ExploredItemsAreSavedOnceAndPrunedWhenItemsLeave) {
    AmoebaMaker& maker = MakeAmoeba();
    // The third item is never given an ownedInstance. It has no GUID to be remembered by, so
    // exploring it must leave no trace.
    PlaygroundItem item, other, temporary;
    item.ownedInstance = std::make_shared<PlaygroundItem::OwnedInstance>();
    item.ownedInstance->guid = engine::Guid::NewGuid();
    other.ownedInstance = std::make_shared<PlaygroundItem::OwnedInstance>();
    other.ownedInstance->guid = engine::Guid::NewGuid();
    PlaceItems(*enclosure, {item.ownedInstance->guid, other.ownedInstance->guid});
    uploads.entries.clear();

    maker.AddExploredPlaygroundItem(item);
    maker.AddExploredPlaygroundItem(item);
    maker.AddExploredPlaygroundItem(temporary);
    // Three calls make one save: the second repeats a known item and the third has no GUID.
    EXPECT_EQ(uploads.Count("exploration.dat"), 1);
    EXPECT_EQ(Upload(uploads, "exploration.dat")->priority, UploadPriority::Low);
    EXPECT_TRUE(maker.HasExploredPlaygroundItem(item));
    EXPECT_FALSE(maker.HasExploredPlaygroundItem(other));
    EXPECT_FALSE(maker.HasExploredPlaygroundItem(temporary));

    TakeOut(*enclosure, other);  // never explored: nothing saved
    EXPECT_EQ(uploads.Count("exploration.dat"), 1);
    TakeOut(*enclosure, item);
    // Forgetting an explored item changes the record, so it is saved again, now with an empty
    // list.
    EXPECT_EQ(uploads.Count("exploration.dat"), 2);
    EXPECT_FALSE(maker.HasExploredPlaygroundItem(item));
    auto saved = AmoebaFile::LoadAmoebaExplorationInfo(maker.guid);
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->exploredItems.empty());
}

TEST_F(BodyTest, ExploredItemsComeBackWithTheAmoeba) {
    AmoebaMaker& maker = MakeAmoeba();
    // The amoeba and its behaviours listen to the enclosure; a reloaded amoeba listens as much as
    // the first one did, so nothing of the destroyed one stays behind.
    const size_t listeners = enclosure->ListenerCount();
    PlaygroundItem item;
    item.ownedInstance = std::make_shared<PlaygroundItem::OwnedInstance>();
    item.ownedInstance->guid = engine::Guid::NewGuid();
    PlaceItems(*enclosure, {item.ownedInstance->guid});
    maker.AddExploredPlaygroundItem(item);
    const engine::Guid id = maker.guid;
    engine::Destroy(maker.gameObject());
    // The old amoeba must be gone and its pending saves on disk before the same GUID is loaded, or
    // the reload could miss the explored item.
    game.Step();
    AmoebaFile::FlushPendingSaves();
    AmoebaMaker& again = Load(id);
    EXPECT_TRUE(again.HasExploredPlaygroundItem(item));
    EXPECT_EQ(enclosure->ListenerCount(), listeners);
}

}  // namespace
}  // namespace body_test
