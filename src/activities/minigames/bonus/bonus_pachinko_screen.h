#pragma once
// The bonus pachinko screen: one ball for coins. It asks the backend for the bonus's prize table
// (waiting on its loading panel for the network and the login), fits the board into its area,
// lets the player drop the ball, counts the prize up and awards it once, and closes on its button
// or the back key. Opened from the daily gift box, whose gift is used up when the ball starts to
// fall; skipping before the drop keeps the gift and awards nothing.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/bonus/bonus_pachinko.h"
#include "base/online_events/backend_event_response.h"
#include "base/shell/screens/screen_base.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class LoadingFromInternetPanel;
class PlaygroundItemContainer;
class RotatingCoin;

class BonusPachinkoScreen : public ScreenBase {
public:
    static constexpr const char* TemplateName = "BonusPachinkoScreen";

    engine::Ref<BonusPachinko> pachinko;
    engine::Ref<engine::ui::RectTransform> pachinkoPosition;
    engine::Ref<LoadingFromInternetPanel> loadingPanel;
    engine::Ref<engine::GameObject> errorPanel;
    engine::Ref<engine::ui::Text> instructionsText;
    engine::Ref<engine::ui::Text> coinsWonLabel;
    std::vector<engine::Ref<engine::ui::Text>> showTextAtEnd;
    engine::Ref<engine::ui::Button> nextButton;
    engine::Ref<RotatingCoin> coin;
    engine::Ref<engine::ui::RectTransform> coinLoadPosition;
    engine::Ref<engine::ui::RectTransform> coinBeforeDropPosition;
    engine::Ref<engine::ui::RectTransform> coinPlayingPosition;
    engine::Ref<engine::ui::RectTransform> coinEndPosition;
    // Canvases laid over the board camera's view, as if drawn in screen space through it.
    std::vector<engine::Ref<engine::ui::Canvas>> screenSpaceCameraCanvases;
    // The board's world (its camera, the board, the coin and their canvases): taken out from under
    // the screen's own canvas when the screen wakes, so that its canvases draw in that world, and
    // destroyed with the screen.
    engine::Ref<engine::GameObject> boardWorld;
    // Where the board camera's picture shows on the screen (behind the panels and texts).
    engine::Ref<engine::ui::RawImage> boardView;
    // The depth of those canvases in the board's world: in front of the board, so the coin is too.
    float canvasDepth = -10.0f;

    // Sent as `bonusOccurrence` with the prize-table request.
    int64_t bonusOccurrenceNumber = 0;
    // The playground item that opened the screen (a gift box); removed from the enclosure when the
    // ball starts to fall.
    engine::Ref<PlaygroundItemContainer> initiatingPlaygroundItem;

    std::string bonusId = "bonuspachinko";
    int coinsWon = -1;
    int coinsWonLabelValue = 0;
    float instructionsTargetAlpha = 1.0f;
    bool ballHasStartedFalling = false;
    bool coinsAwarded = false;
    bool loadWhenReady = false;
    bool isLoadingBonus = false;
    bool successfulLoad = false;

    static constexpr float coinsLabelSpeed = 100.0f;
    static constexpr float instructionsAlphaSpeed = 10.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void AdjustedForBannerAds(float height) override;

    void OnNextButtonPressed();
    void LoadBonus();
    void ShowLoading();
    void ShowBoard(const nlohmann::json* settings);
    void ShowErrorLoading();
    void LayoutBoard(bool positionCoinAtStart);
    void AwardCoins();
    bool CanLoadBonus() const;
    void GetCoinPositionAndScale(engine::ui::RectTransform& rectangle, engine::Vector3& center,
                                 engine::Vector3& scale) const;

    // The label's next value while counting up to `target`: at least one more per frame, about
    // coinsLabelSpeed a second, never past the target.
    static int NextCountedValue(int shown, int target, float frameSeconds);

    // Registers the template TemplateName: the board with its camera, the panels and the coin.
    static void RegisterTemplate();

private:
    void BonusLoaded(const BackendEventResponse& response);
    void FitCanvasesToBoardCamera();
    // Lays the board's label canvas over the board's picture on the screen.
    void FitSlotCanvas();
    void UseUpGift();
    void FadeText(engine::ui::Text& text, float target);

    int requestNumber_ = 0;
    int fittedScreenWidth_ = 0;
    int fittedScreenHeight_ = 0;
};
