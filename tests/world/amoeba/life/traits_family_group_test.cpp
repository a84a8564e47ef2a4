// Ages and spans, family links and groups.

#include "life_fixture.h"
#include "world/amoeba/life/amoeba_family.h"
#include "world/amoeba/life/amoeba_group.h"
#include "world/amoeba/life/amoeba_traits.h"

namespace {

using engine::TimeSpan;

// Covers how ages are worded, how family links are kept and saved, and how groups store and name
// their members. Spans are cut down to their largest whole unit, never rounded up: 90 minutes is 1
// hour and 47 hours is 1 day. Family and group tests change an object in memory, save it, and read
// it back through the files, while checking the log for failures. The fixture's clock moves only
// when advanced, so times can be compared exactly.
TEST(TimeSpans, LargestWholeUnit) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    const Case cases[] = {
        {TimeSpan::FromSeconds(59), "59 seconds"}, {TimeSpan::FromSeconds(60), "1 minute"},
        {TimeSpan::FromMinutes(90), "1 hour"},     {TimeSpan::FromHours(47), "1 day"},
        {TimeSpan::FromSeconds(0), "0 seconds"},   {TimeSpan::FromDays(3), "3 days"},
        {TimeSpan::FromSeconds(1), "1 second"},    {TimeSpan::FromSeconds(-5), "-5 seconds"},
    };
    for (const Case& c : cases) EXPECT_EQ(AmoebaTraits::GetTimeSpanString(c.span), c.text);
    // The unit brings its own leading space, and the number is written without thousands
    // separators.
    EXPECT_EQ(AmoebaTraits::Pluralize(1234567, " day"), "1234567 days");
}

TEST_F(LifeTest, AgesAndTheBirthWord) {
    AmoebaTraits traits;
    traits.traitsRawValues.dateOfBirth = engine::DateTime::Now();
    const engine::DateTime birth = traits.traitsRawValues.dateOfBirth;
    // The word replaces the age only when the flag is set and the span is zero; one second later
    // the flag makes no difference.
    EXPECT_EQ(AmoebaTraits::GetAgeString(traits.traitsRawValues, birth, true), "birth");
    EXPECT_EQ(AmoebaTraits::GetAgeString(traits.traitsRawValues, birth, false), "0 seconds");
    EXPECT_EQ(AmoebaTraits::GetAgeString(traits.traitsRawValues, birth + TimeSpan::FromSeconds(1), true),
              "1 second");
    clock->Advance(TimeSpan::FromHours(2));
    // The form without arguments measures up to the clock's current time, hence the advance of two
    // hours.
    EXPECT_EQ(traits.GetAgeString(), "2 hours");
    traits.traitsRawValues.dateOfBirth = engine::DateTime::Now() + TimeSpan::FromSeconds(5);
    // A birth date in the future gives a negative age, not an error or zero.
    EXPECT_EQ(traits.GetAgeString(), "-5 seconds");
}

TEST_F(LifeTest, ParentsAndOnlyTheNewestChild) {
    FakeAmoeba amoeba;
    const engine::Guid p1 = engine::Guid::NewGuid(), p2 = engine::Guid::NewGuid();
    AmoebaFamily family;
    family.SetParents(&amoeba, p1, p2, true);
    EXPECT_TRUE(log.Contains("Setting parents for " + amoeba.guid.ToString() + " to " + p1.ToString() +
                             " & " + p2.ToString() + ", current #: 0"));
    EXPECT_TRUE(family.IsAmoebaParent(p1));
    ASSERT_EQ(uploads.For("family.dat").size(), 1u);
    EXPECT_EQ(uploads.For("family.dat")[0].priority, UploadPriority::High);

    FakeAmoeba first, second;
    // The last argument decides whether the family is saved. The first child is therefore kept in
    // memory only, and the second call replaces it.
    family.AddChild(&amoeba, first.guid, false);
    family.AddChild(&amoeba, second.guid, true);
    EXPECT_TRUE(log.Contains(", current #: 1"));
    EXPECT_FALSE(family.IsAmoebaChild(first));
    EXPECT_TRUE(family.IsAmoebaChild(second));
    EXPECT_FALSE(family.IsAmoebaParent(second));
    // One upload came from SetParents and one from the second AddChild; the unsaved call added
    // none.
    EXPECT_EQ(uploads.For("family.dat").size(), 2u);
    auto saved = AmoebaFile::LoadAmoebaFamily(amoeba.guid);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->childGUIDs, std::vector<engine::Guid>{second.guid});

    // Saving needs an amoeba to save for, so a null one with the save flag set is reported in the
    // log.
    family.AddChild(nullptr, first.guid, true);
    EXPECT_TRUE(log.Contains("Cannot save family to disk due to missing amoeba object in AddChild"));
    family.SetParents(nullptr, p1, p2, true);
    EXPECT_TRUE(log.Contains("Cannot save family to disk due to missing amoeba object in SetParents"));
}

TEST_F(LifeTest, GroupsNewLoadedAndMissing) {
    AmoebaGroup group;
    EXPECT_NE(group.amoebaGroupRawValues.groupGUID, engine::Guid());
    EXPECT_EQ(group.amoebaGroupRawValues.creationDate, engine::DateTime::Now());
    const engine::Guid member = engine::Guid::NewGuid();
    group.AddAmoeba(member);
    // Adding the same GUID again is not filtered out: the count becomes 2, and both copies survive
    // saving and loading.
    group.AddAmoeba(member);
    EXPECT_EQ(group.NumberOfAmoebas(), 2);
    ASSERT_TRUE(group.SaveGroup(UploadPriority::Low));

    AmoebaGroup loaded(group.amoebaGroupRawValues.groupGUID);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(loaded.amoebaGroupRawValues.amoebaGUIDs, (std::vector<engine::Guid>{member, member}));

    const engine::Guid missing = engine::Guid::NewGuid();
    AmoebaGroup fresh(missing);
    EXPECT_TRUE(log.Contains("Could not load group: " + missing.ToString()));
    // A group that cannot be loaded starts empty under a GUID of its own, so callers must not
    // assume it carries the one they asked for.
    EXPECT_NE(fresh.amoebaGroupRawValues.groupGUID, missing);
    EXPECT_EQ(fresh.NumberOfAmoebas(), 0);

    EXPECT_EQ(group.GetAmoebaGUIDAtIndex(1), member);
    // With two members the highest index is 1. Index 2 and negative indexes both return the
    // default GUID, so callers can test for that value.
    EXPECT_EQ(group.GetAmoebaGUIDAtIndex(2), engine::Guid());
    EXPECT_TRUE(log.Contains("ERROR: Amoeba GUID index out of range: 2, maximum allowable index is: 1"));
    EXPECT_EQ(group.GetAmoebaGUIDAtIndex(-1), engine::Guid());
}

TEST_F(LifeTest, CombinedNamesSkipMembersWithoutTraits) {
    AmoebaGroup group;
    const char* names[] = {"Ann", nullptr, "Bob", "Cy"};
    for (const char* name : names) {
        const engine::Guid guid = engine::Guid::NewGuid();
        group.AddAmoeba(guid);
        // The null name stands for a member that joins the group but has no traits saved. It must
        // leave no gap in the text: three names remain, with commas between them and "&" before
        // the last.
        if (!name) continue;
        TraitsValues traits;
        traits.name = name;
        AmoebaFile::AmoebaRecords records;
        records.guid = guid;
        records.traits = &traits;
        AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
    }
    EXPECT_EQ(group.GetCombinedNamesString(), "Ann, Bob & Cy");
}

}  // namespace
