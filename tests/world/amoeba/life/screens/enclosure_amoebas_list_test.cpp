// The home screen's list of enclosures: one row per enclosure in the inventory's order, the rows'
// names, ages, portraits or colours and last-active times, placeholders, taps and long presses.

#include <string>
#include <vector>

#include "base/ui/input/extended_button.h"
#include "engine/core/templates.h"
#include "engine/ui/layout_element.h"
#include "screens_fixture.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"

namespace {

// Feeds the list through two links, one giving the owned enclosures and one looking up a stored
// record by guid, and saves real amoeba and group files for the rows to read. An enclosure record
// leads to its group, and the group to its amoebas. The list fills itself when it is instantiated,
// so a test sets owned before MakeList. The rows load their own data in the steps that follow, so
// names, ages and colours are read only after stepping.
class EnclosureAmoebasListTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        EnclosureAmoebasList::RegisterTemplates();
        // Hands out the list as it is at the moment of the call, so a test can fill it after
        // SetUp.
        AmoebaScreenLinks::ownedEnclosures = [this] { return owned; };
        AmoebaScreenLinks::loadEnclosureMetaData =
            [this](const engine::Guid& guid) -> std::optional<Enclosure::EnclosureMetaData> {
            for (const auto& record : stored)
                if (record.enclosureGUID() == guid) return record;
            // An unknown guid gives no record, which leads a row to its placeholders.
            return std::nullopt;
        };
    }
    // An amoeba saved with its name, birth, last active time and body colour.
    engine::Guid SaveAmoeba(const std::string& name, engine::TimeSpan age, engine::TimeSpan sinceActive,
                            bool withTraits = true) {
        const engine::Guid guid = engine::Guid::NewGuid();
        TraitsValues traits;
        traits.name = name;
        // The age is stored as a birth date counted back from now: an age of two days is read back
        // as "2 days old".
        traits.dateOfBirth = engine::DateTime::Now() - age;
        GeneticsValues genes = body_test::FixedGenes();
        AmoebaStateValues states;
        states.lastActiveTime = engine::DateTime::Now() - sinceActive;
        // The records only point to the local values above, so they have to be saved before this
        // function returns.
        AmoebaFile::AmoebaRecords records;
        records.guid = guid;
        records.traits = withTraits ? &traits : nullptr;
        records.genetics = &genes;
        records.states = &states;
        AmoebaFile::SaveAmoeba(records, true, UploadPriority::Low);
        // Saves are deferred; the flush makes the file readable before any row asks for it.
        AmoebaFile::FlushPendingSaves();
        return guid;
    }
    Enclosure::EnclosureMetaData Owned(const std::vector<engine::Guid>& amoebas) {
        AmoebaGroupValues group;
        group.groupGUID = engine::Guid::NewGuid();
        // The group keeps the amoebas' order, and the row joins their names in that order.
        group.amoebaGUIDs = amoebas;
        AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Low);
        AmoebaFile::FlushPendingSaves();
        return screens_fixture::EnclosureRecord(engine::Guid::NewGuid(), group.groupGUID);
    }
    EnclosureAmoebasList& MakeList() {
        auto& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject* object =
            engine::Templates::Instantiate(EnclosureAmoebasList::TemplateName, &canvas.transform());
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<EnclosureAmoebasList>();
    }
    std::vector<Enclosure::EnclosureMetaData> owned, stored;
};

TEST_F(EnclosureAmoebasListTest, NoEnclosuresNoRows) {
    EnclosureAmoebasList& list = MakeList();
    EXPECT_FALSE(list.HasEntries());
    EXPECT_TRUE(list.Rows().empty());
}

