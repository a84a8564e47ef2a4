// The rows that show a group of amoebas: their slots, the age and last-visit texts and the
// refresh that wakes when the next shown number changes, and the portrait textures they own.

#include <cmath>
#include <limits>

#include "../../../../base/ui/ui_scene.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/life/screens/amoeba_info_entry.h"

namespace {

using engine::TimeSpan;

// A row whose data is set by the test before it starts; it counts its refreshes.
class TestEntry : public AmoebaInfoEntry {
public:
    // data and lastActive are staged here and copied into the base class by PopulateData, so a
    // test fills them before it activates the row.
    std::vector<AmoebaDataEntry> data;
    engine::DateTime lastActive;
    // Counts refreshes that go through the override. A test that calls AmoebaInfoEntry::UpdateUI
    // directly leaves it alone.
    int updates = 0;
    // The base's latest answer: the seconds until a shown text changes, or infinity when nothing
    // shown can change.
    float lastResult = 0;

    void PopulateData() override {
        amoebaDataEntries = data;
        setLastActiveTime(lastActive);
    }
    // The base's result is passed on unchanged, because the row's refresh routine waits for that
    // long; any other value would shift the wake-ups these tests measure.
    float UpdateUI() override {
        ++updates;
        lastResult = AmoebaInfoEntry::UpdateUI();
        return lastResult;
    }
};

class AmoebaInfoEntryTest : public ui_scene::UiScene {
protected:
    // A row object, inactive until Start is wanted, with `slots` slots and maybe a notice.
    TestEntry& MakeRow(int slots, bool withNotice) {
        auto& row = engine::GameObject::Create("Row");
        // Switched off before the component is added, so slots, notice and data can all be in
        // place when the row starts.
        row.SetActive(false);
        auto& entry = row.AddComponent<TestEntry>();
        for (int i = 0; i < slots; ++i) {
            auto& slotObject = engine::GameObject::Create("Slot");
            slotObject.transform().SetParent(&row.transform(), false);
            AmoebaInfoEntry::AmoebaUIEntry slot;
            slot.container = &slotObject;
            slot.name = &Child(slotObject, "Name").AddComponent<engine::ui::Text>();
            slot.age = &Child(slotObject, "Age").AddComponent<engine::ui::Text>();
            slot.snapshot = &Child(slotObject, "Snapshot").AddComponent<engine::ui::Image>();
            // The slot is copied into the vector, but its pointers still lead to the same scene
            // objects, so tests can read the texts and images through uiEntries.
            entry.uiEntries.push_back(slot);
        }
        // Without a notice the pointer is left unset, and the row has to refresh all the same.
        if (withNotice) entry.noticeText = &Child(row, "Notice").AddComponent<engine::ui::Text>();
        return entry;
    }
    static engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        auto& child = engine::GameObject::Create(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }
    static AmoebaInfoEntry::AmoebaDataEntry Amoeba(const char* name, TimeSpan age,
                                                   engine::Color color = engine::Color::white()) {
        AmoebaInfoEntry::AmoebaDataEntry e;
        e.amoebaName = name;
        // The birth time is counted back from the moment of the call, so the age keeps growing
        // while a test runs. Ages that sit right on a boundary would depend on that small delay.
        e.amoebaDOB = engine::DateTime::Now() - age;
        e.amoebaColor = color;
        return e;
    }
};

// The wait is the distance to the next whole unit of the size being shown. 59.5 seconds is half a
// second from a minute; 3.25 days lacks 0.75 of a day, which is 64800 seconds. Exactly 60 seconds
// already counts in minutes, so it waits 60 seconds and not 1.
TEST(AmoebaInfoEntryWakeUp, TheNextWholeSecondMinuteHourOrDay) {
    struct Case {
        TimeSpan span;
        float seconds;
    };
    const Case cases[] = {
        {TimeSpan::FromSeconds(0), 1.0f},     {TimeSpan::FromSeconds(59.5), 0.5f},
        {TimeSpan::FromSeconds(60), 60.0f},   {TimeSpan::FromMinutes(59.5), 30.0f},
        {TimeSpan::FromMinutes(60), 3600.0f}, {TimeSpan::FromHours(23.5), 1800.0f},
        {TimeSpan::FromHours(24), 86400.0f},  {TimeSpan::FromDays(3.25), 64800.0f},
    };
    // The tolerance grows with the expected value, about 8.6 seconds for a whole day and 0.0001
    // for one second, because a fixed one would be too tight for floats at one end or too loose at
    // the other.
    for (const Case& c : cases)
        EXPECT_NEAR(AmoebaInfoEntry::GetSecondsForNextUpdate(c.span), c.seconds, c.seconds * 1e-4f)
            << c.span.TotalSeconds();
}

// The limit is inclusive: a full day is red, and one second less (23:59:59) is white again. The
// second half also shows that the colour is set back and does not stick.
TEST_F(AmoebaInfoEntryTest, TheNoticeTurnsRedAtExactlyOneDay) {
    TestEntry& row = MakeRow(0, true);
    row.setLastActiveTime(engine::DateTime::Now() - TimeSpan::FromDays(1));
    // The row is never activated here, so the base refresh is called by hand.
    row.AmoebaInfoEntry::UpdateUI();
    EXPECT_EQ(row.noticeText->text(), "Last visited 1 day ago");
    EXPECT_EQ(row.noticeText->color(), engine::Color::red());

    row.setLastActiveTime(engine::DateTime::Now() - TimeSpan::FromDays(1) + TimeSpan::FromSeconds(1));
    row.AmoebaInfoEntry::UpdateUI();
    EXPECT_EQ(row.noticeText->color(), engine::Color::white());
}

// Three slots for two amoebas: the third container is switched off. Ann has no snapshot, so her
// image takes her colour, while Bob's image shows his sprite.
TEST_F(AmoebaInfoEntryTest, ExtraSlotsAreHiddenAndNamesAgesAndColoursShown) {
    TestEntry& row = MakeRow(3, false);
    auto sprite = engine::Sprite::Create(engine::Texture2D::Create(4, 4), engine::Rect(0, 0, 4, 4));
    row.data = {Amoeba("Ann", TimeSpan::FromDays(2), engine::Color(0, 0, 1, 1)),
                Amoeba("Bob", TimeSpan::FromHours(3))};
    row.data[1].amoebaSnapshot = sprite;
    row.gameObject().SetActive(true);
    game.Step();
    EXPECT_TRUE(row.uiEntries[0].container->activeSelf());
    EXPECT_TRUE(row.uiEntries[1].container->activeSelf());
    EXPECT_FALSE(row.uiEntries[2].container->activeSelf());
    EXPECT_EQ(row.uiEntries[0].name->text(), "Ann");
    EXPECT_EQ(row.uiEntries[0].age->text(), "2 days old");
    EXPECT_EQ(row.uiEntries[0].snapshot->color(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(row.uiEntries[1].age->text(), "3 hours old");
    EXPECT_EQ(row.uiEntries[1].snapshot->sprite, sprite);
}

// One slot for two amoebas. The expected wait sits a little under a day's 86400 seconds to allow
// for time already passed; counting Bob's 10-second age would bring it down to about one second.
TEST_F(AmoebaInfoEntryTest, MoreAmoebasThanSlotsIgnoresTheRestForAgesToo) {
    TestEntry& row = MakeRow(1, false);
    row.data = {Amoeba("Ann", TimeSpan::FromDays(2)), Amoeba("Bob", TimeSpan::FromSeconds(10))};
    row.gameObject().SetActive(true);
    game.Step();
    EXPECT_EQ(row.uiEntries[0].name->text(), "Ann");
    // Only Ann's age counts: the next change is a day away, not Bob's next second.
    EXPECT_GT(row.lastResult, 80000.0f);
}

TEST_F(AmoebaInfoEntryTest, TheRowWakesWhenTheShownSecondChanges) {
    TestEntry& row = MakeRow(1, false);
    row.data = {Amoeba("Ann", TimeSpan::FromSeconds(59.5))};
    row.gameObject().SetActive(true);
    game.Step();
    const int afterStart = row.updates;  // the first refresh and the routine's first
    EXPECT_EQ(afterStart, 2);
    EXPECT_EQ(row.uiEntries[0].age->text(), "59 seconds old");
    game.Advance(0.3);
    EXPECT_EQ(row.updates, afterStart);
    game.Advance(0.4);
    EXPECT_EQ(row.updates, afterStart + 1);
    EXPECT_EQ(row.uiEntries[0].age->text(), "1 minute old");
}

TEST_F(AmoebaInfoEntryTest, ARowWithNothingToShowWaitsForEver) {
    TestEntry& row = MakeRow(2, false);
    row.gameObject().SetActive(true);
    game.Step();
    // No amoebas and no notice mean no text that could grow old, so the wait is infinite and the
    // 600 frames below must not add a refresh.
    EXPECT_TRUE(std::isinf(row.lastResult));
    const int afterStart = row.updates;
    game.Step(600);
    EXPECT_EQ(row.updates, afterStart);
    EXPECT_FALSE(row.uiEntries[0].container->activeSelf());
}

// The row owns the textures it shows. Setting a new one destroys the one set before, and
// destroying the row takes along the current texture and the one behind the snapshot sprite from
// its data. The test's own handles stay valid for asking isDestroyed.
TEST_F(AmoebaInfoEntryTest, TexturesBelongToTheirSlotAndGoWithTheRow) {
    TestEntry& row = MakeRow(1, false);
    auto snapshotTexture = engine::Texture2D::Create(2, 2);
    row.data = {Amoeba("Ann", TimeSpan::FromDays(2))};
    row.data[0].amoebaSnapshot = engine::Sprite::Create(snapshotTexture, engine::Rect(0, 0, 2, 2));
    row.gameObject().SetActive(true);
    game.Step();

    auto first = engine::Texture2D::Create(8, 6);
    auto second = engine::Texture2D::Create(4, 4);
    row.uiEntries[0].SetSnapshotTextureWithDestroy(first);
    ASSERT_TRUE(row.uiEntries[0].snapshot->sprite);
    // The sprite made for the texture covers all of it; 8 by 6 is not square, so swapped sides
    // would show.
    EXPECT_EQ(row.uiEntries[0].snapshot->sprite->rect().width, 8);
    EXPECT_EQ(row.uiEntries[0].snapshot->sprite->rect().height, 6);
    // A colour set in between must not make the slot forget its texture, or the next call would
    // leave the first one undestroyed.
    row.uiEntries[0].SetSnapshotColor(engine::Color::white());
    row.uiEntries[0].SetSnapshotTextureWithDestroy(second);
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_FALSE(second->isDestroyed());

    engine::Destroy(row.gameObject());
    // Destroying an object takes effect with the frame, so the textures are checked after a step.
    game.Step();
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_TRUE(snapshotTexture->isDestroyed());
}

}  // namespace
