#pragma once
// One gallery thumbnail: the entry's picture fitted into a bordered, shadowed frame, a press
// highlight and an optional caption. It loads its picture itself in its frame step, or, with
// `delayedLoading`, waits for its gallery screen to load it. A thumbnail in the shrink-to-fit mode
// grows from full height to the picture's proportions and fades its picture in.

#include <memory>
#include <string>

#include "activities/media/media_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MediaViewerEntry : public engine::Component {
public:
    static constexpr const char* TemplateName = "MediaViewerEntry";
    static constexpr float sizeAnimationSpeed = 3.0f;
    static constexpr float alphaAnimationSpeed = 2.0f;
    static constexpr float shadowSizeFrac = 0.00390625f;
    static constexpr float borderSizeFrac = 0.005859375f;

    engine::ui::Event<MediaViewerEntry*> onClicked;
    bool clickable = true;
    engine::Ref<engine::ui::Image> thumbnailImage;
    engine::Ref<engine::GameObject> pressOverlay;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> shadow;
    bool hideUIIfNoEntry = false;
    MediaManager::ScaleMode scaleMode = MediaManager::ScaleMode::AspectFill;
    bool delayedLoading = false;
    bool thumbnailLoaded = false;
    std::shared_ptr<engine::Texture2D> texture;
    int skipAnimationFrames = 0;
    engine::Vector2 targetOffsetMin{0.0f};

    const MediaManager::Entry& entry() const { return entry_; }
    // A different entry clears the picture and marks it not loaded.
    void setEntry(MediaManager::Entry entry);

    void LoadEntry();
    void Layout();
    void SetText(const std::string& caption);
    void OnEntryPressed();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The thumbnail's template: a white frame with the picture, shadow, highlight and caption.
    static void RegisterTemplate();

private:
    void ReleaseTexture();

    MediaManager::Entry entry_;
    bool loading_ = false;
};
