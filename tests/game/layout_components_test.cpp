// The layout components on the screens that use them, at two sizes of the window: the pond's two
// cameras registered with the camera manager, the details screen's square gallery slots, and the
// store's sky, which fills the screen in its own proportions, its tabs, sized by the screen, and
// the coin by the price, as high as its picture is at its width.
// Each part is seen (or legible) at both sizes, so the layout follows the screen.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "activities/economy/store/store_screen.h"
#include "base/shell/input/camera_manager.h"
#include "base/ui/popup/info_button.h"
#include "base/ui/popup/info_popup_panel.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/game_run.h"
#include "game_run/store_rows.h"
#include "game_run/visibility.h"
#include "online_play.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/screens/amoeba_details_screen.h"
#include "world/amoeba/life/screens/amoeba_info_popup_panel.h"
#include "world/amoeba/life/screens/amoeba_vial.h"
#include "world/enclosure/amoeba_pond.h"
#include "world/playground/amoeba_playground.h"

#include "aim_at_items.h"

namespace {

using game_run::GameRun;
using online_play::TapOn;

struct WindowSize {
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
    return out << size.width << " x " << size.height;
}

std::string Name(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The window: the phone's landscape view the game starts with, and a larger one of the same shape
// (a window maximised on a full-HD display), where every tap of the first pond's script lands on
// the same part of the view.
const auto windowSizes = ::testing::Values(WindowSize{1280, 720}, WindowSize{1920, 1080});

engine::Rect OnScreen(const engine::Component& component) {
    return engine::ui::RectTransformUtility::ScreenRect(
        engine::ui::RectTransform::Of(component.gameObject()));
}

template <class T>
T* InFront() {
    return dynamic_cast<T*>(game_run::ScreenInFront());
}

class LayoutRun : public ::testing::TestWithParam<WindowSize> {
protected:
    LayoutRun() : run(Settings()) {}

    static GameRun::Settings Settings() {
        GameRun::Settings settings;
        settings.viewWidth = GetParam().width;
        settings.viewHeight = GetParam().height;
        return settings;
    }

    float ViewHeight() const { return float(GetParam().height); }
    float ViewWidth() const { return float(GetParam().width); }

    // The first pond's script up to the two babies in their vials.
    void PlayToTheFullVials() {
        run.Start();
        ASSERT_TRUE(run.Play(game_run::InputScriptUpTo("first_pond.txt", "# Next: the names")));
        ASSERT_NE(InFront<AmoebaPond>(), nullptr) << online_play::Stack();
    }

    // The rest of it, into the playground.
    void PlayOnIntoThePlayground() {
        const std::string whole =
            engine::Files::ReadAllText(game_run::InputScriptPath("first_pond.txt")).value_or("");
        const std::string done = game_run::InputScriptUpTo("first_pond.txt", "# Next: the names");
        ASSERT_TRUE(run.Play(whole.substr(done.size())));
        ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 600)) << online_play::Stack();
        playground = game_run::PlaygroundInFront();
        ASSERT_NE(playground, nullptr);
    }

    void OpenTheStore() {
        ASSERT_TRUE(run.Play(TapOn(playground->storeButton)));
        ASSERT_TRUE(run.FramesUntil(
            [] {
                StoreScreen* store = InFront<StoreScreen>();
                return store && store->digitalStoreItemsList &&
                       !store->digitalStoreItemsList->buttons.empty();
            },
            900))
            << online_play::Stack();
        run.Frames(30);
    }

    GameRun run;
    AmoebaPlayground* playground = nullptr;
};

class ScreenFractionLayoutComponents : public LayoutRun {};
class AspectAndSizeMatching : public LayoutRun {};

