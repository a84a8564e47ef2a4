// Skills: the learning curve, forgetting between sessions, simple skills and unknown ids.

#include "world/amoeba/life/amoeba_skills.h"

#include "life_fixture.h"

namespace {

// Fixture with a new amoeba and its skills. The upload list is emptied after the set-up, so the
// tests count only the saves they cause themselves.
class SkillsTest : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        amoeba.MakeNew();
        skills.InitializeValuesForAmoeba(amoeba);
        uploads.entries.clear();
    }
    // A learnable skill with learning factor 0.5, start 0.2, overshoot 0.1, expert 1000 s.
    AmoebaSkillEntry& Pong() {
        // The indexer creates the entry when it is missing and nothing is saved. The returned
        // reference is the stored entry itself, so changes made through it reach the skills
        // object.
        AmoebaSkillEntry& e = skills.amoebaSkillsInfo.skills["pong"];
        e.id = "pong";
        e.learningFactor = 0.5;
        e.forgetFactor = 0.5;
        e.startingValue = 0.2;
        e.overshoot = 0.1;
        e.expertDuration = 1000;
        e.forgetSeparation = 86400;
        e.forgetSessions = 8;
        return e;
    }
    FakeAmoeba amoeba;
    AmoebaSkills skills;
};

TEST_F(SkillsTest, TheLearningCurve) {
    AmoebaSkillEntry& e = Pong();
    struct Case {
        double practice;
        double level;
    };
    // The level climbs from the starting value 0.2 towards 1 + overshoot = 1.1. It has passed 1 at
    // the expert duration of 1000 s and gains less than 0.01 in the next 1000 s.
    const Case cases[] = {{0, 0.2}, {500, 0.79394}, {1000, 1.09111}, {2000, 1.09999}};
    for (const Case& c : cases) {
        e.totalExperience = c.practice;
        EXPECT_NEAR(skills.CalculateNewSkillValue(e), c.level, 1e-4) << c.practice;
    }
    e.totalExperience = 1000;
    // The result is also stored in the entry, which is why the return value can be dropped here.
    // The stored 1.09111 then reads as 1, because CurrentSkillLevel cuts off the overshoot.
    skills.CalculateNewSkillValue(e);
    EXPECT_FLOAT_EQ(skills.CurrentSkillLevel("pong"), 1);
}

TEST_F(SkillsTest, PracticeSavesTwiceAtLow) {
    Pong();
    skills.AddSkillExperience("pong", 500);
    EXPECT_NEAR(skills.amoebaSkillsInfo.skills["pong"].currentValue, 0.79394, 1e-4);
    const auto saves = uploads.For("skills.dat");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].priority, UploadPriority::Low);
    // Exact equality relies on the test clock standing still between the practice and this check.
    EXPECT_EQ(skills.amoebaSkillsInfo.skills["pong"].lastExperience, engine::DateTime::Now());
}

TEST_F(SkillsTest, ForgettingOverATwoDayGapNeverPassesTheBaseline) {
    Pong();
    skills.AddSkillExperience("pong", 500);
    // Two days are longer than the forgetSeparation of 86400 s, so the gap costs some practice.
    clock->Advance(engine::TimeSpan::FromDays(2));
    skills.MarkStartOfSkillSession("pong");
    const AmoebaSkillEntry& e = skills.amoebaSkillsInfo.skills["pong"];
    // Forgetting is counted in seconds of practice, here 31.25 of the 500, and the level drops
    // with it from 0.79394 to 0.76022.
    EXPECT_NEAR(e.forgetValue, 31.25, 1e-6);
    EXPECT_NEAR(e.currentValue, 0.76022, 1e-4);
    // However long the gap, at most all practice is forgotten and the baseline 0.5 stays.
    clock->Advance(engine::TimeSpan::FromDays(400));
    skills.MarkStartOfSkillSession("pong");
    // The forgotten time is capped at the 500 s practised. The level then rests at 0.5, above the
    // 0.2 the skill started from.
    EXPECT_DOUBLE_EQ(e.forgetValue, 500);
    EXPECT_NEAR(e.currentValue, 0.5, 1e-6);
}

TEST_F(SkillsTest, AClockSetBackADayForgetsNothing) {
    Pong();
    skills.AddSkillExperience("pong", 500);
    const float before = skills.amoebaSkillsInfo.skills["pong"].currentValue;
    // The last practice now lies a day in the future. The negative gap must count as none, since a
    // negative forgetValue would act as extra practice.
    clock->Advance(engine::TimeSpan::FromDays(-1));
    skills.MarkStartOfSkillSession("pong");
    const AmoebaSkillEntry& e = skills.amoebaSkillsInfo.skills["pong"];
    EXPECT_DOUBLE_EQ(e.forgetValue, 0);
    EXPECT_FLOAT_EQ(e.currentValue, before);
}

TEST_F(SkillsTest, ASessionWithoutPracticeOnlyRecordsTheFirstDate) {
    Pong();
    // With no practice there is nothing to forget, so the first date is set in memory and no save
    // follows.
    skills.MarkStartOfSkillSession("pong");
    EXPECT_EQ(skills.amoebaSkillsInfo.skills["pong"].firstExperience, engine::DateTime::Now());
    EXPECT_TRUE(uploads.For("skills.dat").empty());
}

