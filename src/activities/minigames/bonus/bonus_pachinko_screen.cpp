/*
 * Drives one bonus round through flags that Update reads each frame. Start begins the load;
 * LoadBonus either sends the request or sets loadWhenReady so that Update tries again; the reply
 * goes through BonusLoaded to ShowBoard, which sets successfulLoad. From then on Update watches
 * the board: the release hides the button and uses up the gift, and the finish pays the prize and
 * starts the count. coinsWon stays at -1 until the ball has landed, so it also tells a skip from a
 * finished round.
 */
#include "activities/minigames/bonus/bonus_pachinko_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "activities/economy/iap_manager.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/screens/display_name_screen.h"
#include "base/analytics/amoeba_analytics.h"
#include "base/online_events/log_event_requests.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_format.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/physics2d.h"
#include "engine/services/services.h"
#include "engine/ui/layout_rebuilder.h"
#include "world/amoeba/life/screens/rotating_coin.h"
#include "world/amoeba/life/screens/screen_art.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item_container.h"

namespace {

void ItemEvent(const char* name) {
    const std::map<std::string, engine::AnalyticsValue> data{
        {"ParameterItemId", std::string("BonusPachinko")}};
    AmoebaAnalytics::CustomEvent(name, &data);
}

// Accepts null, so callers can pass a reference's get() without checking it first.
void Show(engine::Component* component, bool show) {
    if (component) component->gameObject().SetActive(show);
}

}  // namespace

// Steps are whole coins: at 60 frames a second the 1.67 due per frame floors to 1, so the count
// then runs at about 60 a second. A frame of 0.035 seconds gives 3; from 98 towards 100 that would
// make 101, which the min cuts to 100. The sum is made in 64 bits so that a value near the int
// limit cannot overflow.
int BonusPachinkoScreen::NextCountedValue(int shown, int target, float frameSeconds) {
    if (shown >= target) return target;
    const int step = std::max(1, static_cast<int>(std::floor(frameSeconds * coinsLabelSpeed)));
    return static_cast<int>(std::min<int64_t>(int64_t(shown) + step, target));
}

void BonusPachinkoScreen::Awake() {
    ScreenBase::Awake();
    // The world pose is kept, so the board stays at its far-off place. Once detached it no longer
    // goes with the screen's hierarchy, which is why OnDestroy destroys it explicitly.
    if (engine::GameObject* world = boardWorld.get()) world->transform().SetParent(nullptr, true);
    FitCanvasesToBoardCamera();
    if (engine::ui::Button* next = nextButton.get())
        next->onClick.AddListener(*this, &BonusPachinkoScreen::OnNextButtonPressed);
}

void BonusPachinkoScreen::OnDestroy() {
    if (engine::GameObject* world = boardWorld.get()) engine::Destroy(*world);
    ScreenBase::OnDestroy();
}

// Sizes each canvas in screen pixels and scales it to the camera's view, so that anchors inside it
// are fractions of the visible picture. With an orthographicSize of 70 and a 700 by 1400 screen, a
// pixel is 2 * 70 / 1400 = 0.1 units and the canvas covers 70 by 140 units.
void BonusPachinkoScreen::FitCanvasesToBoardCamera() {
    BonusPachinko* board = pachinko.get();
    engine::Camera* camera = board ? board->boardCamera.get() : nullptr;
    if (!camera) return;
    ScreenArt::ConnectCameraView(camera, boardView.get());
    // A size of 0 is raised to 1 because height is a divisor below.
    const float width = float(std::max(engine::Screen::width(), 1)),
                height = float(std::max(engine::Screen::height(), 1));
    const float unitsPerPixel = 2.0f * camera->orthographicSize / height;
    const engine::Vector3 at = camera->transform().position();
    for (const engine::Ref<engine::ui::Canvas>& canvas : screenSpaceCameraCanvases) {
        engine::ui::Canvas* c = canvas.get();
        if (!c) continue;
        auto& rect = engine::ui::RectTransform::Of(c->gameObject());
        rect.setSizeDelta({width, height});
        rect.transform().setPosition({at.x, at.y, canvasDepth});
        rect.transform().setLocalScale({unitsPerPixel, unitsPerPixel, 1.0f});
    }
}