// The pond's cameras take the main camera's part of the view from the camera manager, and both
// draw what they show at either size; the store's tabs are 217 and their gaps 12 pixels of the
// 1280 x 720 screen, and grow with a larger one; the price's coin keeps its picture's proportions.
TEST_P(ScreenFractionLayoutComponents, ThePondsCamerasAndTheStoreTabsFollowTheScreen) {
    PlayToTheFullVials();
    auto* pond = InFront<AmoebaPond>();
    engine::Camera* main = CameraManager::main();
    ASSERT_NE(main, nullptr);
    for (engine::Camera* camera : {pond->pondCamera.get(), pond->vialsCamera.get()}) {
        ASSERT_NE(camera, nullptr);
        SCOPED_TRACE(camera->gameObject().name());
        EXPECT_EQ(camera->pixelWidth(), GetParam().width);
        EXPECT_EQ(camera->pixelHeight(), GetParam().height);
        EXPECT_EQ(camera->rect.x, main->rect.x);
        EXPECT_EQ(camera->rect.width, main->rect.width);
        EXPECT_EQ(camera->rect.height, main->rect.height);
    }
    EXPECT_GE(CameraManager::cameraCount(), 2u) << "the pond's cameras are the camera manager's";
    for (const auto& vial : pond->vials) {
        ASSERT_NE(vial.get(), nullptr);
        AmoebaMaker* held = vial->containedAmoeba();
        ASSERT_NE(held, nullptr) << "a baby in each vial";
        EXPECT_TRUE(game_run::Seen(held->gameObject()));
    }
    EXPECT_TRUE(game_run::Seen(pond->pondBabiesContainer->gameObject(), 0.3f))
        << "the babies left in the pond";

    PlayOnIntoThePlayground();
    OpenTheStore();
    StoreScreen* store = InFront<StoreScreen>();
    ASSERT_NE(store, nullptr);
    std::vector<engine::Rect> tabs;
    for (const auto& tab : {store->_digitalButton, store->_clothesButton}) {
        ASSERT_NE(tab.get(), nullptr);
        const engine::Rect box = OnScreen(*tab);
        EXPECT_NEAR(box.width, 217.0f / 720.0f * ViewHeight(), 0.5f) << tab->gameObject().name();
        EXPECT_TRUE(game_run::Legible(*tab->gameObject().GetComponentInChildren<engine::ui::Text>()));
        tabs.push_back(box);
    }
    // The merchandise tab between them is hidden and leaves no gap.
    EXPECT_NEAR(tabs[1].x - (tabs[0].x + tabs[0].width), 12.0f / 1280.0f * ViewWidth(), 0.5f);

    // The coin beside a chosen item's price is as high as it is wide.
    ASSERT_TRUE(game_run::TapStoreRow(run, "Ball"));
    run.Frames(10);
    StoreItemsList& list = *store->digitalStoreItemsList;
    engine::Transform* found = list.detailPanel->transform().Find("PriceCoin");
    ASSERT_NE(found, nullptr);
    const engine::Rect coin =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(found->gameObject()));
    const engine::Rect detail = engine::ui::RectTransformUtility::ScreenRect(*list.detailPanel);
    EXPECT_NEAR(coin.width, 0.09f * detail.width, 0.5f);
    EXPECT_NEAR(coin.height, coin.width, 0.5f);
    EXPECT_NEAR(coin.y + coin.height * 0.5f, detail.y + 0.15f * detail.height, 0.5f);
    EXPECT_TRUE(game_run::Seen(found->gameObject()));
    EXPECT_TRUE(game_run::Legible(*list.detailPriceText));
}

