// The rotating toys' state records: "itemstates"/<guid>/"itemstate.dat" under each toy's own class
// name, queued with priority Never, read back whole; the next way of turning from any stored
// value, also at the integer limits.

#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <string>
#include <vector>

#include "base/records/rotating_toy_records.h"
#include "base/storage/amoeba_file.h"
#include "storage_fixture.h"

namespace {

class RotatingToyRecord : public StorageTest {
protected:
    // The base SetUp comes first because it sets up the data folder and the account.
    // LoadPlaygroundItemState is given a guid and no type, so the toy classes have to be
    // registered before a stored class name can be turned into the right one.
    void SetUp() override {
        StorageTest::SetUp();
        AmoebaFile::ItemStateRecords().Register<RotatingCubeStateInfo>();
        AmoebaFile::ItemStateRecords().Register<RotatingGateStateInfo>();
    }
    // Fixed and not random, since the test below spells the same guid out in the expected path.
    const engine::Guid item = *engine::Guid::Parse("5d2a7c10-3e4f-4a6b-8c9d-0e1f2a3b4c5d");
};

TEST_F(RotatingToyRecord, EachToysRecordRoundTripsUnderItsClassNameAndIsQueuedAtNever) {
    RotatingGateStateInfo gate;
    gate.rotateType = RotatingGateRotateType::SlowCounterClockwise;
    ASSERT_TRUE(AmoebaFile::SavePlaygroundItemState(gate, item, UploadPriority::Never));
    Settle();
    EXPECT_TRUE(OnDisk(Root() + "/itemstates/5d2a7c10-3e4f-4a6b-8c9d-0e1f2a3b4c5d/itemstate.dat"));
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].objectClass, "RotatingGateItem+StateInfo");
    EXPECT_EQ(Queued()[0].priority, UploadPriority::Never);
    const auto loaded = AmoebaFile::LoadPlaygroundItemState(item);
    ASSERT_TRUE(loaded);
    // The pointer form of any_cast gives null for another type where the value form would throw.
    // That allows the plain check here and the opposite check for the cube below.
    const auto* back = std::any_cast<RotatingGateStateInfo>(&*loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->versionCode, 1);
    EXPECT_EQ(back->rotateType, RotatingGateRotateType::SlowCounterClockwise);
    EXPECT_EQ(std::any_cast<RotatingCubeStateInfo>(&*loaded), nullptr) << "not the cube's class";
}

TEST_F(RotatingToyRecord, TheNextWayIsTheSignedRemainderAndNeverOverflows) {
    // The step is (stored + 1) % 4 with the sign kept: 3 gives 0, and -5 gives -4 % 4 = 0. At the
    // limits INT_MAX gives 0, while INT_MIN gives -2147483647 % 4 = -3, so a result may be
    // negative.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 1}, {-1, 0}, {-5, 0}, {INT_MAX, 0}, {INT_MIN, -3},
    };
    for (const auto& [stored, next] : cases) {
        RotatingCubeStateInfo info;
        // The cast lets the enum hold numbers that no named way has, as a stored file might.
        info.rotateType = RotatingCubeRotateType(stored);
        info.AdvanceRotateType();
        EXPECT_EQ(int32_t(info.rotateType), next) << stored;
    }
}

}  // namespace