TEST_F(SkillsTest, SimpleSkills) {
    skills.AddSimpleSkill("tictactoe", 0.4f);
    EXPECT_FLOAT_EQ(skills.CurrentSkillLevel("tictactoe"), 0.4f);
    EXPECT_EQ(uploads.For("skills.dat").size(), 1u);
    // Adding an id that exists changes nothing: the level stays 0.4 and no second save is made.
    skills.AddSimpleSkill("tictactoe", 0.9f);
    EXPECT_FLOAT_EQ(skills.CurrentSkillLevel("tictactoe"), 0.4f);
    EXPECT_EQ(uploads.For("skills.dat").size(), 1u);
    skills.SetSkillCurrentValue("tictactoe", 1.5f);
    // A set value is stored as given, and the limit of 1 applies only when the level is read.
    EXPECT_FLOAT_EQ(skills.amoebaSkillsInfo.skills["tictactoe"].currentValue, 1.5f);
    EXPECT_FLOAT_EQ(skills.CurrentSkillLevel("tictactoe"), 1);
}

TEST_F(SkillsTest, WithoutAnExpertDurationTheLevelStaysFinite) {
    // A simple skill has an expert duration of 0: practice and sessions keep its value.
    skills.AddSimpleSkill("cards", 0.4f);
    // Dividing the practice by an expert duration of 0 would give infinity or NaN, so such a skill
    // keeps the value it has.
    skills.AddSkillExperience("cards", 300);
    clock->Advance(engine::TimeSpan::FromDays(3));
    skills.MarkStartOfSkillSession("cards");
    const AmoebaSkillEntry& e = skills.amoebaSkillsInfo.skills["cards"];
    EXPECT_FLOAT_EQ(e.currentValue, 0.4f);
    EXPECT_TRUE(std::isfinite(e.currentValue));
    // Reads the file back, because a value that is not finite would otherwise live on in the
    // record.
    auto saved = AmoebaFile::LoadAmoebaSkills(amoeba.guid);
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(saved->skills["cards"].currentValue, 0.4f);
    // A copy, so the stored skill is untouched. A negative duration is treated like 0 and the
    // current value 0.4 comes back.
    AmoebaSkillEntry negative = e;
    negative.expertDuration = -5;
    negative.totalExperience = 10;
    EXPECT_FLOAT_EQ(skills.CalculateNewSkillValue(negative), 0.4f);
}

TEST_F(SkillsTest, SkillsStartFromThePersonality) {
    amoeba.Entry("int").geneticValue = 0.8f;
    amoeba.Entry("cur").geneticValue = 0.4f;
    AmoebaSkills::Weights start, learn;
    start.rawValues = {{"int", 1}, {"cur", 1}};
    learn.rawValues = {{"int", 1}};
    skills.AddSkill("piano", start, 0.5f, learn, 600, 86400, 4, Range::FloatRange(0, 0.2f));
    const AmoebaSkillEntry& e = skills.amoebaSkillsInfo.skills["piano"];
    // The equal weights give a mean of (0.8 + 0.4) / 2 = 0.6, scaled by the 0.5 passed to
    // AddSkill: 0.3.
    EXPECT_NEAR(e.startingValue, 0.3, 1e-6);
    EXPECT_NEAR(e.learningFactor, 0.8, 1e-6);
    // Forgetting is the complement of learning, 1 - 0.8 = 0.2, so a quick learner forgets slowly.
    EXPECT_NEAR(e.forgetFactor, 0.2, 1e-6);
    // The starting mean 0.6 picks the point in the range 0 to 0.2: 0.6 x 0.2 = 0.12.
    EXPECT_NEAR(e.overshoot, 0.12, 1e-6);
    EXPECT_NEAR(e.currentValue, 0.3, 1e-6);
    // Unlike AddSimpleSkill, AddSkill does not save by itself.
    EXPECT_TRUE(uploads.For("skills.dat").empty());
    // Without weights there is no sum to divide by, and the result is 0.
    EXPECT_EQ(skills.ValueWithStartingGenetics(AmoebaSkills::Weights()), 0);
}

TEST_F(SkillsTest, UnknownIdsAreLogged) {
    EXPECT_EQ(skills.CurrentSkillLevel("x"), 0);
    skills.AddSkillExperience("x", 5);
    skills.SetSkillCurrentValue("x", 1);
    skills.MarkStartOfSkillSession("x");
    for (const char* text : {"Could not obtain current level for missing dynamic x",
                             "Could not add experience for missing skill x",
                             "Could not set current skill value for missing skill x",
                             "Could not mark start of missing skill: x"})
        EXPECT_TRUE(log.Contains(text)) << text;
    // Two saves are still made between these calls, though no entry was found and, as the next
    // check shows, none was created.
    EXPECT_EQ(uploads.For("skills.dat").size(), 2u);
    EXPECT_FALSE(skills.SkillExists("x"));
}

TEST_F(SkillsTest, NoRecordGivesAFreshOneSavedAtOnce) {
    FakeAmoeba other;
    AmoebaSkills fresh;
    fresh.LoadValuesForAmoeba(other);
    EXPECT_TRUE(fresh.amoebaSkillsInfo.skills.empty());
    // The new empty record is already on disk, so a later load finds it.
    EXPECT_TRUE(AmoebaFile::LoadAmoebaSkills(other.guid));
}

}  // namespace
