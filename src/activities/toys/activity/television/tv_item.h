#pragma once
// The television: a set whose screen plays the game's clip through the engine's video player. A
// tap switches it on or off; switching it on calls every amoeba of the playground to watch it
// (TVBehavior). The clip is prepared when the set goes on and plays once it is ready; while it is
// being prepared the set counts as playing. The picture is fitted to the screen's width. A clip
// that cannot be prepared switches the set off again (the screen hidden, the fault logged), so
// that a tap and the watchers see it dark.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/video/video_player.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;

class TVItem : public PlaygroundItem {
public:
    // The clip in the asset folder.
    static constexpr const char* clipFile = "video/tv_clip.mp4";

    // Template settings.
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::BoxCollider2D> tvCollider;
    // The picture on the screen, and the screen's width it is fitted to.
    engine::Ref<engine::SpriteRenderer> screenRenderer;
    float screenWidth = 1.0f;

    bool playWhenReady = false;

    bool IsPlaying() const;
    void PlayVideo(bool play);
    void PrepareCompleted(engine::VideoPlayer& player);
    void ErrorReceived(engine::VideoPlayer& player, const std::string& message);

    // For the watchers: their places below the screen and the way to face it.
    float HorizontalFrac(AmoebaMaker& amoeba) const;
    engine::Vector3 ApproachPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 WatchPosition(AmoebaMaker& amoeba) const;
    engine::Vector3 WatchDirection(AmoebaMaker& amoeba) const;

    bool ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) override;
    void HandleSingleTap(TouchInfo& info) override;
    void SetPlaygroundPosition(const engine::Vector3& position, bool inPlaygroundMode) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vector3 PlaceBelowScreen(AmoebaMaker& amoeba, float rowsBelow) const;
    void FitPictureToScreenWidth();
    int prepareToken_ = 0;
    int errorToken_ = 0;
};
