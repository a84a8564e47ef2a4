// Pictures of the amoeba screens drawn headless: the details screen with the copy in its vial,
// its four lines, its bars and the empty-gallery text; both egg screens; the home screen's row.

#include <cstdlib>
#include <string>

#include "base/ui/popup/info_popup_templates.h"
#include "base/ui/popup/info_vertical_progress.h"
#include "base/ui/tutorial/tutorial_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/files.h"
#include "engine/render/render_module.h"
#include "engine/render/texture_2d.h"
#include "screens_fixture.h"
#include "world/amoeba/life/amoeba_genetics.h"
#include "world/amoeba/life/amoeba_traits.h"
#include "world/amoeba/life/screens/egg_details_screen.h"
#include "world/amoeba/life/screens/enclosure_amoebas_list.h"
#include "world/playground/amoeba_home_screen.h"

namespace {

using Group = ScreenManager::ScreenGroup;

// Draws whole screens without a window and judges them by counting pixels near a known colour,
// then checks some of the widgets behind the picture. Each test prepares its amoebas or egg, opens
// a screen through the shared manager, steps twenty frames and captures one more. Background
// counts set an upper limit, showing that something covers the area, while body colour counts set
// a lower limit, showing that an amoeba was drawn. This egg source returns fixed values and no
// texture, so the egg screen must draw without one.
class FakeEgg final : public EggDetailsSource {
public:
    double progress() const override { return 0.4; }
    float dirtiness() const override { return 0.0f; }
    bool eggInNest() const override { return true; }
    std::shared_ptr<engine::Texture> RenderTexture() const override { return nullptr; }
};

class ScreensPictureTest : public screens_fixture::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Templates are registered before Manager runs, because it adds them to the screen manager
        // by name and expects each to be found.
        EggDetailsScreen::RegisterTemplate();
        LayEggDetailsScreen::RegisterTemplate();
        manager = &Manager({AmoebaDetailsScreen::TemplateName, EggDetailsScreen::TemplateName,
                            LayEggDetailsScreen::TemplateName});
    }
    // Steps one frame before capturing, so the picture includes changes made just before the call.
    // The result can be null, which callers check before reading pixels.
    std::shared_ptr<engine::Texture2D> Picture(const std::string& name) {
        auto& render = game.engine().RequireModule<engine::RenderModule>();
        game.Step();
        auto frame = render.CaptureFrame(engine::TextureFormat::RGBA32);
        // Kept for a look when asked for.
        if (const char* folder = std::getenv("ZINDELO_TEST_PICTURES"); folder && frame)
            engine::Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", frame->EncodeToPNG());
        return frame;
    }
    // Pixels of the screen (y up) whose colour is near `colour`.
    static int CountNear(const engine::Texture2D& frame, engine::Color colour, int x0, int y0, int x1,
                         int y1) {
        int n = 0;
        // Looks at every fourth pixel in both directions, about one in sixteen, with x1 and y1
        // left out. Each of red, green and blue must lie within 0.08; alpha is ignored.
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4) {
                const engine::Color c = frame.GetPixel(x, y);
                if (std::abs(c.r - colour.r) < 0.08f && std::abs(c.g - colour.g) < 0.08f &&
                    std::abs(c.b - colour.b) < 0.08f)
                    ++n;
            }
        return n;
    }
    ScreenManager* manager = nullptr;
    const engine::Color background{0.86f, 0.93f, 0.9f, 1.0f};
};

