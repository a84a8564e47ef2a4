#include "base/geometry/general_buffer.h"

#include <gtest/gtest.h>

#include <list>

#include "engine/core/log.h"

namespace {

TEST(GeneralBufferUnused, GrowsInStepsRoundedUpToTheMultiple) {
    GeneralBufferUnused<int> buffer(10, 0, 3);  // an expand size below 1 keeps the default 128
    EXPECT_EQ(buffer.expandSize, 128);
    EXPECT_EQ(buffer.Length(), 12);
    for (int i = 0; i < 12; ++i) buffer.AddItem(i);
    EXPECT_EQ(buffer.Length(), 12);  // the 12th item fills the last slot without growing
    buffer.AddItem(12);
    EXPECT_EQ(buffer.Length(), 141);  // 12 + 128 = 140, up to the next multiple of 3
    EXPECT_EQ(buffer.Count(), 13);
    EXPECT_EQ(buffer.buffer()[12], 12);

    EXPECT_EQ(GeneralBufferUnused<int>(256, 128, 3).Length(), 258);
    EXPECT_EQ(GeneralBufferUnused<int>(255, 128, 3).Length(), 258);
    EXPECT_EQ(GeneralBufferUnused<int>().Length(), 256);
    EXPECT_EQ(GeneralBufferUnused<int>(0).Length(), 1);
}

TEST(GeneralBufferUnused, AppendGrowsWhenTheCountWouldReachTheLength) {
    GeneralBufferUnused<int> buffer(256);
    buffer.SkipIndices(250);
    EXPECT_EQ(buffer.Length(), 256);
    const int six[] = {1, 2, 3, 4, 5, 6};
    buffer.AppendItems(six);
    EXPECT_EQ(buffer.Length(), 384);  // 250 + 6 reaches the length 256: 256 + 128, though they would fit
    EXPECT_EQ(buffer.Count(), 256);
    EXPECT_EQ(buffer.buffer()[255], 6);
    buffer.AppendItems(std::list<int>{7, 8});
    EXPECT_EQ(buffer.buffer()[257], 8);
}

TEST(GeneralBufferUnused, DefaultValueFillsFreeSlotsNowAndAfterGrowth) {
    GeneralBufferUnused<int> buffer(10, 0, 3);
    for (int i = 0; i < 5; ++i) buffer.AddItem(i);
    buffer.SetDefaultValue(-1);
    for (int i = 5; i < 12; ++i) EXPECT_EQ(buffer.buffer()[i], -1);
    EXPECT_EQ(buffer.buffer()[4], 4);
    buffer.SkipIndices(7);  // 12 of 12: grows
    ASSERT_EQ(buffer.Length(), 141);
    EXPECT_EQ(buffer.buffer()[140], -1);

    buffer.ResetToStart();
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(buffer.Length(), 141);  // rewinding keeps the storage
    buffer.SetAllRemainingAndAdvance(9);
    EXPECT_EQ(buffer.Count(), 141);
    EXPECT_EQ(buffer.buffer()[0], 9);
}

TEST(GeneralBufferUnused, ResizedToFitCopiesAndKeepsTheStorage) {
    GeneralBufferUnused<int> buffer(256, 128, 3);
    for (int i = 0; i < 4; ++i) buffer.AddItem(i * 10);
    const std::vector<int> fit = buffer.BufferResizedToFit();
    EXPECT_EQ(fit, (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(buffer.Length(), 258);
}

TEST(GeneralBuffers, ExactSizeIsNeverSetBelowTheCount) {
    engine::LogCapture log;
    GeneralBufferUnused<int> array(10, 0, 3);
    for (int i = 0; i < 5; ++i) array.AddItem(i);
    array.SetExactBufferSize(3);
    EXPECT_EQ(array.Length(), 12);
    EXPECT_EQ(array.Count(), 5);
    EXPECT_TRUE(log.Contains("refused"));
    array.SetExactBufferSize(5);
    EXPECT_EQ(array.Length(), 5);
    EXPECT_EQ(array.BufferResizedToFit(), (std::vector<int>{0, 1, 2, 3, 4}));
    GeneralBufferUnused<int> few(10, 0, 3);
    few.SetDefaultValue(-1);
    few.AddItem(8);
    few.SetExactBufferSize(3);
    EXPECT_EQ(few.buffer(), (std::vector<int>{8, -1, -1}));

    GeneralBuffer<int> list;
    for (int i = 0; i < 5; ++i) list.AddItem(i);
    list.SetExactBufferSize(3);
    EXPECT_EQ(list.Count(), 5);
    list.SetDefaultValue(7);
    list.SetExactBufferSize(7);
    EXPECT_EQ(list.buffer(), (std::vector<int>{0, 1, 2, 3, 4, 7, 7}));
}

TEST(GeneralBuffer, ListBufferCountsItsItems) {
    GeneralBuffer<int> buffer(10, 20, 3);
    EXPECT_TRUE(buffer.usesBufferMultipleSize);
    buffer.AppendItems(std::vector<int>{1, 2});
    buffer.AppendItems(std::list<int>{3});
    buffer.SkipIndices(2);  // appends the default even without SetDefaultValue
    buffer.SaveNextUnusedIndex();
    EXPECT_EQ(buffer.buffer(), (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(buffer.lastSavedIndex, 5);
    buffer.ResetToStart();
    EXPECT_EQ(buffer.nextUnusedIndex(), 0);
}

}  // namespace