void BonusPachinkoScreen::Start() {
    ScreenBase::Start();
    // A preloaded screen keeps its board disabled, and the return below means it requests nothing.
    if (BonusPachinko* board = pachinko.get()) board->setEnabled(!isPreloading);
    if (isPreloading) return;
    Show(coinsWonLabel.get(), false);
    Show(coin.get(), false);
    for (const engine::Ref<engine::ui::Text>& text : showTextAtEnd)
        if (engine::ui::Text* t = text.get()) {
            // Alpha starts at 0 so that FadeText can fade these texts in once Update activates
            // them.
            engine::Color color = t->color();
            color.a = 0;
            t->setColor(color);
            t->gameObject().SetActive(false);
        }
    LoadBonus();
}

bool BonusPachinkoScreen::CanLoadBonus() const {
    const AccountManager* account = AccountManager::Manager();
    return engine::Services::Get().device().isInternetReachable() && account && account->isAuthenticated();
}

void BonusPachinkoScreen::ShowLoading() {
    Show(loadingPanel.get(), true);
    if (engine::GameObject* error = errorPanel.get()) error->SetActive(false);
    if (RotatingCoin* c = coin.get()) {
        c->gameObject().SetActive(true);
        c->PositionIn(coinLoadPosition.get());
    }
}

// May be called again at any time: a request in flight or a finished load stops it from sending
// another. Without network or login it only leaves loadWhenReady set, and Update then calls it
// each frame until CanLoadBonus holds.
void BonusPachinkoScreen::LoadBonus() {
    ShowLoading();
    if (isLoadingBonus || successfulLoad) return;
    if (!CanLoadBonus()) {
        loadWhenReady = true;
        return;
    }
    loadWhenReady = false;
    engine::Log::Info("Attempting load of bonus " + bonusId + " occurrence " +
                      std::to_string(bonusOccurrenceNumber));
    isLoadingBonus = true;
    const AccountManager* account = AccountManager::Manager();
    LogEventRequest_GetBonusSettings request;
    request.Set_bonusVersion(0)
        .Set_bonusId(bonusId)
        .Set_bonusOccurrence(bonusOccurrenceNumber)
        .Set_numberOfLaunches(account ? account->NumberOfLaunches : 0)
        .Set_numberOfUniqueDayLaunches(account ? account->NumberOfUniqueDayLaunches : 0);
    // The reply can arrive after the screen is gone, so the callback holds a Ref and checks it
    // instead of capturing this. The number drops a reply to any request but the latest.
    engine::Ref<BonusPachinkoScreen> self(this);
    const int number = ++requestNumber_;
    request.Send([self, number](const BackendEventResponse& response) {
        BonusPachinkoScreen* screen = self.get();
        if (screen && number == screen->requestNumber_) screen->BonusLoaded(response);
    });
}

void BonusPachinkoScreen::BonusLoaded(const BackendEventResponse& response) {
    // Cleared before the error check, so that after a failure another LoadBonus call can send a
    // new request.
    isLoadingBonus = false;
    if (response.HasErrors) {
        engine::Log::Error("Error loading bonus: " + response.Errors.dump());
        ShowErrorLoading();
        return;
    }
    const nlohmann::json& script = response.ScriptData;
    const bool hasSettings = script.is_object() && script.contains("settings");
    ShowBoard(hasSettings ? &script["settings"] : nullptr);
}

// settings is null when the reply carried none. The code after SetupSlots dereferences it, so
// SetupSlots has to return false for null.
void BonusPachinkoScreen::ShowBoard(const nlohmann::json* settings) {
    BonusPachinko* board = pachinko.get();
    // Activation and the layout rebuild come before LayoutBoard, which gives up on an inactive
    // board and reads the area's corners.
    if (board) board->gameObject().SetActive(true);
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::ui::RectTransform::Of(gameObject()));
    Show(loadingPanel.get(), false);
    if (!board || !board->SetupSlots(settings)) {
        ShowErrorLoading();
        return;
    }
    successfulLoad = true;
    // Missing, non-string or empty instructions leave the text already on the label.
    if (settings->contains("instructions") && (*settings)["instructions"].is_string()) {
        const std::string text = (*settings)["instructions"].get<std::string>();
        if (!text.empty())
            if (engine::ui::Text* instructions = instructionsText.get()) instructions->setText(text);
    }
    LayoutBoard(true);
}

void BonusPachinkoScreen::ShowErrorLoading() {
    successfulLoad = false;
    Show(loadingPanel.get(), false);
    Show(pachinko.get(), false);
    if (engine::GameObject* error = errorPanel.get()) error->SetActive(true);
}

