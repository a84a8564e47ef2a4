/*
 * Runs the television's on/off cycle and works out where its watchers go. PlayVideo raises
 * playWhenReady and asks the player to prepare; the handlers that Start hooks up and OnDestroy
 * removes then either start playback or hide the screen. IsPlaying joins that flag with the
 * player's own state, so callers get one answer through the preparation. A tap on a set that is
 * not playing goes through PlayVideo first and then offers this item to the amoebas through
 * ActivateBehavior. The place methods read the list of amoebas using the item, so places shift as
 * watchers join or leave.
 */
#include "activities/toys/activity/television/tv_item.h"

#include <cmath>

#include "activities/toys/activity/television/tv_behavior.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Vector2;
using engine::Vector3;

void TVItem::Awake() {
    PlaygroundItem::Awake();
    SetDraggable(true, true, false, true);
}

void TVItem::Start() {
    PlaygroundItem::Start();
    engine::VideoPlayer* player = videoPlayer.get();
    if (!player) return;
    // A url set beforehand is kept. Otherwise a folder "data" gives "data/video/tv_clip.mp4", and
    // an empty folder leaves the bare relative path.
    if (player->url().empty()) {
        const std::string& folder = AssetFolder::Path();
        player->setUrl(folder.empty() ? std::string(clipFile) : folder + "/" + clipFile);
    }
    player->gameObject().SetActive(false);
    // The handlers hold a Ref and look it up on each call, so a callback that finds the item gone
    // does nothing.
    engine::Ref<TVItem> self(this);
    prepareToken_ = player->prepareCompleted.Add([self](engine::VideoPlayer& p) {
        if (TVItem* tv = self.get()) tv->PrepareCompleted(p);
    });
    errorToken_ = player->errorReceived.Add([self](engine::VideoPlayer& p, const std::string& message) {
        if (TVItem* tv = self.get()) tv->ErrorReceived(p, message);
    });
}

void TVItem::OnDestroy() {
    if (engine::VideoPlayer* player = videoPlayer.get()) {
        // A token of 0 means the handler was never added, as when Start found no player.
        if (prepareToken_) player->prepareCompleted.Remove(prepareToken_);
        if (errorToken_) player->errorReceived.Remove(errorToken_);
    }
    PlaygroundItem::OnDestroy();
}

void TVItem::Update() {
    PlaygroundItem::Update();
    FitPictureToScreenWidth();
}

// The picture takes the player's texture once there is one, as wide as the screen and as high as
// the clip's shape asks.
void TVItem::FitPictureToScreenWidth() {
    engine::VideoPlayer* player = videoPlayer.get();
    engine::SpriteRenderer* screen = screenRenderer.get();
    if (!player || !screen || !player->gameObject().activeInHierarchy()) return;
    std::shared_ptr<engine::Texture2D> texture = player->texture();
    // Both widths must be above zero, or the division below would give no usable scale.
    if (!texture || player->width() <= 0 || screenWidth <= 0) return;
    // A sprite is made only when the texture changes, not on each frame.
    if (screen->sprite && screen->sprite->texture() == texture) return;
    // A clip 1700 pixels wide on a screen 17 units wide gives 100 pixels per unit, so a height of
    // 850 pixels becomes 8.5 units.
    const float pixelsPerUnit = float(player->width()) / screenWidth;
    screen->sprite =
        engine::Sprite::Create(texture, engine::Rect(0, 0, float(player->width()), float(player->height())),
                               Vector2(0.5f, 0.5f), pixelsPerUnit, engine::SpriteMeshType::FullRect);
}

bool TVItem::IsPlaying() const {
    const engine::VideoPlayer* player = videoPlayer.get();
    return (player && player->isPlaying()) || playWhenReady;
}

void TVItem::PlayVideo(bool play) {
    engine::VideoPlayer* player = videoPlayer.get();
    if (!play) {
        // Lowering the flag makes PrepareCompleted ignore a preparation that finishes after the
        // set was switched off.
        playWhenReady = false;
        if (player) {
            player->Stop();
            player->gameObject().SetActive(false);
        }
        return;
    }
    if (!player) return;
    player->gameObject().SetActive(true);
    if (player->isPlaying()) return;
    playWhenReady = true;
    player->Prepare();
}

void TVItem::PrepareCompleted(engine::VideoPlayer& player) {
    if (!playWhenReady) return;
    player.Play();
    playWhenReady = false;
}

void TVItem::ErrorReceived(engine::VideoPlayer& player, const std::string& message) {
    // A clip that cannot be prepared would leave the set "playing" for ever.
    playWhenReady = false;
    player.gameObject().SetActive(false);
    engine::Log::Error("The television's clip cannot be played: " + message);
}

void TVItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    engine::VideoPlayer* player = videoPlayer.get();
    if (player && player->isPlaying()) {
        PlayVideo(false);
        return;
    }
    // The set goes on before the amoebas are called, so IsPlaying can already answer true when
    // their behaviour begins.
    PlayVideo(true);
    if (AmoebaMaster* master = amoebaMaster())
        for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers) {
            if (!entry || !entry->amoebaController) continue;
            if (AmoebaMaker* amoeba = entry->amoebaController->RegisteredObject().GetComponent<AmoebaMaker>())
                ActivateBehavior(*amoeba, true);
        }
}

bool TVItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<TVBehavior>(userInitiated, this, true);
}

void TVItem::SetPlaygroundPosition(const Vector3& position, bool inPlaygroundMode) {
    PlaygroundItem::SetPlaygroundPosition(position, inPlaygroundMode);
}

// ---- Places

float TVItem::HorizontalFrac(AmoebaMaker& amoeba) const {
    // Spreads the users evenly without reaching the edges at -0.5 and 0.5: three of them get
    // -0.25, 0 and 0.25. A single user gets 0, and so does an amoeba that is not on the list.
    const int n = NumberInUse();
    for (int k = 0; k < n; ++k)
        if (inUseByAmoebas[size_t(k)].get() == &amoeba) return float(k + 1) / float(n + 1) - 0.5f;
    return 0;
}

Vector3 TVItem::PlaceBelowScreen(AmoebaMaker& amoeba, float rowsBelow) const {
    const engine::BoxCollider2D* box = tvCollider.get();
    const Vector2 size = box ? box->size() : Vector2(0.0f);
    // Heights count in half heights down from the centre. With a box 15 high, 3 rows give -22.5
    // and 1.5 rows give -11.25, both below the lower edge at -7.5. Without a collider the size is
    // zero and everyone gets the set's own position.
    Vector3 p =
        transform().TransformPoint(Vector3(size.x * HorizontalFrac(amoeba), -size.y / 2 * rowsBelow, 0));
    p.z = 0;
    return p;
}

Vector3 TVItem::ApproachPosition(AmoebaMaker& amoeba) const {
    return PlaceBelowScreen(amoeba, 3);
}

Vector3 TVItem::WatchPosition(AmoebaMaker& amoeba) const {
    return PlaceBelowScreen(amoeba, 1.5f);
}

Vector3 TVItem::WatchDirection(AmoebaMaker& amoeba) const {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    if (!head) return Vector3(0.0f);
    const Vector3 from = head->transform().position();
    const Vector3 to = transform().position();
    Vector2 d(to.x - from.x, to.y - from.y);
    const float length = glm::length(d);
    // A zero vector means there is no direction to face: the head is missing or lies exactly on
    // the set's centre, where dividing by the length would fail.
    if (length <= 0) return Vector3(0.0f);
    d /= length;
    return Vector3(d, 0);
}