TEST_F(ScreensPictureTest, TheDetailsScreenShowsTheCopyInItsVial) {
    AmoebaMaker& live = MakeAmoeba();
    live.traits->traitsRawValues.name = "Ann";
    AmoebaFile::AmoebaRecords records;
    records.guid = live.guid;
    records.traits = &live.traits->traitsRawValues;
    AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
    live.stateDynamics->SaveStates(UploadPriority::Low);
    // Pending saves are written out before the screen opens, so a copy built from the stored
    // records finds Ann's traits and states.
    AmoebaFile::FlushPendingSaves();
    auto* screen = manager->CreateActiveScreen<AmoebaDetailsScreen>(Group::Normal, true);
    ASSERT_NE(screen, nullptr);
    screen->amoeba = &live;
    game.Step(20);
    auto frame = Picture("details");
    ASSERT_NE(frame, nullptr);
    // The vial's rectangle: the upper left of the content (0.05..0.5 across, 0.52..0.8 up).
    const int x0 = int(0.05f * 1080), x1 = int(0.5f * 1080), y0 = int(0.52f * 1920), y1 = int(0.8f * 1920);
    // The box runs from 54 to 540 across and 998 to 1536 up, giving 121 * 134 = 16214 samples.
    // Whole-number division makes this slightly less than the 122 * 135 that CountNear visits.
    const int all = ((x1 - x0) / 4) * ((y1 - y0) / 4);
    const int plain = CountNear(*frame, background, x0, y0, x1, y1);
    // Fewer than 12160 samples may be plain background, so over a quarter of the box must be
    // covered.
    EXPECT_LT(plain, all * 3 / 4) << "the vial and the amoeba cover the rectangle's middle";
    // The colour comes from the same fixed genes as the amoeba, so the check follows if those
    // genes change. The second count, at 0.8 brightness, accepts shaded parts of the body. A
    // sample near both tones may count twice, so the sum shows presence, not area.
    const engine::Color body = engine::Color(body_test::FixedGenes().bodyColor);
    EXPECT_GT(CountNear(*frame, body, x0, y0, x1, y1) + CountNear(*frame, body * 0.8f, x0, y0, x1, y1), 10)
        << "some of the amoeba's body colour shows in the vial";
    EXPECT_EQ(screen->textEntries.size(), 4u);
    EXPECT_EQ(screen->barEntriesLayout->gameObject().GetComponentsInChildren<InfoVerticalProgress>().size(),
              4u);
    EXPECT_TRUE(screen->noMediaText->gameObject().activeInHierarchy());
}

TEST_F(ScreensPictureTest, BothEggScreensDraw) {
    FakeEgg egg;
    auto* eggScreen = manager->CreateActiveScreen<EggDetailsScreen>(Group::Normal, true);
    ASSERT_NE(eggScreen, nullptr);
    // The screen gets the address of a local egg, so the egg has to outlive the screen's use of
    // it. The screen is closed and two frames are stepped before the test goes on.
    eggScreen->eggItem = &egg;
    game.Step(20);
    auto eggFrame = Picture("egg");
    ASSERT_NE(eggFrame, nullptr);
    const int x0 = int(0.15f * 1080), x1 = int(0.85f * 1080), y0 = int(0.42f * 1920), y1 = int(0.8f * 1920);
    const int all = ((x1 - x0) / 4) * ((y1 - y0) / 4);
    // The limit is loose because an egg and stars fill little of the box: of 189 * 182 = 34398
    // samples, fewer than 32678 may be background.
    EXPECT_LT(CountNear(*eggFrame, background, x0, y0, x1, y1), all * 19 / 20) << "the egg and stars show";
    eggScreen->CloseScreen();
    game.Step(2);

    AmoebaMaker& amoeba = MakeAmoeba();
    amoeba.traits->traitsRawValues.name = "Ann";
    auto* layEgg = manager->CreateActiveScreen<LayEggDetailsScreen>(Group::Normal, true);
    ASSERT_NE(layEgg, nullptr);
    // One amoeba stands on both sides, so a single body colour serves for both halves of the
    // picture.
    layEgg->setLeftAmoeba(&amoeba);
    layEgg->setRightAmoeba(&amoeba);
    game.Step(20);
    auto layFrame = Picture("layegg");
    ASSERT_NE(layFrame, nullptr);
    const engine::Color body = engine::Color(body_test::FixedGenes().bodyColor);
    for (int side = 0; side < 2; ++side) {
        const float left = side == 0 ? 0.03f : 0.52f;
        const int lx0 = int(left * 1080), lx1 = int((left + 0.45f) * 1080);
        // The lower edge is 0.12 + 0.68 * 0.45 = 0.426 of the height, row 817. The left box spans
        // 32 to 518 and the right 561 to 1047, so they do not overlap and each side must show its
        // own amoeba.
        const int ly0 = int((0.12f + 0.68f * 0.45f) * 1920), ly1 = int(0.8f * 1920);
        EXPECT_GT(CountNear(*layFrame, body, lx0, ly0, lx1, ly1) +
                      CountNear(*layFrame, body * 0.8f, lx0, ly0, lx1, ly1),
                  10)
            << "side " << side;
    }
}