// Scales the board evenly to the largest size that fits the area, then centres it there. The
// factor multiplies the current scale and is taken from the current bounds, so repeated calls do
// not add up: once the board fits, the factor is 1.
void BonusPachinkoScreen::LayoutBoard(bool positionCoinAtStart) {
    BonusPachinko* board = pachinko.get();
    engine::ui::RectTransform* area = pachinkoPosition.get();
    if (!board || !area || !board->gameObject().activeInHierarchy()) return;
    const engine::Bounds2D bounds = board->GetBoardBounds();
    const engine::Vector2 boardSize = bounds.size();
    if (boardSize.x <= 0 || boardSize.y <= 0) return;
    // Corners: bottom-left, top-left, top-right, bottom-right.
    const std::array<engine::Vector3, 4> corners = area->GetWorldCorners();
    const float width = corners[2].x - corners[1].x, height = corners[1].y - corners[0].y;
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    // The smaller ratio wins, so neither side sticks out. An area of 64.4 by 91 and a board of 92
    // by 124 give 0.7 and about 0.73, so the factor is 0.7.
    const float factor = std::min(width / boardSize.x, height / boardSize.y);
    engine::Transform& t = board->transform();
    t.setLocalScale(t.localScale() * factor);
    // Collider bounds follow a changed transform only after a sync, and the next line measures the
    // bounds again at the new scale.
    engine::Physics2D::SyncTransforms();
    const engine::Vector2 moved = engine::Vector2(centre.x, centre.y) - board->GetBoardBounds().center();
    t.setPosition(t.position() + engine::Vector3(moved, 0.0f));
    engine::Physics2D::SyncTransforms();
    FitSlotCanvas();
    if (positionCoinAtStart)
        if (RotatingCoin* c = coin.get()) c->AnimateTo(coinBeforeDropPosition.get());
}

void BonusPachinkoScreen::FitSlotCanvas() {
    BonusPachinko* board = pachinko.get();
    engine::ui::Canvas* canvas = board ? board->slotCanvas.get() : nullptr;
    engine::Camera* camera = board ? board->boardCamera.get() : nullptr;
    if (!canvas || !camera) return;
    const engine::Bounds2D bounds = board->GetBoardBounds();
    const engine::Vector3 low = camera->WorldToScreenPoint({bounds.min, 0.0f});
    const engine::Vector3 high = camera->WorldToScreenPoint({bounds.max, 0.0f});
    auto& rect = engine::ui::RectTransform::Of(canvas->gameObject());
    const engine::Vector2 size = rect.rect().size();
    if (size.x <= 0 || size.y <= 0) return;
    engine::Transform& t = rect.transform();
    const engine::Transform* parent = t.parent();
    const engine::Vector3 parentScale = parent ? parent->lossyScale() : engine::Vector3(1.0f);
    // Dividing by the parent's scale cancels what the canvas inherits. A board 460 pixels wide, a
    // canvas 920 wide and a parent scale of 0.5 give 460 / 920 / 0.5 = 1, which shows as 460
    // again.
    t.setLocalScale(
        {(high.x - low.x) / size.x / parentScale.x, (high.y - low.y) / size.y / parentScale.y, 1.0f});
    t.setPosition({(low.x + high.x) / 2, (low.y + high.y) / 2, t.position().z});
}

void BonusPachinkoScreen::AdjustedForBannerAds(float height) {
    ScreenBase::AdjustedForBannerAds(height);
    if (RotatingCoin* c = coin.get()) c->RecalculateCurrentAnimations();
    LayoutBoard(false);
}

// Covers a share of the remaining distance each frame. At 0.02 seconds the share is 0.2, so a fade
// from 1 to 0 goes 0.8, 0.64 and so on. The clamp keeps frames longer than 0.1 seconds from
// overshooting the target.
void BonusPachinkoScreen::FadeText(engine::ui::Text& text, float target) {
    engine::Color color = text.color();
    const float t = std::clamp(engine::Time::deltaTime() * instructionsAlphaSpeed, 0.0f, 1.0f);
    color.a += (target - color.a) * t;
    text.setColor(color);
}

void BonusPachinkoScreen::UseUpGift() {
    PlaygroundItemContainer* gift = initiatingPlaygroundItem.get();
    if (!gift) return;
    // The gift's own enclosure, whichever screen shows it now.
    if (Enclosure* enclosure = gift->enclosure()) enclosure->RemovePlaygroundItem(*gift, true, true, true);
    initiatingPlaygroundItem = {};
}