// The gallery slot of the new amoeba's details is as wide as the strip makes it high, and the
// store's sky covers the whole view at the picture's own proportions.
TEST_P(AspectAndSizeMatching, TheDetailsGallerySlotsAreSquareAndTheStoreSkyCoversTheView) {
    PlayToTheFullVials();
    PlayOnIntoThePlayground();
    ASSERT_EQ(playground->LiveAmoebas().size(), 2u);

    // A tap on the head of an amoeba in sight, then the popup's details button: each once no banner
    // passing at the foot of the view lies over it, and with the hint that came hidden first.
    for (int i = 0; i < 4 && (playground->currentTutorialPanel || game_run::BannerShown()); ++i) {
        game_run::CloseShownHints(run);
        ASSERT_TRUE(run.FramesUntil([] { return !game_run::BannerShown(); }, 1200));
    }
    // An amoeba at the top of the view may lie under the bar there: the player taps one in sight.
    AmoebaMaker* amoeba = nullptr;
    for (int frames = 0; frames < 1200 && !amoeba; frames += 10) {
        for (AmoebaMaker* each : playground->LiveAmoebas())
            if (!amoeba && game_run::Seen(each->gameObject())) amoeba = each;
        if (!amoeba) run.Frames(10);
    }
    ASSERT_NE(amoeba, nullptr) << game_run::Doings();
    AmoebaSphere* head = amoeba->amoebaController()->head.get();
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(run.Play("down 0 " + game_run::ScriptPoint(head->transform().position()) +
                         "\nwait 3\nup 0\nwait 6\n"));
    ASSERT_NE(playground->amoebaInfoPopup.get(), nullptr);
    auto* details = playground->amoebaInfoPopup->contents->GetComponentInChildren<InfoButton>();
    ASSERT_NE(details, nullptr);
    for (int frames = 0; frames < 600 && !game_run::Seen(details->gameObject(), 0.95f); frames += 10)
        run.Frames(10);
    ASSERT_TRUE(game_run::Seen(details->gameObject(), 0.95f));
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(details->gameObject()))));
    ASSERT_TRUE(run.FramesUntil([] { return InFront<AmoebaDetailsScreen>() != nullptr; }, 120))
        << online_play::Stack();
    run.Frames(30);
    AmoebaDetailsScreen* screen = InFront<AmoebaDetailsScreen>();
    ASSERT_NE(screen, nullptr);
    const float stripHeight =
        engine::ui::RectTransform::Of(screen->mediaEntriesLayout->gameObject()).rect().height;
    EXPECT_GT(stripHeight, 0.1f * ViewHeight()) << "the strip is a share of the screen";
    int slots = 0;
    for (const auto& held : screen->mediaEntries) {
        AmoebaMediaSlot* slot = held.get();
        if (!slot || !slot->gameObject().activeInHierarchy()) continue;
        ++slots;
        const engine::Rect box = engine::ui::RectTransform::Of(slot->gameObject()).rect();
        EXPECT_NEAR(box.height, stripHeight, 0.5f);
        EXPECT_NEAR(box.width, box.height, 0.5f);
        EXPECT_TRUE(game_run::Seen(slot->gameObject()));
    }
    EXPECT_GT(slots, 0) << "the new amoeba's birth certificate";
    ASSERT_TRUE(run.Play("key escape\nwait 1\n"));
    ASSERT_TRUE(run.FramesUntil(game_run::InPlay, 300));

    OpenTheStore();
    StoreScreen* store = InFront<StoreScreen>();
    ASSERT_NE(store, nullptr);
    engine::Transform* found = store->transform().Find("Background");
    ASSERT_NE(found, nullptr);
    auto* sky = found->gameObject().GetComponent<engine::ui::Image>();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(sky->sprite, nullptr);
    const engine::Rect box = OnScreen(*sky);
    const engine::Rect picture = sky->sprite->rect();
    EXPECT_LE(box.x, 0.5f);
    EXPECT_LE(box.y, 0.5f);
    EXPECT_GE(box.x + box.width, ViewWidth() - 0.5f);
    EXPECT_GE(box.y + box.height, ViewHeight() - 0.5f);
    EXPECT_NEAR(box.width / box.height, picture.width / picture.height, 0.01f);
    EXPECT_TRUE(game_run::Seen(sky->gameObject(), 0.2f)) << "around the panels";
}

INSTANTIATE_TEST_SUITE_P(, ScreenFractionLayoutComponents, windowSizes, Name);
INSTANTIATE_TEST_SUITE_P(, AspectAndSizeMatching, windowSizes, Name);

}  // namespace