TEST_F(ScreensPictureTest, TheHomeScreenShowsTheEnclosureRow) {
    InfoPopupTemplates::Options options;
    options.loadSprites = false;
    InfoPopupTemplates::Register(options);
    auto& tutorialObject = engine::GameObject::Create("TutorialManager");
    // The object is switched off while the component is added, so the folder setting is in place
    // before the manager becomes active.
    tutorialObject.SetActive(false);
    tutorialObject.AddComponent<TutorialManager>().loadFromAssetFolder = false;
    tutorialObject.SetActive(true);
    AmoebaHomeScreen::RegisterTemplate();
    manager->AddScreenTemplate(AmoebaHomeScreen::TemplateName)->allowAds = false;
    // One enclosure of two amoebas, Ann and Bob.
    std::vector<engine::Guid> guids;
    for (const char* name : {"Ann", "Bob"}) {
        AmoebaMaker& amoeba = MakeAmoeba();
        amoeba.traits->traitsRawValues.name = name;
        AmoebaFile::AmoebaRecords records;
        records.guid = amoeba.guid;
        records.traits = &amoeba.traits->traitsRawValues;
        // Genetics are saved here as well as traits and states, each under the amoeba's GUID,
        // which the group then lists.
        records.genetics = &amoeba.genetics->geneticsRawValues;
        AmoebaFile::SaveAmoebaTraits(records, UploadPriority::Low);
        AmoebaFile::SaveAmoebaGenetics(records, UploadPriority::Low);
        amoeba.stateDynamics->SaveStates(UploadPriority::Low);
        guids.push_back(amoeba.guid);
    }
    AmoebaGroupValues group;
    group.groupGUID = engine::Guid::NewGuid();
    group.amoebaGUIDs = guids;
    AmoebaFile::SaveAmoebaGroup(group, UploadPriority::Low);
    AmoebaFile::FlushPendingSaves();
    const auto record = screens_fixture::EnclosureRecord(engine::Guid::NewGuid(), group.groupGUID);
    // The record is captured by value, so the link stays valid after this test's locals are gone.
    // It is set before the home screen is created, and TearDown clears it.
    AmoebaScreenLinks::ownedEnclosures = [record] {
        return std::vector<Enclosure::EnclosureMetaData>{record};
    };
    auto* home = manager->CreateActiveScreen<AmoebaHomeScreen>(Group::Normal, true);
    ASSERT_NE(home, nullptr);
    game.Step(20);
    auto frame = Picture("home");
    ASSERT_NE(frame, nullptr);
    const auto rows = home->amoebasList->Rows();
    ASSERT_EQ(rows.size(), 1u);
    // Names and portrait entries follow the order of the group's GUIDs, so Ann must be saved and
    // pushed first.
    EXPECT_EQ(rows[0]->AmoebaNames, "Ann & Bob");
    EXPECT_EQ(rows[0]->uiEntries[0].name->text(), "Ann");
    EXPECT_EQ(rows[0]->uiEntries[1].name->text(), "Bob");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the changing time after it unchecked.
    EXPECT_EQ(rows[0]->noticeText->text().rfind("Last visited ", 0), 0u);
    EXPECT_NE(rows[0]->uiEntries[0].age->text().find(" old"), std::string::npos);
    // With an enclosure that has amoebas, the panel for having none must not appear.
    EXPECT_EQ(home->noAmoebasTutorialPanel.get(), nullptr);
    // The row's portraits show the two body colours.
    const engine::Color body = engine::Color(body_test::FixedGenes().bodyColor);
    // The band covers rows 384 to 1420 over the full width, and one count serves both portraits
    // together.
    EXPECT_GT(CountNear(*frame, body, 0, int(0.2f * 1920), 1080, int(0.74f * 1920)), 10);
}

}  // namespace