TEST_F(EnclosureAmoebasListTest, NamesAreJoinedWithCommasAndAnAmpersand) {
    const auto ann = SaveAmoeba("Ann", engine::TimeSpan::FromDays(2), engine::TimeSpan::FromHours(1));
    // Bob's 30 hours are the longest absence of the four, so he decides the last-active time of
    // each row he is in.
    const auto bob = SaveAmoeba("Bob", engine::TimeSpan::FromHours(5), engine::TimeSpan::FromHours(30));
    const auto cy = SaveAmoeba("Cy", engine::TimeSpan::FromMinutes(3), engine::TimeSpan::FromHours(2));
    const auto unnamed = SaveAmoeba("", engine::TimeSpan::FromMinutes(3), engine::TimeSpan::FromHours(2));
    // One, two and three names and an empty one cover each way of joining. An amoeba may appear in
    // several enclosures, since each group only lists guids.
    owned = {Owned({ann}), Owned({ann, bob}), Owned({ann, bob, cy}), Owned({unnamed, bob})};
    EnclosureAmoebasList& list = MakeList();
    int repopulated = 0;
    // Added after the list has filled itself, so only the explicit call below is counted.
    list.onRepopulated.AddListener([&](EnclosureAmoebasList*) { ++repopulated; });
    list.PopulateEnclosures();
    EXPECT_EQ(repopulated, 1);
    // Until the rows have loaded their data, their names and guids are not filled in.
    game.Step(2);
    const auto rows = list.Rows();
    ASSERT_EQ(rows.size(), 4u);
    // In the inventory's order.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->enclosureGUID, owned[i].enclosureGUID());
    EXPECT_EQ(rows[0]->AmoebaNames, "Ann");
    EXPECT_EQ(rows[1]->AmoebaNames, "Ann & Bob");
    EXPECT_EQ(rows[2]->AmoebaNames, "Ann, Bob & Cy");
    // An amoeba without a name still takes its place in the joined text.
    EXPECT_EQ(rows[3]->AmoebaNames, "No Name & Bob");
    // The earliest last-active time of the row's amoebas: Bob's, 30 hours ago, in red.
    const engine::TimeSpan since = engine::DateTime::Now() - rows[1]->lastActiveTime();
    // The tolerance of 0.01 hours is 36 seconds, which covers the time between saving and this
    // check.
    EXPECT_NEAR(since.TotalHours(), 30.0, 0.01);
    EXPECT_EQ(rows[1]->noticeText->color(), engine::Color::red());
    EXPECT_EQ(rows[2]->uiEntries[0].name->text(), "Ann");
    EXPECT_EQ(rows[2]->uiEntries[0].age->text(), "2 days old");
    // No portrait: the body colour.
    EXPECT_EQ(rows[0]->uiEntries[0].snapshot->color(), engine::Color(body_test::FixedGenes().bodyColor));
    // A row has places for more amoebas than this enclosure holds; the unused ones are hidden.
    EXPECT_FALSE(rows[0]->uiEntries[1].container->activeSelf());
    // The row's height is a fixed share of the 1920 pixels of screen height, about 507.
    EXPECT_FLOAT_EQ(rows[0]->GetComponent<engine::ui::LayoutElement>()->minHeight(), 1920 * 0.264f);
}

TEST_F(EnclosureAmoebasListTest, ARowWithoutItsRecordShowsTwoPlaceholders) {
    EnclosureAmoebasList& list = MakeList();
    auto& object = *engine::Templates::Instantiate(EnclosureAmoebasList::RowTemplateName,
                                                   &list.scrollRect->content->transform());
    auto* row = object.GetComponent<EnclosureAmoebasListEntry>();
    // The guid is set while the row is still switched off, because the row looks up its enclosure
    // once it runs. A new guid matches no record.
    row->enclosureGUID = engine::Guid::NewGuid();
    object.SetActive(true);
    game.Step(2);
    // Two placeholders appear although no amoeba is known. Their age is zero, and the joined text
    // is the plain word "Amoebas", not two "N/A".
    ASSERT_EQ(row->amoebaDataEntries.size(), 2u);
    EXPECT_EQ(row->amoebaDataEntries[0].amoebaName, "N/A");
    EXPECT_EQ(row->uiEntries[1].name->text(), "N/A");
    EXPECT_EQ(row->uiEntries[1].age->text(), "0 seconds old");
    EXPECT_EQ(row->AmoebaNames, "Amoebas");
}

TEST_F(EnclosureAmoebasListTest, ATapBeforeTheRowsDataReportsAnEmptyGuidAndALongPressNothing) {
    owned = {Owned({SaveAmoeba("Ann", engine::TimeSpan::FromDays(1), engine::TimeSpan::FromHours(1))})};
    EnclosureAmoebasList& list = MakeList();
    std::vector<engine::Guid> clicked;
    list.onEntryClicked.AddListener(
        [&](EnclosureAmoebasListEntry* row) { clicked.push_back(row->enclosureGUID); });
    // No step has been made since MakeList: the row exists, but its data has not been loaded.
    ASSERT_EQ(list.Rows().size(), 1u);
    ExtendedButton* button = list.Rows()[0]->mainButton.get();
    // A long press on a row without data is dropped, while the tap after it is still reported,
    // with the guid the row has so far.
    button->onLongPress.Invoke();
    EXPECT_TRUE(clicked.empty());
    button->onClick.Invoke();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(clicked[0].IsEmpty());
    // After these steps the row knows its enclosure, and the same button reports the real guid.
    game.Step(2);
    button->onClick.Invoke();
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[1], owned[0].enclosureGUID());
}

}  // namespace