void BonusPachinkoScreen::Update() {
    ScreenBase::Update();
    if (isPreloading) return;
    // A resized window: the board's picture, its canvases and the board follow the new size.
    if (engine::Screen::width() != fittedScreenWidth_ || engine::Screen::height() != fittedScreenHeight_) {
        FitCanvasesToBoardCamera();
        if (RotatingCoin* c = coin.get()) c->RecalculateCurrentAnimations();
        LayoutBoard(false);
    }
    if (loadWhenReady) LoadBonus();
    if (engine::ui::Text* instructions = instructionsText.get())
        FadeText(*instructions, instructionsTargetAlpha);
    BonusPachinko* board = pachinko.get();
    // ballHasStartedFalling lets this block run only once. The button is hidden in the same step
    // that spends the gift, so the round cannot be skipped after that.
    if (board && successfulLoad && board->HasReleased() && !ballHasStartedFalling) {
        Show(nextButton.get(), false);
        ballHasStartedFalling = true;
        instructionsTargetAlpha = 0;
        if (RotatingCoin* c = coin.get()) c->AnimateTo(coinPlayingPosition.get());
        UseUpGift();
    }
    if (board && successfulLoad && board->IsFinished()) {
        // Runs each frame after the finish, so the animation is started only if the coin is not
        // already bound for its end place.
        if (RotatingCoin* c = coin.get(); c && c->animateToRT.get() != coinEndPosition.get())
            c->AnimateTo(coinEndPosition.get());
        for (const engine::Ref<engine::ui::Text>& text : showTextAtEnd)
            if (engine::ui::Text* t = text.get()) {
                t->gameObject().SetActive(true);
                FadeText(*t, 1.0f);
            }
        // The -1 lets this block run on the first finished frame alone. A prize of 0 also counts
        // as a result.
        if (coinsWon < 0) {
            coinsWon = board->CoinsWon();
            if (engine::ui::Text* label = coinsWonLabel.get()) {
                label->gameObject().SetActive(true);
                if (auto* sound = label->GetComponent<engine::AudioSource>()) sound->Play();
            }
            if (engine::ui::Button* next = nextButton.get()) {
                next->gameObject().SetActive(true);
                if (auto* caption = next->GetComponentInChildren<engine::ui::Text>())
                    caption->setText("OK! ");
            }
            // Paid on landing rather than at the end of the count, so closing the screen while the
            // label still counts does not lose the prize.
            AwardCoins();
        }
    }
    if (coinsWon >= 0) {
        engine::ui::Text* label = coinsWonLabel.get();
        if (coinsWonLabelValue != coinsWon) {
            coinsWonLabelValue = NextCountedValue(coinsWonLabelValue, coinsWon, engine::Time::deltaTime());
            if (label) label->setText(engine::StringFormat("{0:n0}", coinsWonLabelValue));
        }
        // A prize of 0 has nothing to count: its sound stops as soon as it started.
        if (coinsWonLabelValue == coinsWon && label)
            if (auto* sound = label->GetComponent<engine::AudioSource>(); sound && sound->isPlaying())
                sound->Stop();
    }
    // Back is ignored between the drop and the finish, so the player cannot leave with the gift
    // spent and the prize unpaid.
    const bool falling = ballHasStartedFalling && !(board && board->IsFinished());
    if (!falling && ScreenManager::BackPressed(this) && IsTopmostScreen()) PopScreen(nullptr, false);
}

void BonusPachinkoScreen::AwardCoins() {
    if (coinsAwarded) return;
    // Set before the calls below, so the prize is paid at most once even if one of them leads back
    // here.
    coinsAwarded = true;
    if (ScoreManager* score = ScoreManager::Manager())
        score->AddScoreWithID(Scores::ScoreID::BonusGame, static_cast<float>(coinsWon));
    if (IAPManager* iap = IAPManager::Manager()) iap->AwardFreeCoins(coinsWon, "BonusPachinko", {});
    const std::map<std::string, engine::AnalyticsValue> data{
        {"ParameterItemId", std::string("BonusPachinko")}, {"ParameterValue", int64_t(coinsWon)}};
    AmoebaAnalytics::CustomEvent("BonusAwardCoinsEvent", &data);
}

void BonusPachinkoScreen::OnNextButtonPressed() {
    // A coinsWon still below 0 means that the button was pressed as Skip, before any result.
    ItemEvent(coinsWon < 0 ? "BonusSkipPress" : "BonusOKPress");
    PopScreen(nullptr, false);
}

// Without a coin, center and scale stay as the caller set them.
void BonusPachinkoScreen::GetCoinPositionAndScale(engine::ui::RectTransform& rectangle,
                                                  engine::Vector3& center, engine::Vector3& scale) const {
    if (RotatingCoin* c = coin.get()) c->GetCoinPositionAndScale(rectangle, center, scale);
}
